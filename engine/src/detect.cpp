#include "detect.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "bits.h"
#include "cache.h"
#include "cache_modern.h"
#include "clock.h"
#include "corvane/vendor_code.h"
#include "longrun.h"
#include "msr.h"
#include "naming.h"
#include "naming_modern.h"
#include "naming_other_later.h"
#include "naming_source.h"
#include "platform/clock.h"
#include "platform/processor_port.h"
#include "ratio.h"

namespace {

using corvane::ToInt;
using corvane::VendorCode;
using enum corvane::VendorCode;

constexpr int kDriverAttempts = 16;

struct VendorRow {
    const char* id;  // the 12 characters of leaf 0
    VendorCode code;
    const char* name;
};

// clang-format off
constexpr std::array<VendorRow, 13> kVendors = {{
    {"GenuineIntel", Intel,     "Intel"},
    {"AuthenticAMD", Amd,       "AMD"},
    {"GenuineTMx86", Transmeta, "Transmeta"},
    {"CyrixInstead", Cyrix,     "Cyrix"},
    {"CentaurHauls", Centaur,   "IDT"},
    {"RiseRiseRise", Rise,      "Rise"},
    {"NexGenDriven", NexGen,    "NexGen"},
    {"UMC UMC UMC ", Umc,       "UMC"},
    {"Geode By NSC", Nsc,       "NSC"},
    {"Geode by NSC", Nsc,       "NSC"},   // what NSC Geode processors really report
    {"Compaq FX32!", Compaq,    "Compaq"},
    {"  Shanghai  ", Zhaoxin,   "Zhaoxin"},
    {"HygonGenuine", Hygon,     "Hygon"},
}};

constexpr std::array<const char*, 4> kCpuTypeTexts = {
    "Original OEM processor", "OverDrive processor", "Dual processor", "Reserved",
};
// clang-format on

void LoadDriverWithRetries(EngineEnv& env)
{
    for (int attempt = 0; attempt < kDriverAttempts; ++attempt) {
        if (LoadDriver(env, kDriverFile, kServiceName)) return;
        env.clock.Yield();
    }
    // The engine has no window: the caller reads property 16 and tells the user.
    env.driver.driverStatus = 0;
}

void SetDataRate(CpuContext& ctx)
{
    struct Rate {
        const char* text;
        int factor;
    };
    Rate rate{"SDR", 1};
    if (IsPastNamingTables(ctx) ||
        ((ctx.vendorCode == Amd || ctx.vendorCode == Hygon) && ctx.family == 15)) {
        // No front-side bus on these processors (Hygon: AMD's family 0x17 design).
        rate = {"---", 0};
    } else if ((ctx.vendorCode == VendorCode::Intel && ctx.family == 15 && ctx.familyEx == 0) ||
               (ctx.vendorCode == Intel && ctx.family == 6 &&
                (ctx.model == 9 || ctx.model == 12))) {
        rate = {"QDR", 4};
    } else if (ctx.vendorCode == VendorCode::Amd && ctx.family >= 6) {
        rate = {"DDR", 2};
    }
    SetText(ctx.dataRateText, rate.text);
    ctx.busRateFactor = rate.factor;
}

void ReadExtendedCache(CpuContext& ctx, ProcessorPort& port)
{
    const CpuidRegs l5 = port.Cpuid(0x80000005u, 0);
    const CpuidRegs l6 = ctx.maxExtLeaf >= 0x80000006u ? port.Cpuid(0x80000006u, 0) : CpuidRegs{};
    DecodeExtendedCache(ctx, l5, l6);
}

// The sub-leaves of a deterministic cache leaf up to the first that reports no cache.
std::vector<CpuidRegs> DeterministicSubleaves(ProcessorPort& port, uint32_t leaf)
{
    std::vector<CpuidRegs> subleaves;
    for (uint32_t i = 0; i < kMaxCacheSubleaves; ++i) {
        subleaves.push_back(port.Cpuid(leaf, i));
        if (DeterministicCacheType(subleaves.back()) == 0) break;
    }
    return subleaves;
}

// Processors past the old tables: the deterministic cache leaf of the vendor, or the
// older leaves where the processor does not list its caches there.
void ReadModernCaches(CpuContext& ctx, ProcessorPort& port)
{
    if (ctx.vendorCode == VendorCode::Intel) {
        if (ctx.maxStdLeaf >= 4 && DecodeDeterministicCaches(ctx, DeterministicSubleaves(port, 4)))
            return;
        if (ctx.maxStdLeaf >= 2) DecodeLeaf2(ctx, port.Cpuid(2, 0));
        return;
    }
    if (ctx.maxExtLeaf < 0x80000005u) return;
    ReadExtendedCache(ctx, port);
    if (ctx.maxExtLeaf >= 0x8000001Du &&
        DecodeDeterministicCaches(ctx, DeterministicSubleaves(port, 0x8000001Du)))
        return;
    if (ctx.maxExtLeaf >= 0x80000006u) DecodeAmdL2L3(ctx, port.Cpuid(0x80000006u, 0));
}

// Vendors no vendor-specific cache rule covers (an unknown or corrupted vendor
// string, Zhaoxin, Hygon, Centaur parts after the Nano): the cache leaves the
// processor reports. Leaf 0x80000005/6 first; then the deterministic leaf,
// Intel's leaf 4 or AMD's 0x8000001D, which lists every cache. A size the extended
// leaves report as 0 is not reported at all: it stays unknown.
bool ReadsStandardCacheLeaves(const CpuContext& ctx)
{
    if (ctx.vendorCode == Unknown || ctx.vendorCode == Zhaoxin || ctx.vendorCode == Hygon)
        return true;
    return ctx.vendorCode == Centaur && (ctx.family > 6 || bits(ctx.signature, 19, 16) != 0);
}

void ReadStandardCaches(CpuContext& ctx, ProcessorPort& port)
{
    if (ctx.maxExtLeaf >= 0x80000005u) {
        ReadExtendedCache(ctx, port);
        for (int* size : {&ctx.l1ICache, &ctx.l1DCache, &ctx.l2Cache})
            if (*size == 0) *size = -1;
    }
    if (ctx.maxStdLeaf >= 4 && DecodeDeterministicCaches(ctx, DeterministicSubleaves(port, 4)))
        return;
    if (ctx.maxExtLeaf >= 0x8000001Du)
        DecodeDeterministicCaches(ctx, DeterministicSubleaves(port, 0x8000001Du));
}

}  // namespace

