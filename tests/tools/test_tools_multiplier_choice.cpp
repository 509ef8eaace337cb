// What counts as a choice in the multiplier dialog's lists: the mouse wheel and keys
// that would step a closed list change nothing on the processor; a click or Enter on
// an entry of the opened list applies it; entries above the processor's maximum
// multiplier or voltage are disabled and refused however they are reached.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QStandardItemModel>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "test_tools_multiplier_rig.h"
#include "tools/multiplier_dialog.h"
#include "tools/multiplier_lists.h"
#include "ui/controls.h"
#include "ui/message_box.h"

namespace {

using namespace multiplier_test;

// The indexes of the list's entries that can be chosen.
std::vector<int> EnabledEntries(CMultiplierDialog& dialog, int id)
{
    std::vector<int> enabled;
    const auto* model = qobject_cast<const QStandardItemModel*>(dialog.comboBox(id)->model());
    EXPECT_NE(model, nullptr);
    for (int i = 0; model && i < model->rowCount(); ++i) {
        if (model->item(i)->isEnabled()) enabled.push_back(i);
    }
    return enabled;
}

std::vector<int> Range(int first, int last, std::vector<int> except = {})
{
    std::vector<int> out;
    for (int i = first; i <= last; ++i) {
        if (std::find(except.begin(), except.end(), i) == except.end()) out.push_back(i);
    }
    return out;
}

void Wheel(QWidget* widget, int delta)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

class MultiplierChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { ui::clearShownMessages(); }
    void TearDown() override { ui::clearShownMessages(); }
};

// K8 (maximum FID 10, maximum VID 2 = 1.500 V) and K7 (maximum FID 19 = x20.0, maximum
// VID 9 = 1.550 V; VID 15 has no voltage).
TEST_F(MultiplierChoiceTest, EntriesBeyondTheMaximumAreDisabled)
{
    struct Case {
        const char* name;
        std::string dump;
        std::vector<int> fids;
        std::vector<int> vids;
    };
    const Case cases[] = {
        {"K8", K8Dump(kK8Lo, kK8Hi), Range(0, 10), Range(2, 30)},
        // x21.0 (FID 23), x22.0 (25), x23.0 (30), x24.0 (31) are above x20.0.
        {"K7", K7Dump(kK7Lo, kK7Hi), Range(0, 31, {23, 25, 30, 31}), Range(9, 30, {15})},
        // A K8 whose maximum is x25.0 offers every multiplier, x20.0 to x25.0 included.
        {"K8Max42", K8Dump(0x002A0A08, 0x00000202), Range(0, 42), Range(0, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProgramContext main(c.dump);
        CMultiplierDialog dialog(main);
        dialog.show();
        EXPECT_EQ(EnabledEntries(dialog, IDC_FID_LIST), c.fids);
        EXPECT_EQ(EnabledEntries(dialog, IDC_VID_LIST), c.vids);
        dialog.close();
    }
}

// Nothing that only moves through a closed list reaches the processor, on either list.
TEST_F(MultiplierChoiceTest, WheelAndKeysOnAClosedListChangeNothing)
{
    struct Step {
        const char* name;
        int wheel;  // 0: a key instead
        Qt::Key key;
        const char* text;
    };
    const Step steps[] = {
        {"WheelDown", -120, Qt::Key_unknown, ""},
        {"WheelUp", 120, Qt::Key_unknown, ""},
        {"Down", 0, Qt::Key_Down, ""},
        {"Up", 0, Qt::Key_Up, ""},
        {"End", 0, Qt::Key_End, ""},
        {"Home", 0, Qt::Key_Home, ""},
        {"PageDown", 0, Qt::Key_PageDown, ""},
        {"PageUp", 0, Qt::Key_PageUp, ""},
        {"Letter", 0, Qt::Key_X, "x"},
        {"Digit", 0, Qt::Key_1, "1"},
    };
    RecordingContext main(K8Dump(kK8Lo, kK8Hi));
    CMultiplierDialog dialog(main);
    dialog.show();
    QTest::mouseClick(dialog.button(IDC_VOLTAGE_ENABLE), Qt::LeftButton);  // voltage list unlocked
    for (int id : {IDC_FID_LIST, IDC_VID_LIST}) {
        ui::ComboBox* list = dialog.comboBox(id);
        const int before = list->curSel();
        for (const Step& step : steps) {
            SCOPED_TRACE(std::to_string(id) + " " + step.name);
            list->setFocus();
            if (step.wheel != 0) {
                Wheel(list, step.wheel);
            } else {
                QTest::keyClick(list, step.key, Qt::NoModifier);
                if (*step.text) QTest::keyClicks(list, step.text);
            }
            EXPECT_EQ(list->curSel(), before);
            EXPECT_TRUE(main.recorder.sets.empty());
            list->hidePopup();
        }
    }
    EXPECT_EQ(main.Status(), Words(kK8Lo, kK8Hi));
    EXPECT_TRUE(ui::shownMessages().empty());
    dialog.close();
}

// Opened by the keyboard, the list applies the entry Enter is pressed on; a click on an
// entry does the same.
TEST_F(MultiplierChoiceTest, EnterOrClickOnAnEntryApplies)
{
    RecordingContext main(K8Dump(kK8Lo, kK8Hi));
    CMultiplierDialog dialog(main);
    dialog.show();
    ui::ComboBox* list = dialog.comboBox(IDC_FID_LIST);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);  // opens the list on x8.0
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(view->isVisible());
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_TRUE(main.recorder.sets.empty());  // moving through the open list applies nothing
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(main.recorder.sets, std::vector<SetCall>({{SI_FID_SET, 10}}));
    EXPECT_EQ(dialog.text(IDC_FID_CURRENT), "9.0");

    list->showPopup();
    ASSERT_TRUE(view->isVisible());
    const QModelIndex entry = view->model()->index(4, 0);  // x6.0
    view->scrollTo(entry);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(entry).center());
    EXPECT_EQ(main.recorder.sets.back(), (SetCall{SI_FID_SET, 4}));
    EXPECT_EQ(dialog.text(IDC_FID_CURRENT), "6.0");
    dialog.close();
}

