// The feature bit name table: every page's 32 names, where each word comes
// from, and the table's own consistency.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "tools/feature_bits.h"

namespace {

// One expected row of the hand-typed pages. It is compared by string content against what
// FeatureName returns, so the two tables need not share storage.
struct Name {
    const char* abbreviation;
    const char* fullName;
};

using Page = std::array<Name, 32>;

// R is the reserved row: an empty abbreviation with the full name "Reserved".
// BitsOutsideTheWordAreReserved expects this same pair for bits outside 0 to 31.
constexpr Name R{"", "Reserved"};

// The five pages as the Feature Flags dialog lists them, typed here on their own.
// clang-format off
constexpr Page kStandardEdx{{
    {"FPU", "Floating-Point Unit"},            {"VME", "Virtual Mode Extensions"},
    {"DE", "Debugging Extensions"},            {"PSE", "Page Size Extensions"},
    {"TSC", "Time Stamp Counter"},             {"MSR", "Model Specific Registers"},
    {"PAE", "Page Address Extensions"},        {"MCE", "Machine Check Exception"},
    {"CX8", "CMPXCHG8B Instruction"},          {"APIC", "APIC"},
    R,                                         {"SEP", "SYSENTER/SYSEXIT Instructions"},
    {"MTRR", "Memory Type Range Registers"},   {"PGE", "Global Paging Extension"},
    {"MCA", "Machine Check Architecture"},     {"CMOV", "Conditional Move Instructions"},
    {"PAT", "Page Attribute Table"},           {"PSE-36", "36-bit Page Size Extension"},
    {"PSN", "Processor Serial Number"},        {"CLFSH", "CLFLUSH Instruction"},
    R,                                         {"DS", "Debug Store"},
    {"ACPI", "ACPI"},                          {"MMX", "MMX Instructions"},
    {"FXSR", "FXSAVE/FXRSTOR Instructions"},   {"SSE", "Streaming SIMD Extensions"},
    {"SSE2", "Streaming SIMD Extensions 2"},   {"SS", "Self-Snoop"},
    {"HTT", "Hyper-Threading Technology"},     {"TM", "Thermal Monitor"},
    {"IA-64", "IA-64 Processor Capable"},      {"PBE", "Pending Break Event"},
}};

// Only bits 0, 3, 4, 7, 8 and 10 are named here. The other 26 entries are R, so a name placed one
// position off shows up as a mismatch at two bits.
constexpr Page kStandardEcx{{
    {"SSE3", "Streaming SIMD Extensions 3"}, R, R,
    {"MONITOR", "MONITOR/MWAIT Instructions"}, {"DS-CPL", "CPL Qualified Debug Store"}, R, R,
    {"EST", "Enhanced SpeedStep Technology"}, {"TM2", "Thermal Monitor 2"}, R,
    {"CID", "Context ID"}, R, R, R, R, R,
    R, R, R, R, R, R, R, R,
    R, R, R, R, R, R, R, R,
}};

// Several abbreviations repeat standard EDX with other full names (APIC, SEP, PGE, CMOV). NX sits
// at bit 20 and LM at bit 29, the two bits the dialog test expects set on this page.
constexpr Page kExtendedEdx{{
    {"FPU", "Floating-Point Unit"},            {"VME", "Virtual Mode Extensions"},
    {"DE", "Debugging Extensions"},            {"PSE", "Page Size Extensions"},
    {"TSC", "Time Stamp Counter"},             {"MSR", "Model Specific Registers"},
    {"PAE", "Page Address Extensions"},        {"MCE", "Machine Check Exception"},
    {"CX8", "CMPXCHG8B Instruction"},          {"APIC", "On-chip APIC Hardware"},
    R,                                         {"SEP", "SYSCALL/SYSRET Instructions"},
    {"MTRR", "Memory Type Range Registers"},   {"PGE", "Page Global Enable"},
    {"MCA", "Machine Check Architecture"},     {"CMOV", "Conditional Move Instruction"},
    {"PAT", "Page Attribute Table"},           {"PSE-36", "36-bit Page Size Extension"},
    R,                                         {"MP", "Multiprocessing Capable"},
    {"NX", "No-execute Page Protection"},      R,
    {"MMX+", "MMX Instruction Extensions"},    {"MMX", "MMX Instructions"},
    {"FXSR", "FXSAVE/FXRSTOR Instructions"},   R,
    R,                                         R,
    R,                                         {"LM", "Long Mode (LM)"},
    {"3DNow!+", "3DNow! Instruction Extensions"}, {"3DNow!", "3DNow! Instructions"},
}};

// Bits 0 to 7 are named and bits 8 to 31 are all R.
constexpr Page kViaEdx{{
    {"AIS", "Alternate Instruction Set"}, {"AIS-E", "AIS enabled"},
    {"RNG", "Random Number Generator"},   {"RNG-E", "RNG enabled"},
    {"LH", "LongHaul MSR 0000_110Ah"},    {"FEMMS", "FEMMS"},
    {"ACE", "Advanced Cryptography Engine"}, {"ACE-E", "ACE enabled"},
    R, R, R, R, R, R, R, R,
    R, R, R, R, R, R, R, R,
    R, R, R, R, R, R, R, R,
}};

constexpr Page kTransmetaEdx{{
    {"BAD", "recovery CMS active"}, {"LR", "LongRun"},
    {"???", "unknown"},             {"LRTI", "LongRun Table Interface"},
    R, R, R, R,
    R, R, R, R, R, R, R, R,
    R, R, R, R, R, R, R, R,
    R, R, R, R, R, R, R, R,
}};
// clang-format on

struct PageCase {
    // The page handed to FeatureName; it must also come back in the result's page field.
    FeaturePage page;
    // Used only in failure traces, e.g. "ExtendedEdx bit 29".
    const char* label;
    // Points at one of the five constexpr pages above, which live for the whole run.
    const Page* names;
};

// One case per page. Together with the 32-bit loop below, this gives 5 × 32 = 160 lookups.
const PageCase kPages[] = {
    {FeaturePage::StandardEdx, "StandardEdx", &kStandardEdx},
    {FeaturePage::StandardEcx, "StandardEcx", &kStandardEcx},
    {FeaturePage::ExtendedEdx, "ExtendedEdx", &kExtendedEdx},
    {FeaturePage::ViaEdx, "ViaEdx", &kViaEdx},
    {FeaturePage::TransmetaEdx, "TransmetaEdx", &kTransmetaEdx},
};

// For every page and bit, FeatureName must echo back the page and bit it was asked for. It must
// also give the same strings as the typed table, reserved rows included.
TEST(FeatureNames, EveryBitOfEveryPageHasItsListedNames)
{
    for (const PageCase& c : kPages) {
        for (int bit = 0; bit < 32; ++bit) {
            // Attaches the page label and bit to any failure, so a mismatch reads e.g.
            // "StandardEcx bit 3".
            SCOPED_TRACE(std::string(c.label) + " bit " + std::to_string(bit));
            const FeatureBitName got = FeatureName(c.page, bit);
            EXPECT_EQ(got.page, c.page);
            EXPECT_EQ(got.bit, bit);
            // EXPECT_STREQ compares characters, not pointers, so the library may return its own
            // copies of the strings.
            EXPECT_STREQ(got.abbreviation, (*c.names)[bit].abbreviation);
            EXPECT_STREQ(got.fullName, (*c.names)[bit].fullName);
        }
    }
}

// Works from the library's own row list rather than the typed pages. Every row must name a page in
// 1..kFeaturePageCount, a bit in [0, kFeatureBitsPerWord) and a non-empty full name. No page and
// bit pair may appear twice. The test does not require every bit to have a row.
TEST(FeatureNames, NoPageNamesABitTwiceOrOutsideTheWord)
{
    std::set<std::pair<int, int>> seen;
    for (const FeatureBitName& row : FeatureBitNames()) {
        SCOPED_TRACE(std::string(row.abbreviation) + " / " + row.fullName);
        const int page = FeaturePageNumber(row.page);
        EXPECT_GE(page, 1);
        EXPECT_LE(page, kFeaturePageCount);
        EXPECT_GE(row.bit, 0);
        EXPECT_LT(row.bit, kFeatureBitsPerWord);
        // std::set::insert returns false in second when the pair is already present, so a second
        // row for the same page and bit fails here.
        EXPECT_TRUE(seen.insert({page, row.bit}).second) << "bit named twice";
        EXPECT_NE(std::string(row.fullName), "") << "a row without a name";
    }
}

TEST(FeatureNames, BitsOutsideTheWordAreReserved)
{
    // One bit just below the word, one just past it, and one far past it.
    for (int bit : {-1, 32, 100}) {
        SCOPED_TRACE(bit);
        const FeatureBitName got = FeatureName(FeaturePage::StandardEdx, bit);
        EXPECT_STREQ(got.abbreviation, "");
        EXPECT_STREQ(got.fullName, "Reserved");
    }
}

// Checks that each page reads its own CPUID leaf and register, with its dialog title and range
// leaf. It also checks that FeatureWordSources lists the pages in this table's order.
TEST(FeatureNames, EachPageReadsItsOwnLeafAndRegister)
{
    struct Expected {
        FeaturePage page;
        const char* title;
        uint32_t leaf;
        FeatureRegister reg;
        uint32_t rangeLeaf;  // 0: always present
    };
    // clang-format off
    const Expected expected[] = {
        {FeaturePage::StandardEdx,  "Standard Flags (EDX)", 1,           FeatureRegister::Edx, 0},
        {FeaturePage::StandardEcx,  "Standard Flags (ECX)", 1,           FeatureRegister::Ecx, 0},
        {FeaturePage::ExtendedEdx,  "Extended Flags",       0x80000001u, FeatureRegister::Edx, 0x80000000u},
        {FeaturePage::ViaEdx,       "VIA (Centaur)",        0xC0000001u, FeatureRegister::Edx, 0xC0000000u},
        {FeaturePage::TransmetaEdx, "Transmeta",            0x80860001u, FeatureRegister::Edx, 0x80860000u},
    };
    // clang-format on
    ASSERT_EQ(FeatureWordSources().size(), std::size(expected));
    // The ASSERT_EQ on sizes above runs first, so indexing FeatureWordSources() with i stays in
    // range.
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.title);
        const FeatureWordSource& s = FeatureSource(e.page);
        // Looking a page up with FeatureSource and reading position i in the list must agree, so a
        // list reordered behind a correct lookup still fails.
        EXPECT_EQ(FeatureWordSources()[i].page, e.page) << "pages out of order";
        EXPECT_EQ(s.page, e.page);
        EXPECT_STREQ(s.title, e.title);
        EXPECT_EQ(s.leaf, e.leaf);
        EXPECT_EQ(s.reg, e.reg);
        EXPECT_EQ(s.rangeLeaf, e.rangeLeaf);
    }
}

// Pages 3 and 5 map to their own pages. 0 and 6 lie just outside 1..5 and both give StandardEdx.
TEST(FeatureNames, PageNumbersOutsideOneToFiveFallBackToPageOne)
{
    EXPECT_EQ(FeaturePageFromNumber(3), FeaturePage::ExtendedEdx);
    EXPECT_EQ(FeaturePageFromNumber(5), FeaturePage::TransmetaEdx);
    EXPECT_EQ(FeaturePageFromNumber(0), FeaturePage::StandardEdx);
    EXPECT_EQ(FeaturePageFromNumber(6), FeaturePage::StandardEdx);
}

}  // namespace
