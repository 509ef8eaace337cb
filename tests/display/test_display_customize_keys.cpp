// The Customize dialog's Quick Select colour panels work from the keyboard: Tab reaches
// them after the LCD colour buttons and leaves them for the clock settings, the arrow
// keys, Home and End move among them, Space or Enter applies the focused panel's
// colours as a click does, and a focus frame shows the panel that has the focus.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusFrame>
#include <QTest>
#include <memory>

#include "display/customize_dialog.h"
#include "display/lcd_control.h"
#include "resources/resource_ids.h"
#include "support/dump_text.h"
#include "support/fake_program_context.h"
#include "ui/message_box.h"

namespace {

constexpr int kSelectGrid = IDC_SELECT_LCD_GRID;

bool HasColoursOf(const CCustomizeDialog& dialog, int preset)
{
    const LcdColors& colors = dialog.Preset(preset)->Panel().Colors();
    return dialog.GridColor() == colors.grid && dialog.OnColor() == colors.on &&
           dialog.OffColor() == colors.off;
}

QWidget* Focused(CCustomizeDialog& dialog)
{
    return dialog.focusWidget();
}

void Key(CCustomizeDialog& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* target = Focused(dialog);
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
}

TEST(CustomizeKeys, PresetsAreReachedAndChosenWithTheKeyboard)
{
    ui::setMessageHook([](const ui::Message&) { return ui::kIdOk; });
    FakeProgramContext main(DumpText().Vendor("GenuineIntel", 1).Leaf(1, 0x686, 0, 0, 0).str());
    auto dialog = std::make_unique<CCustomizeDialog>(main);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());

    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(dialog->Preset(i)->focusPolicy(), Qt::StrongFocus) << i;
        EXPECT_FALSE(dialog->Preset(i)->accessibleName().isEmpty()) << i;
    }

    // Tab from the last LCD colour button lands on the first panel.
    dialog->control(kSelectGrid)->setFocus(Qt::TabFocusReason);
    Key(*dialog, Qt::Key_Tab);
    ASSERT_EQ(Focused(*dialog), dialog->Preset(0));
    auto* frame = dialog->findChild<QFocusFrame*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->widget(), dialog->Preset(0));

    // Arrows move, Space applies.
    Key(*dialog, Qt::Key_Right);
    Key(*dialog, Qt::Key_Right);
    Key(*dialog, Qt::Key_Down);
    Key(*dialog, Qt::Key_Left);
    ASSERT_EQ(Focused(*dialog), dialog->Preset(2));
    EXPECT_EQ(frame->widget(), dialog->Preset(2));
    EXPECT_FALSE(HasColoursOf(*dialog, 2));
    Key(*dialog, Qt::Key_Space);
    EXPECT_TRUE(HasColoursOf(*dialog, 2));
    EXPECT_TRUE(dialog->isVisible());

    // End, then Enter: the last panel, and Enter does not close the dialog.
    Key(*dialog, Qt::Key_End);
    ASSERT_EQ(Focused(*dialog), dialog->Preset(9));
    Key(*dialog, Qt::Key_Return);
    EXPECT_TRUE(HasColoursOf(*dialog, 9));
    EXPECT_TRUE(dialog->isVisible());
    Key(*dialog, Qt::Key_Right);  // stays on the last one
    EXPECT_EQ(Focused(*dialog), dialog->Preset(9));
    Key(*dialog, Qt::Key_Home);
    EXPECT_EQ(Focused(*dialog), dialog->Preset(0));

    // Tab leaves the panels for the clock settings; Shift+Tab comes back.
    Key(*dialog, Qt::Key_End);
    Key(*dialog, Qt::Key_Tab);
    EXPECT_EQ(Focused(*dialog), dialog->control(IDC_NO_LOAD));
    Key(*dialog, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(*dialog), dialog->Preset(9));

    dialog->close();
    dialog.reset();
    ui::setMessageHook({});
}

}  // namespace
