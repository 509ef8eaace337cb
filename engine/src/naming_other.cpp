// Naming of Transmeta, Cyrix/IDT/VIA and the remaining vendors (Rise, NexGen,
// UMC, NSC, Compaq, unknown). Rows come from the processor naming tables for
// these vendors; in every table the first matching row wins. Processors these
// tables do not know (VIA after the C3, Zhaoxin, Hygon, a brand string alone) are
// named in naming_other_later.cpp.
#include <array>
#include <cstring>

#include "cpu_match.h"
#include "naming.h"
#include "naming_other_arch.h"
#include "naming_other_later.h"
#include "naming_source.h"

namespace {

using namespace cpu_match;
using corvane::RatioClass;
using corvane::VendorCode;

constexpr int kKeep = -1;  // value column: field not written by this row

// The tables test the brand (name) string as the processor gives it.
CpuId Identity(const CpuContext& ctx)
{
    return IdentityOf(ctx, {});
}

void ClearTexts(CpuContext& ctx)
{
    SetText(ctx.fullName, "");
    SetText(ctx.platform, "");
    SetText(ctx.processRule, "");
}

// --- Transmeta -----------------------------------------------------------------

// Crusoe is family 5 model 4; everything else is an Efficeon. An empty substring
// matches any name string.
struct TransmetaRow {
    CpuMatch match;
    const char* fullName;
    const char* platform;
    const char* processRule;
};

constexpr CpuMatch Tm(Values family, Values model, const char* substring)
{
    return {.family = family, .model = model, .brand = {substring, BrandIn::Raw}};
}

// clang-format off
constexpr auto kTransmetaRows = std::to_array<TransmetaRow>({
    // match                   fullName                   platform         processRule
    {Tm(Is(5), Is(4), "3120"), "Crusoe TM3120",           "Mobile Module", "0.22"},
    {Tm(Is(5), Is(4), "3200"), "Crusoe TM3200",           "Mobile Module", "0.22"},
    {Tm(Is(5), Is(4), "5400"), "Crusoe TM5400",           "Mobile Module", "0.18"},
    {Tm(Is(5), Is(4), "5600"), "Crusoe TM5600",           "Mobile Module", "0.18"},
    {Tm(Is(5), Is(4), "5500"), "Crusoe TM5500",           "Mobile Module", "0.13"},
    {Tm(Is(5), Is(4), "5800"), "Crusoe TM5800",           "Mobile Module", "0.13"},
    {Tm(Is(5), Is(4), ""),     "Unknown CPU",             "Mobile Module", ""},
    {Tm(kAny, kAny, "8600"),   "Efficeon TM8600 (Astro)", "Mobile Module", "0.13"},
    {Tm(kAny, kAny, "8300"),   "Efficeon TM8300 (Astro)", "Mobile Module", "0.13"},
    {Tm(kAny, kAny, "8620"),   "Efficeon TM8620 (Astro)", "Mobile Module", "0.13"},
    {Tm(kAny, kAny, ""),       "Efficeon (Astro)",        "Mobile Module", "0.13"},
});
// clang-format on

// --- Cyrix, IDT (Centaur) and VIA ------------------------------------------------

// `via`: the short vendor name becomes "VIA" whichever vendor string was given.
struct CyrixViaRow {
    CpuMatch match;
    Values vendorCode;
    const char* fullName;
    const char* platform;
    const char* processRule;
    RatioClass ratioClass;  // None: left as it is
    bool via;
    int l1ICache;
    int l1DCache;
    int l1UnifiedCache;
};

// The rows name models without extended model bits; later Centaur and Zhaoxin models
// reuse the low numbers (CNS is model 0x47, a ZX-C model 0x19). A row for any model
// takes those too.
constexpr CpuMatch Cv(Values family, Values model, Values stepping)
{
    const bool anyModel = model.lo == kAny.lo && model.hi == kAny.hi;
    return {.family = family,
            .model = model,
            .extModel = anyModel ? kAny : Is(0),
            .stepping = stepping};
}

// clang-format off
constexpr auto kCyrixViaRows = std::to_array<CyrixViaRow>({
    // match                    vendor fullName              platform      processRule  class                 via    l1I    l1D    l1U
    {Cv(Is(6), Is(9), kAny),    kAny,  "C3 (Nehemiah)",      "Socket 370", "0.13",      RatioClass::Nehemiah, true,  kKeep, kKeep, kKeep},
    {Cv(Is(6), Is(8), kAny),    kAny,  "C3 (Ezra-T)",        "Socket 370", "0.13",      RatioClass::Ezra,     true,  kKeep, kKeep, kKeep},
    {Cv(Is(6), Is(7), From(8)), kAny,  "C3 (Ezra)",          "Socket 370", "0.13",      RatioClass::Ezra,     true,  kKeep, kKeep, kKeep},
    {Cv(Is(6), Is(7), kAny),    kAny,  "C3 (Samuel 2)",      "Socket 370", "0.15",      RatioClass::Samuel2,  true,  kKeep, kKeep, kKeep},
    {Cv(Is(6), Is(6), kAny),    kAny,  "Cyrix III (Samuel)", "Socket 370", "0.18",      RatioClass::CyrixIII, true,  kKeep, kKeep, kKeep},
    {Cv(Is(6), Is(5), kAny),    kAny,  "Cyrix III (Joshua)", "Socket 370", "0.18",      RatioClass::CyrixIII, true,  kKeep, kKeep, kKeep},
    {Cv(Is(6), Is(0), kAny),    kAny,  "6x86MX (M II)",      "Socket 7",   "0.35",      RatioClass::None,     false, kKeep, kKeep, 64},
    {Cv(Is(6), kAny, kAny),     kAny,  "Unknown CPU",        "",           "",          RatioClass::None,     false, kKeep, kKeep, kKeep},
    {Cv(Is(5), Is(9), kAny),    Is(5), "WinChip 3",          "Socket 7",   "0.25",      RatioClass::None,     false, kKeep, kKeep, kKeep},
    {Cv(Is(5), Is(9), kAny),    Is(4), "Geode",              "",           "",          RatioClass::None,     false, kKeep, kKeep, kKeep},
    {Cv(Is(5), Is(8), kAny),    Is(5), "WinChip 2",          "Socket 7",   "0.35",      RatioClass::None,     false, kKeep, kKeep, kKeep},
    {Cv(Is(5), Is(4), kAny),    Is(5), "WinChip C6",         "Socket 7",   "0.35",      RatioClass::None,     false, 32,    32,    kKeep},
    {Cv(Is(5), Is(4), kAny),    Is(4), "MediaGX",            "",           "",          RatioClass::None,     false, kKeep, kKeep, 16},
    {Cv(Is(5), Is(2), kAny),    Is(4), "6x86 (M I)",         "Socket 5/7", "0.35/0.65", RatioClass::None,     false, kKeep, kKeep, 16},
    {Cv(Is(5), kAny, kAny),     kAny,  "Unknown CPU",        "",           "",          RatioClass::None,     false, kKeep, kKeep, kKeep},
    {Cv(kAny, kAny, kAny),      kAny,  "Unknown CPU",        "",           "",          RatioClass::None,     false, kKeep, kKeep, kKeep},
});
// clang-format on

// --- Remaining vendors ---------------------------------------------------------

// A row without a full name sets what it carries and leaves the name to the
// machine's architecture (kArchitectureRows).
struct OtherVendorRow {
    Values vendorCode;
    CpuMatch match;
    const char* fullName;
    const char* platform;
    const char* processRule;
    int l1ICache;
    int l1DCache;
};

constexpr CpuMatch Ov(Values family, Values model)
{
    return {.family = family, .model = model};
}

// clang-format off
constexpr auto kOtherVendorRows = std::to_array<OtherVendorRow>({
    // vendor                match             fullName       platform    processRule  l1I    l1D
    {Is(VendorCode::Nsc),    Ov(kAny, kAny),   "Geode",       "",         "",          kKeep, kKeep},  // NSC
    {Is(VendorCode::NexGen), Ov(Is(5), Is(0)), "Nx586",       "",         "0.44/0.50", 16,    16},  // NexGen
    {Is(VendorCode::NexGen), Ov(kAny, kAny),   "Unknown CPU", "",         "",          kKeep, kKeep},
    {Is(VendorCode::Rise),   Ov(Is(5), Is(0)), nullptr,       "Socket 7", "0.25",      8,     8},  // Rise
    {Is(VendorCode::Rise),   Ov(Is(5), Is(8)), nullptr,       "Socket 7", "0.25",      8,     8},
    {Is(VendorCode::Rise),   Ov(Is(5), Is(2)), nullptr,       "Socket 7", "0.18",      8,     8},
    {Is(VendorCode::Rise),   Ov(Is(5), Is(9)), nullptr,       "Socket 7", "0.18",      8,     8},
    {Is(VendorCode::Rise),   Ov(kAny, kAny),   nullptr,       "",         "",          kKeep, kKeep},
    {kAny,                   Ov(kAny, kAny),   nullptr,       "",         "",          kKeep, kKeep},  // 0, UMC, Compaq
});
// clang-format on

// Architecture values 386 and 486 are processor types rather than
// architectures; no system reports them here, the rows are kept for them.
struct ArchitectureRow {
    Values architecture;
    Values level;
    const char* fullName;
};

// clang-format off
constexpr auto kArchitectureRows = std::to_array<ArchitectureRow>({
    // arch   level      fullName
    {Is(1),   Is(4),     "MIPS R4000"},
    {Is(1),   kAny,      "MIPS"},
    {Is(2),   Is(21064), "Alpha 21064"},
    {Is(2),   Is(21066), "Alpha 21066"},
    {Is(2),   Is(21164), "Alpha 21164"},
    {Is(2),   kAny,      "Alpha"},
    {Is(3),   Is(1),     "PowerPC 601"},
    {Is(3),   Is(3),     "PowerPC 603"},
    {Is(3),   Is(4),     "PowerPC 604"},
    {Is(3),   Is(6),     "PowerPC 603+"},
    {Is(3),   Is(9),     "PowerPC 604+"},
    {Is(3),   Is(20),    "PowerPC 620"},
    {Is(3),   kAny,      "PowerPC"},
    {Is(386), kAny,      "386"},
    {Is(486), kAny,      "486"},
    {kAny,    kAny,      "Unknown CPU"},  // x86 (0) and anything else
});
// clang-format on

void SetIfGiven(int& field, int value)
{
    if (value != kKeep) field = value;
}

}  // namespace

