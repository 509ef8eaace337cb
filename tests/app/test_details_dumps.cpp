// The details of replayed processors: topology, core types, level, caches and the rest,
// over shared dumps with known answers and small synthetic dumps for the edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "model/details.h"
#include "model/details_text.h"
#include "model/empty_reason.h"
#include "platform/clock.h"
#include "platform/cpu_dump.h"
#include "platform/replay_port.h"
#include "support/dump_text.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDumps = KESTRIX_SHARED_DUMPS_DIR;

Details DetailsOf(const CpuDump& dump)
{
    RealClock clock;
    ReplayProcessorPort port(dump, clock);
    DetailsInput input;
    input.port = &port;
    input.dumpPath = dump.path;
    return ReadDetails(input);
}

Details DetailsOfText(const std::string& text, const std::string& name = "synthetic.txt")
{
    CpuDump dump;
    DumpError error;
    EXPECT_TRUE(ParseCpuDump(text, name, &dump, &error)) << error.Text();
    dump.path = name;
    return DetailsOf(dump);
}

bool SkipWithoutDumps()
{
    if (fs::is_directory(kDumps)) return false;
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true") ADD_FAILURE() << kDumps << " is missing";
    return true;
}

struct DumpCase {
    const char* name;  // the test's name: the processor
    const char* file;  // below the shared dumps folder
    int packages;
    int dies;
    int cores;
    int threads;
    int threadsPerCore;
    const char* from;
    int performanceCores;  // 0 and 0: not hybrid
    int efficientCores;
    int level;
    const char* l3;  // the level 3 cache's row as the text shows it; "" for none
};

// clang-format off
const DumpCase kDumpCases[] = {
    // name              file                                              pkg die cores thr tpc from                            P  E  lvl
    {"AlderLakeHybrid",  "extra/intel-90672-alderlake-01-lc-bc.txt",       1,  1,  16,  24, 2, "CPUID leaf 0x1F",               8, 8, 3,
     "30 MB, 12-way, 64-byte lines, shared by 24 logical processors, 1 in all"},
    {"Zen4TwoDies",      "extra/amd-A60F12-k19-raphael-09.txt",            1,  2,  16,  32, 2, "CPUID leaf 0x80000026",         0, 0, 4,
     "96 MB, 16-way, 64-byte lines, shared by 16 logical processors, 1 in all"},
    {"SkylakeTwoSockets","extra/intel-50654-skylakexeon-8.txt",            2,  2,  16,  32, 2, "CPUID leaf 0xB",                0, 0, 4,
     ""},
    {"ZenThreadripper",   "extra/amd-800F11-k17-zen-16-tr.txt",             1,  2,  12,  24, 2, "CPUID leaves 1 and 0x80000008 and 0x8000001E", 0, 0, 3,
     ""},
    {"PentiumIIIXeonEightWay", "intel-0673-p3-tanner.txt",                 8,  8,   8,   8, 1, "CPUID leaf 1 (no APIC ids: one package per processor)", 0, 0, 0,
     ""},
    {"Pentium4HyperThreading", "intel-0F29-p4-northwood.txt",              1,  1,   1,   2, 2, "CPUID leaf 1",                  0, 0, 0,
     ""},
};
// clang-format on

class SharedDumpDetails : public ::testing::TestWithParam<DumpCase> {};

