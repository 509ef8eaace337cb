// Naming of Transmeta, Cyrix/IDT/VIA and the remaining vendors. Each case runs the
// routine twice, as detection does on processors with model-specific registers,
// and checks the result after both passes.
#include <string>

#include <gtest/gtest.h>

#include "cpu_context.h"
#include "naming.h"
#include "naming_other_arch.h"

namespace {

// Short vendor name as detection sets it before naming.
const char* VendorNameOf(int vendorCode)
{
    switch (vendorCode) {
        case 3:
            return "Transmeta";
        case 4:
            return "Cyrix";
        case 5:
            return "IDT";
        case 7:
            return "UMC";
        case 8:
            return "Rise";
        case 9:
            return "NexGen";
        case 10:
            return "Compaq";
        case 11:
            return "NSC";
        default:
            return "";
    }
}

// Reset(1) runs first so every field starts from its reset state before the test sets vendor,
// family, model, stepping and brand. The three stale texts are written afterwards, so a routine
// that left fullName, platform or processRule untouched would fail the comparison. Rows that
// expect an empty platform or rule therefore show that the routine clears them.
CpuContext MakeContext(int vendorCode, int family, int model, int stepping, const char* nameString)
{
    CpuContext ctx{};
    ctx.Reset(1);
    ctx.vendorCode = vendorCode;
    // The vendor name is only a starting value: rows with code 4 and family 6 expect "VIA"
    // afterwards, so NameCyrixVia may rewrite it.
    SetText(ctx.vendorName, VendorNameOf(vendorCode));
    ctx.family = family;
    ctx.model = model;
    ctx.stepping = stepping;
    SetText(ctx.nameString, nameString);
    // What a previous detection could have left: every routine rewrites these.
    SetText(ctx.fullName, "stale name");
    SetText(ctx.platform, "stale platform");
    SetText(ctx.processRule, "stale rule");
    return ctx;
}

// gtest uses the row's test field as the parameter name, so each test text must be unique within
// its table and contain only letters, digits and underscores.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.test;
}

// --- Transmeta -------------------------------------------------------------------

struct TransmetaCase {
    // Each row gives one input brand string and the name and process rule expected from it, with
    // vendor code and stepping fixed by the test.
    const char* test;
    // Family and model choose which model numbers are searched for. Family 5 model 4 with "TM8600"
    // gives "Unknown CPU". Family 5 model 3 with "TM5800", and family 6 model 4 with "TM3120",
    // both give "Efficeon (Astro)".
    int family;
    int model;
    // When a brand contains two known numbers, the result follows a fixed precedence, not their
    // order in the text. "Crusoe TM5800 TM5600" gives TM5600, "Crusoe TM5800/5500" gives TM5500,
    // "TM3200 TM3120" gives TM3120 and "TM8300 TM8600" gives TM8600.
    const char* nameString;
    const char* fullName;
    // An empty rule is expected exactly when the name is "Unknown CPU". An Efficeon without a
    // known number still gets "0.13".
    const char* processRule;
};