int HasCpuid(CpuContext& ctx, EngineEnv& env)
{
    ctx.cpuidSupported = env.port.HasCpuidInstruction() ? 1 : 0;
    return ctx.cpuidSupported;
}

void ReadCpuid(CpuContext& ctx, EngineEnv& env)
{
    ProcessorPort& port = env.port;

    const CpuidRegs leaf0 = port.Cpuid(0, 0);
    ctx.maxStdLeaf = leaf0.eax;
    char vendor[13] = {};
    std::memcpy(vendor + 0, &leaf0.ebx, 4);
    std::memcpy(vendor + 4, &leaf0.edx, 4);
    std::memcpy(vendor + 8, &leaf0.ecx, 4);
    SetProcessorText(ctx.vendorString, std::string_view(vendor, std::strlen(vendor)));
    for (const VendorRow& row : kVendors) {
        if (std::memcmp(vendor, row.id, 12) == 0) {
            ctx.vendorCode = ToInt(row.code);
            SetText(ctx.vendorName, row.name);
            break;
        }
    }

    ctx.maxExtLeaf = port.Cpuid(0x80000000, 0).eax;
    uint32_t longModeEdx = 0;
    if (ctx.maxExtLeaf > 0x80000000u) {
        const CpuidRegs ext1 = port.Cpuid(0x80000001, 0);
        longModeEdx = ext1.edx;
        if (ctx.vendorCode != VendorCode::Intel) {
            ctx.extSignature = ext1.eax;
            ctx.extFeatureEdx = ext1.edx;
            if (ctx.vendorCode == Amd) ctx.brandId = static_cast<int>(bits(ext1.ebx, 11, 8));
        }
    }
    ctx.mmxEx = static_cast<int>(bit(ctx.extFeatureEdx, 22));
    ctx.amd64 = static_cast<int>(bit(ctx.extFeatureEdx, 29));
    ctx.now3DEx = static_cast<int>(bit(ctx.extFeatureEdx, 30));
    ctx.now3D = static_cast<int>(bit(ctx.extFeatureEdx, 31));
    // Intel keeps nothing else of 0x80000001, but long mode is real there too.
    if (ctx.vendorCode == VendorCode::Intel) ctx.amd64 = static_cast<int>(bit(longModeEdx, 29));

    const CpuidRegs leaf1 = port.Cpuid(1, 0);
    ctx.featureEcx = leaf1.ecx;
    ctx.signature = leaf1.eax;
    ctx.stepping = static_cast<int>(bits(leaf1.eax, 3, 0));
    ctx.featureEdx = leaf1.edx;
    ctx.family = static_cast<int>(bits(leaf1.eax, 11, 8));
    ctx.model = static_cast<int>(bits(leaf1.eax, 7, 4));
    ctx.cpuType = static_cast<int>(bits(leaf1.eax, 13, 12));

    if (ctx.family == 15) ctx.apicId = static_cast<int>(bits(leaf1.ebx, 31, 24));

    if (ctx.vendorCode == VendorCode::Amd && ctx.family == 15) {
        if (ctx.brandId == 0) ctx.brandId = static_cast<int>(bits(leaf1.ebx, 7, 5));
    } else {
        ctx.brandId = static_cast<int>(bits(leaf1.ebx, 7, 0));
    }

    SetText(ctx.cpuTypeText, kCpuTypeTexts[ctx.cpuType]);

    ctx.mmx = static_cast<int>(bit(leaf1.edx, 23));
    ctx.sse = static_cast<int>(bit(leaf1.edx, 25));
    ctx.sse2 = static_cast<int>(bit(leaf1.edx, 26));
    ctx.sse3 = static_cast<int>(bit(leaf1.ecx, 0));
    ctx.htt = static_cast<int>(bit(leaf1.edx, 28));
    ctx.ia64 = static_cast<int>(bit(leaf1.edx, 30));

    ctx.logicalCount = ctx.htt ? static_cast<int>(bits(leaf1.ebx, 23, 16)) : 0;
    if (ctx.logicalCount <= 1) ctx.htt = 0;

    const uint32_t extSource = ctx.vendorCode == Intel ? ctx.signature : ctx.extSignature;
    if (ctx.family == 15) ctx.familyEx = static_cast<int>(bits(extSource, 27, 20));
    if (ctx.model == 15) ctx.modelEx = static_cast<int>(bits(extSource, 19, 16));

    SetDataRate(ctx);

    char signatureText[16];
    std::snprintf(signatureText, sizeof signatureText, "%X%X%X", ctx.family, ctx.model,
                  ctx.stepping);
    SetText(ctx.signatureText, signatureText);

    ctx.hasTsc = static_cast<int>(bit(ctx.featureEdx, 4));
    ctx.hasMsr = static_cast<int>(bit(ctx.featureEdx, 5));

    if (ctx.maxStdLeaf >= 3 && bit(ctx.featureEdx, 18)) {
        const CpuidRegs again = port.Cpuid(1, 0);
        const CpuidRegs leaf3 = port.Cpuid(3, 0);
        ctx.serialNumber[0] = again.eax;
        ctx.serialNumber[1] = leaf3.edx;
        ctx.serialNumber[2] = leaf3.ecx;
        ctx.serialNumberAvailable = 1;
    }
}

