// Today's feature bit names: the four later pages bit by bit, the names given to
// bits the five first pages leave reserved, the bits no vendor defines, and
// where the later words come from.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>

#include "tools/feature_bits.h"
#include "tools/feature_bits_current.h"

namespace {

using Abbreviations = std::array<const char*, 32>;

// Abbreviation of every bit of the four later pages; "" marks a bit no vendor
// defines. Typed from the vendors' manuals, bit 0 first.
// clang-format off
constexpr Abbreviations kStructuredEbx{
    "FSGSBASE", "TSC_ADJUST", "SGX", "BMI1", "HLE", "AVX2", "FDP_EXCPTN_ONLY", "SMEP",
    "BMI2", "ERMS", "INVPCID", "RTM", "RDT-M", "FPCSDS", "MPX", "RDT-A",
    "AVX512F", "AVX512DQ", "RDSEED", "ADX", "SMAP", "AVX512_IFMA", "", "CLFLUSHOPT",
    "CLWB", "PT", "AVX512PF", "AVX512ER", "AVX512CD", "SHA", "AVX512BW", "AVX512VL",
};
constexpr Abbreviations kStructuredEcx{
    "PREFETCHWT1", "AVX512_VBMI", "UMIP", "PKU", "OSPKE", "WAITPKG", "AVX512_VBMI2", "CET_SS",
    "GFNI", "VAES", "VPCLMULQDQ", "AVX512_VNNI", "AVX512_BITALG", "TME", "AVX512_VPOPCNTDQ", "",
    "LA57", "MAWAU0", "MAWAU1", "MAWAU2", "MAWAU3", "MAWAU4", "RDPID", "KL",
    "BUS_LOCK_DETECT", "CLDEMOTE", "", "MOVDIRI", "MOVDIR64B", "ENQCMD", "SGX_LC", "PKS",
};
constexpr Abbreviations kStructuredEdx{
    "", "SGX-KEYS", "AVX512_4VNNIW", "AVX512_4FMAPS", "FSRM", "UINTR", "", "",
    "AVX512_VP2INTERSECT", "SRBDS_CTRL", "MD_CLEAR", "RTM_ALWAYS_ABORT", "", "TSX_FORCE_ABORT",
    "SERIALIZE", "HYBRID",
    "TSXLDTRK", "", "PCONFIG", "ARCH_LBR", "CET_IBT", "", "AMX_BF16", "AVX512_FP16",
    "AMX_TILE", "AMX_INT8", "IBRS/IBPB", "STIBP", "L1D_FLUSH", "ARCH_CAPABILITIES",
    "CORE_CAPABILITIES", "SSBD",
};
constexpr Abbreviations kExtendedEcx{
    "LahfSahf", "CmpLegacy", "SVM", "ExtApicSpace", "AltMovCr8", "ABM/LZCNT", "SSE4A",
    "MisAlignSse",
    "3DNowPrefetch", "OSVW", "IBS", "XOP", "SKINIT", "WDT", "", "LWP",
    "FMA4", "TCE", "", "NodeId", "", "TBM", "TopologyExtensions", "PerfCtrExtCore",
    "PerfCtrExtNB", "", "DataBreakpointExtension", "PerfTsc", "PerfCtrExtLLC", "MONITORX",
    "AddrMaskExt", "",
};
// clang-format on

struct AddedPage {
    FeaturePage page;
    const char* label;
    const Abbreviations* abbreviations;
};

const AddedPage kAddedPages[] = {
    {FeaturePage::StructuredEbx, "leaf 7 EBX", &kStructuredEbx},
    {FeaturePage::StructuredEcx, "leaf 7 ECX", &kStructuredEcx},
    {FeaturePage::StructuredEdx, "leaf 7 EDX", &kStructuredEdx},
    {FeaturePage::ExtendedEcx, "0x80000001 ECX", &kExtendedEcx},
};

void ExpectNamed(const FeatureBitName& got, const char* abbreviation)
{
    if (abbreviation[0] == '\0') {
        EXPECT_STREQ(got.abbreviation, "");
        EXPECT_STREQ(got.fullName, "Reserved");
    } else {
        EXPECT_STREQ(got.abbreviation, abbreviation);
        EXPECT_STRNE(got.fullName, "Reserved");
        EXPECT_STRNE(got.fullName, "");
    }
}

TEST(CurrentFeatureNames, LaterPagesNameEveryBitTheVendorsDefine)
{
    for (const AddedPage& p : kAddedPages) {
        for (int bit = 0; bit < 32; ++bit) {
            SCOPED_TRACE(std::string(p.label) + " bit " + std::to_string(bit));
            // Whether the bit is set does not change these names.
            for (bool set : {false, true}) {
                const FeatureBitName got = CurrentFeatureName(p.page, bit, set);
                EXPECT_EQ(got.page, p.page);
                EXPECT_EQ(got.bit, bit);
                ExpectNamed(got, (*p.abbreviations)[static_cast<size_t>(bit)]);
            }
        }
    }
}

TEST(CurrentFeatureNames, SomeFullNamesOfTheLaterPages)
{
    struct Case {
        FeaturePage page;
        int bit;
        const char* fullName;
    };
    const Case cases[] = {
        {FeaturePage::StructuredEbx, 5, "Advanced Vector Extensions 2"},
        {FeaturePage::StructuredEbx, 16, "AVX-512 Foundation"},
        {FeaturePage::StructuredEcx, 16, "57-bit Linear Addresses"},
        {FeaturePage::StructuredEdx, 31, "Speculative Store Bypass Disable"},
        {FeaturePage::ExtendedEcx, 2, "Secure Virtual Machine"},
        {FeaturePage::ExtendedEcx, 16, "Four-Operand FMA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullName);
        EXPECT_STREQ(CurrentFeatureName(c.page, c.bit).fullName, c.fullName);
    }
}

// Bits the five first pages call "Reserved" and the vendors define today.
struct Filled {
    FeaturePage page;
    int bit;
    const char* abbreviation;
};

// clang-format off
const Filled kFilled[] = {
    {FeaturePage::StandardEcx,  1, "PCLMULQDQ"}, {FeaturePage::StandardEcx,  2, "DTES64"},
    {FeaturePage::StandardEcx,  5, "VMX"},       {FeaturePage::StandardEcx,  6, "SMX"},
    {FeaturePage::StandardEcx,  9, "SSSE3"},     {FeaturePage::StandardEcx, 11, "SDBG"},
    {FeaturePage::StandardEcx, 12, "FMA"},       {FeaturePage::StandardEcx, 13, "CX16"},
    {FeaturePage::StandardEcx, 14, "xTPR"},      {FeaturePage::StandardEcx, 15, "PDCM"},
    {FeaturePage::StandardEcx, 17, "PCID"},      {FeaturePage::StandardEcx, 18, "DCA"},
    {FeaturePage::StandardEcx, 19, "SSE4.1"},    {FeaturePage::StandardEcx, 20, "SSE4.2"},
    {FeaturePage::StandardEcx, 21, "x2APIC"},    {FeaturePage::StandardEcx, 22, "MOVBE"},
    {FeaturePage::StandardEcx, 23, "POPCNT"},    {FeaturePage::StandardEcx, 24, "TSC-Deadline"},
    {FeaturePage::StandardEcx, 25, "AES"},       {FeaturePage::StandardEcx, 26, "XSAVE"},
    {FeaturePage::StandardEcx, 27, "OSXSAVE"},   {FeaturePage::StandardEcx, 28, "AVX"},
    {FeaturePage::StandardEcx, 29, "F16C"},      {FeaturePage::StandardEcx, 30, "RDRAND"},
    {FeaturePage::ExtendedEdx, 10, "SYSCALL"},   {FeaturePage::ExtendedEdx, 25, "FFXSR"},
    {FeaturePage::ExtendedEdx, 26, "Page1GB"},   {FeaturePage::ExtendedEdx, 27, "RDTSCP"},
    {FeaturePage::ViaEdx,       8, "ACE2"},      {FeaturePage::ViaEdx,       9, "ACE2-E"},
    {FeaturePage::ViaEdx,      10, "PHE"},       {FeaturePage::ViaEdx,      11, "PHE-E"},
    {FeaturePage::ViaEdx,      12, "PMM"},       {FeaturePage::ViaEdx,      13, "PMM-E"},
};
// clang-format on

// Bits of the five first pages that no vendor defines (bit 31 of leaf 1 ECX is
// among them while it is clear).
std::set<std::pair<FeaturePage, int>> Undefined()
{
    std::set<std::pair<FeaturePage, int>> u = {
        {FeaturePage::StandardEdx, 10}, {FeaturePage::StandardEdx, 20},
        {FeaturePage::StandardEcx, 16}, {FeaturePage::ExtendedEdx, 18},
        {FeaturePage::ExtendedEdx, 21}, {FeaturePage::ExtendedEdx, 28},
    };
    for (int bit = 14; bit < 32; ++bit) u.insert({FeaturePage::ViaEdx, bit});
    for (int bit = 4; bit < 32; ++bit) u.insert({FeaturePage::TransmetaEdx, bit});
    return u;
}

TEST(CurrentFeatureNames, BitsTheFirstPagesLeaveReservedGetTodaysNames)
{
    for (const Filled& f : kFilled) {
        SCOPED_TRACE(std::string(f.abbreviation));
        // The first pages' own table still calls it reserved.
        EXPECT_STREQ(FeatureName(f.page, f.bit).fullName, "Reserved");
        ExpectNamed(CurrentFeatureName(f.page, f.bit, true), f.abbreviation);
        ExpectNamed(CurrentFeatureName(f.page, f.bit, false), f.abbreviation);
    }
}

TEST(CurrentFeatureNames, FirstPagesKeepTheirOwnNamesAndUndefinedBitsStayReserved)
{
    std::set<std::pair<FeaturePage, int>> filled;
    for (const Filled& f : kFilled) filled.insert({f.page, f.bit});
    const auto undefined = Undefined();
    for (int number = 1; number <= kFeaturePageCount; ++number) {
        const FeaturePage page = FeaturePageFromNumber(number);
        for (int bit = 0; bit < 32; ++bit) {
            SCOPED_TRACE("page " + std::to_string(number) + " bit " + std::to_string(bit));
            const FeatureBitName own = FeatureName(page, bit);
            const FeatureBitName now = CurrentFeatureName(page, bit, true);
            if (filled.count({page, bit}) != 0) continue;
            if (page == FeaturePage::StandardEcx && bit == 31) continue;
            // Every other bit reads exactly as the first pages name it ...
            EXPECT_STREQ(now.abbreviation, own.abbreviation);
            EXPECT_STREQ(now.fullName, own.fullName);
            // ... and that is "Reserved" just where no vendor defines the bit.
            EXPECT_EQ(std::string(own.fullName) == "Reserved", undefined.count({page, bit}) != 0);
        }
    }
    // A few of the first pages' own names, unchanged.
    EXPECT_STREQ(CurrentFeatureName(FeaturePage::StandardEdx, 30).abbreviation, "IA-64");
    EXPECT_STREQ(CurrentFeatureName(FeaturePage::ExtendedEdx, 11).fullName,
                 "SYSCALL/SYSRET Instructions");
    EXPECT_STREQ(CurrentFeatureName(FeaturePage::ExtendedEdx, 19).abbreviation, "MP");
    EXPECT_STREQ(CurrentFeatureName(FeaturePage::TransmetaEdx, 2).fullName, "unknown");
}

TEST(CurrentFeatureNames, HypervisorBitIsNamedOnlyWhileSet)
{
    const FeatureBitName set = CurrentFeatureName(FeaturePage::StandardEcx, 31, true);
    EXPECT_STREQ(set.abbreviation, "HYPERVISOR");
    EXPECT_STRNE(set.fullName, "Reserved");
    const FeatureBitName clear = CurrentFeatureName(FeaturePage::StandardEcx, 31, false);
    EXPECT_STREQ(clear.abbreviation, "");
    EXPECT_STREQ(clear.fullName, "Reserved");
    // The default asks for the name of a set bit.
    EXPECT_STREQ(CurrentFeatureName(FeaturePage::StandardEcx, 31).abbreviation, "HYPERVISOR");
}

TEST(CurrentFeatureNames, BitsOutsideTheWordAndUnknownPagesAreReserved)
{
    struct Case {
        FeaturePage page;
        int bit;
    };
    // clang-format off
    const Case cases[] = {
        {FeaturePage::StructuredEbx,   -1},
        {FeaturePage::StructuredEbx,   32},
        {FeaturePage::StandardEcx,     64},
        {static_cast<FeaturePage>(0),   5},
        {static_cast<FeaturePage>(10),  5},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        const FeatureBitName got = CurrentFeatureName(c.page, c.bit, true);
        EXPECT_STREQ(got.abbreviation, "");
        EXPECT_STREQ(got.fullName, "Reserved");
    }
}

TEST(CurrentFeatureNames, TableNamesEachBitOnceAndOnlyGapsOfTheFirstPages)
{
    std::set<std::pair<int, int>> seen;
    for (const CurrentFeatureBitName& row : CurrentFeatureBitNames()) {
        SCOPED_TRACE(std::string(row.abbreviation) + " / " + row.fullName);
        const int page = FeaturePageNumber(row.page);
        EXPECT_GE(page, 1);
        EXPECT_LE(page, kAllFeaturePageCount);
        EXPECT_GE(row.bit, 0);
        EXPECT_LT(row.bit, kFeatureBitsPerWord);
        EXPECT_TRUE(seen.insert({page, row.bit}).second) << "bit named twice";
        EXPECT_STRNE(row.abbreviation, "");
        EXPECT_STRNE(row.fullName, "");
        EXPECT_STRNE(row.fullName, "Reserved");
        if (page <= kFeaturePageCount) {
            EXPECT_STREQ(FeatureName(row.page, row.bit).fullName, "Reserved")
                << "a name the first pages already give";
        }
    }
}

TEST(CurrentFeatureNames, LaterPagesReadLeafSevenAndTheExtendedEcx)
{
    struct Expected {
        FeaturePage page;
        int number;
        const char* title;
        uint32_t rangeLeaf;
        uint32_t leaf;
        uint32_t subleaf;
        FeatureRegister reg;
    };
    using enum FeaturePage;
    constexpr FeatureRegister Ebx = FeatureRegister::Ebx;
    constexpr FeatureRegister Ecx = FeatureRegister::Ecx;
    constexpr FeatureRegister Edx = FeatureRegister::Edx;
    // clang-format off
    const Expected expected[] = {
        {StructuredEbx, 6, "Structured Flags (EBX)", 0,           7,           0, Ebx},
        {StructuredEcx, 7, "Structured Flags (ECX)", 0,           7,           0, Ecx},
        {StructuredEdx, 8, "Structured Flags (EDX)", 0,           7,           0, Edx},
        {ExtendedEcx,   9, "Extended Flags (ECX)",   0x80000000u, 0x80000001u, 0, Ecx},
    };
    // clang-format on
    ASSERT_EQ(AddedFeatureWordSources().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.title);
        EXPECT_EQ(FeaturePageNumber(e.page), e.number);
        EXPECT_EQ(AnyFeaturePageFromNumber(e.number), e.page);
        EXPECT_TRUE(IsAddedFeaturePage(e.page));
        EXPECT_EQ(AddedFeatureWordSources()[i].page, e.page) << "pages out of order";
        const AddedFeatureWordSource* s = AddedFeatureSource(e.page);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->title, e.title);
        EXPECT_STREQ(FeaturePageTitle(e.page), e.title);
        EXPECT_EQ(s->rangeLeaf, e.rangeLeaf);
        EXPECT_EQ(s->leaf, e.leaf);
        EXPECT_EQ(s->subleaf, e.subleaf);
        EXPECT_EQ(s->reg, e.reg);
    }
    for (int number = 1; number <= kFeaturePageCount; ++number) {
        const FeaturePage page = FeaturePageFromNumber(number);
        EXPECT_FALSE(IsAddedFeaturePage(page));
        EXPECT_EQ(AddedFeatureSource(page), nullptr);
        EXPECT_EQ(AnyFeaturePageFromNumber(number), page);
    }
    EXPECT_STREQ(FeaturePageTitle(FeaturePage::ExtendedEdx), "Extended Flags");
    EXPECT_EQ(AnyFeaturePageFromNumber(0), FeaturePage::StandardEdx);
    EXPECT_EQ(AnyFeaturePageFromNumber(10), FeaturePage::StandardEdx);
}

}  // namespace