TEST_P(SharedDumpDetails, TopologyAgreesWithTheLeaves)
{
    if (SkipWithoutDumps()) GTEST_SKIP() << kDumps << " is missing";
    const DumpCase& c = GetParam();
    CpuDump dump;
    DumpError error;
    ASSERT_TRUE(LoadCpuDump((kDumps / c.file).string(), &dump, &error)) << error.Text();
    const Details d = DetailsOf(dump);

    ASSERT_TRUE(d.topology.known) << d.topologyReason;
    EXPECT_EQ(d.topology.packages, c.packages);
    EXPECT_EQ(d.topology.dies, c.dies);
    EXPECT_EQ(d.topology.cores, c.cores);
    EXPECT_EQ(d.topology.threads, c.threads);
    EXPECT_EQ(d.topology.threadsPerCore, c.threadsPerCore);
    EXPECT_EQ(d.topology.source, c.from);
    EXPECT_EQ(d.performanceCores, c.performanceCores);
    EXPECT_EQ(d.efficientCores, c.efficientCores);
    EXPECT_EQ(d.coreTypesReason.empty(), c.performanceCores + c.efficientCores > 0);
    if (c.level == 0) {
        EXPECT_FALSE(d.x86_64Level.known());
    } else {
        EXPECT_EQ(d.x86_64Level.value, c.level);
    }
    // Every processor of the dump has its own ids; none shares a package, core and thread.
    std::set<std::tuple<int, int, int>> seen;
    for (const ProcessorDetail& p : d.processors) {
        ASSERT_TRUE(p.read) << p.cpu;
        EXPECT_TRUE(seen.insert({p.package, p.core, p.thread}).second) << "processor " << p.cpu;
    }
    if (*c.l3) {
        const auto l3 = std::find_if(d.caches.begin(), d.caches.end(),
                                     [](const CacheDetail& cache) { return cache.level == 3; });
        ASSERT_NE(l3, d.caches.end());
        EXPECT_NE(DetailsText(d).find(std::string("  L3 unified        : ") + c.l3),
                  std::string::npos)
            << DetailsText(d);
    }
    // What only the running machine knows says so.
    const std::string onlyLive = EmptyCauseText(EmptyCause::LiveMachineOnly);
    EXPECT_EQ(d.vulnerabilitiesReason, onlyLive);
    EXPECT_EQ(d.processors.front().microcode.reason, onlyLive);
    EXPECT_EQ(d.source, dump.path);
}

INSTANTIATE_TEST_SUITE_P(Dumps, SharedDumpDetails, ::testing::ValuesIn(kDumpCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Every shared dump: the counts hang together and no two processors read share a package,
// core and thread.
TEST(SharedDumpDetails, EveryDumpsTopologyIsConsistent)
{
    if (SkipWithoutDumps()) GTEST_SKIP() << kDumps << " is missing";
    int dumps = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kDumps)) {
        if (entry.path().extension() != ".txt") continue;
        SCOPED_TRACE(entry.path().string());
        CpuDump dump;
        DumpError error;
        ASSERT_TRUE(LoadCpuDump(entry.path().string(), &dump, &error)) << error.Text();
        const Details d = DetailsOf(dump);
        ++dumps;
        if (!d.topology.known) {
            EXPECT_FALSE(d.topologyReason.empty());
            continue;
        }
        const Topology& t = d.topology;
        // A processor read twice (the same APIC id) is counted once.
        std::set<uint32_t> apicIds;
        for (const TopologyIds& ids : t.ids) apicIds.insert(ids.apicId);
        const bool byApicId = t.source.find("no APIC ids") == std::string::npos;
        const auto read = std::count_if(d.processors.begin(), d.processors.end(),
                                        [](const ProcessorDetail& p) { return p.read; });
        EXPECT_EQ(t.threads, byApicId ? static_cast<long>(apicIds.size()) : read);
        EXPECT_LE(t.packages, t.dies);
        EXPECT_LE(t.dies, t.cores);
        EXPECT_LE(t.cores, t.threads);
        EXPECT_GE(t.threadsPerCore, 1);
        std::set<std::tuple<int, int, int>> seen;
        std::set<uint32_t> seenApicIds;
        for (size_t i = 0; i < t.ids.size(); ++i) {
            const TopologyIds& p = t.ids[i];
            if (byApicId && !seenApicIds.insert(p.apicId).second) continue;
            EXPECT_TRUE(seen.insert({p.package, p.core, p.thread}).second) << "processor " << i;
        }
        // The text says why every empty value is empty.
        const std::string text = DetailsText(d);
        EXPECT_EQ(text.find(": \n"), std::string::npos);
        EXPECT_EQ(text.find("- ()"), std::string::npos);
    }
    EXPECT_GT(dumps, 300);
}