void ReadNameString(CpuContext& ctx, EngineEnv& env)
{
    char raw[49] = {};
    for (uint32_t i = 0; i < 3; ++i) {
        const CpuidRegs r = env.port.Cpuid(0x80000002u + i, 0);
        std::memcpy(raw + 16 * i + 0, &r.eax, 4);
        std::memcpy(raw + 16 * i + 4, &r.ebx, 4);
        std::memcpy(raw + 16 * i + 8, &r.ecx, 4);
        std::memcpy(raw + 16 * i + 12, &r.edx, 4);
    }
    raw[48] = '\0';
    BlankControlCharacters(raw);
    const char* start = raw;
    while (*start == ' ') ++start;
    SetText(ctx.nameString, std::string_view(start, std::strlen(start)));
}

namespace {

// Where the name came from when the routine did not say which row: the routine's
// tables as a whole.
const char* NamingTables(const CpuContext& ctx)
{
    if (IsPastNamingTables(ctx)) return ctx.vendorCode == Intel ? "modern-intel" : "modern-amd";
    switch (static_cast<VendorCode>(ctx.vendorCode)) {
        case VendorCode::Intel:
            return "intel";
        case VendorCode::Amd:
            return "amd";
        case VendorCode::Transmeta:
            return "other-transmeta";
        case VendorCode::Cyrix:
        case VendorCode::Centaur:
            return "other-cyrix-via";
        default:
            return "other-vendor";
    }
}

// "Unknown CPU" and an empty name are no identification, whichever row gave them.
void NoteUnnamed(CpuContext& ctx)
{
    if (ctx.name[0] == '\0' || std::strcmp(ctx.name, "Unknown CPU") == 0)
        SetText(ctx.nameSource, kNameSourceNone);
}

}  // namespace

