// The CPUID Information dialog: which leaves get rows, what the cells read, and
// the list's columns.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cpuid_dialog.h"
#include "resources/resource_ids.h"
#include "support/dump_text.h"
#include "support/fake_program_context.h"
#include "ui/controls.h"

namespace {

constexpr int kList = IDC_CPUID_LIST;

std::string PentiumDump()
{
    return DumpText().Vendor("GenuineIntel", 1).Leaf(1, 0x00000543, 0, 0, 0x008001BF).str();
}

// Answers the four range maxima from its fields and every other leaf with the
// leaf number in EAX; records the sub-leaves it was asked for.
struct FakeCpuid {
    // Returned in EAX for leaves 0, 0x80000000, 0x80860000 and 0xC0000000 respectively; those are
    // the only leaves the fake treats as range bases.
    uint32_t standardMax = 0;
    uint32_t extendedMax = 0;
    uint32_t transmetaMax = 0;
    uint32_t centaurMax = 0;
    // The sub-leaf of every call, in call order; it stays empty if the dialog never calls the
    // instruction.
    std::vector<uint32_t> subleaves;

    // The callback captures this, so the FakeCpuid must outlive every dialog built from the
    // source. Passing false marks the instruction as absent.
    ReportCpuid Source(bool present = true)
    {
        ReportCpuid s;
        s.present = present;
        s.cpuid = [this](uint32_t leaf, uint32_t subleaf) {
            subleaves.push_back(subleaf);
            // A leaf that is not a range base answers EAX = leaf and EBX = ~leaf; leaf 2, for
            // example, gives EAX 0x00000002 and EBX 0xFFFFFFFD.
            CpuidRegs r{leaf, ~leaf, 0xCCCCCCCC, 0x0000000D};
            if (leaf == 0) r.eax = standardMax;
            if (leaf == 0x80000000) r.eax = extendedMax;
            if (leaf == 0x80860000) r.eax = transmetaMax;
            if (leaf == 0xC0000000) r.eax = centaurMax;
            return r;
        };
        return s;
    }
};

// The leaf of every row, read back from the first column.
std::vector<uint32_t> ListedLeaves(const CCpuidDialog& dialog)
{
    // Parses column 0 of each row in base 16; any cell that does not parse fails the check and
    // prints the cell's text.
    std::vector<uint32_t> leaves;
    ui::ListView* list = dialog.listView(kList);
    for (int row = 0; row < list->itemCount(); ++row) {
        bool ok = false;
        leaves.push_back(list->itemText(row, 0).toUInt(&ok, 16));
        EXPECT_TRUE(ok) << list->itemText(row, 0).toStdString();
    }
    return leaves;
}

// Expands inclusive ranges in order; {{0, 2}, {0x80000000, 0x80000001}} gives 0, 1, 2, 0x80000000,
// 0x80000001. The counter is 64-bit, so a last value of 0xFFFFFFFF cannot wrap and loop forever.
std::vector<uint32_t> Leaves(const std::vector<std::pair<uint32_t, uint32_t>>& ranges)
{
    std::vector<uint32_t> out;
    for (auto [first, last] : ranges)
        for (uint64_t leaf = first; leaf <= last; ++leaf)
            out.push_back(static_cast<uint32_t>(leaf));
    return out;
}

// Leaf 0 is always listed. Another range is listed only when its maximum lies strictly above its
// own base: 0x80000004 is below the Transmeta base 0x80860000, so it adds no Transmeta rows. A
// maximum of 0xFFFFFFFF is cut to 256 leaves, base through base + 0xFF.
TEST(InfoDialogsCpuid, RowsFollowTheRangeMaxima)
{
    struct Case {
        const char* name;
        uint32_t standardMax, extendedMax, transmetaMax, centaurMax;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;  // expected rows
    };
    // clang-format off
    const Case cases[] = {
        {"StandardOnly",        2, 0,          0,          0,          {{0, 2}}},
        {"LeafZeroAlwaysListed",0, 0,          0,          0,          {{0, 0}}},
        {"StandardAndExtended", 2, 0x80000004, 0,          0,          {{0, 2}, {0x80000000, 0x80000004}}},
        {"ExtendedMaxIsBase",   1, 0x80000000, 0,          0,          {{0, 1}}},
        {"ExtendedBelowBase",   1, 0x00000002, 0,          0,          {{0, 1}}},
        {"TransmetaBelowBase",  1, 0x80000004, 0x80000004, 0,          {{0, 1}, {0x80000000, 0x80000004}}},
        {"TransmetaAtBase",     1, 0,          0x80860000, 0,          {{0, 1}}},
        {"Transmeta",           1, 0x80000006, 0x80860007, 0,          {{0, 1}, {0x80000000, 0x80000006}, {0x80860000, 0x80860007}}},
        {"CentaurRange",        1, 0x80000006, 0,          0xC0000001, {{0, 1}, {0x80000000, 0x80000006}, {0xC0000000, 0xC0000001}}},
        {"CentaurAtBase",       1, 0,          0,          0xC0000000, {{0, 1}}},
        {"AbsurdStandard",      0xFFFFFFFF, 0, 0,          0,          {{0, 255}}},
        {"AbsurdExtended",      0, 0xFFFFFFFF, 0,          0,          {{0, 0}, {0x80000000, 0x800000FF}}},
        {"AbsurdTransmeta",     0, 0,          0xFFFFFFFF, 0,          {{0, 0}, {0x80860000, 0x808600FF}}},
        {"AbsurdCentaur",       0, 0,          0,          0xFFFFFFFF, {{0, 0}, {0xC0000000, 0xC00000FF}}},
        {"AbsurdEverywhere",    0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
         {{0, 255}, {0x80000000, 0x800000FF}, {0x80860000, 0x808600FF}, {0xC0000000, 0xC00000FF}}},
    };
    // clang-format on
    FakeProgramContext main(PentiumDump());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCpuid fake{c.standardMax, c.extendedMax, c.transmetaMax, c.centaurMax, {}};
        CCpuidDialog dialog(main, fake.Source());
        dialog.show();
        EXPECT_EQ(ListedLeaves(dialog), Leaves(c.ranges));
        // Every query the dialog makes must use sub-leaf 0.
        for (uint32_t subleaf : fake.subleaves) EXPECT_EQ(subleaf, 0u);
        dialog.close();
    }
}

