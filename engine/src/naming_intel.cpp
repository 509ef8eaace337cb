// Intel processor naming: name with code name, platform and process rule from the
// signature, brand id, cache sizes and the values the register decoding produces.
// One table per family; within a table the first row whose conditions all hold wins.
#include <array>
#include <climits>
#include <cstdint>

#include "bits.h"
#include "cpu_match.h"
#include "naming.h"
#include "naming_source.h"

namespace {

using namespace cpu_match;
using corvane::RatioClass;
using enum corvane::RatioClass;

// The processor columns of the family tables: the family the table is for and the model
// (and stepping) columns of its rows. Comparisons are signed, so an unknown value (-1)
// is below every real one.
constexpr CpuMatch Family(Values family)
{
    // Only the family column is set, so kOtherFamilies rows differ by family alone, and its last
    // row, Family(kAny), takes every family the rows above it do not name.
    return {.family = family};
}
// F4, F5 and F15 leave the stepping column unset; only F6 takes a stepping, which the family 6
// table uses for the Dixon rows (OneOf(10, 13)) and one Tualatin Celeron row (From(1)).
constexpr CpuMatch F4(Values model)
{
    return {.family = Is(4), .model = model};
}
constexpr CpuMatch F5(Values model)
{
    return {.family = Is(5), .model = model};
}
constexpr CpuMatch F6(Values model, Values stepping)
{
    return {.family = Is(6), .model = model, .stepping = stepping};
}
constexpr CpuMatch F15(Values model)
{
    return {.family = Is(15), .model = model};
}

// Cache size column value meaning "leave the detected size as it is".
constexpr int kKeep = INT_MIN;

// Platform id from the register decoding: any, or odd (mobile parts).
enum class Pid { Any, Odd };

// Lower bound on the original system clock, MHz; zero means no bound.
struct MinMhz {
    // A value of zero or below disables the bound, because Holds tests mhz <= 0.0 before
    // comparing.
    double mhz;

