// AMD naming: full name, platform, process rule and the values a row sets besides them.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "cpu_context.h"
#include "naming.h"

namespace {

// An L2 size of -1 marks the size as unknown. Rows must still get a name: family 5 model 13
// becomes "K6-2+" and family 6 model 6 becomes "Athlon XP/MP (Palomino)".
constexpr int kUnknownL2 = -1;

// Each row is both input (family through brandString) and expectation (fullName through
// variableClock); Prepare copies the inputs into a context, and NameAmd must then produce every
// expected output exactly.
struct NamingCase {
    const char* label;
    int family;
    int model;
    // The L2 size separates lines that share a model. Family 6 model 6 with 64 names a Duron and
    // with 256 an Athlon. Model 10 with 512 is Barton, 256 is Thorton, and any other size gives
    // "Athlon XP/MP (Barton)". Family 5 model 13 with 256 is "K6-III+", otherwise "K6-2+".
    int l2Cache;
    // In family 6 a nonzero value picks the mobile name and gives ratio class 12, FID/VID kind 7
    // and variable clock 1, except on model 4, which ignores it. In family 15 it gives ratio class
    // 14 and kind 8, with variable clock left at 0.
    int fidVidControl;
    // Only the family 15 rows depend on it: 0 gives "Hammer Engineering Sample" with no platform,
    // and 6, 8, 10 and 15 all give "Hammer (K8)" with an empty platform.
    int brandId;
    // In family 6 an upper-case "MP" anywhere in it picks the MP name: the "MP" inside "SAMPLE"
    // counts, the lower-case "mp" in "Sempron" does not. For family 5 model 10 it is what turns an
    // unknown model into "Geode LX".
    const char* brandString;
    const char* fullName;
    const char* platform;
    // Expected process rule text; family 5 model 0 expects the two-value "0.35/0.50".
    const char* processRule;
    // Expected ratio class; rows that never set it expect the context's starting 0.
    int ratioClass;
    int fidVidKind;
    int variableClock;
};

// clang-format off
constexpr NamingCase kCases[] = {
//   label                        fam mod l2          fv brand brandString                          fullName                             platform             processRule  ratio kind varClk
    {"Am486DX2Model3",            4,  3,  kUnknownL2, 0, 0,    "",                                  "Am486DX2",                          "Socket 3",          "",          0,    0,   0},
    {"Am486DX2Model7",            4,  7,  kUnknownL2, 0, 0,    "",                                  "Am486DX2",                          "Socket 3",          "",          0,    0,   0},
    {"Am5x86Model8",              4,  8,  kUnknownL2, 0, 0,    "",                                  "Am5x86",                            "Socket 3",          "",          0,    0,   0},
    {"Am5x86Model15",             4,  15, kUnknownL2, 0, 0,    "",                                  "Am5x86",                            "Socket 3",          "",          0,    0,   0},
    {"Family4Model0Unknown",      4,  0,  kUnknownL2, 0, 0,    "",                                  "Unknown CPU",                       "",                  "",          0,    0,   0},
    {"Family4Model4Unknown",      4,  4,  kUnknownL2, 0, 0,    "",                                  "Unknown CPU",                       "",                  "",          0,    0,   0},

    {"K5Model0",                  5,  0,  kUnknownL2, 0, 0,    "",                                  "K5",                                "Socket 5/7",        "0.35/0.50", 0,    0,   0},
    {"K5Model2",                  5,  2,  kUnknownL2, 0, 0,    "",                                  "K5",                                "Socket 5/7",        "0.35",      0,    0,   0},
    {"K6Model6",                  5,  6,  kUnknownL2, 0, 0,    "",                                  "K6",                                "Socket 7",          "0.30",      0,    0,   0},
    {"K6Model7",                  5,  7,  kUnknownL2, 0, 0,    "AMD-K6tm w/ multimedia extensions", "K6",                                "Socket 7",          "0.25",      0,    0,   0},
    {"K6_2",                      5,  8,  kUnknownL2, 0, 0,    "AMD-K6(tm) 3D processor",           "K6-2 (K6-3D)",                      "Socket 7",          "0.25",      10,   0,   0},
    {"K6_III",                    5,  9,  256,        0, 0,    "AMD-K6(tm) 3D+ Processor",          "K6-III (Sharptooth)",               "Socket 7",          "0.25",      10,   0,   0},
    {"K6_IIIPlus",                5,  13, 256,        0, 0,    "",                                  "K6-III+",                           "Socket 7 / Mobile", "0.18",      10,   0,   0},
    {"K6_2PlusL2128",             5,  13, 128,        0, 0,    "",                                  "K6-2+",                             "Socket 7 / Mobile", "0.18",      10,   0,   0},
    {"K6_2PlusL2Unknown",         5,  13, kUnknownL2, 0, 0,    "",                                  "K6-2+",                             "Socket 7 / Mobile", "0.18",      10,   0,   0},
    {"Family5Model4Unknown",      5,  4,  kUnknownL2, 0, 0,    "",                                  "Unknown CPU",                       "",                  "",          0,    0,   0},
    {"Family5Model10Unknown",     5,  10, kUnknownL2, 0, 0,    "",                                  "Unknown CPU",                       "",                  "",          0,    0,   0},
    // A later line on a model the table calls unknown: the brand string confirms it.
    {"GeodeLx",                   5,  10, 128,        0, 0,    "Geode(TM) Integrated Processor by AMD PCS", "Geode LX",              "",                  "0.13",      0,    0,   0},

    {"AthlonK7Model1",            6,  1,  512,        0, 0,    "AMD-K7(tm) Processor",              "Athlon (K7)",                       "Slot A",            "0.25",      11,   0,   0},
    {"AthlonK75",                 6,  2,  512,        0, 0,    "AMD Athlon(tm) Processor",          "Athlon (K75)",                      "Slot A",            "0.18",      11,   0,   0},
    {"DuronSpitfire",             6,  3,  64,         0, 0,    "AMD Duron(tm) Processor",           "Duron (Spitfire)",                  "Socket A",          "0.18",      11,   0,   0},
    {"AthlonThunderbird",         6,  4,  256,        0, 0,    "AMD Athlon(tm) Processor",          "Athlon (Thunderbird)",              "Slot A / Socket A", "0.18",      11,   0,   0},
    {"ThunderbirdIgnoresFidVid",  6,  4,  256,        1, 0,    "AMD Athlon(tm) Processor",          "Athlon (Thunderbird)",              "Slot A / Socket A", "0.18",      11,   0,   0},
    {"MobileDuronPalomino",       6,  6,  64,         1, 0,    "",                                  "Mobile Duron (Palomino)",           "Socket A",          "0.18",      12,   7,   1},
    {"MobileAthlon4Palomino",     6,  6,  256,        1, 0,    "AMD Athlon(tm) MP",                 "Mobile Athlon 4 (Palomino)",        "Socket A",          "0.18",      12,   7,   1},
    {"AthlonMPPalomino",          6,  6,  256,        0, 0,    "AMD Athlon(tm) MP",                 "Athlon MP (Palomino)",              "Socket A",          "0.18",      11,   0,   0},
    {"AthlonXPPalomino",          6,  6,  256,        0, 0,    "AMD Athlon(tm) XP 1800+",           "Athlon XP (Palomino)",              "Socket A",          "0.18",      11,   0,   0},
    {"DuronMorganFromModel6",     6,  6,  64,         0, 0,    "AMD Duron(tm) Processor",           "Duron (Morgan)",                    "Socket A",          "0.18",      11,   0,   0},
    {"PalominoL2Unknown",         6,  6,  kUnknownL2, 0, 0,    "",                                  "Athlon XP/MP (Palomino)",           "Socket A",          "0.18",      11,   0,   0},
    {"MobileDuronMorgan",         6,  7,  64,         1, 0,    "",                                  "Mobile Duron (Morgan)",             "Socket A",          "0.18",      12,   7,   1},
    {"DuronMorgan",               6,  7,  64,         0, 0,    "AMD Duron(tm) Processor",           "Duron (Morgan)",                    "Socket A",          "0.18",      11,   0,   0},
    {"AthlonMPThoroughbred",      6,  8,  256,        0, 0,    "AMD Athlon(tm) MP 2400+",           "Athlon MP (Thoroughbred)",          "Socket A",          "0.13",      11,   0,   0},
    {"MobileThoroughbredSkipsMP", 6,  8,  256,        1, 0,    "AMD Athlon(tm) MP 2400+",           "Mobile Athlon XP-M (Thoroughbred)", "Socket A",          "0.13",      12,   7,   1},
    {"AthlonXPThoroughbred",      6,  8,  256,        0, 0,    "AMD Athlon(tm) XP 2400+",           "Athlon XP (Thoroughbred)",          "Socket A",          "0.13",      11,   0,   0},
    {"MPInsideAWordCounts",       6,  8,  256,        0, 0,    "AMD Athlon(tm) XP SAMPLE",          "Athlon MP (Thoroughbred)",          "Socket A",          "0.13",      11,   0,   0},
    {"LowerCaseMpDoesNotCount",   6,  8,  256,        0, 0,    "AMD Sempron(tm) 2400+",             "Athlon XP (Thoroughbred)",          "Socket A",          "0.13",      11,   0,   0},
    {"DuronApplebred",            6,  8,  64,         0, 0,    "AMD Duron(tm) MP",                  "Duron (Applebred)",                 "Socket A",          "0.13",      11,   0,   0},
    {"ThoroughbredL2Unknown",     6,  8,  kUnknownL2, 0, 0,    "AMD Athlon(tm) MP 2400+",           "Athlon XP/MP (Thoroughbred)",       "Socket A",          "0.13",      11,   0,   0},
    {"MobileBarton",              6,  10, 512,        1, 0,    "",                                  "Mobile Athlon XP-M (Barton)",       "Socket A",          "0.13",      12,   7,   1},
    {"AthlonMPBarton",            6,  10, 512,        0, 0,    "AMD Athlon(tm) MP 2800+",           "Athlon MP (Barton)",                "Socket A",          "0.13",      11,   0,   0},
    {"AthlonXPBarton",            6,  10, 512,        0, 0,    "AMD Athlon(tm) XP 3200+",           "Athlon XP (Barton)",                "Socket A",          "0.13",      11,   0,   0},
    {"AthlonXPThorton",           6,  10, 256,        0, 0,    "AMD Athlon(tm) MP 2400+",           "Athlon XP (Thorton)",               "Socket A",          "0.13",      11,   0,   0},
    {"BartonL2Other",             6,  10, 128,        0, 0,    "",                                  "Athlon XP/MP (Barton)",             "Socket A",          "0.13",      11,   0,   0},
    {"Family6Model5Unknown",      6,  5,  kUnknownL2, 0, 0,    "",                                  "Unknown CPU",                       "",                  "",          0,    0,   0},
    {"Family6Model9Unknown",      6,  9,  kUnknownL2, 1, 0,    "",                                  "Unknown CPU",                       "",                  "",          0,    0,   0},
    {"Family6Model15Unknown",     6,  15, 512,        0, 0,    "",                                  "Unknown CPU",                       "",                  "",          0,    0,   0},

    {"HammerEngineeringSample",   15, 4,  1024,       0, 0,    "",                                  "Hammer Engineering Sample",         "",                  "0.13",      13,   0,   0},
    {"Athlon64ClawHammer",        15, 4,  1024,       0, 1,    "AMD Athlon(tm) 64 Processor 3200+", "Athlon 64 (ClawHammer)",            "Socket 754",        "0.13",      13,   0,   0},
    {"Athlon64WithFidVid",        15, 4,  1024,       1, 1,    "AMD Athlon(tm) 64 Processor 3200+", "Athlon 64 (ClawHammer)",            "Socket 754",        "0.13",      14,   8,   0},
    {"MobileAthlon64NoFidVid",    15, 12, 512,        0, 2,    "",                                  "Mobile Athlon 64 (ClawHammer)",     "Socket 754",        "0.09",      14,   0,   0},
    {"MobileAthlon64WithFidVid",  15, 4,  1024,       1, 2,    "",                                  "Mobile Athlon 64 (ClawHammer)",     "Socket 754",        "0.13",      14,   8,   0},
    {"OpteronUP",                 15, 5,  1024,       0, 3,    "AMD Opteron(tm) Processor 144",     "Opteron UP (SledgeHammer)",         "Socket 940",        "0.13",      13,   0,   0},
    {"OpteronDP",                 15, 5,  1024,       0, 4,    "AMD Opteron(tm) Processor 244",     "Opteron DP (SledgeHammer)",         "Socket 940",        "0.13",      13,   0,   0},
    {"OpteronMP",                 15, 5,  1024,       0, 5,    "AMD Opteron(tm) Processor 844",     "Opteron MP (SledgeHammer)",         "Socket 940",        "0.13",      13,   0,   0},
    {"Athlon64FXModel6",          15, 6,  1024,       0, 9,    "AMD Athlon(tm) 64 FX-53",           "Athlon 64 FX (SledgeHammer)",       "Socket 940",        "0.09",      13,   0,   0},
    {"HammerBrand6",              15, 7,  512,        0, 6,    "",                                  "Hammer (K8)",                       "",                  "0.09",      13,   0,   0},
    {"HammerBrand8",              15, 4,  512,        0, 8,    "",                                  "Hammer (K8)",                       "",                  "0.13",      13,   0,   0},
    {"HammerBrand10",             15, 15, 512,        1, 10,   "",                                  "Hammer (K8)",                       "",                  "0.09",      14,   8,   0},
    {"HammerBrand15",             15, 12, 512,        0, 15,   "",                                  "Hammer (K8)",                       "",                  "0.09",      13,   0,   0},

    {"Family3Unknown",            3,  0,  kUnknownL2, 0, 0,    "",                                  "Unknown CPU",                       "",                  "",          0,    0,   0},
    {"Family7Unknown",            7,  1,  kUnknownL2, 1, 1,    "AMD Athlon(tm) MP",                 "Unknown CPU",                       "",                  "",          0,    0,   0},
    {"Family14Unknown",           14, 1,  512,        0, 2,    "",                                  "Unknown CPU",                       "",                  "",          0,    0,   0},
};
// clang-format on

void Prepare(CpuContext& ctx, const NamingCase& c)
{
    // Every input NameAmd reads in these rows is set after Reset(1), so each row starts from the
    // same state.
    ctx.Reset(1);
    ctx.vendorCode = 2;
    ctx.family = c.family;
    ctx.model = c.model;
    ctx.l2Cache = c.l2Cache;
    ctx.fidVidControl = c.fidVidControl;
    ctx.brandId = c.brandId;
    // The brand string and the three texts below are written through SetText into the context's
    // character fields, which the tests compare with EXPECT_STREQ.
    SetText(ctx.nameString, c.brandString);
    // Left over from an earlier pass: every text must be rewritten.
    SetText(ctx.fullName, "stale name");
    SetText(ctx.platform, "stale platform");
    SetText(ctx.processRule, "stale rule");
}

TEST(NameAmd, NamesPlatformRuleAndLine)
{
    // Families 3, 7 and 14 get "Unknown CPU", empty texts and zero side values, even when a brand
    // id, FID/VID control or an "MP" brand string is set.
    for (const NamingCase& c : kCases) {
        SCOPED_TRACE(c.label);
        CpuContext ctx{};
        Prepare(ctx, c);
        // Traced: "MobileThoroughbredSkipsMP" has "MP" in its brand string but FID/VID control 1,
        // and the mobile name wins. "DuronApplebred" also has "MP", but L2 64 makes it a Duron
        // first. "DuronMorganFromModel6" shows that model 6 with L2 64 and no FID/VID control is
        // named Morgan, not Palomino.
        NameAmd(ctx);
        EXPECT_STREQ(ctx.fullName, c.fullName);
        // Rows that expect an empty platform or rule, such as every "Unknown CPU" row, show that
        // NameAmd writes those texts instead of leaving Prepare's stale ones.
        EXPECT_STREQ(ctx.platform, c.platform);
        // In family 15 the process rule follows the model, not the brand id: models 4 and 5 give
        // "0.13", models 6, 7, 12 and 15 give "0.09".
        EXPECT_STREQ(ctx.processRule, c.processRule);
        // "MobileAthlon64NoFidVid" (brand id 2, FID/VID control 0) still gets class 14 but kind 0,
        // so in family 15 class 14 comes from either brand id 2 or the control bit.
        EXPECT_EQ(ctx.ratioClass, c.ratioClass);
        EXPECT_EQ(ctx.fidVidKind, c.fidVidKind);
        EXPECT_EQ(ctx.variableClock, c.variableClock);
    }
}

// NameAmd's outputs must not feed back into its decisions: a second call on a context already
// named must reproduce each text and value. A ratio class or kind left by the first pass that
// steered the second would show up here.
TEST(NameAmd, SecondPassGivesTheSameResult)
{
    for (const NamingCase& c : kCases) {
        SCOPED_TRACE(c.label);
        CpuContext ctx{};
        Prepare(ctx, c);
        NameAmd(ctx);
        // The texts are copied out because the second call overwrites the character fields in
        // place.
        const std::string fullName = ctx.fullName;
        const std::string platform = ctx.platform;
        const std::string processRule = ctx.processRule;
        const int ratioClass = ctx.ratioClass;
        const int fidVidKind = ctx.fidVidKind;
        NameAmd(ctx);
        EXPECT_EQ(ctx.fullName, fullName);
        EXPECT_EQ(ctx.platform, platform);
        EXPECT_EQ(ctx.processRule, processRule);
        EXPECT_EQ(ctx.ratioClass, ratioClass);
        EXPECT_EQ(ctx.fidVidKind, fidVidKind);
    }
}

// Old processors get their L1 sizes from the name; every other row keeps what the
// cache decoder found (here 32, 32 and 12, chosen to differ from every table value).
struct CacheCase {
    // Expected L1 sizes after NameAmd, for a context that starts with 32, 32 and 12.
    const char* label;
    int family;
    int model;
    int l1ICache;
    int l1DCache;
    int l1UnifiedCache;
};

// clang-format off
constexpr CacheCase kCacheCases[] = {
//   label                  fam mod l1I l1D l1Unified
    {"Am486DX2",            4,  3,  32, 32, 8},
    {"Am5x86",              4,  9,  32, 32, 16},
    {"Family4UnknownKeeps", 4,  0,  32, 32, 12},
    {"K5Model0",            5,  0,  16, 8,  12},
    {"K5Model3",            5,  3,  16, 8,  12},
    {"K6Keeps",             5,  6,  32, 32, 12},
    {"K6_2Keeps",           5,  8,  32, 32, 12},
    {"Family5UnknownKeeps", 5,  5,  32, 32, 12},
    {"AthlonKeeps",         6,  4,  32, 32, 12},
    {"HammerKeeps",         15, 4,  32, 32, 12},
    {"OtherFamilyKeeps",    3,  3,  32, 32, 12},
};
// clang-format on

TEST(NameAmd, OldProcessorsSetL1Sizes)
{
    // Only three names change the sizes. Am486DX2 (model 3) sets unified 8, Am5x86 (model 9) sets
    // unified 16, and K5 (models 0 and 3) sets instruction 16 and data 8 while keeping unified 12.
    // Family 4 model 0 keeps all three, as do the K6, Athlon and Hammer rows.
    for (const CacheCase& c : kCacheCases) {
        SCOPED_TRACE(c.label);
        CpuContext ctx{};
        ctx.Reset(1);
        ctx.family = c.family;
        ctx.model = c.model;
        ctx.l1ICache = 32;
        ctx.l1DCache = 32;
        ctx.l1UnifiedCache = 12;
        NameAmd(ctx);
        EXPECT_EQ(ctx.l1ICache, c.l1ICache);
        EXPECT_EQ(ctx.l1DCache, c.l1DCache);
        EXPECT_EQ(ctx.l1UnifiedCache, c.l1UnifiedCache);
    }
}

// A row that names no processor line, FID/VID kind or variable clock leaves them alone.
TEST(NameAmd, RowsWithoutSideValuesLeaveThemAlone)
{
    // The ratio class expected after NameAmd, starting from 5.
    struct Case {
        const char* label;
        int family;
        int model;
        int l2Cache;
        int ratioClass;
    };
    // clang-format off
    constexpr Case kKeepCases[] = {
    //   label           fam mod l2   ratioClass after
        {"K6Model6",     5,  6,  -1,  5},
        {"K5",           5,  1,  -1,  5},
        {"Am486DX2",     4,  3,  -1,  5},
        {"UnknownK7",    6,  9,  -1,  5},
        {"AthlonXP",     6,  8,  256, 11},
    };
    // clang-format on
    for (const Case& c : kKeepCases) {
        SCOPED_TRACE(c.label);
        CpuContext ctx{};
        ctx.Reset(1);
        ctx.family = c.family;
        ctx.model = c.model;
        ctx.l2Cache = c.l2Cache;
        // The starting values 5, 3 and 1 differ from anything a row writes, so a row that touches
        // them is caught.
        ctx.ratioClass = 5;
        ctx.fidVidKind = 3;
        ctx.variableClock = 1;
        NameAmd(ctx);
        // The K6, K5, Am486DX2 and unknown family 6 model 9 rows keep class 5. The Athlon XP row
        // sets 11 but, with FID/VID control 0, leaves kind and variable clock, so the zeros the
        // main table expects for such rows are the context's starting values, not something
        // NameAmd writes.
        EXPECT_EQ(ctx.ratioClass, c.ratioClass);
        EXPECT_EQ(ctx.fidVidKind, 3);
        EXPECT_EQ(ctx.variableClock, 1);
    }
}

// K8 revisions D to G (extended model bits set): the brand id table would call every one
// of them ClawHammer or SledgeHammer. Names, sockets and process rules of AMD's revision
// guides 25759 (revisions D, E) and 33610 (NPT revisions F, G); the first silicon keeps
// the brand id table's names.
struct K8Case {
    // The signature packs stepping (bits 0-3), model (4-7), family (8-11) and extended model
    // (16-19). The test derives only model and stepping from it and leaves the extended model in
    // ctx.signature.
    const char* label;
    uint32_t signature;
    int brandId;
    // Taylor and Trinidad share signature 0x40F82 and brand id 4; they differ only in L2 size (256
    // against 512) and the brand string's model number.
    int l2Cache;
    int fidVidControl;
    // Later revisions take the full name from this text with "AMD", "(tm)" and "Processor"
    // removed, adding a code name in parentheses when one is known: "AMD Opteron(tm) Processor
    // 252" becomes "Opteron 252 (Troy)", and "AMD Processor model unknown" becomes "model
    // unknown".
    const char* brandString;
    const char* fullName;
    // An empty platform and rule come with an unlisted model, as in 0x30FF2, whose name is only
    // the brand-string words "Athlon 64 3500+".
    const char* platform;
    // The extended-model-1 Opteron at 0x10F50 gets a platform but neither a code name nor a rule.
    const char* processRule;
    // In every row this is 14 with FID/VID control 1 and 13 without it.
    int ratioClass;
};

// clang-format off
constexpr K8Case kK8Cases[] = {
    // label               signature brandId l2  fv  brand string                                        full name                                         platform       rule    ratio
    {"ClawHammerStays",    0x00F4A,  1,      512,  0, "AMD Athlon(tm) 64 Processor 2800+",             "Athlon 64 (ClawHammer)",                         "Socket 754",  "0.13",  13},
    {"SledgeHammerStays",  0x00F5A,  4,      1024, 0, "AMD Opteron(tm) Processor 248",                 "Opteron DP (SledgeHammer)",                      "Socket 940",  "0.13",  13},
    {"Winchester",         0x10FF0,  1,      512,  0, "AMD Athlon(tm) 64 Processor 3200+",             "Athlon 64 3200+ (Winchester)",                   "Socket 939",  "0.09",  13},
    {"PalermoD0",          0x10FF0,  6,      128,  0, "AMD Sempron(tm) Processor 3000+",               "Sempron 3000+ (Palermo)",                        "Socket 939",  "0.09",  13},
    {"SledgeHammerD0",     0x10F50,  4,      1024, 0, "AMD Opteron(tm) Processor 250",                 "Opteron 250",                                    "Socket 940",  "",      13},
    {"Italy",              0x20F12,  4,      1024, 0, "Dual Core AMD Opteron(tm) Processor 275",       "Dual Core Opteron 275 (Italy)",                  "Socket 940",  "0.09",  13},
    {"Egypt",              0x20F12,  5,      1024, 0, "Dual Core AMD Opteron(tm) Processor 875",       "Dual Core Opteron 875 (Egypt)",                  "Socket 940",  "0.09",  13},
    {"Denmark",            0x20F32,  3,      1024, 0, "Dual Core AMD Opteron(tm) Processor 185",       "Dual Core Opteron 185 (Denmark)",                "Socket 939",  "0.09",  13},
    {"Toledo",             0x20F32,  1,      1024, 1, "AMD Athlon(tm) 64 X2 Dual Core Processor 4400+", "Athlon 64 X2 Dual Core 4400+ (Toledo)",         "Socket 939",  "0.09",  14},
    {"ToledoFx",           0x20F32,  9,      1024, 0, "AMD Athlon(tm) 64 FX-60 Dual Core Processor",   "Athlon 64 FX-60 Dual Core (Toledo)",             "Socket 939",  "0.09",  13},
    {"Lancaster",          0x20F42,  2,      1024, 1, "AMD Turion(tm) 64 Mobile Technology ML-40",     "Turion 64 Mobile Technology ML-40 (Lancaster)",  "Socket 754",  "0.09",  14},
    {"Troy",               0x20F51,  4,      1024, 0, "AMD Opteron(tm) Processor 252",                 "Opteron 252 (Troy)",                             "Socket 940",  "0.09",  13},
    {"Athens",             0x20F51,  5,      1024, 0, "AMD Opteron(tm) Processor 852",                 "Opteron 852 (Athens)",                           "Socket 940",  "0.09",  13},
    {"Venus",              0x20F71,  3,      1024, 0, "AMD Opteron(tm) Processor 148",                 "Opteron 148 (Venus)",                            "Socket 939",  "0.09",  13},
    {"SanDiego",           0x20F71,  1,      1024, 0, "AMD Athlon(tm) 64 Processor 4000+",             "Athlon 64 4000+ (San Diego)",                    "Socket 939",  "0.09",  13},
    {"Manchester",         0x20FB1,  1,      512,  1, "AMD Athlon(tm) 64 X2 Dual Core Processor 3800+", "Athlon 64 X2 Dual Core 3800+ (Manchester)",     "Socket 939",  "0.09",  14},
    {"Palermo754",         0x20FC2,  6,      128,  0, "AMD Sempron(tm) Processor 2600+",               "Sempron 2600+ (Palermo)",                        "Socket 754",  "0.09",  13},
    {"MobileSempronE6",    0x20FC2,  2,      256,  1, "Mobile AMD Sempron(tm) Processor 3000+",        "Mobile Sempron 3000+",                           "Socket 754",  "0.09",  14},
    {"Venice",             0x20FF0,  1,      512,  0, "AMD Athlon(tm) 64 Processor 3500+",             "Athlon 64 3500+ (Venice)",                       "Socket 939",  "0.09",  13},
    {"SantaRosa",          0x40F12,  9,      1024, 0, "Dual-Core AMD Opteron(tm) Processor 8220 SE",   "Dual-Core Opteron 8220 SE (Santa Rosa)",         "Socket F",    "0.09",  13},
    {"SantaAna",           0x40F32,  4,      1024, 0, "Dual-Core AMD Opteron(tm) Processor 1218",      "Dual-Core Opteron 1218 (Santa Ana)",             "Socket AM2",  "0.09",  13},
    {"Windsor",            0x40F32,  4,      1024, 1, "AMD Athlon(tm) 64 X2 Dual Core Processor 5200+", "Athlon 64 X2 Dual Core 5200+ (Windsor)",        "Socket AM2",  "0.09",  14},
    {"Taylor",             0x40F82,  4,      256,  1, "AMD Turion(tm) 64 X2 Mobile Technology TL-50",  "Turion 64 X2 Mobile Technology TL-50 (Taylor)",  "Socket S1g1", "0.09",  14},
    {"Trinidad",           0x40F82,  4,      512,  1, "AMD Turion(tm) 64 X2 Mobile Technology TL-60",  "Turion 64 X2 Mobile Technology TL-60 (Trinidad)", "Socket S1g1", "0.09", 14},
    {"Orleans",            0x40FF2,  4,      512,  1, "AMD Athlon(tm) 64 Processor 3500+",             "Athlon 64 3500+ (Orleans)",                      "Socket AM2",  "0.09",  14},
    {"Manila",             0x50FF2,  4,      256,  1, "AMD Sempron(tm) Processor 3400+",               "Sempron 3400+ (Manila)",                         "Socket AM2",  "0.09",  14},
    {"UnprogrammedBrand",  0x50FF3,  4,      1024, 1, "AMD Processor model unknown",                   "model unknown",                                  "Socket AM2",  "0.09",  14},
    {"Tyler",              0x60F82,  4,      512,  1, "AMD Turion(tm) 64 X2 Mobile Technology TL-58",  "Turion 64 X2 Mobile Technology TL-58 (Tyler)",   "Socket S1g1", "0.065", 14},
    {"Brisbane",           0x60FB2,  4,      512,  1, "AMD Athlon(tm) 64 X2 Dual Core Processor 4000+", "Athlon 64 X2 Dual Core 4000+ (Brisbane)",       "Socket AM2",  "0.065", 14},
    {"BrisbaneBE",         0x60FB2,  4,      512,  1, "AMD Athlon(tm) X2 Dual Core Processor BE-2400", "Athlon X2 Dual Core BE-2400 (Brisbane)",         "Socket AM2",  "0.065", 14},
    {"Sherman",            0x60FC2,  4,      256,  1, "AMD Sempron(tm) Processor 3600+",               "Sempron 3600+ (Sherman)",                        "Socket S1g1", "0.065", 14},
    {"Lima",               0x70FF2,  4,      512,  1, "AMD Athlon(tm) Processor LE-1640",              "Athlon LE-1640 (Lima)",                          "Socket AM2",  "0.065", 14},
    {"Sparta",             0x70FF1,  4,      256,  1, "AMD Sempron(tm) Processor LE-1250",             "Sempron LE-1250 (Sparta)",                       "Socket AM2",  "0.065", 14},
    {"UnlistedModel",      0x30FF2,  1,      512,  0, "AMD Athlon(tm) 64 Processor 3500+",             "Athlon 64 3500+",                                "",            "",      13},
    // The brand id encodes the line differently after the first silicon: no name from it.
    {"LaterWithoutBrand",  0x20FF0,  1,      512,  0, "",                                              "Unknown CPU",                                    "Socket 939",  "0.09",  13},
    {"Huron",              0x60FF2,  4,      256,  1, "AMD Athlon(tm) Neo Processor MV-40",            "Athlon Neo MV-40 (Huron)",                       "Socket ASB1", "0.065", 14},
    // Models 6Ch and 7Ch are Sherman, 6Fh and 7Fh Huron, Lima and Sparta: model 6Fh is not
    // a Sherman between them.
    {"SpartaModel6F",      0x60FF2,  4,      256,  1, "AMD Sempron(tm) Processor LE-1150",             "Sempron LE-1150 (Sparta)",                       "Socket AM2",  "0.065", 14},
    {"HuronSempron200U",   0x60FF2,  4,      256,  1, "AMD Sempron(tm) Processor 200U",                "Sempron 200U (Huron)",                           "Socket ASB1", "0.065", 14},
    {"ShermanModel7C",     0x70FC2,  4,      256,  1, "AMD Sempron(tm) Processor 3600+",               "Sempron 3600+ (Sherman)",                        "Socket S1g1", "0.065", 14},
};
// clang-format on

TEST(NameAmd, LaterK8RevisionsByModelAndBrand)
{
    // Unlike Prepare, this loop does not pre-fill the texts with stale values.
    for (const K8Case& c : kK8Cases) {
        SCOPED_TRACE(c.label);
        CpuContext ctx{};
        ctx.Reset(1);
        ctx.vendorCode = 2;
        ctx.signature = c.signature;
        // Every signature here has 0xF in bits 8-11, so family is fixed at 15.
        ctx.family = 15;
        // 0x20F32 gives model 3 and stepping 2, while its extended model 2 stays only in
        // ctx.signature. Rows whose bits 16-19 are 0 (0x00F4A, 0x00F5A) keep the brand id table's
        // names, so later revisions are told apart through the signature.
        ctx.model = static_cast<int>((c.signature >> 4) & 0xF);
        ctx.stepping = static_cast<int>(c.signature & 0xF);
        ctx.brandId = c.brandId;
        ctx.l2Cache = c.l2Cache;
        ctx.fidVidControl = c.fidVidControl;
        SetText(ctx.nameString, c.brandString);
        // Sparta, Huron and HuronSempron200U share 0x60FF2, brand id 4 and L2 256; only the brand
        // string separates them, with "LE-1150" giving Sparta and "Neo MV-40" and "200U" giving
        // Huron. An empty brand string gives "Unknown CPU" while the platform and rule are still
        // filled.
        NameAmd(ctx);
        EXPECT_STREQ(ctx.fullName, c.fullName);
        EXPECT_STREQ(ctx.platform, c.platform);
        EXPECT_STREQ(ctx.processRule, c.processRule);
        EXPECT_EQ(ctx.ratioClass, c.ratioClass);
        // The line (FID/VID control) is the family 15 table's: the revision table keeps it.
        EXPECT_EQ(ctx.fidVidKind, c.fidVidControl ? 8 : 0);
    }
}

}  // namespace