void NameTransmeta(CpuContext& ctx)
{
    ClearTexts(ctx);
    ctx.variableClock = 1;  // LongRun: the clock follows the load
    const TransmetaRow* row =
        FirstMatch(kTransmetaRows, Identity(ctx), [](const TransmetaRow&) { return true; });
    if (!row) return;
    SetText(ctx.fullName, row->fullName);
    SetText(ctx.platform, row->platform);
    SetText(ctx.processRule, row->processRule);
    NoteNameRow(ctx, "other-transmeta", kTransmetaRows, row);
}

void NameCyrixVia(CpuContext& ctx)
{
    ClearTexts(ctx);
    const CyrixViaRow* row = FirstMatch(kCyrixViaRows, Identity(ctx), [&](const CyrixViaRow& r) {
        return r.vendorCode.Holds(ctx.vendorCode);
    });
    // A row for the model holds; the rows for "any other model" give way to the
    // table of later processors, and then to the brand string.
    if (row == nullptr || row->match.model.lo == kAny.lo) {
        if (NameLaterProcessor(ctx) || NameFromOtherBrand(ctx, true)) return;
    }
    if (!row) return;
    SetText(ctx.fullName, row->fullName);
    SetText(ctx.platform, row->platform);
    SetText(ctx.processRule, row->processRule);
    if (row->ratioClass != RatioClass::None) ctx.ratioClass = corvane::ToInt(row->ratioClass);
    SetIfGiven(ctx.l1ICache, row->l1ICache);
    SetIfGiven(ctx.l1DCache, row->l1DCache);
    SetIfGiven(ctx.l1UnifiedCache, row->l1UnifiedCache);
    if (row->via) SetText(ctx.vendorName, "VIA");
    NoteNameRow(ctx, "other-cyrix-via", kCyrixViaRows, row);
}

