// AMD processor naming: Am486 and Am5x86, K5, K6, K7 and K8 (family 15 with extended
// family 0). Each table is searched from the top; the first row whose conditions all
// hold wins. K8 revisions D and later (extended model bits set) take their names from
// the table in naming_modern_amd.cpp.
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "corvane/fidvid_codes.h"
#include "cpu_match.h"
#include "naming.h"
#include "naming_modern.h"
#include "naming_source.h"

namespace {

using namespace cpu_match;
using corvane::kFidVidK7;
using corvane::kFidVidK8;
using corvane::RatioClass;

// Effect value that leaves a field as it is.
constexpr int Keep = INT_MIN;

// A row's processor columns: family, model and a text the brand string must hold
// ("" for no test). The fv column is the FID/VID control flag of leaf 0x80000007; a
// row that tests the brand string holds only without FID/VID control.
constexpr CpuMatch Amd(Values family, Values models, const char* brand)
{
    return {.family = family, .model = models, .brand = {brand, BrandIn::Raw}};
}

// What a row does besides the three texts.
enum class Effect : uint8_t {
    None,
    Cache486,   // Am486DX2: 8 KB unified L1
    Cache5x86,  // Am5x86: 16 KB unified L1
    CacheK5,    // K5: 16 KB instruction, 8 KB data L1
    K6,         // K6-2, K6-III and their + versions
    K7,         // desktop K7
    K7Mobile,   // K7 with FID/VID control
    K8,
    K8FidVid,  // K8 with FID/VID control
    K8Mobile,  // mobile K8 brand; keep last
};
using enum Effect;

struct EffectRow {
    Effect effect;
    RatioClass ratioClass;  // None: left as it is
    int fidVidKind;
    int variableClock;
    int l1ICache;
    int l1DCache;
    int l1UnifiedCache;
};

// clang-format off
constexpr auto kEffects = std::to_array<EffectRow>({
    // effect   ratioClass            fidVidKind variableClock l1ICache l1DCache l1UnifiedCache
    {None,      RatioClass::None,     Keep,      Keep, Keep, Keep, Keep},
    {Cache486,  RatioClass::None,     Keep,      Keep, Keep, Keep, 8},
    {Cache5x86, RatioClass::None,     Keep,      Keep, Keep, Keep, 16},
    {CacheK5,   RatioClass::None,     Keep,      Keep, 16,   8,    Keep},
    {K6,        RatioClass::K6,       Keep,      Keep, Keep, Keep, Keep},
    {K7,        RatioClass::K7,       Keep,      Keep, Keep, Keep, Keep},
    {K7Mobile,  RatioClass::MobileK7, kFidVidK7, 1,    Keep, Keep, Keep},
    {K8,        RatioClass::K8,       Keep,      Keep, Keep, Keep, Keep},
    {K8FidVid,  RatioClass::K8FidVid, kFidVidK8, Keep, Keep, Keep, Keep},
    {K8Mobile,  RatioClass::K8FidVid, Keep,      Keep, Keep, Keep, Keep},
});
// clang-format on

constexpr bool EveryEffectHasRow()
{
    for (int e = 0; e <= static_cast<int>(K8Mobile); ++e) {
        bool found = false;
        for (const EffectRow& row : kEffects) found = found || row.effect == static_cast<Effect>(e);
        if (!found) return false;
    }
    return true;
}
static_assert(EveryEffectHasRow());

// Families 4, 5 and 6, and every family without a table of its own.
struct NameRow {
    CpuMatch match;
    Values fv;
    Values l2;  // KB
    std::string_view fullName;
    std::string_view platform;
    std::string_view processRule;
    Effect effect;
};

// clang-format off
constexpr auto kNames = std::to_array<NameRow>({
    // match                                          fv     l2       fullName                             platform             processRule  effect
    {Amd(Is(4), OneOf(3, 7), ""),                     kAny,  kAny,    "Am486DX2",                          "Socket 3",          "",          Cache486},
    {Amd(Is(4), OneOf(8, 9, 15), ""),                 kAny,  kAny,    "Am5x86",                            "Socket 3",          "",          Cache5x86},
    {Amd(Is(4), kAny, ""),                            kAny,  kAny,    "Unknown CPU",                       "",                  "",          None},

    {Amd(Is(5), OneOf(0), ""),                        kAny,  kAny,    "K5",                                "Socket 5/7",        "0.35/0.50", CacheK5},
    {Amd(Is(5), OneOf(1, 2, 3), ""),                  kAny,  kAny,    "K5",                                "Socket 5/7",        "0.35",      CacheK5},
    {Amd(Is(5), OneOf(6), ""),                        kAny,  kAny,    "K6",                                "Socket 7",          "0.30",      None},
    {Amd(Is(5), OneOf(7), ""),                        kAny,  kAny,    "K6",                                "Socket 7",          "0.25",      None},
    {Amd(Is(5), OneOf(8), ""),                        kAny,  kAny,    "K6-2 (K6-3D)",                      "Socket 7",          "0.25",      K6},
    {Amd(Is(5), OneOf(9), ""),                        kAny,  kAny,    "K6-III (Sharptooth)",               "Socket 7",          "0.25",      K6},
    {Amd(Is(5), OneOf(13), ""),                       kAny,  Is(256), "K6-III+",                           "Socket 7 / Mobile", "0.18",      K6},
    {Amd(Is(5), OneOf(13), ""),                       kAny,  kAny,    "K6-2+",                             "Socket 7 / Mobile", "0.18",      K6},
    {Amd(Is(5), OneOf(4, 5, 10, 11, 12, 14, 15), ""), kAny,  kAny,    "Unknown CPU",                       "",                  "",          None},

    {Amd(Is(6), OneOf(0, 1), ""),                     kAny,  kAny,    "Athlon (K7)",                       "Slot A",            "0.25",      K7},
    {Amd(Is(6), OneOf(2), ""),                        kAny,  kAny,    "Athlon (K75)",                      "Slot A",            "0.18",      K7},
    {Amd(Is(6), OneOf(3), ""),                        kAny,  kAny,    "Duron (Spitfire)",                  "Socket A",          "0.18",      K7},
    {Amd(Is(6), OneOf(4), ""),                        kAny,  kAny,    "Athlon (Thunderbird)",              "Slot A / Socket A", "0.18",      K7},
    {Amd(Is(6), OneOf(6), ""),                        Is(1), Is(64),  "Mobile Duron (Palomino)",           "Socket A",          "0.18",      K7Mobile},
    {Amd(Is(6), OneOf(6), ""),                        Is(1), kAny,    "Mobile Athlon 4 (Palomino)",        "Socket A",          "0.18",      K7Mobile},
    {Amd(Is(6), OneOf(6), "MP"),                      Is(0), Is(256), "Athlon MP (Palomino)",              "Socket A",          "0.18",      K7},
    {Amd(Is(6), OneOf(6), ""),                        kAny,  Is(256), "Athlon XP (Palomino)",              "Socket A",          "0.18",      K7},
    {Amd(Is(6), OneOf(6), ""),                        kAny,  Is(64),  "Duron (Morgan)",                    "Socket A",          "0.18",      K7},
    {Amd(Is(6), OneOf(6), ""),                        kAny,  kAny,    "Athlon XP/MP (Palomino)",           "Socket A",          "0.18",      K7},
    {Amd(Is(6), OneOf(7), ""),                        Is(1), kAny,    "Mobile Duron (Morgan)",             "Socket A",          "0.18",      K7Mobile},
    {Amd(Is(6), OneOf(7), ""),                        kAny,  kAny,    "Duron (Morgan)",                    "Socket A",          "0.18",      K7},
    {Amd(Is(6), OneOf(8), ""),                        Is(1), kAny,    "Mobile Athlon XP-M (Thoroughbred)", "Socket A",          "0.13",      K7Mobile},
    {Amd(Is(6), OneOf(8), "MP"),                      Is(0), Is(256), "Athlon MP (Thoroughbred)",          "Socket A",          "0.13",      K7},
    {Amd(Is(6), OneOf(8), ""),                        kAny,  Is(256), "Athlon XP (Thoroughbred)",          "Socket A",          "0.13",      K7},
    {Amd(Is(6), OneOf(8), ""),                        kAny,  Is(64),  "Duron (Applebred)",                 "Socket A",          "0.13",      K7},
    {Amd(Is(6), OneOf(8), ""),                        kAny,  kAny,    "Athlon XP/MP (Thoroughbred)",       "Socket A",          "0.13",      K7},
    {Amd(Is(6), OneOf(10), ""),                       Is(1), kAny,    "Mobile Athlon XP-M (Barton)",       "Socket A",          "0.13",      K7Mobile},
    {Amd(Is(6), OneOf(10), "MP"),                     Is(0), Is(512), "Athlon MP (Barton)",                "Socket A",          "0.13",      K7},
    {Amd(Is(6), OneOf(10), ""),                       kAny,  Is(512), "Athlon XP (Barton)",                "Socket A",          "0.13",      K7},
    {Amd(Is(6), OneOf(10), ""),                       kAny,  Is(256), "Athlon XP (Thorton)",               "Socket A",          "0.13",      K7},
    {Amd(Is(6), OneOf(10), ""),                       kAny,  kAny,    "Athlon XP/MP (Barton)",             "Socket A",          "0.13",      K7},
    {Amd(Is(6), OneOf(5, 9, 11, 12, 13, 14, 15), ""), kAny,  kAny,    "Unknown CPU",                       "",                  "",          None},

    {Amd(kAny, kAny, ""),                             kAny,  kAny,    "Unknown CPU",                       "",                  "",          None},
});
// clang-format on

// Family 15 (K8): the processor line from FID/VID control, the process rule from the
// model, name and platform from the brand id.
struct K8LineRow {
    Values fv;
    Effect effect;
};

struct K8RuleRow {
    CpuMatch match;
    std::string_view processRule;
};

struct K8BrandRow {
    Values brandId;
    std::string_view fullName;
    std::string_view platform;
    Effect effect;
};

// clang-format off
constexpr auto kK8Lines = std::to_array<K8LineRow>({
    // fv   effect
    {Is(1), K8FidVid},
    {kAny,  K8},
});

constexpr auto kK8Rules = std::to_array<K8RuleRow>({
    // match             processRule
    {{.model = UpTo(5)}, "0.13"},
    {{},                 "0.09"},
});

constexpr auto kK8Brands = std::to_array<K8BrandRow>({
    // brandId fullName                         platform      effect
    {Is(0), "Hammer Engineering Sample",     "",           None},
    {Is(1), "Athlon 64 (ClawHammer)",        "Socket 754", None},
    {Is(2), "Mobile Athlon 64 (ClawHammer)", "Socket 754", K8Mobile},
    {Is(3), "Opteron UP (SledgeHammer)",     "Socket 940", None},
    {Is(4), "Opteron DP (SledgeHammer)",     "Socket 940", None},
    {Is(5), "Opteron MP (SledgeHammer)",     "Socket 940", None},
    {Is(9), "Athlon 64 FX (SledgeHammer)",   "Socket 940", None},
    {kAny,  "Hammer (K8)",                   "",           None},  // 6, 7, 8, 10 and above
});
// clang-format on

// Rows of the tables above that say "Unknown CPU" for a processor AMD sold later under
// that family and model, named here when the brand string confirms the line. The AMD
// Geode LX (CPUID 0x5A2, AMD Geode LX processors data book 33234) is 0.13 micron.
struct LaterLineRow {
    CpuMatch match;
    Values fv;
    std::string_view fullName;
    std::string_view platform;
    std::string_view processRule;
};

// clang-format off
constexpr auto kLaterLines = std::to_array<LaterLineRow>({
    // match                      fv     fullName    platform processRule
    {Amd(Is(5), Is(10), "Geode"), Is(0), "Geode LX", "", "0.13"},
});
// clang-format on

// The old tables test the brand string as the processor gives it.
CpuId Identity(const CpuContext& ctx)
{
    return IdentityOf(ctx, {});
}

void Apply(int value, int& field)
{
    if (value != Keep) field = value;
}

void ApplyEffect(CpuContext& ctx, Effect effect)
{
    for (const EffectRow& row : kEffects) {
        if (row.effect != effect) continue;
        if (row.ratioClass != RatioClass::None) ctx.ratioClass = corvane::ToInt(row.ratioClass);
        Apply(row.fidVidKind, ctx.fidVidKind);
        Apply(row.variableClock, ctx.variableClock);
        Apply(row.l1ICache, ctx.l1ICache);
        Apply(row.l1DCache, ctx.l1DCache);
        Apply(row.l1UnifiedCache, ctx.l1UnifiedCache);
        return;
    }
}

const NameRow* FindName(const CpuContext& ctx)
{
    return FirstMatch(kNames, Identity(ctx), [&](const NameRow& row) {
        return row.fv.Holds(ctx.fidVidControl) && row.l2.Holds(ctx.l2Cache);
    });
}

void NameK8(CpuContext& ctx)
{
    for (const K8LineRow& row : kK8Lines) {
        if (!row.fv.Holds(ctx.fidVidControl == 1 ? 1 : 0)) continue;
        ApplyEffect(ctx, row.effect);
        break;
    }
    const CpuId cpu = Identity(ctx);
    const auto always = [](const auto&) { return true; };
    if (const K8RuleRow* row = FirstMatch(kK8Rules, cpu, always)) {
        SetText(ctx.processRule, row->processRule);
    }
    for (const K8BrandRow& row : kK8Brands) {
        if (!row.brandId.Holds(ctx.brandId)) continue;
        SetText(ctx.fullName, row.fullName);
        SetText(ctx.platform, row.platform);
        ApplyEffect(ctx, row.effect);
        NoteNameRow(ctx, "amd-k8-brands", kK8Brands, &row);
        break;
    }
}

}  // namespace

void NameAmd(CpuContext& ctx)
{
    SetText(ctx.fullName, "");
    SetText(ctx.platform, "");
    SetText(ctx.processRule, "");

    if (ctx.family == 15) {
        NameK8(ctx);
        // The brand id table knows only the first silicon (extended model 0); later
        // revisions are named from their own table where it has a row.
        NameAmdK8Revision(ctx);
        return;
    }
    const NameRow* row = FindName(ctx);
    if (row == nullptr) return;  // the last row takes every input
    NoteNameRow(ctx, "amd-names", kNames, row);
    SetText(ctx.fullName, row->fullName);
    SetText(ctx.platform, row->platform);
    SetText(ctx.processRule, row->processRule);
    ApplyEffect(ctx, row->effect);
    if (row->fullName != "Unknown CPU") return;
    const LaterLineRow* later = FirstMatch(kLaterLines, Identity(ctx), [&](const LaterLineRow& r) {
        return r.fv.Holds(ctx.fidVidControl);
    });
    if (later == nullptr) return;
    SetText(ctx.fullName, later->fullName);
    SetText(ctx.platform, later->platform);
    SetText(ctx.processRule, later->processRule);
    NoteNameRow(ctx, "amd-later-lines", kLaterLines, later);
}