// clang-format off
const TransmetaCase kTransmetaCases[] = {
    {"Crusoe3120",                5,  4, "Transmeta(tm) Crusoe(tm) Processor TM3120", "Crusoe TM3120",           "0.22"},
    {"Crusoe3200",                5,  4, "Transmeta(tm) Crusoe(tm) Processor TM3200", "Crusoe TM3200",           "0.22"},
    {"Crusoe5400",                5,  4, "Transmeta(tm) Crusoe(tm) Processor TM5400", "Crusoe TM5400",           "0.18"},
    {"Crusoe5600",                5,  4, "Transmeta(tm) Crusoe(tm) Processor TM5600", "Crusoe TM5600",           "0.18"},
    {"Crusoe5500",                5,  4, "Transmeta(tm) Crusoe(tm) Processor TM5500", "Crusoe TM5500",           "0.13"},
    {"Crusoe5800",                5,  4, "Transmeta(tm) Crusoe(tm) Processor TM5800", "Crusoe TM5800",           "0.13"},
    {"Crusoe5600Before5800",      5,  4, "Crusoe TM5800 TM5600",                      "Crusoe TM5600",           "0.18"},
    {"Crusoe5500Before5800",      5,  4, "Crusoe TM5800/5500",                        "Crusoe TM5500",           "0.13"},
    {"Crusoe3120Before3200",      5,  4, "TM3200 TM3120",                             "Crusoe TM3120",           "0.22"},
    {"CrusoeNoKnownNumber",       5,  4, "Transmeta(tm) Crusoe(tm) Processor",        "Unknown CPU",             ""},
    {"CrusoeEmptyNameString",     5,  4, "",                                          "Unknown CPU",             ""},
    {"CrusoeEfficeonNumber",      5,  4, "TM8600",                                    "Unknown CPU",             ""},
    {"Efficeon8600",              15, 2, "Transmeta Efficeon(tm) Processor TM8600",   "Efficeon TM8600 (Astro)", "0.13"},
    {"Efficeon8300",              15, 2, "Transmeta Efficeon(tm) Processor TM8300",   "Efficeon TM8300 (Astro)", "0.13"},
    {"Efficeon8620",              15, 3, "Transmeta Efficeon(tm) Processor TM8620",   "Efficeon TM8620 (Astro)", "0.13"},
    {"Efficeon8600Before8300",    15, 2, "TM8300 TM8600",                             "Efficeon TM8600 (Astro)", "0.13"},
    {"EfficeonNoKnownNumber",     15, 2, "Transmeta Efficeon(tm) Processor",          "Efficeon (Astro)",        "0.13"},
    {"Family5Model3IsEfficeon",   5,  3, "Transmeta(tm) Crusoe(tm) Processor TM5800", "Efficeon (Astro)",        "0.13"},
    {"Family6Model4IsEfficeon",   6,  4, "TM3120",                                    "Efficeon (Astro)",        "0.13"},
};
// clang-format on

class TransmetaNaming : public testing::TestWithParam<TransmetaCase> {};

