// Vendors the original tables do not know, or know only in part: a corrupted vendor
// string, Zhaoxin, Hygon, later Centaur parts. Their caches come from the cache leaves
// they report, never 0 for a cache they have; and every identification says how its
// name was found (SI_NAME_SOURCE).
#include <string>

#include <gtest/gtest.h>

#include "corvane/sysinfo.h"
#include "support/dump_text.h"
#include "support/engine_rig.h"

namespace {

const std::string kFixtures = std::string(KESTRIX_FIXTURES_DIR) + "/dumps/";

// Leaf 4 / 0x8000001D sub-leaf: type (1 data, 2 instruction, 3 unified), level, ways,
// 64-byte lines, sets.
void CacheLeaf(DumpText& d, uint32_t leaf, uint32_t sub, uint32_t type, uint32_t level,
               uint32_t ways, uint32_t sets)
{
    d.Leaf(leaf, type | (level << 5) | (1u << 8), 63u | ((ways - 1) << 22), sets - 1, 0, sub);
}

// A processor without leaf 4 or 0x8000001D whose extended leaves report no L1.
std::string UnknownVendorWithZeroL1()
{
    DumpText d;
    d.Vendor("Virtual CPU ", 1).Leaf(1, 0xF4A, 0, 0, 0x17808111);
    d.Leaf(0x80000000, 0x80000008, 0, 0, 0).Brand("Virtual CPU @ 2.20GHz");
    d.Leaf(0x80000005, 0, 0, 0, 0).Leaf(0x80000006, 0, 0, 0x02006040, 0);
    return d.str();
}

// Hygon: AMD's leaves, with leaf 0x8000001D listing L1, L2 and an 8 MB L3.
std::string HygonDhyana()
{
    DumpText d;
    d.Vendor("HygonGenuine", 0xD).Leaf(1, 0x00900F02, 0x00100800, 0, 0x178BFBFF);
    d.Leaf(4, 0, 0, 0, 0);
    d.Leaf(0x80000000, 0x8000001F, 0, 0, 0).Leaf(0x80000001, 0x00900F02, 0, 0, 0x2FD3FBFF);
    d.Brand("Hygon C86 3188  8-core Processor");
    d.Leaf(0x80000005, 0, 0, 0x20080140, 0x40040140).Leaf(0x80000006, 0, 0, 0x02006140, 0x00808140);
    CacheLeaf(d, 0x8000001D, 0, 1, 1, 8, 64);
    CacheLeaf(d, 0x8000001D, 1, 2, 1, 4, 256);
    CacheLeaf(d, 0x8000001D, 2, 3, 2, 8, 1024);
    CacheLeaf(d, 0x8000001D, 3, 3, 3, 16, 8192);
    d.Leaf(0x8000001D, 0, 0, 0, 0, 4);
    return d.str();
}

// A VIA Nano: the C3's L2 rule must not read its standard leaf 0x80000006.
std::string ViaNano()
{
    DumpText d;
    d.Vendor("CentaurHauls", 0xA).Leaf(1, 0x6F2, 0x00010800, 0x000063A9, 0xAFC9FBFF);
    d.Leaf(0x80000000, 0x80000008, 0, 0, 0).Brand("VIA Nano processor L2200@1600MHz");
    d.Leaf(0x80000005, 0, 0x08800880, 0x40100140, 0x40100140);
    d.Leaf(0x80000006, 0, 0, 0x04008140, 0);
    return d.str();
}

struct CacheCase {
    const char* test;
    std::string dump;  // file in tests/fixtures/dumps or dump text
    bool file;
    const char* vendorName;
    int vendorCode;
    int l1i, l1d, l2, l3;
    const char* l2Ways;
};

class ReportedCaches : public testing::TestWithParam<CacheCase> {};

TEST_P(ReportedCaches, FromTheLeavesTheProcessorReports)
{
    const CacheCase& c = GetParam();
    auto r = c.file ? EngineRig::FromFile(kFixtures + c.dump) : std::make_unique<EngineRig>(c.dump);
    ASSERT_TRUE(r->parsed());
    r->Select(0);
    EXPECT_EQ(r->String(SI_VENDOR_NAME), c.vendorName);
    EXPECT_EQ(r->Integer(SI_VENDOR_CODE), c.vendorCode);
    EXPECT_EQ(r->Integer(SI_L1_I_CACHE), c.l1i);
    EXPECT_EQ(r->Integer(SI_L1_D_CACHE), c.l1d);
    EXPECT_EQ(r->Integer(SI_L2_CACHE), c.l2);
    EXPECT_EQ(r->Integer(SI_L3_CACHE), c.l3);
    EXPECT_EQ(r->String(SI_L2_WAYS), c.l2Ways);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Vendors, ReportedCaches, testing::Values(
    //        test                   dump                                     file   vendor     code l1i l1d  l2    l3    L2 ways
    CacheCase{"GenuineIotelLeaf4",   "unknown-vendor-genuineiotel.txt",       true,  "",        0,   32, 32,  256,  8192, "8"},
    CacheCase{"ShanghaiLeaf4",       "zhaoxin-kx6000-shanghai.txt",           true,  "Zhaoxin", 12,  32, 32,  4096, 0,    "16"},
    CacheCase{"UnknownZeroL1",       UnknownVendorWithZeroL1(),               false, "",        0,   -1, -1,  512,  -1,   "8"},
    CacheCase{"HygonLeaf8000001D",   HygonDhyana(),                           false, "Hygon",   13,  64, 32,  512,  8192, "8"},
    CacheCase{"ViaNanoStandardL2",   ViaNano(),                               false, "VIA",     5,   64, 64,  1024, -1,   "16"}),
    [](const testing::TestParamInfo<CacheCase>& p) { return std::string(p.param.test); });
// clang-format on

// How each name was found: a row of an original table, a row of a table of later
// processors, the brand string alone, or nothing.
struct SourceCase {
    const char* test;
    std::string dump;
    const char* name;
    const char* source;  // exact, or the prefix when `prefix`
    bool prefix;
};

std::string PentiumIIICoppermine()
{
    DumpText d;
    d.Vendor("GenuineIntel", 3).Leaf(1, 0x683, 0x00000002, 0, 0x0383FBFF);
    d.Leaf(2, 0x03020101, 0, 0, 0x0C040882);
    return d.str();
}

std::string CoreI7Lynnfield()
{
    DumpText d;
    d.Vendor("GenuineIntel", 0xB).Leaf(1, 0x106E5, 0x00100800, 0x0098E3FD, 0xBFEBFBFF);
    d.Leaf(0x80000000, 0x80000008, 0, 0, 0)
        .Brand("Intel(R) Core(TM) i7 CPU         860  @ 2.80GHz");
    return d.str();
}

std::string IntelOfAnUnlistedModel()
{
    DumpText d;
    d.Vendor("GenuineIntel", 0xB).Leaf(1, 0x000E06F0, 0x00100800, 0, 0xBFEBFBFF);
    d.Leaf(0x80000000, 0x80000008, 0, 0, 0).Brand("Intel(R) Core(TM) Future 9 999X");
    return d.str();
}

std::string UnknownVendorWithoutBrand()
{
    DumpText d;
    d.Vendor("SiS SiS SiS ", 1).Leaf(1, 0x505, 0, 0, 0x00800111);
    return d.str();
}

class NameSource : public testing::TestWithParam<SourceCase> {};

TEST_P(NameSource, SaysHowTheNameWasFound)
{
    const SourceCase& c = GetParam();
    EngineRig r(c.dump);
    r.Select(0);
    EXPECT_EQ(r.String(SI_NAME), c.name);
    const std::string source = r.String(SI_NAME_SOURCE);
    if (c.prefix) {
        EXPECT_EQ(source.rfind(c.source, 0), 0u) << source;
        EXPECT_GT(std::stoi(source.substr(std::string(c.source).size())), 0) << source;
    } else {
        EXPECT_EQ(source, c.source);
    }
    // The text form is the same answer.
    EXPECT_EQ(r.Text(SI_NAME_SOURCE), source);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Processors, NameSource, testing::Values(
    //         test                 dump                         name                   source
    SourceCase{"OriginalTableRow",  PentiumIIICoppermine(),      "Pentium III",         "table intel-family6 row ",  true},
    SourceCase{"ModernTableRow",    CoreI7Lynnfield(),           "Core i7 860",         "table modern-intel row ",   true},
    SourceCase{"LaterTableRow",     HygonDhyana(),               "C86 3188 8-core",     "table other-later row 18",  false},
    SourceCase{"ViaLaterRow",       ViaNano(),                   "Nano L2200",          "table other-later row 9",   false},
    SourceCase{"BrandStringAlone",  IntelOfAnUnlistedModel(),    "Core Future 9 999X",  "brand string",              false},
    SourceCase{"UnknownVendorBrand",UnknownVendorWithZeroL1(),   "Virtual CPU",         "brand string",              false},
    SourceCase{"NothingMatched",    UnknownVendorWithoutBrand(), "Unknown CPU",         "none",                      false}),
    [](const testing::TestParamInfo<SourceCase>& p) { return std::string(p.param.test); });
// clang-format on

// Hygon's family 0x18 has no front-side bus, as AMD's family 0x17.
TEST(HygonDataRate, NoFrontSideBus)
{
    EngineRig r(HygonDhyana());
    r.Select(0);
    EXPECT_EQ(r.String(SI_DATA_RATE_TEXT), "---");
    EXPECT_EQ(r.Integer(SI_DATA_RATE), 0);
}

TEST(NameSourceReset, EachDetectionStartsAfresh)
{
    DumpText d;
    d.Cpu().Vendor("HygonGenuine", 1).Leaf(1, 0x00900F02, 0, 0, 0);
    d.Leaf(0x80000000, 0x80000004, 0, 0, 0).Brand("Hygon C86 3188  8-core Processor");
    d.Cpu().Vendor("HygonGenuine", 1).Leaf(1, 0x00900F02, 0, 0, 0);
    EngineRig r(d.str());
    r.Select(0);
    EXPECT_EQ(r.String(SI_NAME_SOURCE), "table other-later row 18");
    r.Select(1);  // no brand string: the original tables, which name nothing
    EXPECT_EQ(r.String(SI_NAME), "Unknown CPU");
    EXPECT_EQ(r.String(SI_NAME_SOURCE), "none");
}

}  // namespace