void NameProcessor(CpuContext& ctx)
{
    bool split = true;
    NoteNameTable(ctx, NamingTables(ctx), 0);
    if (IsPastNamingTables(ctx)) {
        // Newer than the old tables: the tables of current processors, or, when no row
        // knows the processor, the brand string alone without code name.
        const bool named = ctx.vendorCode == Intel ? NameModernIntel(ctx) : NameModernAmd(ctx);
        if (!named) {
            NameFromBrandString(ctx);
            NoteNameFromBrand(ctx);
            SetText(ctx.name, ctx.fullName);
            split = false;
        }
    } else {
        switch (static_cast<VendorCode>(ctx.vendorCode)) {
            case VendorCode::Intel:
                NameIntel(ctx);
                NameIntelBetweenTables(ctx);
                break;
            case VendorCode::Amd:
                NameAmd(ctx);
                break;
            case VendorCode::Transmeta:
                NameTransmeta(ctx);
                break;
            case VendorCode::Cyrix:
            case VendorCode::Centaur:
                NameCyrixVia(ctx);
                break;
            default:
                NameOtherVendor(ctx);
                break;
        }
    }
    if (split) {
        const char* open = ctx.fullName[0] ? std::strchr(ctx.fullName, '(') : nullptr;
        if (open) {
            std::string_view before(ctx.fullName, static_cast<size_t>(open - ctx.fullName));
            if (!before.empty()) before.remove_suffix(1);  // the blank before "("
            SetText(ctx.name, before);
            const char* close = std::strchr(open + 1, ')');
            const size_t len =
                close ? static_cast<size_t>(close - open - 1) : std::strlen(open + 1);
            SetText(ctx.codeName, std::string_view(open + 1, len));
        } else {
            SetText(ctx.name, ctx.fullName);
        }
    }
    // The vendor's short name and the name, a blank between them only when both
    // exist: no name starts or ends with a blank.
    char composed[160];
    const char* gap = ctx.vendorName[0] && ctx.name[0] ? " " : "";
    std::snprintf(composed, sizeof composed, "%s%s%s", ctx.vendorName, gap, ctx.name);
    SetText(ctx.cpuName, composed);
    NoteUnnamed(ctx);
}

namespace {

// The thread runs on the detected processor.
void MeasureAndRename(CpuContext& ctx, EngineEnv& env)
{
    // A counter that cannot be read (a replayed processor without a recorded rate)
    // leaves the clock unknown, and so does one that did not advance.
    if (ctx.hasTsc && env.port.TscReadable()) {
        const auto mhz = static_cast<double>(MeasureClock(ctx, env) * 0.000001L);
        ctx.clockMhz = mhz > 0 ? mhz : -1.0;
    }

    if (ctx.hasMsr) {
        UpdateClockRatio(ctx, env);
        NameProcessor(ctx);
    }
}

}  // namespace

void FinishDetect(CpuContext& ctx, EngineEnv& env)
{
    if (!ctx.cpuidSupported) return;
    AffinityGuard pinned(env.port, ctx.selectedCpu);
    MeasureAndRename(ctx, env);
}

bool Detect(CpuContext& ctx, EngineEnv& env, int cpu, PinFailure onPinFailure, bool measureClock)
{
    ctx.affinityMask = cpu >= 0 && cpu < 32 ? 1u << cpu : 0;
    ctx.selectedCpu = cpu;

    if (IsNtPlatform() && env.driver.driverHandle == 0) LoadDriverWithRetries(env);

    AffinityGuard pinned(env.port, cpu);

    ctx.Reset(env.port.ProcessorCount());

    // Values read elsewhere would pass for this processor's.
    if (!pinned.pinned() && onPinFailure == PinFailure::Refuse) return false;

    if (!HasCpuid(ctx, env)) return true;

    ReadCpuid(ctx, env);

    if (IsPastNamingTables(ctx)) {
        ReadModernCaches(ctx, env.port);
    } else if (ctx.vendorCode == VendorCode::Intel) {
        if (ctx.maxStdLeaf >= 2) DecodeLeaf2(ctx, env.port.Cpuid(2, 0));
    } else if (ReadsStandardCacheLeaves(ctx)) {
        ReadStandardCaches(ctx, env.port);
    } else if (ctx.maxExtLeaf >= 0x80000005u) {
        ReadExtendedCache(ctx, env.port);
    }

    if (ctx.maxExtLeaf >= 0x80000004u) ReadNameString(ctx, env);

    if (ctx.maxExtLeaf >= 0x80000007u) {
        const CpuidRegs r = env.port.Cpuid(0x80000007u, 0);
        ctx.fidVidControl = (bit(r.edx, 1) && bit(r.edx, 2)) ? 1 : 0;
    }

    if (ctx.vendorCode == VendorCode::Transmeta) ReadLongRun(ctx, env.port);

    NameProcessor(ctx);

    if (measureClock) MeasureAndRename(ctx, env);
    return true;
}