TEST(SharedDumpDetails, AlderLakeCoreTypesPerProcessor)
{
    if (SkipWithoutDumps()) GTEST_SKIP() << kDumps << " is missing";
    CpuDump dump;
    DumpError error;
    ASSERT_TRUE(
        LoadCpuDump((kDumps / "extra/intel-90672-alderlake-01-lc-bc.txt").string(), &dump, &error));
    const Details d = DetailsOf(dump);
    ASSERT_EQ(d.processors.size(), 24u);
    // Processors 0-15 are the eight performance cores' two threads, 16-23 the efficient cores.
    for (const ProcessorDetail& p : d.processors) {
        EXPECT_EQ(p.coreType, p.cpu < 16 ? CoreType::Performance : CoreType::Efficient) << p.cpu;
    }
    EXPECT_EQ(d.processors[17].apicId, 0x42u);
    // Two kinds of level 1 data cache: the performance cores' and the efficient cores'.
    const long l1d = std::count_if(d.caches.begin(), d.caches.end(), [](const CacheDetail& c) {
        return c.level == 1 && c.type == "data";
    });
    EXPECT_EQ(l1d, 2);
}

// ---- synthetic dumps ------------------------------------------------------------------

constexpr uint32_t kHybridBit = 1u << 15;  // leaf 7 EDX

// An Intel processor with `cpus` sections; `perCpu` adds each section's own leaves.
template <typename PerCpu>
std::string IntelDump(int cpus, uint32_t maxLeaf, PerCpu perCpu)
{
    DumpText t;
    for (int cpu = 0; cpu < cpus; ++cpu) {
        t.Cpu();
        t.Vendor("GenuineIntel", maxLeaf);
        perCpu(t, cpu);
    }
    return t.str();
}

TEST(SyntheticDetails, WithoutLeafBTheLegacyLeavesCountThreadsAndCores)
{
    // Two logical processors (leaf 1 HTT, 2 per package), one core (leaf 4): hyper-threading.
    const Details d = DetailsOfText(IntelDump(2, 4, [](DumpText& t, int cpu) {
        t.Leaf(1, 0xF29, (static_cast<uint32_t>(cpu) << 24) | (2u << 16), 0, 1u << 28);
        t.Leaf(4, 0x00004121, 0x01C0003F, 0x3F, 0, 0);
        t.Leaf(4, 0, 0, 0, 0, 1);
    }));
    ASSERT_TRUE(d.topology.known);
    EXPECT_EQ(d.topology.source, "CPUID leaves 1 and 4");
    EXPECT_EQ(d.topology.packages, 1);
    EXPECT_EQ(d.topology.cores, 1);
    EXPECT_EQ(d.topology.threads, 2);
    EXPECT_EQ(d.topology.threadsPerCore, 2);
    EXPECT_EQ(d.processors[1].thread, 1);
    // Leaf 4's level 1 data cache: 8 ways x 64 sets x 64 bytes, shared by both threads.
    ASSERT_EQ(d.caches.size(), 1u);
    EXPECT_EQ(d.caches[0].sizeBytes, 32 * 1024);
    EXPECT_EQ(d.caches[0].ways, 8);
    EXPECT_EQ(d.caches[0].sharedBy, 2);
    EXPECT_EQ(d.caches[0].instances, 1);
}

TEST(SyntheticDetails, Leaf1FWithDiesCountsTheDies)
{
    // 16 processors: SMT shift 1, core shift 3, die shift 4: two dies of four cores.
    const Details d = DetailsOfText(IntelDump(16, 0x1F, [](DumpText& t, int cpu) {
        const auto id = static_cast<uint32_t>(cpu);
        t.Leaf(1, 0x906A0, id << 24, 0, 1u << 28);
        t.Leaf(0x1F, 1, 2, 0x100, id, 0);
        t.Leaf(0x1F, 3, 8, 0x201, id, 1);
        t.Leaf(0x1F, 4, 16, 0x502, id, 2);
        t.Leaf(0x1F, 0, 0, 0x003, id, 3);
        t.Leaf(0xB, 1, 2, 0x100, id, 0);
        t.Leaf(0xB, 4, 16, 0x201, id, 1);
        t.Leaf(0xB, 0, 0, 0x002, id, 2);
    }));
    ASSERT_TRUE(d.topology.known);
    EXPECT_EQ(d.topology.source, "CPUID leaf 0x1F");
    EXPECT_EQ(d.topology.packages, 1);
    EXPECT_EQ(d.topology.dies, 2);
    EXPECT_EQ(d.topology.cores, 8);
    EXPECT_EQ(d.topology.threads, 16);
    EXPECT_EQ(d.processors[9].die, 1);
    EXPECT_EQ(d.processors[9].core, 4);
    EXPECT_EQ(d.processors[9].thread, 1);
    // Not hybrid: no core types, and the reason says so.
    EXPECT_FALSE(d.coreTypesReason.empty());
}

