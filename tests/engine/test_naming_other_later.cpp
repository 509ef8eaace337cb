// The processors of the other vendors after the original tables: VIA C7 and Nano,
// Centaur CNS, Zhaoxin (as "CentaurHauls" or "  Shanghai  ") and Hygon, each named
// from its brand string and signature; and the brand-string name of a processor no
// table knows.
#include <string>

#include <gtest/gtest.h>

#include "bits.h"
#include "cpu_context.h"
#include "naming.h"
#include "naming_other_later.h"

namespace {

// Each row sets the vendor code and name as detection would, then a signature and brand. It gives
// the name, platform, rule and vendor expected afterwards, and the nameSource text that tells
// which table row or the brand string produced the name.
struct LaterCase {
    const char* test;
    int vendorCode;
    const char* vendorName;  // as detection sets it from the vendor string
    // Only bits 11..0 are split into family, model and stepping below; the extended bits stay only
    // in ctx.signature. For example, 0x00040672 gives family 6, model 7, stepping 2. The CNS row
    // must still not become "C3 (Samuel 2)", so the routine has to read the extended bits from the
    // signature.
    uint32_t signature;
    const char* brand;
    const char* fullName;
    const char* platform;
    const char* rule;
    // Rows using the "CentaurHauls" vendor string start as "IDT". A Zhaoxin processor ends as
    // "Zhaoxin" and a VIA processor as "VIA". Brand-only rows, and rows without a brand, keep
    // "IDT".
    const char* vendorAfter;
    const char* source;
};

// clang-format off
const LaterCase kCases[] = {
    // VIA: the C3 rows stay; C7 and Nano follow them.
    {"C3NehemiahRowStays",   5,  "IDT",     0x00000698, "VIA Nehemiah",                     "C3 (Nehemiah)",               "Socket 370", "0.13",  "VIA",     "table other-cyrix-via row 1"},
    {"C7EstherByCodeName",   5,  "IDT",     0x000006A9, "VIA Esther processor 1500MHz",     "C7 (Esther)",                 "",           "0.09",  "VIA",     "table other-later row 1"},
    {"C7M",                  5,  "IDT",     0x000006D0, "VIA C7-M Processor 1600MHz",       "C7-M (Esther)",               "",           "0.09",  "VIA",     "table other-later row 2"},
    {"NanoL2200",            5,  "IDT",     0x000006F2, "VIA Nano processor L2200@1600MHz", "Nano L2200 (Isaiah)",         "",           "0.065", "VIA",     "table other-later row 9"},
    {"NanoX2",               5,  "IDT",     0x000006FC, "VIA Nano X2 U4025 @ 1.2+ GHz",     "Nano X2 U4025 (Isaiah)",      "",           "0.04",  "VIA",     "table other-later row 5"},
    {"EdenX4",               5,  "IDT",     0x000006FD, "VIA Eden X4 C4250@1.2+GHz",        "Eden X4 C4250",               "",           "0.028", "VIA",     "table other-later row 8"},
    // A CNS is model 0x47: no "C3 (Samuel 2)" for its low model number 7.
    {"CentaurCns",           5,  "IDT",     0x00040672, "CentaurHauls CNS 2.5GHz",          "CHA (CNS)",                   "",           "0.016", "VIA",     "table other-later row 11"},
    // Zhaoxin reporting "CentaurHauls", and as "  Shanghai  ".
    {"ZxcAsCentaur",         5,  "IDT",     0x000006FE, "ZHAOXIN KaiXian ZX-C+ C4580@1.83GHz", "KaiXian ZX-C+ C4580 (ZhangJiang)", "",     "0.028", "Zhaoxin", "table other-later row 3"},
    {"ZxcModel19",           12, "Zhaoxin", 0x00010692, "ZHAOXIN KaiXian ZX-C C4600@2.0GHz", "KaiXian ZX-C C4600 (ZhangJiang)", "",       "0.028", "Zhaoxin", "table other-later row 12"},
    {"Kx5000AsCentaur",      5,  "IDT",     0x000107B5, "ZHAOXIN KaiXian KX-U5680@2.0GHz",  "KaiXian KX-U5680 (WuDaoKou)", "",           "0.028", "Zhaoxin", "table other-later row 13"},
    {"Kx6000",               12, "Zhaoxin", 0x000307B1, "ZHAOXIN KaiXian KX-U6780A@2.7GHz", "KaiXian KX-U6780A (LuJiaZui)", "",          "0.016", "Zhaoxin", "table other-later row 14"},
    {"Kx7000",               12, "Zhaoxin", 0x000507B0, "ZHAOXIN KaiXian KX-7000@3.2GHz",   "KaiXian KX-7000 (Yongfeng)",  "",           "",      "Zhaoxin", "table other-later row 15"},
    {"ZhaoxinLaterModel",    12, "Zhaoxin", 0x000607B0, "ZHAOXIN KaiXian KX-8000@3.0GHz",   "KaiXian KX-8000",             "",           "",      "Zhaoxin", "table other-later row 16"},
    // Hygon: family 0x18 model 0 is Dhyana; later models are named by the brand alone.
    {"HygonDhyana",          13, "Hygon",   0x00900F02, "Hygon C86 3188  8-core Processor", "C86 3188 8-core (Dhyana)",    "",           "0.014", "Hygon",   "table other-later row 18"},
    {"HygonLaterModel",      13, "Hygon",   0x00900F41, "Hygon C86-4G 7490 48-core Processor", "C86-4G 7490 48-core",      "",           "",      "Hygon",   "table other-later row 19"},
    // Without a brand string the original tables answer.
    {"NanoWithoutBrand",     5,  "IDT",     0x000006F2, "",                                 "Unknown CPU",                 "",           "",      "IDT",     "table other-cyrix-via row 8"},
    {"HygonWithoutBrand",    13, "Hygon",   0x00900F02, "",                                 "Unknown CPU",                 "",           "",      "Hygon",   "table other-architecture row 16"},
    // A brand string no row knows names the processor.
    {"ViaSteppingEBrandOnly",5,  "IDT",     0x000006FE, "VIA Eden X4 C4350AL@1.6GHz",       "Eden X4 C4350AL",             "",           "",      "IDT",     "brand string"},
    {"IdtFamily5BrandOnly",  5,  "IDT",     0x00000520, "IDT WinChip 4",                    "WinChip 4",                   "",           "",      "IDT",     "brand string"},
    // Unknown vendors: the brand string names them.
    {"VirtualCpu",           0,  "",        0x00000F4A, "Virtual CPU @ 2.74GHz",            "Virtual CPU",                 "",           "",      "",        "brand string"},
    {"CorruptedIntelString", 0,  "",        0x000306C3, "Intel(R) Core(TM) i7-4770 CPU @ 3.40GHz", "Intel Core i7-4770 CPU", "",        "",      "",        "brand string"},
    {"UnknownWithoutBrand",  0,  "",        0x00000586, "",                                 "Unknown CPU",                 "",           "",      "",        "table other-architecture row 16"},
};
// clang-format on

class LaterNaming : public testing::TestWithParam<LaterCase> {};

TEST_P(LaterNaming, NameRuleVendorAndRow)
{
    const LaterCase& c = GetParam();
    CpuContext ctx{};
    ctx.Reset(1);
    ctx.vendorCode = c.vendorCode;
    SetText(ctx.vendorName, c.vendorName);
    ctx.signature = c.signature;
    // The test relies on these slices: 0x000006A9 gives family 6, model 10, stepping 9, and
    // 0x00900F02 gives family 15, model 0, stepping 2.
    ctx.family = static_cast<int>(bits(c.signature, 11, 8));
    ctx.model = static_cast<int>(bits(c.signature, 7, 4));
    ctx.stepping = static_cast<int>(bits(c.signature, 3, 0));
    SetText(ctx.nameString, c.brand);
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        // Codes 4 and 5 go to NameCyrixVia, and every other code, including 12, 13 and 0, goes to
        // NameOtherVendor. Both routines must therefore reach the later tables and the
        // brand-string fallback.
        if (c.vendorCode == 4 || c.vendorCode == 5)
            NameCyrixVia(ctx);
        else
            NameOtherVendor(ctx);
        EXPECT_STREQ(ctx.fullName, c.fullName);
        EXPECT_STREQ(ctx.platform, c.platform);
        EXPECT_STREQ(ctx.processRule, c.rule);
        EXPECT_STREQ(ctx.vendorName, c.vendorAfter);
        // Rows without a brand still name the older table row that answered, even when the result
        // is "Unknown CPU". "brand string" means no row matched and the cleaned brand became the
        // name.
        EXPECT_STREQ(ctx.nameSource, c.source);
    }
}