// Only family, model and brand vary here. Vendor code 3 and stepping 3 are the same for every row.
TEST_P(TransmetaNaming, NameRuleAndMobileModule)
{
    const TransmetaCase& c = GetParam();
    CpuContext ctx = MakeContext(3, c.family, c.model, 3, c.nameString);
    // The second pass starts from the first pass's output. A routine that read its own earlier
    // fullName or vendorName, or appended to them, would give a different result on pass 2.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        NameTransmeta(ctx);
        EXPECT_STREQ(ctx.fullName, c.fullName);
        // The platform and the variable clock flag are the same for every row, including those
        // named "Unknown CPU".
        EXPECT_STREQ(ctx.platform, "Mobile Module");
        EXPECT_STREQ(ctx.processRule, c.processRule);
        EXPECT_EQ(ctx.variableClock, 1);
        EXPECT_STREQ(ctx.vendorName, "Transmeta");
        EXPECT_EQ(ctx.ratioClass, 0);
        // MakeContext never sets the L1 sizes, so -1 is the value the routine must leave or set
        // for these rows.
        EXPECT_EQ(ctx.l1ICache, -1);
        EXPECT_EQ(ctx.l1DCache, -1);
        EXPECT_EQ(ctx.l1UnifiedCache, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TransmetaNaming, testing::ValuesIn(kTransmetaCases),
                         CaseName<TransmetaCase>);

// --- Cyrix, IDT and VIA ------------------------------------------------------------

struct CyrixViaCase {
    const char* test;
    int vendorCode;
    int family;
    int model;
    // For family 6 model 7, rows with steppings 0 and 7 expect Samuel 2, while those with 8, 9 and
    // 15 expect Ezra.
    int stepping;
    const char* fullName;
    const char* platform;
    const char* processRule;
    // This is the vendor after naming. Code 4 rows for family 6 models 5 and 7 become "VIA", while
    // model 0 stays "Cyrix". Code 5 rows become "VIA" only where a family 6 row names the
    // processor; the rest keep "IDT".
    const char* vendorName;
    // Only the named family 6 VIA rows carry a class: 20 for Samuel 2, 21 for Ezra and Ezra-T, 22
    // for Cyrix III and 23 for Nehemiah. Every other row expects 0.
    int ratioClass;
    int l1ICache;
    int l1DCache;
    int l1UnifiedCache;
};

// clang-format off
const CyrixViaCase kCyrixViaCases[] = {
    //                                  vnd fam mod stp fullName               platform      rule         vendorName class l1I  l1D  l1U
    {"ViaC3Nehemiah",                   5,  6,  9,  8,  "C3 (Nehemiah)",       "Socket 370", "0.13",      "VIA",     23,   -1,  -1,  -1},
    {"ViaC3EzraT",                      5,  6,  8,  0,  "C3 (Ezra-T)",         "Socket 370", "0.13",      "VIA",     21,   -1,  -1,  -1},
    {"ViaC3EzraStepping8",              5,  6,  7,  8,  "C3 (Ezra)",           "Socket 370", "0.13",      "VIA",     21,   -1,  -1,  -1},
    {"ViaC3EzraStepping15",             5,  6,  7,  15, "C3 (Ezra)",           "Socket 370", "0.13",      "VIA",     21,   -1,  -1,  -1},
    {"ViaC3Samuel2Stepping7",           5,  6,  7,  7,  "C3 (Samuel 2)",       "Socket 370", "0.15",      "VIA",     20,   -1,  -1,  -1},
    {"ViaC3Samuel2Stepping0",           5,  6,  7,  0,  "C3 (Samuel 2)",       "Socket 370", "0.15",      "VIA",     20,   -1,  -1,  -1},
    {"ViaCyrixIIISamuel",               5,  6,  6,  5,  "Cyrix III (Samuel)",  "Socket 370", "0.18",      "VIA",     22,   -1,  -1,  -1},
    {"ViaCyrixIIIJoshua",               5,  6,  5,  1,  "Cyrix III (Joshua)",  "Socket 370", "0.18",      "VIA",     22,   -1,  -1,  -1},
    {"CyrixVendorJoshuaBecomesVia",     4,  6,  5,  1,  "Cyrix III (Joshua)",  "Socket 370", "0.18",      "VIA",     22,   -1,  -1,  -1},
    {"CyrixVendorEzraBecomesVia",       4,  6,  7,  9,  "C3 (Ezra)",           "Socket 370", "0.13",      "VIA",     21,   -1,  -1,  -1},
    {"Cyrix6x86MX",                     4,  6,  0,  2,  "6x86MX (M II)",       "Socket 7",   "0.35",      "Cyrix",   0,    -1,  -1,  64},
    {"ViaFamily6Model10Unknown",        5,  6,  10, 0,  "Unknown CPU",         "",           "",          "IDT",     0,    -1,  -1,  -1},
    {"ViaFamily6Model15Unknown",        5,  6,  15, 2,  "Unknown CPU",         "",           "",          "IDT",     0,    -1,  -1,  -1},
    {"IdtWinChip3",                     5,  5,  9,  1,  "WinChip 3",           "Socket 7",   "0.25",      "IDT",     0,    -1,  -1,  -1},
    {"CyrixGeode",                      4,  5,  9,  2,  "Geode",               "",           "",          "Cyrix",   0,    -1,  -1,  -1},
    {"IdtWinChip2",                     5,  5,  8,  5,  "WinChip 2",           "Socket 7",   "0.35",      "IDT",     0,    -1,  -1,  -1},
    {"IdtWinChipC6",                    5,  5,  4,  1,  "WinChip C6",          "Socket 7",   "0.35",      "IDT",     0,    32,  32,  -1},
    {"CyrixMediaGX",                    4,  5,  4,  0,  "MediaGX",             "",           "",          "Cyrix",   0,    -1,  -1,  16},
    {"Cyrix6x86",                       4,  5,  2,  6,  "6x86 (M I)",          "Socket 5/7", "0.35/0.65", "Cyrix",   0,    -1,  -1,  16},
    {"IdtFamily5Model2Unknown",         5,  5,  2,  0,  "Unknown CPU",         "",           "",          "IDT",     0,    -1,  -1,  -1},
    {"CyrixFamily5Model8Unknown",       4,  5,  8,  0,  "Unknown CPU",         "",           "",          "Cyrix",   0,    -1,  -1,  -1},
    {"IdtFamily5Model0Unknown",         5,  5,  0,  0,  "Unknown CPU",         "",           "",          "IDT",     0,    -1,  -1,  -1},
    {"CyrixFamily4Unknown",             4,  4,  9,  0,  "Unknown CPU",         "",           "",          "Cyrix",   0,    -1,  -1,  -1},
    {"ViaFamily15Unknown",              5,  15, 9,  0,  "Unknown CPU",         "",           "",          "IDT",     0,    -1,  -1,  -1},
};
// clang-format on

class CyrixViaNaming : public testing::TestWithParam<CyrixViaCase> {};

// The brand string is empty, so NameCyrixVia can only use vendor code, family, model and stepping.
// The variable clock flag must stay 0 for every row.
TEST_P(CyrixViaNaming, NamePlatformRuleAndRowValues)
{
    const CyrixViaCase& c = GetParam();
    CpuContext ctx = MakeContext(c.vendorCode, c.family, c.model, c.stepping, "");
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        NameCyrixVia(ctx);
        EXPECT_STREQ(ctx.fullName, c.fullName);
        EXPECT_STREQ(ctx.platform, c.platform);
        EXPECT_STREQ(ctx.processRule, c.processRule);
        EXPECT_STREQ(ctx.vendorName, c.vendorName);
        EXPECT_EQ(ctx.ratioClass, c.ratioClass);
        EXPECT_EQ(ctx.l1ICache, c.l1ICache);
        EXPECT_EQ(ctx.l1DCache, c.l1DCache);
        EXPECT_EQ(ctx.l1UnifiedCache, c.l1UnifiedCache);
        EXPECT_EQ(ctx.variableClock, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CyrixViaNaming, testing::ValuesIn(kCyrixViaCases),
                         CaseName<CyrixViaCase>);

// --- Remaining vendors -------------------------------------------------------------

// Machine architectures as the system reports them.
constexpr int kX86 = 0;
constexpr int kMips = 1;
constexpr int kAlpha = 2;
constexpr int kPowerPc = 3;
constexpr int kIa64 = 6;

// Unlike the other routines, NameOtherVendor here also takes the machine architecture and level.
// The architecture name is a fallback for rows that have no vendor name.
struct OtherVendorCase {
    const char* test;
    int vendorCode;
    int family;
    int model;
    // The 386 and 486 rows pass those numbers directly as the architecture, and get "386" and
    // "486" as names.
    int architecture;
    // For Alpha the level selects 21064, 21066 and 21164, while 21264 gives plain "Alpha". For
    // MIPS, level 4 gives R4000 and 3 gives plain "MIPS". For PowerPC, levels 1, 3, 6, 9, 20 and 4
    // give 601, 603, 603+, 604+, 620 and 604, and 5 gives plain "PowerPC".
    int level;
    // A vendor name wins over the architecture: Geode on Alpha and Nx586 on MIPS keep their vendor
    // names. Rise model 2 names nothing, so on PowerPC level 4 it takes "PowerPC 604" but keeps
    // its own platform, rule and caches. On x86 an unnamed processor stays "Unknown CPU".
    const char* fullName;
    const char* platform;
    // Rise models 0 and 8 give "0.25" and models 2 and 9 give "0.18". Model 1 and family 6 give
    // nothing, and then the platform and caches are also left empty.
    const char* processRule;
    int l1ICache;
    int l1DCache;
};

// clang-format off
const OtherVendorCase kOtherVendorCases[] = {
    //                              vnd fam mod arch      level  fullName        platform    rule         l1I  l1D
    {"NscGeode",                    11, 5,  5,  kX86,     5,     "Geode",        "",         "",          -1,  -1},
    {"NscGeodeOnAlpha",             11, 5,  5,  kAlpha,   21164, "Geode",        "",         "",          -1,  -1},
    {"NexGenNx586",                 9,  5,  0,  kX86,     5,     "Nx586",        "",         "0.44/0.50", 16,  16},
    {"NexGenNx586OnMips",           9,  5,  0,  kMips,    4,     "Nx586",        "",         "0.44/0.50", 16,  16},
    {"NexGenModel1Unknown",         9,  5,  1,  kX86,     5,     "Unknown CPU",  "",         "",          -1,  -1},
    {"NexGenFamily6Unknown",        9,  6,  0,  kPowerPc, 4,     "Unknown CPU",  "",         "",          -1,  -1},
    {"RiseModel0OnX86",             8,  5,  0,  kX86,     5,     "Unknown CPU",  "Socket 7", "0.25",      8,   8},
    {"RiseModel8OnX86",             8,  5,  8,  kX86,     5,     "Unknown CPU",  "Socket 7", "0.25",      8,   8},
    {"RiseModel2OnX86",             8,  5,  2,  kX86,     5,     "Unknown CPU",  "Socket 7", "0.18",      8,   8},
    {"RiseModel9OnX86",             8,  5,  9,  kX86,     5,     "Unknown CPU",  "Socket 7", "0.18",      8,   8},
    {"RiseModel1OnX86",             8,  5,  1,  kX86,     5,     "Unknown CPU",  "",         "",          -1,  -1},
    {"RiseFamily6Model0OnX86",      8,  6,  0,  kX86,     6,     "Unknown CPU",  "",         "",          -1,  -1},
    {"RiseModel2OnPowerPc604",      8,  5,  2,  kPowerPc, 4,     "PowerPC 604",  "Socket 7", "0.18",      8,   8},
    {"UmcOnX86",                    7,  4,  1,  kX86,     4,     "Unknown CPU",  "",         "",          -1,  -1},
    {"UnknownVendorOnX86",          0,  5,  4,  kX86,     5,     "Unknown CPU",  "",         "",          -1,  -1},
    {"UnknownVendorOnIa64",         0,  7,  0,  kIa64,    7,     "Unknown CPU",  "",         "",          -1,  -1},
    {"CompaqFx32OnAlpha21064",      10, 5,  4,  kAlpha,   21064, "Alpha 21064",  "",         "",          -1,  -1},
    {"CompaqFx32OnAlpha21066",      10, 5,  4,  kAlpha,   21066, "Alpha 21066",  "",         "",          -1,  -1},
    {"CompaqFx32OnAlpha21164",      10, 5,  4,  kAlpha,   21164, "Alpha 21164",  "",         "",          -1,  -1},
    {"CompaqFx32OnAlpha21264",      10, 5,  4,  kAlpha,   21264, "Alpha",        "",         "",          -1,  -1},
    {"UmcOnMipsR4000",              7,  4,  1,  kMips,    4,     "MIPS R4000",   "",         "",          -1,  -1},
    {"UmcOnMipsLevel3",             7,  4,  1,  kMips,    3,     "MIPS",         "",         "",          -1,  -1},
    {"UnknownOnPowerPc601",         0,  5,  0,  kPowerPc, 1,     "PowerPC 601",  "",         "",          -1,  -1},
    {"UnknownOnPowerPc603",         0,  5,  0,  kPowerPc, 3,     "PowerPC 603",  "",         "",          -1,  -1},
    {"UnknownOnPowerPc603Plus",     0,  5,  0,  kPowerPc, 6,     "PowerPC 603+", "",         "",          -1,  -1},
    {"UnknownOnPowerPc604Plus",     0,  5,  0,  kPowerPc, 9,     "PowerPC 604+", "",         "",          -1,  -1},
    {"UnknownOnPowerPc620",         0,  5,  0,  kPowerPc, 20,    "PowerPC 620",  "",         "",          -1,  -1},
    {"UnknownOnPowerPcLevel5",      0,  5,  0,  kPowerPc, 5,     "PowerPC",      "",         "",          -1,  -1},
    {"UnknownOnArchitecture386",    0,  3,  0,  386,      3,     "386",          "",         "",          -1,  -1},
    {"UnknownOnArchitecture486",    0,  4,  0,  486,      4,     "486",          "",         "",          -1,  -1},
};
// clang-format on

class OtherVendorNaming : public testing::TestWithParam<OtherVendorCase> {};

// The unified cache, ratio class and variable clock flag are the same for every row. The vendor
// name is compared with VendorNameOf, so this routine never renames the vendor; rows with code 0
// keep the empty text.
TEST_P(OtherVendorNaming, NameFromVendorOrArchitecture)
{
    const OtherVendorCase& c = GetParam();
    CpuContext ctx = MakeContext(c.vendorCode, c.family, c.model, 0, "");
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        NameOtherVendor(ctx, c.architecture, c.level);
        EXPECT_STREQ(ctx.fullName, c.fullName);
        EXPECT_STREQ(ctx.platform, c.platform);
        EXPECT_STREQ(ctx.processRule, c.processRule);
        EXPECT_EQ(ctx.l1ICache, c.l1ICache);
        EXPECT_EQ(ctx.l1DCache, c.l1DCache);
        EXPECT_EQ(ctx.l1UnifiedCache, -1);
        EXPECT_STREQ(ctx.vendorName, VendorNameOf(c.vendorCode));
        EXPECT_EQ(ctx.ratioClass, 0);
        EXPECT_EQ(ctx.variableClock, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, OtherVendorNaming, testing::ValuesIn(kOtherVendorCases),
                         CaseName<OtherVendorCase>);

// The engine's own entry names as on an x86 machine.
struct X86Case {
    const char* test;
    int vendorCode;
    int family;
    int model;
    const char* fullName;
    const char* platform;
    const char* processRule;
};

// clang-format off
const X86Case kX86Cases[] = {
    {"Umc",           7,  4, 2, "Unknown CPU", "",         ""},
    {"Compaq",        10, 5, 4, "Unknown CPU", "",         ""},
    {"UnknownVendor", 0,  6, 1, "Unknown CPU", "",         ""},
    {"RiseModel0",    8,  5, 0, "Unknown CPU", "Socket 7", "0.25"},
    {"NexGenNx586",   9,  5, 0, "Nx586",       "",         "0.44/0.50"},
    {"NscGeode",      11, 5, 5, "Geode",       "",         ""},
};
// clang-format on

class OtherVendorOnX86 : public testing::TestWithParam<X86Case> {};

// NameOtherVendor is called with the context alone, once per row. The results must match those of
// the x86 rows in kOtherVendorCases; for example, Compaq without an architecture stays "Unknown
// CPU" rather than an Alpha name.
TEST_P(OtherVendorOnX86, NamesWithoutArchitectureName)
{
    const X86Case& c = GetParam();
    CpuContext ctx = MakeContext(c.vendorCode, c.family, c.model, 0, "");
    NameOtherVendor(ctx);
    EXPECT_STREQ(ctx.fullName, c.fullName);
    EXPECT_STREQ(ctx.platform, c.platform);
    EXPECT_STREQ(ctx.processRule, c.processRule);
}

INSTANTIATE_TEST_SUITE_P(Rows, OtherVendorOnX86, testing::ValuesIn(kX86Cases), CaseName<X86Case>);

// --- Values a row does not carry stay as the cache decoders left them ------------

TEST(NamingOtherKeeps, CacheSizesOfRowsWithoutThem)
{
    // The routine is held as a pointer that takes only the context, so for NameOtherVendor this
    // binds its one-argument form.
    struct KeepCase {
        const char* test;
        void (*routine)(CpuContext&);
        int vendorCode;
        int family;
        int model;
    };
    // clang-format off
    const KeepCase cases[] = {
        {"ViaC3Nehemiah",  NameCyrixVia,    5, 6,  9},
        {"IdtWinChip3",    NameCyrixVia,    5, 5,  9},
        {"CrusoeTM5800",   NameTransmeta,   3, 5,  4},
        {"EfficeonTM8600", NameTransmeta,   3, 15, 2},
        {"UmcOnX86",       NameOtherVendor, 7, 4,  1},
        {"NscGeode",       NameOtherVendor, 11, 5, 5},
    };
    // clang-format on
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.test);
        CpuContext ctx = MakeContext(c.vendorCode, c.family, c.model, 1, "");
        // These sizes differ from anything a row could set: 64 and 64, with 0 rather than -1 for
        // unified. All three must come through unchanged, because none of the listed rows carries
        // cache sizes.
        ctx.l1ICache = 64;
        ctx.l1DCache = 64;
        ctx.l1UnifiedCache = 0;
        c.routine(ctx);
        EXPECT_EQ(ctx.l1ICache, 64);
        EXPECT_EQ(ctx.l1DCache, 64);
        EXPECT_EQ(ctx.l1UnifiedCache, 0);
        // The name must have been rewritten, which shows that the routine ran through the row. The
        // unchanged sizes are therefore not the result of an early return.
        EXPECT_STRNE(ctx.fullName, "stale name");
    }
}

// Rows with caches overwrite what the extended cache leaves gave.
TEST(NamingOtherKeeps, RowCacheSizesReplaceDecodedOnes)
{
    // Vendor 5, family 5, model 4 is the WinChip C6 row. Its 32 and 32 must replace the 8 and 8
    // set before the call.
    CpuContext winChip = MakeContext(5, 5, 4, 1, "");
    winChip.l1ICache = 8;
    winChip.l1DCache = 8;
    NameCyrixVia(winChip);
    EXPECT_EQ(winChip.l1ICache, 32);
    EXPECT_EQ(winChip.l1DCache, 32);

    // Vendor 8, family 5, model 2 is a Rise row with 8 and 8. Through the one-argument call, these
    // must replace the 16 and 16 set before.
    CpuContext rise = MakeContext(8, 5, 2, 0, "");
    rise.l1ICache = 16;
    rise.l1DCache = 16;
    NameOtherVendor(rise);
    EXPECT_EQ(rise.l1ICache, 8);
    EXPECT_EQ(rise.l1DCache, 8);
}

}  // namespace