TEST(SyntheticDetails, AmdGuestWithoutCoreCountIsOnePackageByLeaf1)
{
    // A virtual machine's AMD processors: leaf 1 counts 254 per package, 0x80000008 and
    // 0x8000001E are left zero, the APIC ids are scattered. One package of eight cores.
    const uint32_t apicIds[] = {0x43, 0x0B, 0x10, 0xD1, 0xF1, 0x6A, 0xE3, 0x21};
    DumpText t;
    for (uint32_t id : apicIds) {
        t.Cpu();
        t.Vendor("AuthenticAMD", 0xD);
        t.Leaf(1, 0x00B00F21, (id << 24) | 0x00FE0800, 0xFED83203, 0x178BFBFF);
        t.Leaf(0xB, 0, 0, 0, 0);
        t.Leaf(0x80000000, 0x80000021, 0, 0, 0);
        t.Leaf(0x80000001, 0x00B00F21, 0, 0x440001F1, 0x25D3FBFF);
        t.Leaf(0x80000005, 0xFF60FF40, 0xFF60FF40, 0x300C0140, 0x20080140);
        t.Leaf(0x80000006, 0x40802040, 0x60804040, 0x04006140, 0x0FE09140);
        t.Leaf(0x80000008, 0x3030, 0x20000005, 0, 0);
        t.Leaf(0x8000001E, 0, 0, 0, 0);
    }
    const Details d = DetailsOfText(t.str());
    ASSERT_TRUE(d.topology.known);
    EXPECT_EQ(d.topology.packages, 1);
    EXPECT_EQ(d.topology.cores, 8);
    EXPECT_EQ(d.topology.threadsPerCore, 1);
    EXPECT_EQ(d.processors[3].apicId, 0xD1u);
    // Caches from 0x80000005/6; the level 3 cache is left to 0x8000001D, which the
    // hypervisor leaves empty: listed with that reason.
    ASSERT_EQ(d.caches.size(), 4u);
    EXPECT_EQ(d.caches[0].sizeBytes, 48 * 1024);
    EXPECT_EQ(d.caches[0].ways, 12);
    EXPECT_EQ(d.caches[2].sizeBytes, 1024 * 1024);
    EXPECT_EQ(d.caches[2].ways, 8);
    EXPECT_EQ(d.caches[3].level, 3);
    EXPECT_EQ(d.caches[3].reason, EmptyCauseText(EmptyCause::Hypervisor));
    EXPECT_NE(DetailsText(d).find("  L3 unified        : - (hidden by the hypervisor"),
              std::string::npos);
}

TEST(SyntheticDetails, HypervisorVendorOnlyUnderAHypervisor)
{
    const auto dump = [](bool underHypervisor) {
        return IntelDump(1, 1, [&](DumpText& t, int) {
            t.Leaf(1, 0x906A0, 0, underHypervisor ? 1u << 31 : 0, 0);
            t.Leaf(0x40000000, 0x40000001, 0x4B4D564B, 0x564B4D56, 0x0000004D);  // "KVMKVMKVM"
        });
    };
    const Details bare = DetailsOfText(dump(false));
    EXPECT_FALSE(bare.hypervisorPresent);
    EXPECT_EQ(bare.hypervisor.value, "none");
    EXPECT_NE(DetailsText(bare).find("Hypervisor          : none\n"), std::string::npos);

    const Details guest = DetailsOfText(dump(true));
    EXPECT_TRUE(guest.hypervisorPresent);
    EXPECT_EQ(guest.hypervisor.value, "KVM (\"KVMKVMKVM\")");
}