// The maxima 2 and 0x80000004 give leaves 0 to 2 (3 rows) plus 0x80000000 to 0x80000004 (5 rows),
// which makes 8.
TEST(InfoDialogsCpuid, PartExampleHasEightRows)
{
    FakeProgramContext main(PentiumDump());
    FakeCpuid fake{2, 0x80000004, 0, 0, {}};
    CCpuidDialog dialog(main, fake.Source());
    dialog.show();
    EXPECT_EQ(dialog.listView(kList)->itemCount(), 8);
    dialog.close();
}

TEST(InfoDialogsCpuid, NoCpuidInstructionNoRows)
{
    FakeProgramContext main(PentiumDump());
    FakeCpuid fake{2, 0x80000004, 0, 0, {}};
    // With the instruction absent the list keeps its five columns but gets no rows, and the
    // callback is never called.
    CCpuidDialog dialog(main, fake.Source(false));
    dialog.show();
    EXPECT_EQ(dialog.listView(kList)->itemCount(), 0);
    EXPECT_EQ(dialog.listView(kList)->columnCount(), 5);
    EXPECT_TRUE(fake.subleaves.empty());
    dialog.close();
}

TEST(InfoDialogsCpuid, ReplayedProcessorCellsAreHexWithPrefix)
{
    // A VIA Nehemiah-like processor: two standard, seven extended and two Centaur
    // leaves, no Transmeta ones.
    const std::string dump = DumpText()
                                 .Vendor("CentaurHauls", 1)
                                 .Leaf(1, 0x00000698, 0, 0, 0x0381b93f)
                                 .Leaf(0x80000000, 0x80000006, 0, 0, 0)
                                 .Leaf(0x80000001, 0, 0, 0, 0)
                                 .Brand("VIA Nehemiah")
                                 .Leaf(0x80000005, 0, 0x08800880, 0x40040120, 0x40040120)
                                 .Leaf(0x80000006, 0, 0, 0x00408120, 0)
                                 .Leaf(0xC0000000, 0xC0000001, 0, 0, 0)
                                 .Leaf(0xC0000001, 0, 0, 0, 0x000000dd)
                                 .str();
    FakeProgramContext main(dump);
    // Here the rows come from the replayed dump rather than from FakeCpuid.
    CCpuidDialog dialog(main, ReportCpuidFromPort(main.replay().port()));
    dialog.show();
    ui::ListView* list = dialog.listView(kList);
    // The vendor leaf's maximum of 1 gives 2 standard rows, 0x80000006 gives 7 extended rows and
    // 0xC0000001 gives 2 Centaur rows: 11 in all. The ASSERT stops the test before any missing row
    // is indexed.
    ASSERT_EQ(list->itemCount(), 11);

    struct Cell {
        int row;
        const char* cells[5];
    };
    // clang-format off
    const Cell rows[] = {
        { 0, {"0x00000000", "0x00000001", "0x746E6543", "0x736C7561", "0x48727561"}},
        { 1, {"0x00000001", "0x00000698", "0x00000000", "0x00000000", "0x0381B93F"}},
        { 2, {"0x80000000", "0x80000006", "0x00000000", "0x00000000", "0x00000000"}},
        { 7, {"0x80000005", "0x00000000", "0x08800880", "0x40040120", "0x40040120"}},
        { 9, {"0xC0000000", "0xC0000001", "0x00000000", "0x00000000", "0x00000000"}},
        {10, {"0xC0000001", "0x00000000", "0x00000000", "0x00000000", "0x000000DD"}},
    };
    // clang-format on
    for (const Cell& r : rows) {
        // Every cell is eight upper-case hex digits after "0x": 0x0381b93f reads "0x0381B93F" and
        // 0xdd reads "0x000000DD". Row 7 is 0x80000005, since it follows the 2 standard rows and 5
        // extended ones.
        for (int column = 0; column < 5; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << r.row << " column " << column);
            EXPECT_EQ(list->itemText(r.row, column).toStdString(), r.cells[column]);
        }
    }
    dialog.close();
}