// However a disabled entry gets chosen, it is refused with the reason and the list
// returns to the code the processor runs with.
TEST_F(MultiplierChoiceTest, DisabledEntriesAreRefused)
{
    struct Case {
        const char* name;
        std::string dump;
        int list;
        int index;
        int current;
        const char* message;
    };
    const Case cases[] = {
        {"K8FidAboveMaximum", K8Dump(kK8Lo, kK8Hi), IDC_FID_LIST, 42, 8,
         "x25.0 is not applied: Above the processor's maximum multiplier x9.0."},
        {"K8VidAboveMaximum", K8Dump(kK8Lo, kK8Hi), IDC_VID_LIST, 0, 2,
         "1.550V is not applied: Above the processor's maximum voltage 1.500V."},
        {"K7FidAboveMaximum", K7Dump(kK7Lo, kK7Hi), IDC_FID_LIST, 31, 12,
         "x24.0 is not applied: Above the processor's maximum multiplier x20.0."},
        {"K7VidWithoutVoltage", K7Dump(kK7Lo, kK7Hi), IDC_VID_LIST, 15, 12,
         "0.000V is not applied: This code has no voltage."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::clearShownMessages();
        RecordingContext main(c.dump);
        CMultiplierDialog dialog(main);
        dialog.show();
        QTest::mouseClick(dialog.button(IDC_VOLTAGE_ENABLE), Qt::LeftButton);
        ui::ComboBox* list = dialog.comboBox(c.list);

        // Through the open list: Enter on the entry.
        list->setFocus();
        list->showPopup();
        list->view()->setCurrentIndex(list->model()->index(c.index, 0));
        QTest::keyClick(list->view(), Qt::Key_Return);
        list->hidePopup();
        // And as a selection reported by the list itself.
        list->setCurrentIndex(c.index);
        emit list->activated(c.index);

        EXPECT_EQ(main.recorder.sets, std::vector<SetCall>{});
        EXPECT_EQ(list->curSel(), c.current);
        ASSERT_FALSE(ui::shownMessages().empty());
        EXPECT_EQ(ui::shownMessages().back().text, c.message);
        EXPECT_EQ(ui::shownMessages().back().icon, ui::MessageIcon::Warning);
        dialog.close();
    }
}

}  // namespace