TEST(SyntheticDetails, Leaf16FrequenciesAndInvariantTsc)
{
    DumpText t;
    t.Vendor("GenuineIntel", 0x16);
    t.Leaf(1, 0x906A0, 0, 0, 0);
    t.Leaf(0x16, 3200, 5200, 100, 0);
    t.Leaf(0x80000000, 0x80000008, 0, 0, 0);
    t.Leaf(0x80000007, 0, 0, 0, 1u << 8);
    const Details d = DetailsOfText(t.str());
    EXPECT_EQ(d.baseMhz.value, 3200);
    EXPECT_EQ(d.maximumMhz.value, 5200);
    EXPECT_EQ(d.busMhz.value, 100);
    EXPECT_EQ(d.invariantTsc.value, "yes");

    // An older processor: no leaf 0x16, no 0x80000007; each value says why it is empty.
    DumpText old;
    old.Vendor("GenuineIntel", 2);
    old.Leaf(1, 0x6B1, 0, 0, 0);
    const Details o = DetailsOfText(old.str());
    EXPECT_EQ(o.baseMhz.reason, EmptyCauseText(EmptyCause::NotReported));
    EXPECT_EQ(o.invariantTsc.reason, EmptyCauseText(EmptyCause::NotReported));
    const std::string text = DetailsText(o);
    EXPECT_NE(text.find("Base frequency      : - (not reported by this processor)"),
              std::string::npos)
        << text;
}

