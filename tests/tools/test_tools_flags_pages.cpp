// The Feature Flags dialog's later pages (leaf 7 EBX/ECX/EDX, 0x80000001 ECX)
// and today's names: the new buttons, processors without leaf 7, page switching,
// no set bit named "Reserved" where a vendor defines it, over every shared dump,
// and the modern dumps against the cpuid tool's own flag list.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "display/program_context.h"
#include "resources/resource_ids.h"
#include "support/dump_text.h"
#include "support/fake_program_context.h"
#include "tools/feature_bits_current.h"
#include "tools/feature_flags_dialog.h"

namespace {

namespace fs = std::filesystem;

// Maps a bit row from 0 to 31 to the control id of its full-name label. Row 0 has its own id;
// every other row is the base id plus the row, so row 3 is IDC_FLAG_NAME_BASE + 3.
int NameControl(int b)
{
    return b == 0 ? IDC_FLAG_NAME_0 : IDC_FLAG_NAME_BASE + b;
}
// Same mapping for the abbreviation column: row 0 uses IDC_FLAG_ABBREVIATION_0, and row b
// otherwise uses the base plus b.
int AbbreviationControl(int b)
{
    return b == 0 ? IDC_FLAG_ABBREVIATION_0 : IDC_FLAG_ABBREVIATION_BASE + b;
}
// Same mapping for the YES/NO value column.
int ValueControl(int b)
{
    return b == 0 ? IDC_FLAG_VALUE_0 : IDC_FLAG_VALUE_BASE + b;
}

// Every page button as the template gives it, in page order.
struct Button {
    // Control id handed to dlg.button and Click.
    int id;
    // Page the button must open, compared with dlg.page() and with PageButtonId.
    FeaturePage page;
    // Exact button text, checked against both the button and FeaturePageTitle, and used in trace
    // messages.
    const char* caption;
};

// clang-format off
const Button kButtons[] = {
    {IDC_PAGE_STANDARD_EDX,   FeaturePage::StandardEdx,   "Standard Flags (EDX)"},
    {IDC_PAGE_STANDARD_ECX,   FeaturePage::StandardEcx,   "Standard Flags (ECX)"},
    {IDC_PAGE_EXTENDED_EDX,   FeaturePage::ExtendedEdx,   "Extended Flags"},
    {IDC_PAGE_VIA,            FeaturePage::ViaEdx,        "VIA (Centaur)"},
    {IDC_PAGE_TRANSMETA,      FeaturePage::TransmetaEdx,  "Transmeta"},
    {IDC_PAGE_STRUCTURED_EBX, FeaturePage::StructuredEbx, "Structured Flags (EBX)"},
    {IDC_PAGE_STRUCTURED_ECX, FeaturePage::StructuredEcx, "Structured Flags (ECX)"},
    {IDC_PAGE_STRUCTURED_EDX, FeaturePage::StructuredEdx, "Structured Flags (EDX)"},
    {IDC_PAGE_EXTENDED_ECX,   FeaturePage::ExtendedEcx,   "Extended Flags (ECX)"},
};
// clang-format on

constexpr int kEbxButton = IDC_PAGE_STRUCTURED_EBX;
constexpr int kEcxButton = IDC_PAGE_STRUCTURED_ECX;
constexpr int kEdxButton = IDC_PAGE_STRUCTURED_EDX;
constexpr int kExtEcxButton = IDC_PAGE_EXTENDED_ECX;

// One bit row as displayed. The defaulted == compares all three texts, so a page reached two ways
// must match label for label.
struct Row {
    QString name;
    QString abbreviation;
    QString value;
    bool operator==(const Row&) const = default;
};

// Snapshot of all 32 rows of the open page, read through the id mappings above. Index b is bit b.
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

// Bit rows whose value label reads YES on the open page. Every row must read exactly YES or NO, so
// a blank or leftover value fails here instead of counting as NO.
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

// Bit positions set in a word, in the same form as YesBits: kExtEcx, 0x00000121, gives {0, 5, 8}.
std::set<int> BitsOf(uint32_t word)
{
    std::set<int> bits;
    for (int b = 0; b < 32; ++b) {
        if ((word >> b) & 1u) bits.insert(b);
    }
    return bits;
}

// Clicks a page button the way a user would. The ASSERT sits in a void helper, so a missing button
// ends only this helper and the calling test goes on.
void Click(CFeatureFlagsDialog& dlg, int buttonId)
{
    QAbstractButton* button = dlg.button(buttonId);
    ASSERT_NE(button, nullptr) << buttonId;
    QTest::mouseClick(button, Qt::LeftButton);
}

// CPUID through the replayed processor, counting the leaves executed.
struct CountingCpuid {
    // Keeps a reference to the context, so the context must outlive this object and every source
    // it hands out.
    explicit CountingCpuid(FakeProgramContext& context) : ctx(context) {}
    // The lambda captures this and bumps calls[leaf] before replaying. Every sub-leaf of one leaf
    // therefore counts under the same key, and the object must stay put while the dialog holds the
    // source.
    ReportCpuid source()
    {
        ReportCpuid s;
        s.present = true;
        s.cpuid = [this](uint32_t leaf, uint32_t subleaf) {
            ++calls[leaf];
            return ctx.replay().port().Cpuid(leaf, subleaf);
        };
        return s;
    }
    // Total executions over all leaves, compared before and after clicks to show that page
    // switches run no CPUID.
    int total() const
    {
        int n = 0;
        for (const auto& [leaf, count] : calls) n += count;
        return n;
    }
    FakeProgramContext& ctx;
    // Executions per leaf. operator[] inserts 0 for a leaf never run, which is how calls[7] reads
    // 0 in the range tests.
    std::map<uint32_t, int> calls;
};

constexpr uint32_t kLeaf7Ebx = 0x209C01A9;  // FSGSBASE BMI1 AVX2 SMEP BMI2 RDSEED ADX SMAP ...
constexpr uint32_t kLeaf7Ecx = 0x00400004;  // UMIP, RDPID
constexpr uint32_t kLeaf7Edx = 0xAC000400;  // MD_CLEAR, IBRS/IBPB, STIBP, ARCH_CAPABILITIES, SSBD
constexpr uint32_t kExtEcx = 0x00000121;    // LahfSahf, ABM/LZCNT, 3DNowPrefetch

// A processor with leaf 7 (sub-leaf 1 differs, and must not be read) and an
// extended range up to 0x80000008.
std::string Modern(uint32_t maxStandardLeaf = 7, uint32_t maxExtendedLeaf = 0x80000008)
{
    // Leaf 0 reports maxStandardLeaf and 0x80000000 reports maxExtendedLeaf, while leaf 7 and
    // 0x80000001 stay in the dump. Modern(6) or Modern(7, 0) therefore keeps their data present
    // but reports it out of range.
    return DumpText()
        .Vendor("GenuineIntel", maxStandardLeaf)
        .Leaf(1, 0x906EA, 0, 0x7FFAFBBF, 0xBFEBFBFF)
        .Leaf(7, 0, kLeaf7Ebx, kLeaf7Ecx, kLeaf7Edx)
        .Leaf(7, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 1)
        .Leaf(0x80000000, maxExtendedLeaf, 0, 0, 0)
        .Leaf(0x80000001, 0, 0, kExtEcx, 0x2C100800)
        .TscHz(3600e6)
        .str();
}

TEST(FeatureFlagsPages, NewButtonsShowLeafSevenAndTheExtendedEcx)
{
    FakeProgramContext ctx(Modern());
    CountingCpuid cpuid(ctx);
    CFeatureFlagsDialog dlg(ctx, cpuid.source());
    dlg.show();
    struct Case {
        int button;
        uint32_t word;
        int bit;  // one row of the page
        const char* abbreviation;
        const char* value;
    };
    // Each case compares the whole page with its source word and then checks one row. SVM is bit 2
    // of 0x121, which is clear, hence NO.
    const Case cases[] = {
        {kEbxButton, kLeaf7Ebx, 5, "AVX2", "YES"},
        {kEcxButton, kLeaf7Ecx, 22, "RDPID", "YES"},
        {kEdxButton, kLeaf7Edx, 31, "SSBD", "YES"},
        {kExtEcxButton, kExtEcx, 2, "SVM", "NO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.abbreviation);
        Click(dlg, c.button);
        EXPECT_EQ(YesBits(dlg), BitsOf(c.word));
        EXPECT_EQ(dlg.text(AbbreviationControl(c.bit)).toStdString(), c.abbreviation);
        EXPECT_EQ(dlg.text(ValueControl(c.bit)).toStdString(), c.value);
    }
    // featureWord exposes the raw words the dialog read, so the values themselves are checked, not
    // only their display.
    EXPECT_EQ(dlg.featureWord(FeaturePage::StructuredEbx), kLeaf7Ebx);
    EXPECT_EQ(dlg.featureWord(FeaturePage::ExtendedEcx), kExtEcx);
    dlg.close();
}

TEST(FeatureFlagsPages, ReservedBitsOfTheFirstPagesShowTodaysNames)
{
    FakeProgramContext ctx(Modern());
    CountingCpuid cpuid(ctx);
    CFeatureFlagsDialog dlg(ctx, cpuid.source());
    dlg.show();
    struct Case {
        int button;
        int bit;
        const char* abbreviation;
        const char* value;
    };
    // Leaf 1 ECX 0x7FFAFBBF, 0x80000001 EDX 0x2C100800.
    // clang-format off
    const Case cases[] = {
        {IDC_PAGE_STANDARD_ECX,  9, "SSSE3",   "YES"},
        {IDC_PAGE_STANDARD_ECX, 28, "AVX",     "YES"},
        {IDC_PAGE_STANDARD_ECX,  6, "SMX",     "NO"},   // clear, and still named
        {IDC_PAGE_STANDARD_ECX, 16, "",        "NO"},   // defined by no vendor
        {IDC_PAGE_STANDARD_ECX, 31, "",        "NO"},   // the hypervisor bit, clear
        {IDC_PAGE_EXTENDED_EDX, 27, "RDTSCP",  "YES"},
        {IDC_PAGE_EXTENDED_EDX, 26, "Page1GB", "YES"},
        {IDC_PAGE_EXTENDED_EDX, 25, "FFXSR",   "NO"},
        {IDC_PAGE_EXTENDED_EDX, 11, "SEP",     "YES"},  // the page's own name
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " bit " + std::to_string(c.bit));
        Click(dlg, c.button);
        EXPECT_EQ(dlg.text(AbbreviationControl(c.bit)).toStdString(), c.abbreviation);
        // A row's full name reads "Reserved" exactly when its abbreviation is empty. So bits 16
        // and 31 must read Reserved, and every named case must not.
        EXPECT_EQ(dlg.text(NameControl(c.bit)) == "Reserved", c.abbreviation[0] == '\0');
        EXPECT_EQ(dlg.text(ValueControl(c.bit)).toStdString(), c.value);
    }
    dlg.close();
}

TEST(FeatureFlagsPages, HypervisorBitIsNamedWhenAGuestSeesItSet)
{
    // Leaf 1 ECX 0x80000001 sets bit 31 (and bit 0), so the row that is blank while clear in
    // Modern() must carry a name now.
    const std::string guest = DumpText()
                                  .Vendor("AuthenticAMD", 0xD)
                                  .Leaf(1, 0x800F11, 0, 0x80000001, 0x178BFBFF)
                                  .TscHz(3000e6)
                                  .str();
    FakeProgramContext ctx(guest);
    CountingCpuid cpuid(ctx);
    CFeatureFlagsDialog dlg(ctx, cpuid.source());
    dlg.show();
    Click(dlg, IDC_PAGE_STANDARD_ECX);
    EXPECT_EQ(dlg.text(AbbreviationControl(31)), "HYPERVISOR");
    EXPECT_NE(dlg.text(NameControl(31)), "Reserved");
    EXPECT_EQ(dlg.text(ValueControl(31)), "YES");
    dlg.close();
}

TEST(FeatureFlagsPages, WithoutLeafSevenOrItsRangeTheLaterPagesSayNo)
{
    struct Case {
        const char* label;
        std::string dump;
        std::set<int> buttonsAllNo;
    };
    // Each dump keeps the data of the later leaves but reports a highest leaf below them. Only the
    // pages in buttonsAllNo must lose their bits.
    const Case cases[] = {
        // Leaf 7 is in the dump but above the highest standard leaf.
        {"highest standard leaf 6", Modern(6), {kEbxButton, kEcxButton, kEdxButton}},
        {"highest standard leaf 1", Modern(1), {kEbxButton, kEcxButton, kEdxButton}},
        // The extended range answers only its own base leaf.
        {"extended range ends at its base", Modern(7, 0x80000000), {kExtEcxButton}},
        {"no extended range", Modern(7, 0), {kExtEcxButton}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeProgramContext ctx(c.dump);
        CountingCpuid cpuid(ctx);
        // Construction alone must not have run the leaf beyond the range, because the counts are
        // checked before show or any click.
        CFeatureFlagsDialog dlg(ctx, cpuid.source());
        // The leaf beyond the range is never executed.
        if (c.buttonsAllNo.count(kEbxButton)) {
            // calls[7] counts every sub-leaf, so zero means neither sub-leaf 0 nor sub-leaf 1 was
            // read.
            EXPECT_EQ(cpuid.calls[7], 0);
        }
        if (c.buttonsAllNo.count(kExtEcxButton)) {
            EXPECT_EQ(cpuid.calls[0x80000001], 0);
        }
        dlg.show();
        for (int button : {kEbxButton, kEcxButton, kEdxButton, kExtEcxButton}) {
            SCOPED_TRACE(button);
            Click(dlg, button);
            // Pages still in range must show some YES, which holds because kLeaf7Ebx, kLeaf7Ecx,
            // kLeaf7Edx and kExtEcx are all nonzero.
            if (c.buttonsAllNo.count(button)) {
                EXPECT_EQ(YesBits(dlg), std::set<int>{});
                // Names do not depend on the word.
                EXPECT_NE(dlg.text(NameControl(2)), "Reserved");
            } else {
                EXPECT_NE(YesBits(dlg), std::set<int>{});
            }
        }
        dlg.close();
    }
}

TEST(FeatureFlagsPages, WordsAreReadOnceWithLeafSevenSubLeafZero)
{
    FakeProgramContext ctx(Modern());
    CountingCpuid cpuid(ctx);
    CFeatureFlagsDialog dlg(ctx, cpuid.source());
    // Baseline after the constructor. The nine clicks and three revisits below must add no
    // executions, so every page shows words read once at construction.
    const int afterConstruction = cpuid.total();
    EXPECT_GT(cpuid.calls[7], 0);
    EXPECT_GT(cpuid.calls[0x80000001], 0);
    dlg.show();
    for (const Button& b : kButtons) Click(dlg, b.id);
    for (int id : {kEdxButton, IDC_PAGE_STANDARD_EDX, kExtEcxButton}) Click(dlg, id);
    EXPECT_EQ(cpuid.total(), afterConstruction);
    // Sub-leaf 1 answers all ones; none of it shows.
    Click(dlg, kEbxButton);
    // Exact equality with kLeaf7Ebx's bits rules out any merge with the other sub-leaf, which
    // would add YES rows.
    EXPECT_EQ(YesBits(dlg), BitsOf(kLeaf7Ebx));
    dlg.close();
}

TEST(FeatureFlagsPages, SwitchingAmongAllNinePagesLeavesNothingBehind)
{
    FakeProgramContext ctx(Modern());
    CountingCpuid cpuid(ctx);
    CFeatureFlagsDialog dlg(ctx, cpuid.source());
    dlg.show();
    // Each page as first seen, in button order.
    std::map<int, std::vector<Row>> first;
    // First pass: each page's rows as first shown, plus a check that the dialog reports that
    // button's page.
    for (const Button& b : kButtons) {
        Click(dlg, b.id);
        first[b.id] = Rows(dlg);
        EXPECT_EQ(dlg.page(), b.page);
    }
    // Every page after every other page reads as it did.
    for (const Button& from : kButtons) {
        for (const Button& to : kButtons) {
            SCOPED_TRACE(std::string(from.caption) + " -> " + to.caption);
            // All 81 ordered pairs, a page after itself included, must reproduce the first-pass
            // rows, so nothing from the previous page survives a switch.
            Click(dlg, from.id);
            Click(dlg, to.id);
            EXPECT_EQ(Rows(dlg), first[to.id]);
        }
    }
    // Page 5 after the fully named EBX page: only four named rows remain.
    Click(dlg, kEbxButton);
    // UndefinedBits lists Transmeta bits 4 to 31, so each of those rows must reset to Reserved, an
    // empty abbreviation and NO, even after the EBX page filled them.
    Click(dlg, IDC_PAGE_TRANSMETA);
    for (int b = 4; b < 32; ++b) {
        EXPECT_EQ(Rows(dlg)[static_cast<size_t>(b)], (Row{"Reserved", "", "NO"})) << b;
    }
    dlg.close();
}

TEST(FeatureFlagsPages, ButtonsAndEveryNameFitTheirControls)
{
    // Every bit set, so names given only to set bits show as well.
    const std::string all = DumpText()
                                .Vendor("CentaurHauls", 7)
                                .Leaf(1, 0x6A9, 0, 0xFFFFFFFF, 0xFFFFFFFF)
                                .Leaf(7, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)
                                .Leaf(0x80000000, 0x80000001, 0, 0, 0)
                                .Leaf(0x80000001, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF)
                                .Leaf(0xC0000000, 0xC0000001, 0, 0, 0)
                                .Leaf(0xC0000001, 0, 0, 0, 0xFFFFFFFF)
                                .Leaf(0x80860000, 0x80860001, 0, 0, 0)
                                .Leaf(0x80860001, 0, 0, 0, 0xFFFFFFFF)
                                .TscHz(1000e6)
                                .str();
    // Every feature word is all ones, including the Centaur and Transmeta ranges, so every row on
    // every page shows its longest text.
    FakeProgramContext ctx(all);
    CountingCpuid cpuid(ctx);
    CFeatureFlagsDialog dlg(ctx, cpuid.source());
    dlg.show();
    std::set<int> ids;
    for (const Button& b : kButtons) {
        SCOPED_TRACE(b.caption);
        // insert().second is false for an id already seen, so two kButtons entries sharing an id
        // fail here.
        EXPECT_TRUE(ids.insert(b.id).second);
        EXPECT_EQ(CFeatureFlagsDialog::PageButtonId(b.page), b.id);
        QAbstractButton* button = dlg.button(b.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toStdString(), b.caption);
        EXPECT_EQ(button->text().toStdString(), FeaturePageTitle(b.page));
        // Caption width in the button's own font, plus 8 pixels of margin, must fit the button
        // width.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width());
        // No button covers another control.
        for (int i = 0; i < dlg.controlCount(); ++i) {
            QWidget* other = dlg.controlAt(i);
            // Skips the button itself, hidden controls and other buttons; only labels and similar
            // controls are tested for overlap.
            if (other == button || !other->isVisible() || qobject_cast<QAbstractButton*>(other)) {
                continue;
            }
            // Group boxes are left out of the overlap check as well.
            if (other->inherits("QGroupBox")) continue;
            EXPECT_FALSE(button->geometry().intersects(other->geometry()));
        }
    }
    for (const Button& b : kButtons) {
        Click(dlg, b.id);
        // With all ones, each page must show 32 YES rows, so the names given only to set bits are
        // the ones being measured.
        EXPECT_EQ(YesBits(dlg).size(), 32u) << b.caption;
        for (int bit = 0; bit < 32; ++bit) {
            for (int id : {NameControl(bit), AbbreviationControl(bit), ValueControl(bit)}) {
                // Each of the 96 labels on a page must be a QLabel whose text, measured in its own
                // font, fits inside its contents rectangle.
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

// ---------------------------------------------------------------------------
// Shared dumps.

const fs::path kDumps = KESTRIX_SHARED_DUMPS_DIR;

// Bits that no vendor defines: the only ones a set bit may read "Reserved" on.
// Leaf 1 ECX bit 31 is absent: while set it is the hypervisor's.
std::set<std::pair<FeaturePage, int>> UndefinedBits()
{
    // Pairs of page and bit that may read Reserved even when set; every other set bit must carry a
    // name.
    std::set<std::pair<FeaturePage, int>> u = {
        {FeaturePage::StandardEdx, 10},   {FeaturePage::StandardEdx, 20},
        {FeaturePage::StandardEcx, 16},   {FeaturePage::ExtendedEdx, 18},
        {FeaturePage::ExtendedEdx, 21},   {FeaturePage::ExtendedEdx, 28},
        {FeaturePage::StructuredEbx, 22}, {FeaturePage::StructuredEcx, 15},
        {FeaturePage::StructuredEcx, 26}, {FeaturePage::StructuredEdx, 0},
        {FeaturePage::StructuredEdx, 6},  {FeaturePage::StructuredEdx, 7},
        {FeaturePage::StructuredEdx, 12}, {FeaturePage::StructuredEdx, 17},
        {FeaturePage::StructuredEdx, 21}, {FeaturePage::ExtendedEcx, 14},
        {FeaturePage::ExtendedEcx, 18},   {FeaturePage::ExtendedEcx, 20},
        {FeaturePage::ExtendedEcx, 25},   {FeaturePage::ExtendedEcx, 31},
    };
    // The VIA and Transmeta pages name only their low bits, so every bit from 14 and from 4 up is
    // added as undefined.
    for (int bit = 14; bit < 32; ++bit) u.insert({FeaturePage::ViaEdx, bit});
    for (int bit = 4; bit < 32; ++bit) u.insert({FeaturePage::TransmetaEdx, bit});
    return u;
}

// Uses the error_code overloads, so a missing or unreadable folder yields an empty list and the
// tests skip instead of throwing. Sorting keeps run order and traces stable.
std::vector<fs::path> SharedDumps()
{
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(kDumps, ec)) return files;
    for (const auto& entry : fs::directory_iterator(kDumps, ec)) {
        if (entry.path().extension() == ".txt" && entry.path().filename() != "SOURCES.md") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadFile(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    // An unreadable file becomes an empty string, which callers pass straight to
    // FakeProgramContext.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

TEST(FeatureFlagsSharedDumps, UndefinedBitsReadReservedWhateverTheirValue)
{
    for (const auto& [page, bit] : UndefinedBits()) {
        SCOPED_TRACE(std::to_string(FeaturePageNumber(page)) + "/" + std::to_string(bit));
        // Checked with the third argument both true and false, so an undefined bit reads Reserved
        // either way.
        EXPECT_STREQ(CurrentFeatureName(page, bit, true).fullName, "Reserved");
        EXPECT_STREQ(CurrentFeatureName(page, bit, false).fullName, "Reserved");
    }
}

// Every logical processor of every dump: words as the dialog reads them (CPUID
// only), names as the pages show them.
TEST(FeatureFlagsSharedDumps, NoSetBitReadsReservedWhereAVendorDefinesIt)
{
    const std::vector<fs::path> files = SharedDumps();
    if (files.empty()) GTEST_SKIP() << "no shared dumps in " << kDumps;
    const auto undefined = UndefinedBits();
    int setBits = 0;
    int sections = 0;
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        auto replay = EngineRig::FromFile(path.string());
        ASSERT_TRUE(replay->parsed());
        ReplayProcessorPort& port = replay->replayPort();
        const int count = port.ProcessorCount();
        for (int n = 0; n < count; ++n) {
            SCOPED_TRACE("CPU " + std::to_string(n));
            // Pins the replay to processor n and confirms it with current(), so each processor's
            // own CPUID answers are read.
            port.SetThreadAffinity(CpuSet::Of(n), nullptr);
            ASSERT_EQ(port.current(), n);
            ReportCpuid source;
            source.present = port.HasCpuidInstruction();
            source.cpuid = [&port](uint32_t leaf, uint32_t sub) { return port.Cpuid(leaf, sub); };
            // Reads the words directly, without the dialog: the first pages from ReadFeatureWords
            // and the added pages from ReadAddedFeatureWords.
            const FeatureWords first = ReadFeatureWords(nullptr, source);
            const AddedFeatureWords added = ReadAddedFeatureWords(source);
            ++sections;
            for (int number = 1; number <= kAllFeaturePageCount; ++number) {
                const FeaturePage page = AnyFeaturePageFromNumber(number);
                const auto i = static_cast<size_t>(number - 1);
                // Page numbers start at 1. Numbers up to kFeaturePageCount index first; higher
                // ones index added from 0, so page kFeaturePageCount + 1 reads added[0].
                const uint32_t word =
                    number <= kFeaturePageCount ? first[i] : added[i - kFeaturePageCount];
                for (int bit : BitsOf(word)) {
                    ++setBits;
                    const FeatureBitName name = CurrentFeatureName(page, bit, true);
                    if (std::string(name.fullName) == "Reserved") {
                        EXPECT_EQ(undefined.count({page, bit}), 1u)
                            << FeaturePageTitle(page) << " bit " << bit << " is set";
                    }
                }
            }
        }
    }
    // Guards against a vacuous pass in which no processor or set bit was examined.
    EXPECT_GT(sections, 0);
    EXPECT_GT(setBits, 0);
}

// The dialog itself on the first processor of every dump.
TEST(FeatureFlagsSharedDumps, DialogShowsNoReservedYesWhereAVendorDefinesTheBit)
{
    const std::vector<fs::path> files = SharedDumps();
    if (files.empty()) GTEST_SKIP() << "no shared dumps in " << kDumps;
    const auto undefined = UndefinedBits();
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        FakeProgramContext ctx(ReadFile(path));
        CountingCpuid cpuid(ctx);
        CFeatureFlagsDialog dlg(ctx, cpuid.source());
        dlg.show();
        for (const Button& b : kButtons) {
            Click(dlg, b.id);
            // A YES row may read Reserved only on an undefined bit, and then its abbreviation must
            // be empty too.
            for (int bit : YesBits(dlg)) {
                if (dlg.text(NameControl(bit)) == "Reserved") {
                    EXPECT_EQ(undefined.count({b.page, bit}), 1u) << b.caption << " bit " << bit;
                    EXPECT_EQ(dlg.text(AbbreviationControl(bit)), "");
                }
            }
        }
        dlg.close();
    }
}

// The cpuid tool (Debian's `cpuid`) lists every flag it knows as true or false.
// On the modern dumps, each of its flag sections counts as many true flags as
// the matching pages show YES, and none of those rows reads "Reserved".
TEST(FeatureFlagsSharedDumps, ModernDumpsAgreeWithTheCpuidTool)
{
    const QString tool = QStandardPaths::findExecutable("cpuid");
    if (tool.isEmpty()) GTEST_SKIP() << "the cpuid tool is not installed";
    if (SharedDumps().empty()) GTEST_SKIP() << "no shared dumps in " << kDumps;
    struct Section {
        const char* heading;
        std::vector<FeaturePage> pages;
    };
    const Section sections[] = {
        {"feature information (1/edx)", {FeaturePage::StandardEdx}},
        {"feature information (1/ecx)", {FeaturePage::StandardEcx}},
        {"extended feature flags (7)",
         {FeaturePage::StructuredEbx, FeaturePage::StructuredEcx, FeaturePage::StructuredEdx}},
        {"extended feature flags (0x80000001/edx)", {FeaturePage::ExtendedEdx}},
        {"feature flags (0x80000001/ecx)", {FeaturePage::ExtendedEcx}},
    };
    // Only these two dumps are compared with the tool; ASSERT fails if either is absent from the
    // folder.
    for (const char* name : {"intel-106E5-lynnfield.txt", "amd-800F11-k17-zen.txt"}) {
        SCOPED_TRACE(name);
        const fs::path path = kDumps / name;
        ASSERT_TRUE(fs::exists(path));
        QProcess process;
        process.start(tool, {"-f", QString::fromStdString(path.string()), "-1"});
        // Gives the tool up to 60 seconds before failing.
        ASSERT_TRUE(process.waitForFinished(60000));
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');

        // True flags per section heading, first processor only.
        std::map<QString, int> trueFlags;
        QString heading;
        int cpus = 0;
        // Headings are lines indented three spaces and ending in a colon. True flags are lines
        // indented six spaces and ending in "= true".
        static const QRegularExpression kHeading("^   (\\S.*):\\s*$");
        static const QRegularExpression kFlag("^      .*= true\\s*$");
        for (const QString& line : lines) {
            // Counting stops at the second line starting with "CPU ", so only the first
            // processor's sections count.
            if (line.startsWith("CPU ") && ++cpus > 1) break;
            const auto m = kHeading.match(line);
            if (m.hasMatch()) {
                heading = m.captured(1);
                // += 0 creates an entry for a heading with no true flags, so a zero count differs
                // from a missing section, which leaves toolCount at -1.
                trueFlags[heading] += 0;
            } else if (kFlag.match(line).hasMatch()) {
                ++trueFlags[heading];
            }
        }

        FakeProgramContext ctx(ReadFile(path));
        CountingCpuid cpuid(ctx);
        CFeatureFlagsDialog dlg(ctx, cpuid.source());
        dlg.show();
        int pagesShown = 0;
        for (const Section& s : sections) {
            SCOPED_TRACE(s.heading);
            int toolCount = -1;
            for (const auto& [h, n] : trueFlags) {
                // Matched by suffix, so text before the kept heading is allowed. If several
                // headings match, the last in map order wins.
                if (h.endsWith(QString::fromLatin1(s.heading))) toolCount = n;
            }
            ASSERT_GE(toolCount, 0) << "section missing from the tool's output";
            int yes = 0;
            for (FeaturePage page : s.pages) {
                Click(dlg, CFeatureFlagsDialog::PageButtonId(page));
                ++pagesShown;
                for (int bit : YesBits(dlg)) {
                    ++yes;
                    EXPECT_NE(dlg.text(NameControl(bit)), "Reserved") << bit;
                }
            }
            // YES rows over all the section's pages, three for leaf 7, must equal the tool's true
            // count.
            EXPECT_EQ(yes, toolCount);
        }
        // Sections cover 1 + 1 + 3 + 1 + 1 = 7 pages, confirming that every section was compared.
        EXPECT_EQ(pagesShown, 7);
        dlg.close();
    }
}

}  // namespace
