// The dialog framework on a template with every kind of control: widgets made,
// data exchange, command routing, keys, control replacement and colours.
#include "ui/controls.h"
#include "ui/dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using enum ui::ControlKind;

// clang-format off
constexpr ui::ControlTemplate kControls[] = {
    {2001, Label,         "Note",            7,   7,  60, 12, ui::kRight | ui::kVCenter},
    {2002, ValueBox,      "Static",         70,   7,  80, 12, ui::kCenter},
    {2003, Edit,          "serial",          7,  22, 143, 12, ui::kReadOnly | ui::kCenter},
    {2004, Edit,          "",                7,  37, 143, 12, 0},
    {2005, CheckBox,      "Gray",            7,  52,  60, 10, 0},
    {2006, Radio,         "No Load",         7,  65,  60, 10, 0},
    {2007, Radio,         "With Load",      70,  65,  60, 10, 0},
    {2008, Radio,         "Other group",     7,  78,  60, 10, ui::kGroup},
    {2009, ComboBox,      "",                7,  91,  60, 80, 0},
    {2010, Button,        "?",              70,  91,  20, 12, 0},
    {2011, DefaultButton, "Create",         95,  91,  55, 12, 0},
    {2012, ListView,      "",                7, 106, 143, 60, 0},
    {2013, Custom,        "Clock",         155,   7,  60, 30, ui::kBorder | ui::kNotify},
    {2014, Label,         "1",             155,  40,  20, 20, ui::kBorder | ui::kNotify},
    {  -1, GroupBox,      "Background",    155,  62,  60, 40, 0},
    {2015, Label,         "hidden",        155, 105,  60,  8, ui::kHidden},
};
// clang-format on

constexpr ui::DialogTemplate kTestDialog{
    9001,
    "Test Dialog",
    220,
    170,
    "MS UI Gothic",
    10,
    ui::kPopup | ui::kCaption | ui::kSystemMenu | ui::kModalFrame,
    nullptr,
    kControls,
};

// Records every command, and whether the base class handled it.
class RecordingDialog : public ui::Dialog {
public:
    RecordingDialog() : ui::Dialog(kTestDialog) {}

    std::vector<std::pair<int, int>> commands;
    int initCount = 0;

protected:
    void onInitDialog() override
    {
        ++initCount;
        ui::Dialog::onInitDialog();
    }
    bool onCommand(int id, int code) override
    {
        commands.emplace_back(id, code);
        return ui::Dialog::onCommand(id, code);
    }
};

using Commands = std::vector<std::pair<int, int>>;

struct KindCase {
    int id;
    const char* widgetClass;
};

