// The Feature Flags dialog over replayed processors: page contents, the YES/NO
// pattern of each word, absent ranges, page switching and where the words come from.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "display/program_context.h"
#include "resources/resource_ids.h"
#include "support/dump_text.h"
#include "support/fake_program_context.h"
#include "tools/feature_flags_dialog.h"

namespace {

// Controls of bit b, as the dialog's control list gives them.
int NameControl(int b)
{
    // Bit 0 has its own identifier; bits 1 to 31 are offsets from the base, e.g. bit 16 is
    // IDC_FLAG_NAME_BASE + 16.
    return b == 0 ? IDC_FLAG_NAME_0 : IDC_FLAG_NAME_BASE + b;
}
int AbbreviationControl(int b)
{
    return b == 0 ? IDC_FLAG_ABBREVIATION_0 : IDC_FLAG_ABBREVIATION_BASE + b;
}
int ValueControl(int b)
{
    return b == 0 ? IDC_FLAG_VALUE_0 : IDC_FLAG_VALUE_BASE + b;
}

// The five page buttons, in page order 1 to 5.
constexpr int kPage1 = IDC_PAGE_STANDARD_EDX;
constexpr int kPage2 = IDC_PAGE_STANDARD_ECX;
constexpr int kPage3 = IDC_PAGE_EXTENDED_EDX;
constexpr int kPage4 = IDC_PAGE_VIA;
constexpr int kPage5 = IDC_PAGE_TRANSMETA;

// The set bits are 0x3FF (bits 0 to 9), 0x800 (bit 11), 0xF000 (12 to 15), 0x30000 (16, 17),
// 0x800000 (23) and 0x3000000 (24, 25). These are the YES rows the page-one test expects.
constexpr uint32_t kPentiumIIIEdx = 0x0383FBFF;

// Only the standard leaves are present, with ECX zero, and no extended, VIA or Transmeta range.
// Pages 2, 4 and 5 therefore show NO throughout.
std::string PentiumIII()
{
    return DumpText()
        .Vendor("GenuineIntel", 3)
        .Leaf(1, 0x683, 0, 0, kPentiumIIIEdx)
        .Leaf(2, 0x03020101, 0, 0, 0x0C040882)
        .TscHz(933e6)
        .str();
}

// A processor with every range: distinct words on each page. The vendor is
// Intel, whose extended word the engine does not keep.
std::string EveryRange()
{
    // Worked words: leaf 1 sets bit 0 in both ECX and EDX. 0x20100000 sets bits 20 and 29, 0xC0
    // sets bits 6 and 7, and 0x2 sets bit 1. Each range's base leaf reports base + 1, so the next
    // leaf lies inside the range.
    return DumpText()
        .Vendor("GenuineIntel", 1)
        .Leaf(1, 0xF41, 0, 0x00000001, 0x00000001)
        .Leaf(0x80000000, 0x80000001, 0, 0, 0)
        .Leaf(0x80000001, 0, 0, 0, 0x20100000)
        .Leaf(0xC0000000, 0xC0000001, 0, 0, 0)
        .Leaf(0xC0000001, 0, 0, 0, 0x000000C0)
        .Leaf(0x80860000, 0x80860001, 0, 0, 0)
        .Leaf(0x80860001, 0, 0, 0, 0x00000002)
        .TscHz(3000e6)
        .str();
}

// CPUID through the replayed processor, counting every leaf executed.
struct CountingCpuid {
    // Holds a reference to the context, which must outlive this object.
    explicit CountingCpuid(FakeProgramContext& context) : ctx(context) {}
    ReportCpuid source()
    {
        ReportCpuid s;
        s.present = true;
        // The callback captures this, so the CountingCpuid must stay alive and in place for as
        // long as the dialog may call the source.
        s.cpuid = [this](uint32_t leaf, uint32_t subleaf) {
            ++calls;
            return ctx.replay().port().Cpuid(leaf, subleaf);
        };
        return s;
    }
    FakeProgramContext& ctx;
    int calls = 0;
};

// The three texts of one bit's row; the defaulted == lets whole pages be compared at once.
struct Row {
    QString name;
    QString abbreviation;
    QString value;
    bool operator==(const Row&) const = default;
};

std::vector<Row> Rows(const CFeatureFlagsDialog& dlg)
{
    std::vector<Row> rows;
    rows.reserve(32);
    for (int b = 0; b < 32; ++b) {
        rows.push_back({dlg.text(NameControl(b)), dlg.text(AbbreviationControl(b)),
                        dlg.text(ValueControl(b))});
    }
    return rows;
}

// Besides collecting the YES bits, it checks that every value reads YES or NO, so an empty or
// left-over text fails as well.
std::set<int> YesBits(const CFeatureFlagsDialog& dlg)
{
    std::set<int> yes;
    for (int b = 0; b < 32; ++b) {
        const QString value = dlg.text(ValueControl(b));
        EXPECT_TRUE(value == "YES" || value == "NO") << "bit " << b << ": " << value.toStdString();
        if (value == "YES") yes.insert(b);
    }
    return yes;
}

// Both ends included: Range(0, 9) holds ten bits.
std::set<int> Range(int first, int last)
{
    std::set<int> s;
    for (int b = first; b <= last; ++b) s.insert(b);
    return s;
}

// A failed ASSERT_NE here returns from Click only. The test carries on, but the failure is still
// recorded.
void Click(CFeatureFlagsDialog& dlg, int buttonId)
{
    QAbstractButton* button = dlg.button(buttonId);
    ASSERT_NE(button, nullptr) << buttonId;
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST(FeatureFlagsDialog, PentiumIIIPageOneShowsItsFeatureBits)
{
    FakeProgramContext ctx(PentiumIII());
    CountingCpuid cpuid(ctx);
    CFeatureFlagsDialog dlg(ctx, cpuid.source());
    dlg.show();

    EXPECT_EQ(dlg.windowTitle(), "Feture Flags");
    EXPECT_FALSE(dlg.windowIcon().isNull());
    // Bits 0 to 9, 11 to 17 and 23 to 25, traced from kPentiumIIIEdx above.
    std::set<int> expected = Range(0, 9);
    for (int b : Range(11, 17)) expected.insert(b);
    for (int b : Range(23, 25)) expected.insert(b);
    EXPECT_EQ(YesBits(dlg), expected);

    // A few rows by their own controls: bit 0 at the top left, bit 16 at the top
    // right, the reserved bit 10, the last bit.
    struct Case {
        int id;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {NameControl(0),  "Floating-Point Unit"},     {AbbreviationControl(0),  "FPU"}, {ValueControl(0),  "YES"},
        {NameControl(16), "Page Attribute Table"},    {AbbreviationControl(16), "PAT"}, {ValueControl(16), "YES"},
        {NameControl(10), "Reserved"},                {AbbreviationControl(10), ""},    {ValueControl(10), "NO"},
        {NameControl(18), "Processor Serial Number"}, {AbbreviationControl(18), "PSN"}, {ValueControl(18), "NO"},
        {NameControl(31), "Pending Break Event"},     {AbbreviationControl(31), "PBE"}, {ValueControl(31), "NO"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(dlg.text(c.id).toStdString(), c.text) << c.id;
    dlg.close();
}

// One page button, the bits it should show as YES, and one named row to check by its controls.
struct PageCase {
    const char* label;
    int button;
    std::set<int> yes;
    int bit;  // one named row of the page
    const char* name;
    const char* abbreviation;
};

TEST(FeatureFlagsDialog, EachButtonShowsItsOwnWord)
{
    // Each yes set follows from the words of EveryRange, e.g. 0x20100000 on the extended page
    // gives {20, 29}.
    const PageCase cases[] = {
        {"standard EDX", kPage1, {0}, 0, "Floating-Point Unit", "FPU"},
        {"standard ECX", kPage2, {0}, 3, "MONITOR/MWAIT Instructions", "MONITOR"},
        {"extended EDX", kPage3, {20, 29}, 29, "Long Mode (LM)", "LM"},
        {"VIA EDX", kPage4, {6, 7}, 4, "LongHaul MSR 0000_110Ah", "LH"},
        {"Transmeta EDX", kPage5, {1}, 2, "unknown", "???"},
    };
    FakeProgramContext ctx(EveryRange());
    CountingCpuid cpuid(ctx);
    CFeatureFlagsDialog dlg(ctx, cpuid.source());
    dlg.show();
    // Last page first, so every click changes the page.
    for (int i = static_cast<int>(std::size(cases)) - 1; i >= 0; --i) {
        const PageCase& c = cases[i];
        SCOPED_TRACE(c.label);
        Click(dlg, c.button);
        EXPECT_EQ(YesBits(dlg), c.yes);
        EXPECT_EQ(dlg.text(NameControl(c.bit)).toStdString(), c.name);
        EXPECT_EQ(dlg.text(AbbreviationControl(c.bit)).toStdString(), c.abbreviation);
    }
    dlg.close();
}

TEST(FeatureFlagsDialog, PagesFourAndFiveWithoutTheirRangesSayNoThroughout)
{
    struct Case {
        const char* label;
        std::string dump;
    };
    const Case cases[] = {
        {"Pentium III, ranges absent", PentiumIII()},
        // The ranges answer their own base leaf only: nothing above it, so the
        // words beyond are not taken even though they are set.
        {"ranges ending at their base", DumpText()
                                            .Vendor("CentaurHauls", 1)
                                            .Leaf(1, 0x673, 0, 0, 0x00803035)
                                            .Leaf(0xC0000000, 0xC0000000, 0, 0, 0)
                                            .Leaf(0xC0000001, 0, 0, 0, 0xFFFFFFFF)
                                            .Leaf(0x80860000, 0x80860000, 0, 0, 0)
                                            .Leaf(0x80860001, 0, 0, 0, 0xFFFFFFFF)
                                            .TscHz(800e6)
                                            .str()},
    };
    // Each case builds its own context and dialog, so nothing read for one processor carries over
    // to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeProgramContext ctx(c.dump);
        CountingCpuid cpuid(ctx);
        CFeatureFlagsDialog dlg(ctx, cpuid.source());
        dlg.show();
        for (int button : {kPage4, kPage5}) {
            SCOPED_TRACE(button);
            Click(dlg, button);
            // Both dumps leave these words unread, even though the second one's words are all
            // ones.
            EXPECT_EQ(YesBits(dlg), std::set<int>{});
        }
        dlg.close();
    }
}

// The Pentium III reports ECX zero in leaf 1, so every row of page 2 reads NO. Names are still
// filled in, from bit 0 up to the reserved bit 31.
TEST(FeatureFlagsDialog, PageTwoWithoutSse3SaysNoInEveryRowReservedIncluded)
{
    FakeProgramContext ctx(PentiumIII());
    CountingCpuid cpuid(ctx);
    CFeatureFlagsDialog dlg(ctx, cpuid.source());
    dlg.show();
    Click(dlg, kPage2);
    EXPECT_EQ(YesBits(dlg), std::set<int>{});
    EXPECT_EQ(dlg.text(NameControl(31)), "Reserved");
    EXPECT_EQ(dlg.text(NameControl(0)), "Streaming SIMD Extensions 3");
    dlg.close();
}

TEST(FeatureFlagsDialog, SwitchingPagesLeavesNothingOfThePreviousPage)
{
    FakeProgramContext ctx(EveryRange());
    CountingCpuid cpuid(ctx);
    CFeatureFlagsDialog dlg(ctx, cpuid.source());
    dlg.show();
    // Taken before any click, as the dialog first shows page one.
    const std::vector<Row> pageOne = Rows(dlg);

    Click(dlg, kPage5);
    // Page 5 names four bits; every other row is reserved and unset.
    const Row named[] = {
        {"recovery CMS active", "BAD", "NO"},
        {"LongRun", "LR", "YES"},
        {"unknown", "???", "NO"},
        {"LongRun Table Interface", "LRTI", "NO"},
    };
    // The four named rows of page 5, padded with 28 reserved rows to the full 32.
    std::vector<Row> expected(std::begin(named), std::end(named));
    while (expected.size() < 32) expected.push_back({"Reserved", "", "NO"});
    EXPECT_EQ(Rows(dlg), expected);

    // The way back passes through every other page before page one. Any row left over from an
    // earlier page would break the equality with the first snapshot.
    for (int button : {kPage3, kPage4, kPage2, kPage1}) Click(dlg, button);
    EXPECT_EQ(Rows(dlg), pageOne);
    EXPECT_EQ(dlg.text(NameControl(16)), "Page Attribute Table");
    dlg.close();
}

// All words are read while the dialog is built. Showing it and six page clicks, one page twice,
// must not execute a single further CPUID leaf.
TEST(FeatureFlagsDialog, WordsAreReadOnceBeforeTheWindowExists)
{
    FakeProgramContext ctx(EveryRange());
    CountingCpuid cpuid(ctx);
    CFeatureFlagsDialog dlg(ctx, cpuid.source());
    const int afterConstruction = cpuid.calls;
    EXPECT_GT(afterConstruction, 0);
    dlg.show();
    for (int button : {kPage2, kPage3, kPage4, kPage5, kPage1, kPage3}) Click(dlg, button);
    EXPECT_EQ(cpuid.calls, afterConstruction);
    dlg.close();
}

// The leaf-1 words come from the engine (the selected processor); the others
// from CPUID. Without an engine the leaf-1 words come from CPUID as well.
class NoEngineContext : public FakeProgramContext {
public:
    using FakeProgramContext::FakeProgramContext;
    // Makes ReadFeatureWords see no engine, so it must fall back to CPUID for the leaf-1 words.
    SysInfo* engine() override { return nullptr; }
};

TEST(FeatureFlagsDialog, LeafOneWordsComeFromTheEngineWhenOneIsBound)
{
    const std::string engineDump = PentiumIII();
    FakeProgramContext ctx(engineDump);
    NoEngineContext unbound(engineDump);
    // The CPUID source answers a different processor than the engine replays.
    auto other = std::make_shared<EngineRig>(EveryRange());
    ReportCpuid source;
    source.present = true;
    source.cpuid = [other](uint32_t leaf, uint32_t sub) { return other->port().Cpuid(leaf, sub); };

    // Bound: page 1 is kPentiumIIIEdx and page 2 is 0, both from the engine's Pentium III. Pages 3
    // to 5 come from EveryRange through the source.
    const FeatureWords bound = ReadFeatureWords(ctx.engine(), source);
    // Without an engine, all five words come from EveryRange, so pages 1 and 2 both read 0x1.
    const FeatureWords without = ReadFeatureWords(unbound.engine(), source);
    struct Case {
        const char* label;
        const FeatureWords& words;
        FeatureWords expected;
    };
    const Case cases[] = {
        {"engine bound", bound, {kPentiumIIIEdx, 0, 0x20100000, 0xC0, 0x2}},
        {"no engine", without, {0x1, 0x1, 0x20100000, 0xC0, 0x2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Failures are reported by page number counting from 1.
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(c.words[i], c.expected[i]) << "page " << i + 1;
        }
    }
}

// The callback answers all ones. Zero in every word therefore shows that the answer was not used
// when present is false and there is no engine.
TEST(FeatureFlagsDialog, WithoutCpuidAndEngineEveryWordIsZero)
{
    ReportCpuid none;
    none.present = false;
    none.cpuid = [](uint32_t, uint32_t) { return CpuidRegs{~0u, ~0u, ~0u, ~0u}; };
    const FeatureWords words = ReadFeatureWords(nullptr, none);
    for (uint32_t w : words) EXPECT_EQ(w, 0u);
}

// Each caption, plus an 8-pixel margin, must fit its button's width. On every page, each of the 96
// labels must fit the width inside its margins.
TEST(FeatureFlagsDialog, EveryNameAndCaptionFitsItsControl)
{
    FakeProgramContext ctx(EveryRange());
    CountingCpuid cpuid(ctx);
    CFeatureFlagsDialog dlg(ctx, cpuid.source());
    dlg.show();
    struct Button {
        int id;
        const char* caption;
    };
    const Button buttons[] = {
        {kPage1, "Standard Flags (EDX)"},
        {kPage2, "Standard Flags (ECX)"},
        {kPage3, "Extended Flags"},
        {kPage4, "VIA (Centaur)"},
        {kPage5, "Transmeta"},
    };
    for (const Button& b : buttons) {
        QAbstractButton* button = dlg.button(b.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toStdString(), b.caption);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width())
            << b.caption;
    }
    for (const Button& b : buttons) {
        Click(dlg, b.id);
        for (int bit = 0; bit < 32; ++bit) {
            for (int id : {NameControl(bit), AbbreviationControl(bit), ValueControl(bit)}) {
                // qobject_cast gives null when the control is not a QLabel, and the ASSERT then
                // stops the test before the label is used.
                auto* label = qobject_cast<QLabel*>(dlg.control(id));
                ASSERT_NE(label, nullptr) << id;
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                          label->contentsRect().width())
                    << b.caption << ", " << label->text().toStdString();
            }
        }
    }
    dlg.close();
}

}  // namespace
