// Copying from the CPUID Information dialog: Ctrl+C copies the selected rows, the
// context menu copies them or the whole table, as tab-separated lines ending in LF.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QTest>
#include <cstdint>
#include <string>

#include "cpuid_dialog.h"
#include "resources/resource_ids.h"
#include "support/dump_text.h"
#include "support/fake_program_context.h"
#include "ui/controls.h"

namespace {

constexpr int kList = IDC_CPUID_LIST;

// Leaf 0 reports leaf 2 as the highest; leaf n answers n, n+1, n+2, n+3.
ReportCpuid Source()
{
    ReportCpuid s;
    s.present = true;
    // Because everything from 0x80000000 up answers zero, no extended leaves are added, which is
    // why each test can assert exactly three rows, for leaves 0, 1 and 2.
    s.cpuid = [](uint32_t leaf, uint32_t) {
        if (leaf == 0) return CpuidRegs{2, 0x756E6547, 0x6C65746E, 0x49656E69};
        if (leaf >= 0x80000000u) return CpuidRegs{0, 0, 0, 0};
        return CpuidRegs{leaf, leaf + 1, leaf + 2, leaf + 3};
    };
    return s;
}

// Each row is the leaf, then EAX, EBX, ECX and EDX, as eight hex digits after 0x, tab-separated
// and ending in LF. For leaf 1 the lambda gives 1, 2, 3, 4, hence kRow1. The rows come from
// Source, not from the dump text given to FakeProgramContext.
const char kRow0[] = "0x00000000\t0x00000002\t0x756E6547\t0x6C65746E\t0x49656E69\n";
const char kRow1[] = "0x00000001\t0x00000001\t0x00000002\t0x00000003\t0x00000004\n";
const char kRow2[] = "0x00000002\t0x00000002\t0x00000003\t0x00000004\t0x00000005\n";

// An action text may carry a tab and more text after it, such as a shortcut. Only the part before
// the first tab is compared, and exactly, so "Copy" never matches "Copy Table". Returns nullptr
// when nothing matches, which the ASSERT_NE checks turn into a stop.
QAction* Action(ui::ListView* list, const QString& text)
{
    for (QAction* action : list->actions()) {
        if (action->text().section('\t', 0, 0) == text) return action;
    }
    return nullptr;
}

TEST(InfoDialogsCpuidCopy, RowsAndTableAsTabSeparatedText)
{
    FakeProgramContext main(DumpText().Vendor("GenuineIntel", 1).Leaf(1, 0x543, 0, 0, 0).str());
    CCpuidDialog dialog(main, Source());
    dialog.show();
    ui::ListView* list = dialog.listView(kList);
    ASSERT_EQ(list->itemCount(), 3);
    QClipboard* clipboard = QGuiApplication::clipboard();

    // A click on one cell, Ctrl+C: the whole row.
    clipboard->clear();
    list->setFocus();
    // The click lands on column 3 of row 1, yet all five cells of that row are copied, because the
    // list selects whole rows.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(1, 3)).center());
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text().toStdString(), kRow1);

    // Two rows selected: both, in table order.
    list->clearSelection();
    // Row 2 is selected before row 0, but the copied text lists row 0 first: lines follow table
    // order, not the order of selection.
    list->selectionModel()->select(list->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text().toStdString(), std::string(kRow0) + kRow2);

    // The context menu offers the same and the whole table with its headings.
    EXPECT_EQ(list->contextMenuPolicy(), Qt::ActionsContextMenu);
    QAction* copy = Action(list, "Copy");
    QAction* table = Action(list, "Copy Table");
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(table, nullptr);
    // Clearing first shows that the Copy action itself writes the clipboard; rows 0 and 2 are
    // still selected from the step above.
    clipboard->clear();
    copy->trigger();
    EXPECT_EQ(clipboard->text().toStdString(), std::string(kRow0) + kRow2);
    // Copy Table ignores the selection and puts a heading line before all three rows.
    table->trigger();
    EXPECT_EQ(clipboard->text().toStdString(),
              std::string("CPUID\tEAX\tEBX\tECX\tEDX\n") + kRow0 + kRow1 + kRow2);
    // Lines are separated by LF alone, never CRLF.
    EXPECT_FALSE(clipboard->text().contains('\r'));
    dialog.close();
}

// Rows are chosen as in any list: Shift extends the selection, Ctrl adds a row.
TEST(InfoDialogsCpuidCopy, RowsChosenWithShiftOrCtrlAreCopiedTogether)
{
    FakeProgramContext main(DumpText().Vendor("GenuineIntel", 1).Leaf(1, 0x543, 0, 0, 0).str());
    CCpuidDialog dialog(main, Source());
    dialog.show();
    ui::ListView* list = dialog.listView(kList);
    ASSERT_EQ(list->itemCount(), 3);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Each click goes to column 2 of the given row; any column selects the whole row.
    const auto cell = [list](int row) {
        return list->visualRect(list->model()->index(row, 2)).center();
    };
    list->setFocus();

    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell(0));
    // Shift extends from row 0, the anchor set by the plain click, through row 2, so row 1 is
    // included.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell(2));
    clipboard->clear();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text().toStdString(), std::string(kRow0) + kRow1 + kRow2);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell(2));
    // The plain click resets the selection to row 2; Ctrl then adds row 0 without dropping row 2,
    // and row 1 stays out.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(0));
    clipboard->clear();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text().toStdString(), std::string(kRow0) + kRow2);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell(1));
    // Shift+Down extends from the clicked row 1 to row 2.
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    clipboard->clear();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text().toStdString(), std::string(kRow1) + kRow2);
    dialog.close();
}

}  // namespace