void NameOtherVendor(CpuContext& ctx, int architecture, int level)
{
    ClearTexts(ctx);
    if (ctx.vendorCode == VendorCode::Zhaoxin || ctx.vendorCode == VendorCode::Hygon) {
        if (NameLaterProcessor(ctx)) return;
    }
    const auto vendor = [&](const OtherVendorRow& r) { return r.vendorCode.Holds(ctx.vendorCode); };
    const OtherVendorRow* row = FirstMatch(kOtherVendorRows, Identity(ctx), vendor);
    if (row) {
        SetText(ctx.platform, row->platform);
        SetText(ctx.processRule, row->processRule);
        SetIfGiven(ctx.l1ICache, row->l1ICache);
        SetIfGiven(ctx.l1DCache, row->l1DCache);
        if (row->fullName) {
            SetText(ctx.fullName, row->fullName);
            NoteNameRow(ctx, "other-vendor", kOtherVendorRows, row);
            return;
        }
    }
    const ArchitectureRow* arch = nullptr;
    for (const ArchitectureRow& r : kArchitectureRows) {
        if (r.architecture.Holds(architecture) && r.level.Holds(level)) {
            arch = &r;
            break;
        }
    }
    if (!arch) return;
    // An x86 processor that no row names (the last row) is named by its brand string,
    // where it has one.
    if (arch == &kArchitectureRows.back() && NameFromOtherBrand(ctx, false)) return;
    SetText(ctx.fullName, arch->fullName);
    NoteNameRow(ctx, "other-architecture", kArchitectureRows, arch);
}

// The engine runs on x86 machines only, so the architecture is always x86.
void NameOtherVendor(CpuContext& ctx)
{
    NameOtherVendor(ctx, kArchitectureX86, 0);
}
