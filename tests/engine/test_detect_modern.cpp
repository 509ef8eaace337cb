// Whole detections of current processors over synthetic dumps: caches from the
// deterministic cache leaves (Intel leaf 4, AMD leaf 0x8000001D) or the older leaves,
// multipliers from the platform-information, performance-status and P-state
// registers, and the names with the code names of the tables of current processors.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "corvane/sysinfo.h"
#include "engine.h"
#include "ratio_modern.h"
#include "support/dump_text.h"
#include "support/engine_rig.h"

namespace {

struct Regs {
    uint32_t eax, ebx, ecx, edx;
};

// One sub-leaf of a deterministic cache leaf: type 1 data, 2 instruction, 3 unified.
constexpr Regs CacheLeaf(uint32_t type, uint32_t level, uint32_t ways, uint32_t line, uint32_t sets,
                         bool fully = false)
{
    return {type | level << 5 | 1u << 8 | (fully ? 1u << 9 : 0u), (ways - 1) << 22 | (line - 1),
            sets - 1, 0};
}

// P-state register words: enabled (bit 63) with the given low word.
constexpr uint64_t PState(uint32_t lo)
{
    return (uint64_t{1} << 63) | lo;
}

// A current processor as detection reads it.
struct ModernChip {
    struct Register {
        uint32_t index;
        uint64_t value;
    };
    const char* vendor = "GenuineIntel";
    uint32_t maxStdLeaf = 0x16;
    uint32_t signature = 0;
    const char* brand = "";
    std::optional<Regs> leaf2 = {};
    std::vector<Regs> leaf4 = {};
    uint32_t maxExtLeaf = 0x80000008;
    std::optional<Regs> leaf80000005 = {};
    std::optional<Regs> leaf80000006 = {};
    std::vector<Regs> leaf8000001D = {};
    std::vector<Register> msrs = {};
    double tscHz = 3.2e9;