TEST(InfoDialogsCpuid, FiveEqualColumnsBesideAScrollBar)
{
    FakeProgramContext main(PentiumDump());
    // A standard maximum of 0xFFFFFFFF is cut to 256 rows, which is enough to bring up the
    // vertical scroll bar.
    FakeCpuid fake{0xFFFFFFFF, 0, 0, 0, {}};  // enough rows for a vertical scroll bar
    CCpuidDialog dialog(main, fake.Source());
    dialog.show();
    // Processes pending events before any geometry or scroll bar state is read.
    QCoreApplication::processEvents();
    ui::ListView* list = dialog.listView(kList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->geometry(), dialog.mapDialogRect(QRect(7, 7, 260, 163)));

    const int inner = list->width() - 2 * list->frameWidth();
    const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const char* headings[] = {"CPUID", "EAX", "EBX", "ECX", "EDX"};
    ASSERT_EQ(list->columnCount(), 5);
    for (int column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        // Each column gets an equal share of the width left once the frame and the scroll bar are
        // taken off, using integer division. For example, an inner width of 500 with a 17-pixel
        // bar gives 483 / 5 = 96 per column.
        EXPECT_EQ(list->columnWidth(column), (inner - bar) / 5);
        EXPECT_EQ(list->horizontalHeaderItem(column)->text().toStdString(), headings[column]);
        const Qt::Alignment expected = column == 0 ? Qt::AlignHCenter : Qt::AlignLeft;
        EXPECT_EQ(list->item(0, column)->textAlignment() & Qt::AlignHorizontal_Mask, expected);
    }
    // With the vertical bar showing, the columns still fit across.
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    // A horizontal maximum of 0 means the five columns never overflow the width.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    dialog.close();
}

TEST(InfoDialogsCpuid, ModernListGridFullRowFixedHeader)
{
    FakeProgramContext main(PentiumDump());
    FakeCpuid fake{1, 0, 0, 0, {}};
    CCpuidDialog dialog(main, fake.Source());
    dialog.show();
    ui::ListView* list = dialog.listView(kList);
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QHeaderView* header = list->horizontalHeader();
    EXPECT_FALSE(header->sectionsClickable());
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(header->sectionResizeMode(column), QHeaderView::Fixed);
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("CPUID Information"));
    dialog.close();
}

// The grid with full-row selection starts at version 470, and the disabled header starts only at
// 471; 469 and below get neither.
TEST(InfoDialogsCpuid, ListStyleByCommonControlsVersion)
{
    struct Case {
        int version;
        bool gridAndFullRow;
        bool headerDisabled;
    };
    // clang-format off
    const Case cases[] = {
        {400, false, false},
        {469, false, false},
        {470, true,  false},
        {471, true,  true},
        {600, true,  true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const CpuidListStyle style = CpuidListStyleFor(c.version);
        EXPECT_EQ(style.gridAndFullRow, c.gridAndFullRow);
        EXPECT_EQ(style.headerDisabled, c.headerDisabled);
    }
}

TEST(InfoDialogsCpuid, ReopeningStartsFromAnEmptyList)
{
    FakeProgramContext main(PentiumDump());
    FakeCpuid fake{2, 0x80000001, 0, 0, {}};
    // Each opening builds a new dialog over the same fake and must show exactly five leaves, so no
    // rows carry over. The subleaves record keeps growing across openings but is not checked here.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        CCpuidDialog dialog(main, fake.Source());
        dialog.show();
        EXPECT_EQ(ListedLeaves(dialog), Leaves({{0, 2}, {0x80000000, 0x80000001}}));
        dialog.close();
    }
}

TEST(InfoDialogsCpuid, EnterAndEscapeClose)
{
    FakeProgramContext main(PentiumDump());
    FakeCpuid fake{1, 0, 0, 0, {}};
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        CCpuidDialog dialog(main, fake.Source());
        dialog.show();
        // Return has to accept the dialog and Escape has to reject it; both keys must hide it.
        QTest::keyClick(&dialog, key);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
    }
}

}  // namespace