// This lambda does the same as CaseName in the other test file: the row's test text becomes the
// gtest parameter name.
INSTANTIATE_TEST_SUITE_P(Rows, LaterNaming, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LaterCase>& p) {
                             return std::string(p.param.test);
                         });

// dropVendor controls whether a leading vendor word is removed from the brand before it is used as
// a name.
struct BrandCase {
    const char* brand;
    bool dropVendor;
    const char* cleaned;
};

// The cases show the rules of CleanOtherBrand. Leading and trailing blanks go, and inner runs of
// blanks shrink to one ("3188  8-core" gives "3188 8-core"). Everything from "@" or a frequency
// onward goes, and "processor" is dropped in either case. The vendor word goes only when
// dropVendor is set, so "VIA Nano processor" with false keeps "VIA". A string of blanks gives
// empty text.
TEST(LaterNaming, CleanedBrandString)
{
    // clang-format off
    const BrandCase cases[] = {
        {"               VIA Nano processor L2200@1600MHz", true,  "Nano L2200"},
        {"VIA Esther processor 1500MHz",                    true,  "Esther"},
        {"VIA QuadCore L4700@1.2+ GHz",                     true,  "QuadCore L4700"},
        {"ZHAOXIN KaiXian ZX-C+ C4580@1.83GHz",             true,  "KaiXian ZX-C+ C4580"},
        {"Hygon C86 3188  8-core Processor               ", true,  "C86 3188 8-core"},
        {"Virtual CPU @ 2.74GHz",                           false, "Virtual CPU"},
        {"Vortex86DX3",                                     false, "Vortex86DX3"},
        {"VIA Nano processor",                              false, "VIA Nano"},
        {"   ",                                             false, ""},
    };
    // clang-format on
    for (const BrandCase& c : cases) {
        SCOPED_TRACE(c.brand);
        EXPECT_EQ(CleanOtherBrand(c.brand, c.dropVendor), c.cleaned);
    }
}

}  // namespace