// The running machine's facts beside its leaves (here a replayed processor read as if it
// were this machine): per processor microcode, state and frequency, the vulnerabilities,
// and the kernel's topology compared with the leaves'.
TEST(LiveDetails, KernelFactsJoinTheLeaves)
{
    const std::string text = IntelDump(2, 4, [](DumpText& t, int cpu) {
        t.Leaf(1, 0xF41, (static_cast<uint32_t>(cpu) << 24) | (2u << 16), 0, 1u << 28);
        t.Leaf(4, 0x00004121, 0x01C0003F, 0x3F, 0, 0);
        t.Leaf(4, 0, 0, 0, 0, 1);
    });
    CpuDump dump;
    DumpError error;
    ASSERT_TRUE(ParseCpuDump(text, "live.txt", &dump, &error)) << error.Text();
    RealClock clock;
    ReplayProcessorPort port(dump, clock);

    const auto run = [&](LiveFacts facts, const std::vector<EffectiveClock>* counted = nullptr) {
        DetailsInput input;
        input.port = &port;
        input.clockWindowMs = 0;
        input.effectiveClocks = counted;
        input.liveFacts = [facts](const std::string&) { return facts; };
        return ReadDetails(input);
    };
    LiveFacts facts;
    facts.available = true;
    facts.processors = {{0, true, 0, 0, 0, {0}, "0x2c", 3400000, 800000, 5000000},
                        {1, false, 0, 0, 0, {}, "", -1, -1, -1}};
    facts.vulnerabilities = {{"meltdown", "Not affected"}, {"spectre_v2", "Mitigation: IBRS"}};
    facts.packages = 1;
    facts.dies = 1;
    facts.cores = 1;
    facts.threads = 2;

    const Details d = run(facts);
    EXPECT_TRUE(d.live);
    EXPECT_EQ(d.source, "this machine");
    EXPECT_EQ(d.processors[0].microcode.value, "0x2c");
    EXPECT_EQ(d.processors[0].currentMhz.value, 3400);
    EXPECT_EQ(d.processors[0].online.value, "online");
    EXPECT_EQ(d.processors[1].online.value, "offline");
    EXPECT_EQ(d.processors[1].microcode.reason, EmptyCauseText(EmptyCause::NotReported));
    EXPECT_EQ(d.processors[0].effectiveMhz.reason, "not measured");
    ASSERT_EQ(d.vulnerabilities.size(), 2u);
    EXPECT_TRUE(d.sysfsAgrees);
    const std::string shown = DetailsText(d);
    EXPECT_NE(shown.find("  spectre_v2        : Mitigation: IBRS\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("1 package, 1 die, 1 core, 2 threads (agrees)"), std::string::npos)
        << shown;

    // Clocks counted beforehand (while the engine measured) are the ones shown, each
    // processor's own, the missing one said.
    const std::vector<EffectiveClock> counted = {{1, 2990.6, "TSC rate", ""},
                                                 {0, -1, "", "no counter: idle"}};
    const Details c = run(facts, &counted);
    EXPECT_EQ(c.processors[1].effectiveMhz.value, 2991);
    EXPECT_EQ(c.processors[1].effectiveMethod, "TSC rate");
    EXPECT_EQ(c.processors[0].effectiveMhz.reason, "no counter: idle");
    const std::vector<EffectiveClock> partial = {{0, 1200, "cycles counted", ""}};
    EXPECT_EQ(run(facts, &partial).processors[1].effectiveMhz.reason, "not measured");

    // The kernel counting otherwise is shown as differing.
    facts.cores = 2;
    EXPECT_FALSE(run(facts).sysfsAgrees);

    // Nothing read: every live value carries the reason the reader gave.
    LiveFacts none;
    none.reason = "no /sys";
    const Details n = run(none);
    EXPECT_EQ(n.vulnerabilitiesReason, "no /sys");
    EXPECT_EQ(n.sysfsTopology.reason, "no /sys");
    EXPECT_EQ(n.processors[0].microcode.reason, "no /sys");
}

TEST(SyntheticDetails, ProcessorWithoutCpuidSaysSo)
{
    const Details d = DetailsOfText("CPU 0:\n");
    EXPECT_FALSE(d.topology.known);
    EXPECT_EQ(d.topologyReason, "this processor has no CPUID instruction");
    EXPECT_EQ(d.x86_64Level.reason, "this processor has no CPUID instruction");
    EXPECT_FALSE(d.processors.front().read);
}

// The psABI's levels, one case per line: each level needs its own bits and those below.
struct LevelCase {
    const char* name;
    uint32_t leaf1ecx;
    uint32_t leaf1edx;
    uint32_t leaf7ebx;
    uint32_t ext1ecx;
    uint32_t ext1edx;
    int level;
};

constexpr uint32_t kV1Edx =
    (1u << 0) | (1u << 8) | (1u << 15) | (1u << 23) | (1u << 24) | (1u << 25) | (1u << 26);
constexpr uint32_t kV1ExtEdx = (1u << 29) | (1u << 11);
constexpr uint32_t kV2Ecx =
    (1u << 13) | (1u << 23) | (1u << 0) | (1u << 19) | (1u << 20) | (1u << 9);
constexpr uint32_t kV2ExtEcx = 1u << 0;
constexpr uint32_t kV3Ecx = (1u << 28) | (1u << 29) | (1u << 12) | (1u << 22) | (1u << 27);
constexpr uint32_t kV3Ebx = (1u << 5) | (1u << 3) | (1u << 8);
constexpr uint32_t kV3ExtEcx = 1u << 5;
constexpr uint32_t kV4Ebx = (1u << 16) | (1u << 17) | (1u << 28) | (1u << 30) | (1u << 31);

// clang-format off
const LevelCase kLevelCases[] = {
    // name              leaf 1 ECX        leaf 1 EDX          leaf 7 EBX         ext ECX                         ext EDX             level
    {"NotX86_64",        kV2Ecx,           kV1Edx,             0,                 kV2ExtEcx,                      1u << 11,           0},
    {"Baseline",         0,                kV1Edx,             0,                 0,                              kV1ExtEdx,          1},
    {"NoCmpxchg16b",     kV2Ecx & ~(1u << 13), kV1Edx,         0,                 kV2ExtEcx,                      kV1ExtEdx,          1},
    {"V2",               kV2Ecx,           kV1Edx,             0,                 kV2ExtEcx,                      kV1ExtEdx,          2},
    {"V2WithoutLahf",    kV2Ecx,           kV1Edx,             0,                 0,                              kV1ExtEdx,          1},
    {"V3",               kV2Ecx | kV3Ecx,  kV1Edx,             kV3Ebx,            kV2ExtEcx | kV3ExtEcx,          kV1ExtEdx,          3},
    {"V3WithoutOsxsave", kV2Ecx | (kV3Ecx & ~(1u << 27)), kV1Edx, kV3Ebx,         kV2ExtEcx | kV3ExtEcx,          kV1ExtEdx,          2},
    {"V3WithoutLzcnt",   kV2Ecx | kV3Ecx,  kV1Edx,             kV3Ebx,            kV2ExtEcx,                      kV1ExtEdx,          2},
    {"V4",               kV2Ecx | kV3Ecx,  kV1Edx,             kV3Ebx | kV4Ebx,   kV2ExtEcx | kV3ExtEcx,          kV1ExtEdx,          4},
    {"V4WithoutVl",      kV2Ecx | kV3Ecx,  kV1Edx,             kV3Ebx | (kV4Ebx & ~(1u << 31)), kV2ExtEcx | kV3ExtEcx, kV1ExtEdx, 3},
    {"Avx512WithoutAvx2",kV2Ecx | kV3Ecx,  kV1Edx,             (kV3Ebx | kV4Ebx) & ~(1u << 5), kV2ExtEcx | kV3ExtEcx, kV1ExtEdx,  2},
};
// clang-format on

class X86_64Levels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(X86_64Levels, LevelOfTheBits)
{
    const LevelCase& c = GetParam();
    ProcessorLeaves p;
    p.read = true;
    p.leaves[{0, 0}] = {7, 0, 0, 0};
    p.leaves[{1, 0}] = {0, 0, c.leaf1ecx, c.leaf1edx};
    p.leaves[{7, 0}] = {0, c.leaf7ebx, 0, 0};
    p.leaves[{0x80000000, 0}] = {0x80000001, 0, 0, 0};
    p.leaves[{0x80000001, 0}] = {0, 0, c.ext1ecx, c.ext1edx};
    EXPECT_EQ(DecodeX86_64Level(p), c.level);
}

INSTANTIATE_TEST_SUITE_P(Table, X86_64Levels, ::testing::ValuesIn(kLevelCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SyntheticDetails, ExtensionsNameTheirBits)
{
    ProcessorLeaves p;
    p.read = true;
    p.leaves[{0, 0}] = {7, 0, 0, 0};
    p.leaves[{1, 0}] = {0, 0, (1u << 25) | (1u << 28), 0};  // AES, AVX
    p.leaves[{7, 0}] = {1, (1u << 16) | (1u << 29), (1u << 8) | (1u << 9), (1u << 24)};
    p.leaves[{7, 1}] = {(1u << 4), 0, 0, 0};  // AVX-VNNI
    const std::vector<std::string> e = DecodeExtensions(p);
    for (const char* name :
         {"AES", "AVX", "AVX512F", "SHA", "GFNI", "VAES", "AMX-TILE", "AVX-VNNI"})
        EXPECT_NE(std::find(e.begin(), e.end(), name), e.end()) << name;
    EXPECT_EQ(e.size(), 8u);
    // Sub-leaf 1 only counts when leaf 7 reports it.
    p.leaves[{7, 0}].eax = 0;
    const std::vector<std::string> without = DecodeExtensions(p);
    EXPECT_EQ(std::find(without.begin(), without.end(), "AVX-VNNI"), without.end());
}

}  // namespace

namespace {

// A dump may hold any bytes in its brand string: the JSON stays JSON (valid UTF-8, every
// control byte escaped), and a value that is not known is null with its reason beside.
TEST(DetailsJsonText, StrayBytesAndEmptyValues)
{
    Details d;
    d.source = "odd.txt";
    d.brand = std::string("Odd \"Q\" C:\\x\\ \xFF\xC3 \x01 CPU");
    d.identification.clockMhz = DetailReal{0, "not recorded in this dump"};
    d.identification.multiplier = DetailReal{12.5, ""};
    const std::string json = DetailsJson(d);
    EXPECT_NE(json.find("\n  \"brand\": \"Odd \\\"Q\\\" C:\\\\x\\\\ \xEF\xBF\xBD\xEF\xBF\xBD "
                        "\\u0001 CPU\",\n"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\n    \"current_mhz\": null,\n    \"current_mhz_reason\": \"not "
                        "recorded in this dump\",\n"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\n    \"multiplier\": 12.5,\n"), std::string::npos) << json;
}

}  // namespace