    std::string Dump() const
    {
        constexpr uint32_t kFpuTscMsr = 1u | 1u << 4 | 1u << 5;
        DumpText d;
        d.Vendor(vendor, maxStdLeaf).Leaf(1, signature, 0, 0, kFpuTscMsr);
        if (leaf2) d.Leaf(2, leaf2->eax, leaf2->ebx, leaf2->ecx, leaf2->edx);
        for (uint32_t i = 0; i < leaf4.size(); ++i)
            d.Leaf(4, leaf4[i].eax, leaf4[i].ebx, leaf4[i].ecx, leaf4[i].edx, i);
        d.Leaf(0x80000000, maxExtLeaf, 0, 0, 0).Leaf(0x80000001, signature, 0, 0, 1u << 29);
        d.Brand(brand);
        if (leaf80000005) {
            const Regs& r = *leaf80000005;
            d.Leaf(0x80000005, r.eax, r.ebx, r.ecx, r.edx);
        }
        if (leaf80000006) {
            const Regs& r = *leaf80000006;
            d.Leaf(0x80000006, r.eax, r.ebx, r.ecx, r.edx);
        }
        for (uint32_t i = 0; i < leaf8000001D.size(); ++i) {
            const Regs& r = leaf8000001D[i];
            d.Leaf(0x8000001D, r.eax, r.ebx, r.ecx, r.edx, i);
        }
        for (const Register& r : msrs) d.Msr(r.index, r.value);
        d.TscHz(tscHz);
        return d.str();
    }
};

int RatioClass(EngineRig& rig)
{
    return static_cast<Engine&>(rig.sysInfo()).context()->ratioClass;
}

// --- Caches ---

struct CacheCase {
    const char* label;
    ModernChip chip;
    std::array<int, 4> sizes;  // L1 instruction, L1 data, L2, L3 (KB)
    std::array<int, 8> details;
    const char* texts;  // the eight detail texts joined with '|'
};

void PrintTo(const CacheCase& c, std::ostream* os)
{
    *os << c.label;
}

// Leaf 4 of the Lynnfield dump, as the processor gave it.
const std::vector<Regs> kLynnfieldLeaf4 = {
    {0x1c004121, 0x01c0003f, 0x0000003f, 0},
    {0x1c004122, 0x00c0003f, 0x0000007f, 0},
    {0x1c004143, 0x01c0003f, 0x000001ff, 0},
    {0x1c03c163, 0x03c0003f, 0x00001fff, 2},
};

// Leaves 0x80000005, 0x80000006 and 0x8000001D of the Zen dump.
constexpr Regs kZen80000005 = {0xff40ff40, 0xff40ff40, 0x20080140, 0x40040140};
constexpr Regs kZen80000006 = {0x26006400, 0x66006400, 0x02006140, 0x00808140};
const std::vector<Regs> kZen8000001D = {
    {0x00004121, 0x01c0003f, 0x0000003f, 0},
    {0x00004122, 0x00c0003f, 0x000000ff, 0},
    {0x00004143, 0x01c0003f, 0x000003ff, 2},
    {0x0001c163, 0x03c0003f, 0x00001fff, 1},
};

// K10: 64 KB two-way L1 caches with 64-byte lines; L2 ECX with 16 ways (code 8).
constexpr Regs kK10L1 = {0, 0, 0x40020140, 0x40020140};
constexpr uint32_t K10L2Ecx(uint32_t kb)
{
    return kb << 16 | 0x8140;
}

// Sizes are worked out by hand: ways x line size x sets (x partitions, all 1 here).
// clang-format off
const std::vector<CacheCase>& CacheCases()
{
    static const std::vector<CacheCase> cases = {
    {"LynnfieldLeaf4",
     {.signature = 0x106E5, .brand = "Intel(R) Core(TM) i7 CPU 860 @ 2.80GHz", .leaf4 = kLynnfieldLeaf4},
     {32, 32, 256, 8192}, {4, 64, 8, 64, 8, 64, 16, 64}, "4|64|8|64|8|64|16|64"},
    {"ApolloLakeWithoutL3",
     {.signature = 0x506C9, .leaf4 = {CacheLeaf(1, 1, 6, 64, 64), CacheLeaf(2, 1, 8, 64, 64),
                                      CacheLeaf(3, 2, 16, 64, 1024)}},
     {32, 24, 1024, 0}, {8, 64, 6, 64, 16, 64, -1, -1}, "8|64|6|64|16|64||"},
    {"FullyAssociativeCacheReadsFull",
     {.signature = 0x306C3, .leaf4 = {CacheLeaf(2, 1, 256, 64, 1, true), CacheLeaf(1, 1, 8, 64, 64),
                                      CacheLeaf(3, 2, 4, 64, 1024), CacheLeaf(3, 3, 16, 64, 8192)}},
     {16, 32, 256, 8192}, {256, 64, 8, 64, 4, 64, 16, 64}, "Full|64|8|64|4|64|16|64"},
    {"DescriptorFFDefersToLeaf4",
     {.signature = 0x506E3, .leaf2 = Regs{0x00FEFF01, 0x000000F0, 0, 0},
      .leaf4 = {CacheLeaf(1, 1, 8, 64, 64), CacheLeaf(2, 1, 8, 64, 64), CacheLeaf(3, 2, 4, 64, 1024),
                CacheLeaf(3, 3, 16, 64, 8192)}},
     {32, 32, 256, 8192}, {8, 64, 8, 64, 4, 64, 16, 64}, "8|64|8|64|4|64|16|64"},
    // No leaf 4 answers: the descriptors 0x2C, 0x30 and 0x87 of leaf 2 as before.
    {"PenrynWithoutLeaf4UsesLeaf2",
     {.signature = 0x1067A, .leaf2 = Regs{0x2C308701, 0, 0, 0}},
     {32, 32, 1024, -1}, {8, 64, 8, 64, 8, 64, -1, -1}, "8|64|8|64|8|64|-1|-1"},
    {"ZenLeaf8000001D",
     {.vendor = "AuthenticAMD", .maxStdLeaf = 0xD, .signature = 0x800F11,
      .brand = "AMD Ryzen 7 1800X Eight-Core Processor", .maxExtLeaf = 0x8000001F,
      .leaf80000005 = kZen80000005, .leaf80000006 = kZen80000006, .leaf8000001D = kZen8000001D},
     {64, 32, 512, 8192}, {4, 64, 8, 64, 8, 64, 16, 64}, "4|64|8|64|8|64|16|64"},
    // Family 0x10 has no leaf 0x8000001D: L3 of 12 x 512 KB, 48 ways (code 0xB), 64-byte lines.
    {"PhenomIIL3FromLeaf80000006",
     {.vendor = "AuthenticAMD", .maxStdLeaf = 5, .signature = 0x100F42, .maxExtLeaf = 0x8000001B,
      .leaf80000005 = kK10L1, .leaf80000006 = Regs{0, 0, K10L2Ecx(512), 0x0030B140}},
     {64, 64, 512, 6144}, {2, 64, 2, 64, 16, 64, 48, 64}, "2|64|2|64|16|64|48|64"},
    {"AthlonIIWithoutL3",
     {.vendor = "AuthenticAMD", .maxStdLeaf = 5, .signature = 0x100F62, .maxExtLeaf = 0x8000001B,
      .leaf80000005 = kK10L1, .leaf80000006 = Regs{0, 0, K10L2Ecx(1024), 0}},
     {64, 64, 1024, 0}, {2, 64, 2, 64, 16, 64, -1, -1}, "2|64|2|64|16|64||"},
    // Processors of the old tables keep their decoders even when they list more leaves.
    {"ConroeKeepsLeaf2BesideLeaf4",
     {.maxStdLeaf = 10, .signature = 0x6F6, .leaf2 = Regs{0x2C307C01, 0, 0, 0},
      .leaf4 = {CacheLeaf(1, 1, 8, 64, 64), CacheLeaf(2, 1, 8, 64, 64), CacheLeaf(3, 2, 16, 64, 4096)}},
     {32, 32, 1024, -1}, {8, 64, 8, 64, 8, 64, -1, -1}, "8|64|8|64|8|64|-1|-1"},
    {"K8IgnoresTheL3Field",
     {.vendor = "AuthenticAMD", .maxStdLeaf = 1, .signature = 0xF4A, .maxExtLeaf = 0x80000018,
      .leaf80000005 = kK10L1, .leaf80000006 = Regs{0, 0, K10L2Ecx(512), 0x0030B140}},
     {64, 64, 512, -1}, {2, 64, 2, 64, 8, 64, -1, -1}, "2|64|2|64|16|64||"},
    };
    return cases;
}
// clang-format on

std::string JoinedDetailTexts(EngineRig& rig)
{
    std::string joined;
    for (uint32_t i = 0; i < 8; ++i) {
        if (i > 0) joined += '|';
        joined += rig.String(SI_L1_I_WAYS + i);
    }
    return joined;
}

class ModernCaches : public ::testing::TestWithParam<CacheCase> {};

TEST_P(ModernCaches, SizesWaysAndLines)
{
    const CacheCase& c = GetParam();
    EngineRig rig(c.chip.Dump(), FakeClock::ExactRate());
    ASSERT_TRUE(rig.parsed());
    rig.Select(0);
    EXPECT_EQ(rig.Integer(SI_L1_I_CACHE), c.sizes[0]);
    EXPECT_EQ(rig.Integer(SI_L1_D_CACHE), c.sizes[1]);
    EXPECT_EQ(rig.Integer(SI_L2_CACHE), c.sizes[2]);
    EXPECT_EQ(rig.Integer(SI_L3_CACHE), c.sizes[3]);
    EXPECT_EQ(rig.Integer(SI_TRACE_CACHE), -1);
    for (uint32_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(testing::Message() << "detail " << i);
        EXPECT_EQ(rig.Integer(SI_L1_I_WAYS + i), c.details[i]);
    }
    EXPECT_EQ(JoinedDetailTexts(rig), c.texts);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModernCaches, ::testing::ValuesIn(CacheCases()),
                         [](const auto& p) { return std::string(p.param.label); });

// --- Multipliers ---

struct RatioCase {
    const char* label;
    ModernChip chip;
    int ratioClass;
    // GetString of 0x1020 to 0x1029: clock, system clock, system bus, multiplier,
    // original clock, original system clock, original system bus, L2 ratio,
    // over-clock, original multiplier.
    std::array<const char*, 10> reals;
    // 0x1040, 0x1048, 0x1041, 0x1049: first register low and high, second low and high.
    std::array<uint32_t, 4> words;
};

void PrintTo(const RatioCase& c, std::ostream* os)
{
    *os << c.label;
}

constexpr uint32_t kEnabled = 0x80000000;  // high word of an enabled P-state

// Expected values by hand: Intel multiplier = the ratio field; AMD = core clock / 100,
// core clock 100 x (FID + 16) / 2^DID (family 0x10), 100 x (FID + 8) / 2^DID (0x11),
// 200 x FID / DID (0x17), 5 x FID (0x1A). The system clock is the measured clock over
// the rated multiplier; the bus is 0 with the data rate "---". A clock exactly at the
// rated one reads an over-clock of "-0.00": the nominal 100 MHz is 10000000 units of
// 0.00001 MHz, a hair above 100 as a double (GetText shows it empty).
// clang-format off
const std::vector<RatioCase>& RatioCases()
{
    static const std::vector<RatioCase> cases = {
    {"CoffeeLakeInTurbo",
     {.signature = 0x906EA, .brand = "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz",
      .msrs = {{0xCE, 32u << 8}, {0x198, 43u << 8}}, .tscHz = 3.2e9},
     30, {"3200.00", "100.00", "0.00", "43.00", "3200.00", "100.00", "0.00", "-1.00", "-0.00", "32.00"},
     {32u << 8, 0, 43u << 8, 0}},
    {"CoffeeLakeIdle",
     {.signature = 0x906EA, .brand = "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz",
      .msrs = {{0xCE, 32u << 8}, {0x198, 8u << 8}}, .tscHz = 3.2e9},
     30, {"3200.00", "100.00", "0.00", "8.00", "3200.00", "100.00", "0.00", "-1.00", "-0.00", "32.00"},
     {32u << 8, 0, 8u << 8, 0}},
    {"SandyBridgeBaseClockRaised",
     {.signature = 0x206A7, .brand = "Intel(R) Core(TM) i7-2600K CPU @ 3.40GHz",
      .msrs = {{0xCE, 34u << 8}, {0x198, 34u << 8}}, .tscHz = 3.502e9},
     30, {"3502.00", "103.00", "0.00", "34.00", "3400.00", "100.00", "0.00", "-1.00", "3.00", "34.00"},
     {34u << 8, 0, 34u << 8, 0}},
    {"PerformanceStatusZeroTakesTheRatedRatio",
     {.signature = 0x306C3, .brand = "Intel(R) Core(TM) i7-4770K CPU @ 3.50GHz",
      .msrs = {{0xCE, 35u << 8}}, .tscHz = 3.5e9},
     30, {"3500.00", "100.00", "0.00", "35.00", "3500.00", "100.00", "0.00", "-1.00", "-0.00", "35.00"},
     {35u << 8, 0, 0, 0}},
    // Nehalem keeps the current ratio in the low byte of 0x198; base clock 133.33 MHz.
    {"LynnfieldOn133MHz",
     {.signature = 0x106E5, .brand = "Intel(R) Core(TM) i7 CPU 860 @ 2.80GHz",
      .msrs = {{0xCE, 21u << 8}, {0x198, 22u}}, .tscHz = 2.8e9},
     32, {"2800.00", "133.33", "0.00", "22.00", "2800.00", "133.33", "0.00", "-1.00", "0.00", "21.00"},
     {21u << 8, 0, 22u, 0}},
    // Zen: status names P-state 2; P0 FID 0x90 DID 8 = 3600 MHz, P2 FID 0x5A DID 12 = 1500 MHz.
    {"ZenInPState2",
     {.vendor = "AuthenticAMD", .signature = 0x800F11, .brand = "AMD Ryzen 7 1800X Eight-Core Processor",
      .msrs = {{0xC0010063, 2}, {0xC0010064, PState(0x890)}, {0xC0010066, PState(0xC5A)}}, .tscHz = 3.6e9},
     31, {"3600.00", "100.00", "0.00", "15.00", "3600.00", "100.00", "0.00", "-1.00", "-0.00", "36.00"},
     {0x890, kEnabled, 0xC5A, kEnabled}},
    // K10 in P0: FID 0x0E, DID 0 = 3000 MHz.
    {"PhenomIIInPState0",
     {.vendor = "AuthenticAMD", .signature = 0x100F42, .brand = "AMD Phenom(tm) II X4 940 Processor",
      .msrs = {{0xC0010063, 0}, {0xC0010064, PState(0x0E)}}, .tscHz = 3.0e9},
     31, {"3000.00", "100.00", "0.00", "30.00", "3000.00", "100.00", "0.00", "-1.00", "-0.00", "30.00"},
     {0x0E, kEnabled, 0x0E, kEnabled}},
    // K10 in P3: FID 0, DID 1 = 800 MHz.
    {"PhenomIIInPState3",
     {.vendor = "AuthenticAMD", .signature = 0x100F42, .brand = "AMD Phenom(tm) II X4 940 Processor",
      .msrs = {{0xC0010063, 3}, {0xC0010064, PState(0x0E)}, {0xC0010067, PState(0x40)}}, .tscHz = 3.0e9},
     31, {"3000.00", "100.00", "0.00", "8.00", "3000.00", "100.00", "0.00", "-1.00", "-0.00", "30.00"},
     {0x0E, kEnabled, 0x40, kEnabled}},
    // Family 0x11 counts its FID from 8: FID 0x0E = 2200 MHz.
    {"GriffinFidFromEight",
     {.vendor = "AuthenticAMD", .signature = 0x200F31, .brand = "AMD Turion(tm) X2 Ultra Dual-Core Mobile ZM-82",
      .msrs = {{0xC0010064, PState(0x0E)}}, .tscHz = 2.2e9},
     31, {"2200.00", "100.00", "0.00", "22.00", "2200.00", "100.00", "0.00", "-1.00", "-0.00", "22.00"},
     {0x0E, kEnabled, 0x0E, kEnabled}},
    // Family 0x1A: 5 MHz steps, FID 720 = 3600 MHz.
    {"GraniteRidgeFiveMegahertzSteps",
     {.vendor = "AuthenticAMD", .signature = 0xB40F40, .brand = "AMD Ryzen 9 9950X 16-Core Processor",
      .msrs = {{0xC0010064, PState(720)}}, .tscHz = 3.6e9},
     31, {"3600.00", "100.00", "0.00", "36.00", "3600.00", "100.00", "0.00", "-1.00", "-0.00", "36.00"},
     {720, kEnabled, 720, kEnabled}},
    // Bobcat's clock needs a configuration register the engine does not read.
    {"BobcatStaysUnknown",
     {.vendor = "AuthenticAMD", .signature = 0x500F20, .brand = "AMD E-350 Processor",
      .msrs = {{0xC0010064, PState(0x10)}}, .tscHz = 1.6e9},
     31, {"1600.00", "-1.00", "-1.00", "-1.00", "-1.00", "-1.00", "-1.00", "-1.00", "-100.00", "-1.00"},
     {0x10, kEnabled, 0x10, kEnabled}},
    // P0 without its enable bit has no clock.
    {"DisabledPStateStaysUnknown",
     {.vendor = "AuthenticAMD", .signature = 0x800F11, .brand = "AMD Ryzen 7 1800X Eight-Core Processor",
      .msrs = {{0xC0010064, 0x890}}, .tscHz = 3.6e9},
     31, {"3600.00", "-1.00", "-1.00", "-1.00", "-1.00", "-1.00", "-1.00", "-1.00", "-100.00", "-1.00"},
     {0x890, 0, 0x890, 0}},
    // Core 2 has neither register: nothing decoded, as before.
    {"PenrynIsNotDecoded",
     {.signature = 0x1067A, .brand = "Intel(R) Core(TM)2 Quad CPU    Q9650  @ 3.00GHz",
      .msrs = {{0xCE, 9u << 8}, {0x198, 9u << 8}}, .tscHz = 3.0e9},
     0, {"3000.00", "-1.00", "-1.00", "-1.00", "-1.00", "-1.00", "-1.00", "-1.00", "-100.00", "-1.00"},
     {0, 0, 0, 0}},
    };
    return cases;
}
// clang-format on

class ModernRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(ModernRatio, MultipliersAndClocksFromTheRegisters)
{
    const RatioCase& c = GetParam();
    EngineRig rig(c.chip.Dump(), FakeClock::ExactRate());
    ASSERT_TRUE(rig.parsed());
    rig.Select(0);
    EXPECT_EQ(RatioClass(rig), c.ratioClass);
    for (uint32_t i = 0; i < c.reals.size(); ++i) {
        const uint32_t id = SI_CLOCK + i;
        SCOPED_TRACE(testing::Message() << "property 0x" << std::hex << id);
        EXPECT_EQ(rig.String(id), c.reals[i]);
    }
    EXPECT_EQ(rig.Word(SI_MSR_EAX1), c.words[0]);
    EXPECT_EQ(rig.Word(SI_MSR_EDX1), c.words[1]);
    EXPECT_EQ(rig.Word(SI_MSR_EAX2), c.words[2]);
    EXPECT_EQ(rig.Word(SI_MSR_EDX2), c.words[3]);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModernRatio, ::testing::ValuesIn(RatioCases()),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(ModernRatio, WithoutTheRegisterDeviceEverythingStaysUnknown)
{
    const ModernChip chip{.signature = 0x906EA,
                          .brand = "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz",
                          .msrs = {{0xCE, 32u << 8}, {0x198, 43u << 8}}};
    EngineRig rig(chip.Dump(), FakeClock::ExactRate());
    rig.port().msrOpens = false;
    rig.Select(0);
    EXPECT_EQ(rig.String(SI_CODE_NAME), "Coffee Lake");
    EXPECT_EQ(rig.String(SI_CLOCK), "3200.00");
    for (uint32_t id = SI_SYSTEM_CLOCK; id <= SI_ORG_MULTIPLIER; ++id) {
        if (id == SI_L2_SPEED_RATIO) continue;
        SCOPED_TRACE(testing::Message() << "property 0x" << std::hex << id);
        EXPECT_EQ(rig.String(id), id == SI_OVER_CLOCK ? "-100.00" : "-1.00");
        EXPECT_EQ(rig.Text(id), "");
    }
    EXPECT_EQ(rig.Word(SI_MSR_EAX1), 0u);
    EXPECT_EQ(rig.Word(SI_MSR_EAX2), 0u);
}

TEST(ModernRatio, RereadingTheRegistersFollowsTheCurrentPState)
{
    const ModernChip chip{
        .vendor = "AuthenticAMD",
        .signature = 0x800F11,
        .brand = "AMD Ryzen 7 1800X Eight-Core Processor",
        .msrs = {{0xC0010063, 0}, {0xC0010064, PState(0x890)}, {0xC0010066, PState(0xC5A)}},
        .tscHz = 3.6e9};
    EngineRig rig(chip.Dump(), FakeClock::ExactRate());
    rig.Select(0);
    EXPECT_EQ(rig.String(SI_MULTIPLIER), "36.00");
    // The processor drops to P2; the refresh id decodes again.
    ASSERT_TRUE(rig.replayPort().WriteMsr(0xC0010063, 2));
    EXPECT_EQ(rig.String(SI_MULTIPLIER_REFRESH), "15.00");
    EXPECT_EQ(rig.String(SI_MULTIPLIER), "15.00");
    EXPECT_EQ(rig.String(SI_ORG_MULTIPLIER), "36.00");
    EXPECT_EQ(rig.String(SI_SYSTEM_CLOCK), "100.00");
}

struct PStateCase {
    int family;
    uint32_t lo;
    bool enabled;
    std::optional<double> mhz;
};

TEST(ModernRatio, PStateCoreClockByFamily)
{
    // clang-format off
    const PStateCase cases[] = {
        {0x10, 0x00E, true,  3000.0},  // (14 + 16) x 100
        {0x10, 0x04E, true,  1500.0},  // DID 1: halved
        {0x10, 0x10E, true,  187.5},   // DID 4: a sixteenth
        {0x10, 0x14E, true,  std::nullopt},  // DID 5 is reserved
        {0x10, 0x00E, false, std::nullopt},  // not enabled
        {0x11, 0x00E, true,  2200.0},  // (14 + 8) x 100
        {0x15, 0x014, true,  3600.0},  // (20 + 16) x 100
        {0x16, 0x004, true,  2000.0},
        {0x17, 0x890, true,  3600.0},  // 200 x 144 / 8
        {0x17, 0xA7C, true,  2480.0},  // 200 x 124 / 10
        {0x17, 0x090, true,  std::nullopt},  // DID 0
        {0x19, 0x888, true,  3400.0},
        {0x1A, 0x2D0, true,  3600.0},  // 5 x 720
        {0x12, 0x00E, true,  std::nullopt},  // Llano: other layout
        {0x14, 0x00E, true,  std::nullopt},  // Bobcat: needs the PLL setting
    };
    // clang-format on
    for (const PStateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "family 0x" << c.family << " lo 0x" << c.lo);
        const std::optional<double> mhz =
            AmdPStateClockMhz(c.family, c.lo, c.enabled ? kEnabled : 0u);
        ASSERT_EQ(mhz.has_value(), c.mhz.has_value());
        if (mhz) {
            EXPECT_DOUBLE_EQ(*mhz, *c.mhz);
        }
    }
}

// --- Names through detection ---

TEST(ModernDetection, CodeNameSplitFromTheFullName)
{
    const ModernChip chip{.signature = 0x1067A,
                          .brand = "Intel(R) Core(TM)2 Quad CPU    Q9650  @ 3.00GHz"};
    EngineRig rig(chip.Dump(), FakeClock::ExactRate());
    rig.Select(0);
    EXPECT_EQ(rig.String(SI_FULL_NAME), "Core2 Quad Q9650 (Yorkfield)");
    EXPECT_EQ(rig.String(SI_NAME), "Core2 Quad Q9650");
    EXPECT_EQ(rig.String(SI_CODE_NAME), "Yorkfield");
    EXPECT_EQ(rig.String(SI_CPU_NAME), "Intel Core2 Quad Q9650");
    EXPECT_EQ(rig.String(SI_PLATFORM), "LGA775");
    EXPECT_EQ(rig.String(SI_PROCESS_RULE), "0.045");
    // The 45 nm Core 2 still has a front-side bus.
    EXPECT_EQ(rig.String(SI_DATA_RATE_TEXT), "QDR");
    EXPECT_EQ(rig.Integer(SI_DATA_RATE), 4);
}

TEST(ModernDetection, SignatureWithoutRowKeepsTheBrandNameAlone)
{
    // Intel model 0x1F was never sold; nothing in the table knows it.
    const ModernChip chip{.signature = 0x106F1, .brand = "Intel(R) Core(TM) i7 CPU @ 2.00GHz"};
    EngineRig rig(chip.Dump(), FakeClock::ExactRate());
    rig.Select(0);
    EXPECT_EQ(rig.String(SI_FULL_NAME), "Core i7");
    EXPECT_EQ(rig.String(SI_NAME), "Core i7");
    EXPECT_EQ(rig.String(SI_CODE_NAME), "");
    EXPECT_EQ(rig.String(SI_PLATFORM), "");
    EXPECT_EQ(rig.String(SI_PROCESS_RULE), "");
    EXPECT_EQ(rig.String(SI_DATA_RATE_TEXT), "---");
    EXPECT_EQ(RatioClass(rig), 0);
}

TEST(ModernDetection, BrandWithParenthesisStillSplitsOnTheCodeName)
{
    // CleanBrandString leaves "(ES)": the name stops before it, the code name is whole.
    const ModernChip chip{.signature = 0x306C3,
                          .brand = "Intel(R) Core(TM) i7-4770 (ES) CPU @ 3.40GHz"};
    EngineRig rig(chip.Dump(), FakeClock::ExactRate());
    rig.Select(0);
    EXPECT_EQ(rig.String(SI_NAME), "Core i7-4770");
    EXPECT_EQ(rig.String(SI_CODE_NAME), "Haswell");
}

}  // namespace