    // With MinMhz{125.0}, a clock of 133.3 holds and 100.0 fails; kAnyMhz holds for every clock,
    // including an unknown or negative one.
    constexpr bool Holds(double v) const { return mhz <= 0.0 || v >= mhz; }
};
constexpr MinMhz kAnyMhz{0.0};

// Leaf 1 ECX bit a row requires, or none.
constexpr int kNoBit = -1;
// Bit index into ctx.featureEcx, tested through bit() in NameFamily15; only the two mobile
// Prescott rows of family 15 require it.
constexpr int kTm2 = 8;  // Thermal Monitor 2

// Row of kOtherFamilies: identity columns and the name written to ctx.fullName, with platform and
// rule left as NameIntel cleared them.
struct FamilyRow {
    CpuMatch match;
    const char* fullName;
};

// Row of kFamily4; a kKeep cache value leaves ctx.l1UnifiedCache as detected, any other value
// replaces it.
struct Family4Row {
    CpuMatch match;
    const char* fullName;
    int l1UnifiedCache;  // KB, or kKeep
};

struct Family5Row {
    CpuMatch match;
    // Matched against ctx.cpuType; for a given model the Is(1) OverDrive row comes before the kAny
    // row, so it must stay first or it would never be reached.
    Values type;
    const char* fullName;
    // Written by SetTexts even when empty, so an empty rule clears any earlier value rather than
    // keeping it.
    const char* processRule;
    // A value other than kKeep is written to both ctx.l1ICache and ctx.l1DCache.
    int l1Cache;  // KB for both L1 I and L1 D, or kKeep
};

// Row of kFamily6; NameFamily6 requires the identity columns plus type, brand, L2 and platform id
// to hold together.
struct Family6Row {
    CpuMatch match;
    Values type;
    Values brand;  // brand id
    // Compared with ctx.l2Cache; in the model 5 rows Above(512) precedes Is(512), so a larger L2
    // is caught as Xeon before the desktop rows are tried.
    Values l2;
    // Odd rows match only when ctx.platformId is odd; Any rows ignore the platform id entirely.
    Pid platformId;
    // An empty name still wins its row: the name and platform are cleared, the rule and ratio
    // class are written, and NoteNameRow is skipped; for example, a model 5 part that matches no
    // earlier model 5 row lands on the empty row and gets only "0.25".
    const char* fullName;
    const char* platform;
    const char* processRule;
    RatioClass ratioClass;  // None: left as it is
    // Only ever sets ctx.halfSpeedL2 to 1; a false value leaves whatever was there.
    bool halfSpeedL2;
    // Same as halfSpeedL2: true sets ctx.variableClock to 1, false changes nothing.
    bool variableClock;
};

// Row of kItanium2, tried by NameFamily15 before any kFamily15 row.
struct Itanium2Row {
    CpuMatch match;
    Values familyEx;  // the extended family as detection read it
    const char* fullName;
};

// Row of kFamily15; every column from brand to ecxBit must hold for the row to match.
struct Family15Row {
    CpuMatch match;
    Values brand;  // brand id
    Values l2;
    Values l3;
    Values logical;
    // Compared with ctx.origSystemClock through MinMhz::Holds.
    MinMhz origSystemClock;
    // kNoBit, or the leaf 1 ECX bit that must be set for the row to hold.
    int ecxBit;
    const char* fullName;
    const char* platform;
    const char* processRule;
    RatioClass ratioClass;  // None: left as it is
    // True sets ctx.variableClock to 1; false leaves it unchanged.
    bool variableClock;
};

// clang-format off
// Families 4, 5, 6 and 15 have tables of their own and never reach this one.
constexpr auto kOtherFamilies = std::to_array<FamilyRow>({
    // match        fullName
    {Family(Is(3)), "386"},
    {Family(Is(7)), "Itanium (Merced)"},
    {Family(kAny),  "Unknown CPU"},
});

// The kKeep rows are the plain "486" models, for which the detected L1 size is kept.
constexpr auto kFamily4 = std::to_array<Family4Row>({
    // match         fullName     L1 unified
    {F4(In(0, 1)),   "486DX",     8},
    {F4(Is(2)),      "486SX",     8},
    {F4(Is(3)),      "486DX2",    8},
    {F4(Is(4)),      "486SL",     8},
    {F4(Is(5)),      "486SX2",    8},
    {F4(Is(6)),      "486",       kKeep},
    {F4(Is(7)),      "486DX2 WB", 8},
    {F4(Is(8)),      "486DX4",    8},
    {F4(Is(9)),      "486DX4 WB", 8},
    {F4(In(10, 15)), "486",       kKeep},
});

// Rows with an empty rule still clear ctx.processRule, because NameFamily5 writes every rule
// through SetTexts.
constexpr auto kFamily5 = std::to_array<Family5Row>({
    // match        type   fullName                    rule    L1 I/D
    {F5(In(0, 1)),  Is(1), "Pentium OverDrive",        "0.80", 8},
    {F5(In(0, 1)),  kAny,  "Pentium (P5)",             "0.80", 8},
    {F5(Is(2)),     Is(1), "Pentium OverDrive",        "0.50", 8},
    {F5(Is(2)),     kAny,  "Pentium (P54C)",           "0.50", 8},
    {F5(Is(3)),     kAny,  "Pentium OverDrive (P24T)", "0.35", 8},
    {F5(Is(4)),     Is(1), "Pentium MMX OverDrive",    "0.28", 16},
    {F5(Is(4)),     kAny,  "Pentium MMX (P55C)",       "0.28", 16},
    {F5(In(5, 6)),  kAny,  "Pentium OverDrive",        "",     8},
    {F5(Is(7)),     kAny,  "Pentium (P54C)",           "0.35", 8},
    {F5(Is(8)),     kAny,  "Pentium MMX (P55)",        "0.25", 16},
    {F5(In(9, 15)), kAny,  "Pentium",                  "",     kKeep},
});

// H is halfSpeedL2 and M is variableClock; within each model the more specific rows must stay
// above the kAny catch-all, since the first holding row wins.
constexpr auto kFamily6 = std::to_array<Family6Row>({
    // match                        type   brand  L2          platformId fullName                            platform         rule         class       H  M
    {F6(In(0, 2),   kAny),          kAny,  kAny,  kAny,       Pid::Any, "Pentium Pro (P6)",                 "Socket 8",      "0.35/0.50", P6,         0, 0},
    {F6(Is(3),      kAny),          Is(1), kAny,  kAny,       Pid::Any, "Pentium MMX OverDrive",            "",              "0.25",      P6,         0, 0},
    {F6(Is(3),      kAny),          kAny,  kAny,  kAny,       Pid::Any, "Pentium II (Klamath)",             "Slot 1",        "0.28",      P6,         1, 0},
    {F6(Is(4),      kAny),          kAny,  kAny,  kAny,       Pid::Any, "OverDrive",                        "",              "",          None,       0, 0},
    {F6(Is(5),      kAny),          kAny,  kAny,  Above(512), Pid::Any, "Pentium II Xeon (Deschutes)",      "Slot 2",        "0.25",      P6,         0, 0},
    {F6(Is(5),      kAny),          Is(1), kAny,  Is(512),    Pid::Any, "Pentium II OverDrive",             "",              "0.25",      P6,         1, 0},
    {F6(Is(5),      kAny),          kAny,  kAny,  Is(512),    Pid::Any, "Pentium II (Deschutes)",           "Slot 1",        "0.25",      P6,         1, 0},
    {F6(Is(5),      kAny),          kAny,  kAny,  Is(0),      Pid::Any, "Celeron (Covinton)",               "Slot 1",        "0.25",      P6,         0, 0},
    {F6(Is(5),      kAny),          kAny,  kAny,  kAny,       Pid::Any, "",                                 "",              "0.25",      P6,         0, 0},
    {F6(Is(6),      OneOf(10, 13)), kAny,  kAny,  Is(256),    Pid::Any, "Mobile Pentium II (Dixon)",        "Mobile Module", "0.25",      P6,         0, 0},
    {F6(Is(6),      OneOf(10, 13)), kAny,  kAny,  Is(128),    Pid::Any, "Mobile Celeron (Dixon-128K)",      "Mobile Module", "0.25",      P6,         0, 0},
    {F6(Is(6),      kAny),          kAny,  kAny,  kAny,       Pid::Any, "Celeron (Mendocino)",              "Socket 370",    "0.25",      P6,         0, 0},
    {F6(Is(7),      kAny),          kAny,  Is(3), kAny,       Pid::Any, "Pentium III Xeon (Tanner)",        "Slot 2",        "0.25",      P6,         0, 0},
    {F6(Is(7),      kAny),          kAny,  kAny,  kAny,       Pid::Any, "Pentium III (Katmai)",             "Slot 1",        "0.25",      P6,         1, 0},
    {F6(Is(8),      kAny),          kAny,  Is(3), kAny,       Pid::Any, "Pentium III Xeon (Cascades)",      "",              "0.18",      Coppermine, 0, 0},
    {F6(Is(8),      kAny),          kAny,  kAny,  Is(256),    Pid::Odd, "Mobile Pentium III (Coppermine)",  "Mobile Module", "0.18",      Coppermine, 0, 1},
    {F6(Is(8),      kAny),          kAny,  kAny,  Is(256),    Pid::Any, "Pentium III (Coppermine)",         "Socket 370",    "0.18",      Coppermine, 0, 0},
    {F6(Is(8),      kAny),          kAny,  kAny,  Above(128), Pid::Any, "",                                 "",              "0.18",      Coppermine, 0, 0},
    {F6(Is(8),      kAny),          kAny,  kAny,  kAny,       Pid::Odd, "Mobile Celeron (Coppermine-128K)", "Mobile Module", "0.18",      Coppermine, 0, 0},
    {F6(Is(8),      kAny),          kAny,  kAny,  kAny,       Pid::Any, "Celeron (Coppermine-128K)",        "Socket 370",    "0.18",      Coppermine, 0, 0},
    {F6(Is(9),      kAny),          kAny,  kAny,  Is(1024),   Pid::Any, "Pentium M (Banias)",               "Mobile Module", "0.13",      PentiumM,   0, 1},
    {F6(Is(9),      kAny),          kAny,  kAny,  kAny,       Pid::Any, "Mobile Celeron (Banias)",          "Mobile Module", "0.13",      PentiumM,   0, 0},
    {F6(Is(10),     kAny),          kAny,  kAny,  kAny,       Pid::Any, "Pentium III Xeon (Cascades)",      "",              "0.18",      Coppermine, 0, 0},
    {F6(Is(11),     kAny),          kAny,  Is(7), kAny,       Pid::Any, "Mobile Celeron (Tualatin)",        "Mobile Module", "0.13",      Tualatin,   0, 1},
    {F6(Is(11),     kAny),          kAny,  Is(6), kAny,       Pid::Any, "Mobile Pentium III-M (Tualatin)",  "Mobile Module", "0.13",      Tualatin,   0, 1},
    {F6(Is(11),     From(1)),       kAny,  Is(3), kAny,       Pid::Any, "Celeron (Tualatin)",               "Socket 370",    "0.13",      Tualatin,   0, 0},
    {F6(Is(11),     kAny),          kAny,  kAny,  Is(512),    Pid::Any, "Pentium III-S (Tualatin)",         "Socket 370",    "0.13",      Tualatin,   0, 0},
    {F6(Is(11),     kAny),          kAny,  Is(4), kAny,       Pid::Any, "Pentium III (Tualatin)",           "Socket 370",    "0.13",      Tualatin,   0, 0},
    {F6(Is(11),     kAny),          kAny,  kAny,  kAny,       Pid::Any, "Celeron (Tualatin)",               "Socket 370",    "0.13",      Tualatin,   0, 0},
    {F6(Is(12),     kAny),          kAny,  kAny,  kAny,       Pid::Any, "Pentium M (Dothan)",               "Mobile Module", "0.09",      PentiumM,   0, 1},
    {F6(In(13, 15), kAny),          kAny,  kAny,  kAny,       Pid::Any, "",                                 "",              "",          None,       0, 0},
});

// Family 15 with a non-zero extended family: tested before the rows below.
constexpr auto kItanium2 = std::to_array<Itanium2Row>({
    // match    familyEx  fullName
    {F15(kAny), Above(1), "Itanium 2 (Madison)"},
    {F15(kAny), Is(1),    "Itanium 2 (McKinley)"},
});

// Family 15 with extended family 0 (or unknown).
constexpr auto kFamily15 = std::to_array<Family15Row>({
    // match         brand          L2       L3        logical  origSystemClock ECX     fullName                                platform          rule    class       M
    {F15(In(0, 1)),  Is(11),        kAny,    kAny,     kAny,    kAnyMhz,       kNoBit, "Xeon MP (Foster MP)",                  "Socket 603",     "0.18", Willamette, 0},
    {F15(In(0, 1)),  Is(14),        kAny,    kAny,     kAny,    kAnyMhz,       kNoBit, "Xeon (Foster)",                        "Socket 603",     "0.18", Willamette, 0},
    {F15(In(0, 1)),  kAny,          Is(128), kAny,     kAny,    kAnyMhz,       kNoBit, "Celeron (Willamette-128K)",            "Socket 478",     "0.18", Willamette, 0},
    {F15(Is(1)),     kAny,          kAny,    kAny,     kAny,    kAnyMhz,       kNoBit, "Pentium 4 (Willamette)",               "Socket 478",     "0.18", Willamette, 0},
    {F15(Is(0)),     kAny,          kAny,    kAny,     kAny,    kAnyMhz,       kNoBit, "Pentium 4 (Willamette)",               "Socket 423",     "0.18", Willamette, 0},
    {F15(Is(2)),     Is(12),        kAny,    kAny,     kAny,    kAnyMhz,       kNoBit, "Xeon MP (Gallatin)",                   "Socket 603/604", "0.13", Northwood,  0},
    {F15(Is(2)),     Is(11),        kAny,    kAny,     kAny,    kAnyMhz,       kNoBit, "Xeon (Prestonia)",                     "Socket 603/604", "0.13", Northwood,  0},
    {F15(Is(2)),     Is(9),         kAny,    Is(2048), kAny,    kAnyMhz,       kNoBit, "Pentium 4 Extreme Edition (Gallatin)", "Socket 478",     "0.13", Northwood,  0},
    {F15(Is(2)),     OneOf(14, 15), kAny,    kAny,     From(2), kAnyMhz,       kNoBit, "Mobile Pentium 4 HT (Northwood)",      "Mobile Module",  "0.13", Northwood,  1},
    {F15(Is(2)),     OneOf(14, 15), kAny,    kAny,     kAny,    MinMhz{125.0}, kNoBit, "Mobile Pentium 4 (Northwood)",         "Mobile Module",  "0.13", Northwood,  1},
    {F15(Is(2)),     OneOf(14, 15), kAny,    kAny,     kAny,    kAnyMhz,       kNoBit, "Mobile Pentium 4-M (Northwood)",       "Mobile Module",  "0.13", Northwood,  1},
    {F15(Is(2)),     kAny,          kAny,    kAny,     From(2), kAnyMhz,       kNoBit, "Pentium 4 HT (Northwood)",             "Socket 478",     "0.13", Northwood,  0},
    {F15(Is(2)),     kAny,          Is(512), kAny,     kAny,    kAnyMhz,       kNoBit, "Pentium 4 (Northwood)",                "Socket 478",     "0.13", Northwood,  0},
    {F15(Is(2)),     kAny,          Is(256), kAny,     kAny,    kAnyMhz,       kNoBit, "Mobile Celeron (Northwood-256K)",      "Mobile Module",  "0.13", Northwood,  0},
    {F15(Is(2)),     kAny,          Is(128), kAny,     kAny,    kAnyMhz,       kNoBit, "Celeron (Northwood-128K)",             "Socket 478",     "0.13", Northwood,  0},
    {F15(Is(2)),     kAny,          kAny,    kAny,     kAny,    kAnyMhz,       kNoBit, "",                                     "",               "0.13", Northwood,  0},
    {F15(Is(3)),     kAny,          kAny,    kAny,     From(2), kAnyMhz,       kTm2,   "Mobile Pentium 4 HT (Prescott)",       "Mobile Module",  "0.09", Northwood,  0},
    {F15(Is(3)),     kAny,          kAny,    kAny,     kAny,    kAnyMhz,       kTm2,   "Mobile Pentium 4 (Prescott)",          "Mobile Module",  "0.09", Northwood,  0},
    {F15(Is(3)),     kAny,          Is(256), kAny,     kAny,    kAnyMhz,       kNoBit, "Celeron (Prescott-256K)",              "Socket 478/775", "0.09", Northwood,  0},
    {F15(Is(3)),     kAny,          kAny,    kAny,     From(2), kAnyMhz,       kNoBit, "Pentium 4 HT (Prescott)",              "Socket 478/775", "0.09", Northwood,  0},
    {F15(Is(3)),     kAny,          kAny,    kAny,     kAny,    kAnyMhz,       kNoBit, "Pentium 4 (Prescott)",                 "Socket 478/775", "0.09", Northwood,  0},
    {F15(In(4, 15)), kAny,          kAny,    kAny,     kAny,    kAnyMhz,       kNoBit, "Unknown CPU",                          "",               "",     None,       0},
});
// clang-format on

// The old tables test no brand string.
CpuId Identity(const CpuContext& ctx)
{
    // The empty second argument means no brand-string condition enters the identity these tables
    // compare.
    return IdentityOf(ctx, {});
}

// All three fields are written, so passing "" clears a field rather than keeping its earlier text.
void SetTexts(CpuContext& ctx, const char* fullName, const char* platform, const char* rule)
{
    SetText(ctx.fullName, fullName);
    SetText(ctx.platform, platform);
    SetText(ctx.processRule, rule);
}

// The extra predicate always holds, so the row is chosen by the identity columns alone; with no
// match, the texts stay as NameIntel cleared them.
void NameFamily4(CpuContext& ctx)
{
    const Family4Row* row =
        FirstMatch(kFamily4, Identity(ctx), [](const Family4Row&) { return true; });
    if (row == nullptr) return;
    NoteNameRow(ctx, "intel-family4", kFamily4, row);
    SetText(ctx.fullName, row->fullName);
    if (row->l1UnifiedCache != kKeep) ctx.l1UnifiedCache = row->l1UnifiedCache;
}

void NameFamily5(CpuContext& ctx)
{
    // The only condition besides identity is the processor type read by the register decoding.
    const Family5Row* row = FirstMatch(
        kFamily5, Identity(ctx), [&](const Family5Row& r) { return r.type.Holds(ctx.cpuType); });
    if (row == nullptr) return;
    NoteNameRow(ctx, "intel-family5", kFamily5, row);
    // Platform is always cleared here, since family 5 rows carry no platform column.
    SetTexts(ctx, row->fullName, "", row->processRule);
    if (row->l1Cache != kKeep) {
        ctx.l1ICache = row->l1Cache;
        ctx.l1DCache = row->l1Cache;
    }
}

void NameFamily6(CpuContext& ctx)
{
    // Parity decides Pid::Odd rows: a platform id of 3 counts as odd and selects the mobile
    // Coppermine rows, while 2 skips them.
    const bool oddPlatformId = ctx.platformId % 2 != 0;
    // Conditions are joined with &&, so a row holds only when type, brand id, L2 size and platform
    // id all match.
    const Family6Row* row = FirstMatch(kFamily6, Identity(ctx), [&](const Family6Row& r) {
        return r.type.Holds(ctx.cpuType) && r.brand.Holds(ctx.brandId) && r.l2.Holds(ctx.l2Cache) &&
               (r.platformId == Pid::Any || oddPlatformId);
    });
    if (row == nullptr) return;
    // Empty-named rows go unrecorded, yet the SetTexts below still runs and clears the name.
    if (row->fullName[0] != '\0') NoteNameRow(ctx, "intel-family6", kFamily6, row);
    SetTexts(ctx, row->fullName, row->platform, row->processRule);
    // A None class leaves the ratio class from earlier steps untouched.
    if (row->ratioClass != RatioClass::None) ctx.ratioClass = corvane::ToInt(row->ratioClass);
    // These flags are only raised here, never lowered, so values set before this call survive a
    // false column.
    if (row->halfSpeedL2) ctx.halfSpeedL2 = 1;
    if (row->variableClock) ctx.variableClock = 1;
}

void NameFamily15(CpuContext& ctx)
{
    // Itanium 2 is recognised only by the extended family: Above(1) gives Madison, Is(1) McKinley;
    // an extended family of 0 holds in neither row and falls through to kFamily15.
    const Itanium2Row* itanium = FirstMatch(kItanium2, Identity(ctx), [&](const Itanium2Row& r) {
        return r.familyEx.Holds(ctx.familyEx);
    });
    if (itanium != nullptr) {
        NoteNameRow(ctx, "intel-itanium2", kItanium2, itanium);
        SetText(ctx.fullName, itanium->fullName);
        // Returning here skips kFamily15, so platform and rule stay as NameIntel cleared them and
        // no ratio class or clock flag is set.
        return;
    }
    const Family15Row* row = FirstMatch(kFamily15, Identity(ctx), [&](const Family15Row& r) {
        // Each column is tested against its own detected value: brand id, L2, L3, logical
        // processor count, original system clock and the optional ECX bit.
        return r.brand.Holds(ctx.brandId) && r.l2.Holds(ctx.l2Cache) && r.l3.Holds(ctx.l3Cache) &&
               r.logical.Holds(ctx.logicalCount) && r.origSystemClock.Holds(ctx.origSystemClock) &&
               (r.ecxBit == kNoBit || bit(ctx.featureEcx, static_cast<unsigned>(r.ecxBit)) != 0);
    });
    if (row == nullptr) return;
    // As in family 6, an empty-named row is not recorded, but it still writes its rule and ratio
    // class.
    if (row->fullName[0] != '\0') NoteNameRow(ctx, "intel-family15", kFamily15, row);
    SetTexts(ctx, row->fullName, row->platform, row->processRule);
    if (row->ratioClass != RatioClass::None) ctx.ratioClass = corvane::ToInt(row->ratioClass);
    if (row->variableClock) ctx.variableClock = 1;
}

// Used for every family without a table of its own; the always-true predicate leaves the choice to
// the family column.
void NameOtherFamily(CpuContext& ctx)
{
    // The last row, Family(kAny), matches any family that Is(3) and Is(7) miss, so an unnamed
    // family is named "Unknown CPU".
    const FamilyRow* row =
        FirstMatch(kOtherFamilies, Identity(ctx), [](const FamilyRow&) { return true; });
    if (row == nullptr) return;
    NoteNameRow(ctx, "intel-families", kOtherFamilies, row);
    SetText(ctx.fullName, row->fullName);
}

}  // namespace

// Clears name, platform and rule first, so a family table that finds no row, or a row with empty
// texts, leaves no text from an earlier naming.
void NameIntel(CpuContext& ctx)
{
    SetTexts(ctx, "", "", "");
    // Dispatches on ctx.family; every value other than 4, 5, 6 and 15 goes to the catch-all table.
    switch (ctx.family) {
        case 4:
            NameFamily4(ctx);
            break;
        case 5:
            NameFamily5(ctx);
            break;
        case 6:
            NameFamily6(ctx);
            break;
        case 15:
            NameFamily15(ctx);
            break;
        default:
            NameOtherFamily(ctx);
            break;
    }
}