// Checks the widget type chosen for each ControlKind and how template style bits map onto widget
// properties.
TEST(DialogFramework, EachKindBecomesItsWidget)
{
    RecordingDialog dialog;
    // clang-format off
    const KindCase cases[] = {
        {2001, "QLabel"},      {2002, "QLabel"},     {2003, "QLineEdit"}, {2004, "QLineEdit"},
        {2005, "QCheckBox"},   {2006, "QRadioButton"}, {2009, "ui::ComboBox"},
        {2010, "QPushButton"}, {2011, "QPushButton"}, {2012, "ui::ListView"}, {2013, "QFrame"},
    };
    // clang-format on
    for (const KindCase& c : cases) {
        // Tags any failure with the id being checked, since the loop body is shared by all cases.
        SCOPED_TRACE(c.id);
        // ASSERT stops this case before the next line dereferences a null control.
        ASSERT_NE(dialog.control(c.id), nullptr);
        // Both Label and ValueBox are expected to become QLabel, and Custom (2013) a plain QFrame.
        EXPECT_STREQ(dialog.control(c.id)->metaObject()->className(), c.widgetClass);
    }
    // 2003 carries kReadOnly | kCenter, while 2004 has no style bits and must stay editable.
    EXPECT_TRUE(dialog.edit(2003)->isReadOnly());
    // Only the horizontal bits are compared, so the line edit's vertical alignment is left free.
    EXPECT_EQ(dialog.edit(2003)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_FALSE(dialog.edit(2004)->isReadOnly());
    // 2009 has no sort style, so the combo box keeps insertion order.
    EXPECT_FALSE(dialog.comboBox(2009)->isSorted());
    // Only DefaultButton (2011) becomes the default push button; the plain Button 2010 must not.
    EXPECT_TRUE(static_cast<QPushButton*>(dialog.button(2011))->isDefault());
    EXPECT_FALSE(static_cast<QPushButton*>(dialog.button(2010))->isDefault());
    // kRight | kVCenter on 2001 must map to exactly AlignRight | AlignVCenter, with no other bits
    // set.
    EXPECT_EQ(dialog.label(2001)->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // kBorder on a label gives a QFrame::Box frame.
    EXPECT_EQ(dialog.label(2014)->frameShape(), QFrame::Box);
    // kHidden leaves the widget hidden even before the dialog is shown.
    EXPECT_TRUE(dialog.control(2015)->isHidden());
    EXPECT_EQ(dialog.windowTitle(), "Test Dialog");
    EXPECT_EQ(dialog.menu(), nullptr);
    // The popup, caption, system-menu and modal-frame styles yield the Qt::Dialog window type,
    // unlike the main template's Qt::Window.
    EXPECT_EQ(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
}

// Binds members of different types to a read-only edit, a label, a check box and a combo index,
// then moves data into the controls and back again.
TEST(DialogFramework, DataExchangeCoversTextsChecksAndListChoices)
{
    RecordingDialog dialog;
    QString serial = "0000-0F29-0000";
    QString note = "note";
    // Non-zero means ticked: 1 ticks 2005, and updateData(true) writes back 0 once the box is
    // cleared.
    int gray = 1;
    // A combo index: 1 selects the second string, "200", added just below.
    int choice = 1;
    // The strings must exist before initDialog, or index 1 would have nothing to select.
    dialog.comboBox(2009)->addString("100");
    dialog.comboBox(2009)->addString("200");
    dialog.bindText(2003, &serial);
    dialog.bindText(2001, &note);
    dialog.bindCheck(2005, &gray);
    dialog.bindComboIndex(2009, &choice);

    dialog.initDialog();  // the base initialisation puts members into controls
    // initDialog() reaches the onInitDialog override exactly once.
    EXPECT_EQ(dialog.initCount, 1);
    EXPECT_EQ(dialog.text(2003), "0000-0F29-0000");
    EXPECT_EQ(dialog.text(2001), "note");
    EXPECT_TRUE(dialog.isChecked(2005));
    // For a combo box, text() reports the selected string, which is how index 1 shows up as "200".
    EXPECT_EQ(dialog.text(2009), "200");

    dialog.edit(2003)->setText("changed");
    dialog.setChecked(2005, false);
    dialog.comboBox(2009)->setCurSel(0);
    // true copies controls into the bound members, so serial, gray and choice pick up the three
    // changes.
    dialog.updateData(true);
    EXPECT_EQ(serial, "changed");
    // The label was never changed, so its member keeps its value.
    EXPECT_EQ(note, "note");
    EXPECT_EQ(gray, 0);
    EXPECT_EQ(choice, 0);

    dialog.show();  // showing does not initialise a second time
    EXPECT_EQ(dialog.initCount, 1);
}

// Drives real mouse and key events through QTest and checks which of them reach onCommand, and
// with which notification code.
TEST(DialogFramework, UserActionsArriveAsCommandsWithTheirCodes)
{
    RecordingDialog dialog;
    dialog.comboBox(2009)->addString("100");
    dialog.comboBox(2009)->addString("200");
    // The dialog is shown first so its widgets can receive the simulated input.
    dialog.show();

    QTest::mouseClick(dialog.button(2010), Qt::LeftButton);
    QTest::mouseClick(dialog.button(2005), Qt::LeftButton);
    // 2013 and 2014 carry kNotify, so clicks on them are reported even though neither is a button.
    QTest::mouseClick(dialog.control(2013), Qt::LeftButton);
    QTest::mouseClick(dialog.control(2014), Qt::LeftButton);
    QTest::mouseClick(dialog.control(2001), Qt::LeftButton);  // a label without kNotify
    // One step down selects an item, which is reported as a single kSelChange.
    QTest::keyClick(dialog.comboBox(2009), Qt::Key_Down);
    // Two typed characters give two kEditChange commands, one per text change.
    QTest::keyClicks(dialog.edit(2004), "ab");
    // The commands arrive in the order of the actions; 2001 is absent because it lacks kNotify.
    EXPECT_EQ(dialog.commands, (Commands{{2010, ui::kClicked},
                                         {2005, ui::kClicked},
                                         {2013, ui::kClicked},
                                         {2014, ui::kClicked},
                                         {2009, ui::kSelChange},
                                         {2004, ui::kEditChange},
                                         {2004, ui::kEditChange}}));
    // The click ticked the check box, which started unticked.
    EXPECT_TRUE(dialog.isChecked(2005));

    // Changes made by the program report nothing.
    dialog.commands.clear();
    // setCurSel, setText and setChecked change state without emitting commands, unlike the same
    // changes made by the user above.
    dialog.comboBox(2009)->setCurSel(0);
    dialog.setText(2004, "typed by code");
    dialog.setChecked(2005, false);
    EXPECT_TRUE(dialog.commands.empty());

    // A disabled static reports no clicks.
    dialog.enableControl(2014, false);
    // This is the same click on 2014 as before, now ignored because the label is disabled.
    QTest::mouseClick(dialog.control(2014), Qt::LeftButton);
    EXPECT_TRUE(dialog.commands.empty());
}

// 2006 and 2007 form one group, and kGroup on 2008 starts another, so ticking 2008 leaves the
// first group alone.
TEST(DialogFramework, RadiosAreExclusiveWithinTheirGroupOnly)
{
    RecordingDialog dialog;
    dialog.show();
    QTest::mouseClick(dialog.button(2006), Qt::LeftButton);
    QTest::mouseClick(dialog.button(2008), Qt::LeftButton);
    EXPECT_TRUE(dialog.isChecked(2006));
    EXPECT_TRUE(dialog.isChecked(2008));
    // Ticking 2007 clears 2006 within its group, while 2008 stays ticked.
    QTest::mouseClick(dialog.button(2007), Qt::LeftButton);
    EXPECT_FALSE(dialog.isChecked(2006));
    EXPECT_TRUE(dialog.isChecked(2007));
    EXPECT_TRUE(dialog.isChecked(2008));
    // The program may clear a group completely.
    dialog.setChecked(2007, false);
    // Both radios of the first group are now clear.
    EXPECT_FALSE(dialog.isChecked(2006));
    EXPECT_FALSE(dialog.isChecked(2007));
    // Ticking a radio again works after its group was emptied.
    dialog.setChecked(2006, true);
    EXPECT_TRUE(dialog.isChecked(2006));
}

// Enter goes to the default button and, once that button is disabled, to the OK command; Escape
// from an edit reaches Cancel.
TEST(DialogFramework, EnterPressesTheDefaultButtonAndEscCancels)
{
    RecordingDialog dialog;
    dialog.show();
    // The key goes to the dialog itself: the default button 2011 reports a click and the dialog
    // stays open.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.commands, (Commands{{2011, ui::kClicked}}));

    // With the default button disabled, Enter is OK and the dialog ends accepted.
    dialog.commands.clear();
    dialog.enableControl(2011, false);
    // With 2011 disabled, Return produces kIdOk, whose base handling accepts and hides the dialog.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.commands, (Commands{{ui::kIdOk, ui::kClicked}}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());

    // The dialog is shown again so the Escape key has a visible dialog to reject.
    dialog.show();
    dialog.commands.clear();
    // Escape is sent to edit 2004, so it must travel from a child control up to the dialog.
    QTest::keyClick(dialog.edit(2004), Qt::Key_Escape);
    EXPECT_EQ(dialog.commands, (Commands{{ui::kIdCancel, ui::kClicked}}));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

// A main-window-like dialog: Enter and the close box do not end it.
class StayingDialog : public ui::Dialog {
public:
    StayingDialog() : ui::Dialog(kTestDialog) {}
    int okCount = 0;

protected:
    // Counts Enter-as-OK without calling the base, so the dialog is not ended.
    void onOK() override { ++okCount; }
    // Leaving this empty, without a call to the base, makes close() refuse.
    void onClose() override {}
};

TEST(DialogFramework, HandlersDecideWhetherTheDialogEnds)
{
    StayingDialog dialog;
    dialog.show();
    dialog.enableControl(2011, false);
    // Enter from the edit, with the default button disabled, reaches onOK exactly once.
    QTest::keyClick(dialog.edit(2004), Qt::Key_Return);
    EXPECT_EQ(dialog.okCount, 1);
    EXPECT_TRUE(dialog.isVisible());
    // close() returns false because onClose does nothing.
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());

    RecordingDialog closing;
    closing.show();
    // With the base onClose, closing is reported as a Cancel click and the dialog is hidden.
    EXPECT_TRUE(closing.close());
    EXPECT_EQ(closing.commands, (Commands{{ui::kIdCancel, ui::kClicked}}));
    EXPECT_FALSE(closing.isVisible());
}

// Stands in for an LCD panel that takes a placeholder's place.
class Panel : public QWidget {
public:
    using QWidget::QWidget;
};

// Swaps the Custom placeholder 2013 for another widget and checks that the replacement takes its
// geometry, parent, visibility and click reporting.
TEST(DialogFramework, ReplacedControlKeepsPlaceStateAndClicks)
{
    RecordingDialog dialog;
    // The geometry is taken before the swap, because the panel must receive the placeholder's
    // place.
    const QRect place = dialog.control(2013)->geometry();
    dialog.enableControl(2013, true);
    // Created without a parent; replaceControl gives it the dialog's client area as parent, as
    // checked below.
    auto* panel = new Panel;
    // replaceControl returns the widget it installed, and control() then finds it under the old
    // id.
    EXPECT_EQ(dialog.replaceControl(2013, panel), panel);
    EXPECT_EQ(dialog.control(2013), panel);
    EXPECT_EQ(panel->geometry(), place);
    EXPECT_EQ(panel->parentWidget(), dialog.client());
    dialog.show();
    EXPECT_TRUE(panel->isVisible());
    // Panel has no click handling of its own, yet the click arrives as 2013 kClicked.
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_EQ(dialog.commands, (Commands{{2013, ui::kClicked}}));

    // A hidden placeholder gives a hidden replacement; an unknown id takes nothing.
    auto* hidden = new Panel;
    // 2015 is kHidden in the template, and the replacement inherits that state.
    dialog.replaceControl(2015, hidden);
    EXPECT_TRUE(hidden->isHidden());
    // 4242 is not a template id, so nothing is replaced and null comes back.
    EXPECT_EQ(dialog.replaceControl(4242, new Panel), nullptr);
}

// Exercises the ListView: columns with alignment, rows with texts, display styles and clearing.
TEST(DialogFramework, ListViewHoldsRowsAndAlignedColumns)
{
    RecordingDialog dialog;
    ui::ListView* list = dialog.listView(2012);
    ASSERT_NE(list, nullptr);
    // Two columns of half the client width each; a client width of 280 gives 140 per column.
    const int width = list->clientWidth() / 2;
    // insertColumn returns the index the column took.
    EXPECT_EQ(list->insertColumn(0, "CPUID", Qt::AlignHCenter, width), 0);
    EXPECT_EQ(list->insertColumn(1, "EAX", Qt::AlignLeft, width), 1);
    EXPECT_EQ(list->columnCount(), 2);
    EXPECT_EQ(list->columnWidth(0), width);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), "CPUID");

    // insertItem returns the row index and puts its text in column 0.
    EXPECT_EQ(list->insertItem(0, "0x00000000"), 0);
    EXPECT_EQ(list->insertItem(1, "0x00000001"), 1);
    // setItemText(row, column, text) reports success; row 5 does not exist among the 2 rows, so it
    // returns false.
    EXPECT_TRUE(list->setItemText(1, 1, "0x00000F29"));
    EXPECT_FALSE(list->setItemText(5, 1, "no such row"));
    EXPECT_EQ(list->itemCount(), 2);
    EXPECT_EQ(list->itemText(1, 0), "0x00000001");
    EXPECT_EQ(list->itemText(1, 1), "0x00000F29");
    // A cell's alignment follows its column: centred in column 0, left in column 1.
    EXPECT_EQ(list->item(1, 0)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(list->item(1, 1)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    list->setGridLines(true);
    list->setFullRowSelect(true);
    // The effect of setHeaderEnabled(false) is checked through unclickable sections and a fixed
    // resize mode.
    list->setHeaderEnabled(false);
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(list->horizontalHeader()->sectionsClickable());
    EXPECT_EQ(list->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);

    list->deleteAllItems();
    EXPECT_EQ(list->itemCount(), 0);
    // Rows are cleared first, then columns, and each count drops to 0.
    list->deleteAllColumns();
    EXPECT_EQ(list->columnCount(), 0);
    // The scroll bar extent stays positive even with the list empty.
    EXPECT_GT(list->scrollBarExtent(), 0);
}

// Paints the client area with a red brush and the statics in blue, checks pixels and palettes,
// then checks that both settings can be undone.
TEST(DialogFramework, BackgroundShowsThroughStaticsAndTextsTakeTheirColour)
{
    RecordingDialog dialog;
    dialog.setBackgroundBrush(QColor(200, 0, 0));
    dialog.setStaticTextColor(QColor(0, 0, 255));
    // 2001 is disabled before showing, so its disabled text colour can be checked.
    dialog.enableControl(2001, false);
    dialog.show();
    // Grabbing the client widget gives its pixels as drawn, brush included.
    const QImage picture = dialog.client()->grab().toImage();
    // A blank spot of the client area and the inside of a label both show the brush.
    const QRect note = dialog.control(2002)->geometry();
    // No control reaches this corner: the widest control ends at 215 of 220 units and the lowest
    // at 166 of 170, so only the brush shows.
    EXPECT_EQ(picture.pixelColor(dialog.client()->width() - 2, dialog.client()->height() - 2),
              QColor(200, 0, 0));
    // Three pixels in from the left edge of 2002, the centred text "Static" leaves the spot empty,
    // so the brush shows through the label.
    EXPECT_EQ(picture.pixelColor(note.left() + 3, note.center().y()), QColor(200, 0, 0));

    const QPalette value = dialog.control(2002)->palette();
    // The static text colour reaches the label through its palette's WindowText role.
    EXPECT_EQ(value.color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 255));
    // A disabled label keeps the grey text of disabled controls.
    const QPalette note1 = dialog.control(2001)->palette();
    EXPECT_NE(note1.color(QPalette::Disabled, QPalette::WindowText), QColor(0, 0, 255));
    // Buttons keep their own colours.
    EXPECT_NE(dialog.control(2010)->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(0, 0, 255));

    // NoBrush and an invalid QColor undo the earlier settings.
    dialog.setBackgroundBrush(Qt::NoBrush);
    dialog.setStaticTextColor(QColor());
    const QImage plain = dialog.client()->grab().toImage();
    // The same spot inside 2002 no longer shows red.
    EXPECT_NE(plain.pixelColor(note.left() + 3, note.center().y()), QColor(200, 0, 0));
    EXPECT_NE(dialog.control(2002)->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(0, 0, 255));
}

}  // namespace
