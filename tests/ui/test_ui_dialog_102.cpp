// The main window's template 102 built into widgets: every control with its kind,
// text, alignment, state and pixel rectangle.
#include "resources/dialog_102.h"
#include "resources/resource_ids.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/menu.h"

#include <QColor>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The widget a row expects: Value is a sunken, framed QLabel, Rule a horizontal line frame, Group
// a QGroupBox and Combo a ui::ComboBox.
enum Kind { Label, Value, Combo, Group, Rule, Button };
// None marks rows whose alignment is never checked: combos, rules, groups and buttons.
enum Align { Left, Centre, Right, None };
// Bit flags combined with |, as in Hidden | Disabled; Normal is the absence of both.
enum State : unsigned { Normal = 0, Hidden = 1, Disabled = 2 };

struct Expected {
    // -1 marks unnamed controls, which findControl then locates by place and text.
    int id;
    Kind kind;
    const char* text;
    // Template units, which expectedRect converts to pixels.
    int x, y, w, h;
    Align align;
    // Holds a set of State bits rather than a single State, so combinations fit.
    unsigned state;
};

// The main window's layout as the window is described, typed here on its own.
// clang-format off
const Expected kExpected[] = {
    {-1,                        Label, "CPU Name",          5,   8,  47,  8, Right,  Normal},
    {IDC_CPU_NAME,              Value, "Edit",             54,   6, 126, 13, Centre, Normal},
    {IDC_PROCESS_RULE,          Value, "Edit",            181,   6,  38, 13, Centre, Normal},
    {-1,                        Label, "um",              221,   8,  10,  8, Left,   Normal},
    {IDC_CPU_LIST,              Combo, "",                232,   6,  36, 84, None,   Normal},
    {-1,                        Label, "Code Name",         5,  22,  47,  8, Right,  Normal},
    {IDC_CODE_NAME,             Value, "Edit",             54,  20,  84, 12, Centre, Normal},
    {-1,                        Label, "Platform",        143,  22,  36,  8, Right,  Normal},
    {IDC_PLATFORM,              Value, "Edit",            181,  20,  86, 12, Centre, Normal},
    {-1,                        Label, "Vendor String",     0,  35,  52,  8, Right,  Normal},
    {IDC_VENDOR_STRING,         Value, "Edit",             54,  33,  84, 12, Centre, Normal},
    {-1,                        Label, "CPU Type",        143,  35,  36,  8, Right,  Normal},
    {IDC_CPU_TYPE,              Value, "Edit",            181,  33,  86, 12, Centre, Normal},
    {-1,                        Label, "Name String",       5,  48,  47,  8, Right,  Normal},
    {IDC_NAME_STRING,           Value, "Edit",             54,  46, 213, 12, Centre, Normal},
    {-1,                        Label, "Brand",            27,  61,  25,  8, Right,  Normal},
    {IDC_BRAND_ID,              Value, "Edit",             54,  59,  18, 12, Centre, Normal},
    {-1,                        Label, "APIC",             80,  61,  20,  8, Right,  Normal},
    {IDC_APIC_ID,               Value, "Edit",            104,  59,  18, 12, Centre, Normal},
    {-1,                        Label, "Number",          127,  61,  31,  8, Right,  Normal},
    {IDC_CPU_COUNT,             Value, "Edit",            163,  59,  18, 12, Centre, Normal},
    {-1,                        Label, "Hyper-Threading", 182,  61,  65,  8, Right,  Normal},
    {IDC_LOGICAL_COUNT,         Value, "Edit",            249,  59,  18, 12, Centre, Normal},
    {-1,                        Rule,  "",                  6,  73, 262,  1, None,   Normal},
    {-1,                        Label, "Family",            6,  80,  41,  8, Right,  Normal},
    {-1,                        Label, "Generation",        7,  91,  40,  8, Right,  Normal},
    {-1,                        Label, "Model",            68,  85,  25,  8, Right,  Normal},
    {-1,                        Label, "Stepping",        115,  85,  33,  8, Right,  Normal},
    {-1,                        Label, "FamilyEx",        170,  80,  33,  8, Right,  Normal},
    {IDC_FAMILY,                Value, "Edit",             50,  77,  17, 12, Centre, Normal},
    {IDC_MODEL,                 Value, "Edit",             96,  77,  17, 12, Centre, Normal},
    {IDC_STEPPING,              Value, "Edit",            150,  77,  17, 12, Centre, Normal},
    {IDC_FAMILY_EX,             Value, "Edit",            206,  77,  17, 12, Centre, Normal},
    {-1,                        Label, "(Standard)",      225,  78,  43,  8, Left,   Normal},
    {IDC_EXT_FAMILY,            Value, "Edit",             50,  90,  17, 12, Centre, Normal},
    {IDC_EXT_MODEL,             Value, "Edit",             96,  90,  17, 12, Centre, Normal},
    {IDC_EXT_STEPPING,          Value, "Edit",            150,  90,  17, 12, Centre, Normal},
    {IDC_EXT_FAMILY_EX,         Value, "Edit",            206,  90,  17, 12, Centre, Hidden | Disabled},
    {-1,                        Label, "(Extended)",      225,  92,  43,  8, Left,   Normal},
    {-1,                        Group, "",                  6, 100, 156, 87, None,   Normal},
    {-1,                        Group, "",                166, 100, 102, 87, None,   Normal},
    {IDC_READ_REGISTERS,        Button, "Read as admin...",  8, 107,  60, 11, None,   Hidden},
    {-1,                        Label, "Current",          70, 109,  33,  8, Centre, Normal},
    {-1,                        Label, "Original",        105, 109,  33,  8, Centre, Normal},
    {IDC_MEMORY_LABEL,          Label, "Memory",          169, 109,  43,  8, Right,  Normal},
    {IDC_MEMORY,                Value, "Edit",            213, 107,  26, 12, Right,  Normal},
    {-1,                        Label, "MB",              241, 109,  21,  8, Left,   Normal},
    {-1,                        Label, "Internal Clock",    7, 122,  61,  8, Right,  Normal},
    {IDC_CLOCK,                 Value, "Edit",             70, 120,  34, 12, Right,  Normal},
    {IDC_ORIGINAL_CLOCK,        Value, "Edit",            105, 120,  34, 12, Right,  Normal},
    {-1,                        Label, "MHz",             140, 122,  19,  8, Left,   Normal},
    {IDC_L1_LABEL,              Label, "L1 I-Cache",      167, 122,  45,  8, Right,  Normal},
    {IDC_L1_SIZE,               Value, "Edit",            213, 120,  26, 12, Right,  Normal},
    {IDC_L1_UNIT,               Label, "KuOps",           241, 122,  21,  8, Left,   Normal},
    {-1,                        Label, "System Clock",      7, 135,  61,  8, Right,  Normal},
    {IDC_SYSTEM_CLOCK,          Value, "Edit",             70, 133,  34, 12, Right,  Normal},
    {IDC_ORIGINAL_SYSTEM_CLOCK, Value, "Edit",            105, 133,  34, 12, Right,  Normal},
    {-1,                        Label, "MHz",             140, 135,  19,  8, Left,   Normal},
    {-1,                        Label, "L1 D-Cache",      167, 135,  45,  8, Right,  Normal},
    {IDC_L1_DATA_CACHE,         Value, "Edit",            213, 133,  26, 12, Right,  Normal},
    {-1,                        Label, "KB",              241, 135,  21,  8, Left,   Normal},
    {-1,                        Label, "System Bus",        7, 148,  61,  8, Right,  Normal},
    {IDC_SYSTEM_BUS,            Value, "Edit",             70, 146,  34, 12, Right,  Normal},
    {IDC_ORIGINAL_SYSTEM_BUS,   Value, "Edit",            105, 146,  34, 12, Right,  Normal},
    {-1,                        Label, "MHz",             140, 148,  19,  8, Left,   Normal},
    {-1,                        Label, "L2 Cache",        167, 148,  45,  8, Right,  Normal},
    {IDC_L2_CACHE,              Value, "Edit",            213, 146,  26, 12, Right,  Normal},
    {-1,                        Label, "KB",              241, 148,  21,  8, Left,   Normal},
    {-1,                        Label, "Multiplier",        7, 161,  61,  8, Right,  Normal},
    {IDC_MULTIPLIER,            Value, "Edit",             70, 159,  34, 12, Right,  Normal},
    {IDC_ORIGINAL_MULTIPLIER,   Value, "Edit",            105, 159,  34, 12, Right,  Normal},
    {IDC_L2_SPEED,              Value, "Edit",            178, 159,  26, 12, Centre, Normal},
    {IDC_L2_CLOCK,              Value, "Edit",            205, 159,  34, 12, Right,  Normal},
    {-1,                        Label, "MHz",             241, 161,  21,  8, Left,   Normal},
    {-1,                        Label, "Over Clock",        7, 174,  61,  8, Right,  Normal},
    {IDC_OVER_CLOCK,            Value, "Edit",             70, 172,  34, 12, Right,  Normal},
    {-1,                        Label, "%",               106, 174,   8,  8, Left,   Normal},
    {IDC_DATA_RATE,             Value, "Edit",            114, 172,  25, 12, Centre, Normal},
    {-1,                        Label, "L3 Cache",        167, 174,  45,  8, Right,  Normal},
    {IDC_L3_CACHE,              Value, "Edit",            213, 172,  26, 12, Right,  Normal},
    {-1,                        Label, "KB",              241, 174,  21,  8, Left,   Normal},
    {IDC_FEATURE_MMX,           Label, "MMX",              12, 191,  17,  8, Left,   Disabled},
    {IDC_FEATURE_SSE,           Label, "SSE",              33, 191,  15,  8, Left,   Disabled},
    {IDC_FEATURE_SSE2,          Label, "SSE2",             52, 191,  19,  8, Left,   Disabled},
    {IDC_FEATURE_SSE3,          Label, "SSE3",             75, 191,  19,  8, Left,   Disabled},
    {IDC_FEATURE_MMX_EXT,       Label, "MMX+",             98, 191,  21,  8, Left,   Disabled},
    {IDC_FEATURE_3DNOW,         Label, "3DNow!",          123, 191,  26,  8, Left,   Disabled},
    {IDC_FEATURE_3DNOW_EXT,     Label, "3DNow!+",         153, 191,  34,  8, Left,   Disabled},
    {IDC_FEATURE_HTT,           Label, "HTT",             189, 191,  18,  8, Left,   Disabled},
    {IDC_FEATURE_IA64,          Label, "IA-64",           209, 191,  23,  8, Left,   Disabled},
    {IDC_FEATURE_AMD64,         Label, "AMD64",           235, 191,  26,  8, Left,   Disabled},
    {IDC_OS,                    Value, "Windows",           6, 202, 262, 14, Centre, Normal},
};
// clang-format on

// Base units measured here from the dialog's font: average letter width
// (rounded the way the dialog manager rounds it) and the font height.
struct Units {
    // Pixels per average character width and per font height; expectedRect divides x by 4 and y by
    // 8.
    int x, y;
};

// The 52 letters give twice the average width after dividing by 26, and adding 1 before halving
// rounds it; for example, 351 pixels gives 351 / 26 = 13, then (13 + 1) / 2 = 7, so 6.75 is
// rounded up.
Units measure(const QFont& font)
{
    QFontMetrics metrics(font);
    const int width =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return Units{(width / 26 + 1) / 2, metrics.height()};
}

// Computes value * unit / divisor; for example, value 47, unit 7 and divisor 4 give (658 + 4) / 8
// = 82, and value 2, unit 1 and divisor 4 turn the exact 0.5 into (4 + 4) / 8 = 1.
int scale(int value, int unit, int divisor)
{
    // Rounded to the nearest pixel, halves up (values here are never negative).
    return (2 * value * unit + divisor) / (2 * divisor);
}

// Each coordinate is scaled on its own, so the width is not derived from right minus left; x and
// width use divisor 4, and y and height use divisor 8.
QRect expectedRect(const Expected& e, Units u)
{
    return QRect(scale(e.x, u.x, 4), scale(e.y, u.y, 8), scale(e.w, u.x, 4), scale(e.h, u.y, 8));
}

// Builds a failure tag naming the row by id, text and template position, for example -1 "CPU Name"
// at 5,8, since many rows share id -1.
std::string describe(const Expected& e)
{
    return std::to_string(e.id) + " \"" + e.text + "\" at " + std::to_string(e.x) + "," +
           std::to_string(e.y);
}

// The control an expected row names: by id, or for unnamed ones the widget with
// that text at that place.
QWidget* findControl(const ui::Dialog& dialog, const Expected& e, const QRect& rect)
{
    // Named controls are looked up directly, and the rect is not used for them.
    if (e.id != -1) return dialog.control(e.id);
    for (int i = 0; i < dialog.controlCount(); ++i) {
        QWidget* widget = dialog.controlAt(i);
        // Place is checked first, because unnamed rows share texts such as "MHz" or "KB" and only
        // the rectangle tells them apart.
        if (widget->geometry() != rect) continue;
        // Labels and value boxes match on their text.
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->text() == e.text) {
            return widget;
        }
        // Groups match on their title; both groups here have empty titles and are told apart by
        // place alone.
        if (auto* group = qobject_cast<QGroupBox*>(widget); group && group->title() == e.text) {
            return widget;
        }
        // Only Rule rows accept a bare horizontal-line frame, which has no text to compare.
        if (e.kind == Rule && qobject_cast<QFrame*>(widget) &&
            static_cast<QFrame*>(widget)->frameShape() == QFrame::HLine) {
            return widget;
        }
    }
    // Null lets the caller's ASSERT_NE report the row that found nothing.
    return nullptr;
}

// Maps a row's alignment to the horizontal Qt flag that label alignments are masked against.
Qt::Alignment horizontal(Align align)
{
    switch (align) {
        case Left:
            return Qt::AlignLeft;
        case Centre:
            return Qt::AlignHCenter;
        case Right:
            return Qt::AlignRight;
        // None falls through to an empty alignment.
        case None:
            break;
    }
    return {};
}

class MainTemplate : public testing::Test {
protected:
    // Declared before units, so the dialog exists when measure reads its font; members initialise
    // in declaration order.
    ui::Dialog dialog{kDialog102};
    // Each test gets a fresh dialog and units taken from that dialog's own font, so the expected
    // pixels follow whatever font the platform supplies.
    Units units = measure(dialog.font());
};

// Walks every row of kExpected and checks its widget's kind, text, alignment, frame, state and
// pixel rectangle.
TEST_F(MainTemplate, EveryControlHasItsKindTextAlignmentStateAndPlace)
{
    // The dialog must create exactly as many controls as the table has rows.
    EXPECT_EQ(dialog.controlCount(), static_cast<int>(std::size(kExpected)));
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(describe(e));
        const QRect rect = expectedRect(e, units);
        QWidget* widget = findControl(dialog, e, rect);
        ASSERT_NE(widget, nullptr);
        // The dialog is never shown in this test, so the explicit hidden flag is compared rather
        // than isVisible.
        EXPECT_EQ(widget->isHidden(), (e.state & Hidden) != 0);
        // IDC_EXT_FAMILY_EX is both hidden and disabled, while the feature labels are only
        // disabled.
        EXPECT_EQ(widget->isEnabled(), (e.state & Disabled) == 0);
        switch (e.kind) {
            case Label:
            case Value: {
                auto* label = qobject_cast<QLabel*>(widget);
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text(), e.text);
                EXPECT_EQ(label->geometry(), rect);
                // Only the horizontal bits are compared, since value boxes also carry
                // AlignVCenter.
                EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, horizontal(e.align));
                if (e.kind == Value) {
                    // Value boxes differ from labels by a sunken panel frame and vertical
                    // centring.
                    EXPECT_EQ(label->frameShape(), QFrame::Panel);
                    EXPECT_EQ(label->frameShadow(), QFrame::Sunken);
                    EXPECT_TRUE(label->alignment() & Qt::AlignVCenter);
                } else {
                    // Plain labels have no frame at all.
                    EXPECT_EQ(label->frameShape(), QFrame::NoFrame);
                }
                break;
            }
            case Combo: {
                auto* combo = qobject_cast<ui::ComboBox*>(widget);
                ASSERT_NE(combo, nullptr);
                EXPECT_TRUE(combo->isSorted());
                EXPECT_FALSE(combo->isEditable());
                // The template's height is that of the dropped list.
                EXPECT_EQ(combo->x(), rect.x());
                EXPECT_EQ(combo->y(), rect.y());
                EXPECT_EQ(combo->width(), rect.width());
                EXPECT_LE(combo->height(), rect.height());
                // The dropped list must show more than one item, so the tall template height still
                // matters.
                EXPECT_GT(combo->maxVisibleItems(), 1);
                break;
            }
            case Group:
                // Group rows have empty titles, so only type and geometry are checked.
                ASSERT_NE(qobject_cast<QGroupBox*>(widget), nullptr);
                EXPECT_EQ(widget->geometry(), rect);
                break;
            case Rule:
                // findControl has already required an HLine frame, so only the place is left to
                // check.
                EXPECT_EQ(widget->geometry(), rect);
                break;
            case Button: {
                auto* button = qobject_cast<QPushButton*>(widget);
                ASSERT_NE(button, nullptr);
                // IDC_READ_REGISTERS is the only button row, and it starts hidden.
                EXPECT_EQ(button->text(), e.text);
                EXPECT_EQ(button->geometry(), rect);
                break;
            }
        }
    }
}

// Checks the window's pixel size from its 274 x 222 template units, the placement of the menu bar
// and the fixed-size window flags.
TEST_F(MainTemplate, WindowIsAboutFourHundredEightyByThreeHundredNinetyAndFixed)
{
    EXPECT_EQ(dialog.windowTitle(), "Kestrix");
    const QSize client = dialog.client()->size();
    // With base units 7 and 14, for example, (2 * 274 * 7 + 4) / 8 = 480 and (2 * 222 * 14 + 8) /
    // 16 = 389.
    EXPECT_EQ(client, QSize(scale(274, units.x, 4), scale(222, units.y, 8)));
    // 10 points at 96 dots per inch: close to 480 x 390 whatever the exact font.
    EXPECT_NEAR(client.width(), 480, 48);
    EXPECT_NEAR(client.height(), 390, 39);

    // Activating the layout gives the menu bar its geometry before the checks read it, without
    // showing the window.
    dialog.layout()->activate();
    ASSERT_NE(dialog.menu(), nullptr);
    const QMenuBar* bar = dialog.menu()->bar();
    EXPECT_GT(bar->height(), 0);
    // The client area starts on the pixel row just below the bar.
    EXPECT_EQ(bar->geometry().bottom() + 1, dialog.client()->y());
    // The dialog's height is the client's plus the bar's, so nothing else lies between them.
    EXPECT_EQ(dialog.size(), QSize(client.width(), client.height() + bar->height()));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    // The main template yields an ordinary top-level window rather than Qt::Dialog.
    EXPECT_EQ(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Window);
}

// Typed accessors return null for an id of another kind, and every accessor tried returns null for
// an unknown id or for -1.
TEST_F(MainTemplate, ControlsAreReachedByNumberWithTheirTypes)
{
    EXPECT_NE(dialog.label(IDC_CPU_NAME), nullptr);
    EXPECT_NE(dialog.comboBox(IDC_CPU_LIST), nullptr);
    EXPECT_EQ(dialog.comboBox(IDC_CPU_NAME), nullptr);  // a value box is no list
    EXPECT_EQ(dialog.label(IDC_CPU_LIST), nullptr);
    EXPECT_EQ(dialog.control(9999), nullptr);
    // -1 is shared by all the unnamed controls, so it must not resolve to any of them.
    EXPECT_EQ(dialog.control(-1), nullptr);

    // setText reports whether the id exists, and text() of an unknown id is an empty string.
    EXPECT_TRUE(dialog.setText(IDC_CPU_NAME, "Pentium 4"));
    EXPECT_EQ(dialog.text(IDC_CPU_NAME), "Pentium 4");
    EXPECT_FALSE(dialog.setText(9999, "x"));
    EXPECT_EQ(dialog.text(9999), "");

    // Feature labels start disabled; enableControl returns true for an existing id and changes its
    // state.
    EXPECT_FALSE(dialog.isControlEnabled(IDC_FEATURE_MMX));
    EXPECT_TRUE(dialog.enableControl(IDC_FEATURE_MMX, true));
    EXPECT_TRUE(dialog.isControlEnabled(IDC_FEATURE_MMX));
    EXPECT_FALSE(dialog.isControlVisible(IDC_EXT_FAMILY_EX));
    EXPECT_TRUE(dialog.showControl(IDC_EXT_FAMILY_EX, true));
    // The dialog is never shown, yet the shown control counts as visible, so this checks the
    // control's own flag.
    EXPECT_TRUE(dialog.isControlVisible(IDC_EXT_FAMILY_EX));
    EXPECT_TRUE(dialog.showControl(IDC_CPU_NAME, false));
    EXPECT_FALSE(dialog.isControlVisible(IDC_CPU_NAME));
}

// The CPU list is sorted by text, so space-padded numbers sort like their values.
TEST_F(MainTemplate, SortedProcessorListKeepsPaddedNumbersInOrder)
{
    ui::ComboBox* list = dialog.comboBox(IDC_CPU_LIST);
    ASSERT_NE(list, nullptr);
    // Added in an order that a list without sorting would keep.
    for (int k : {10, 3, 1, 9, 2}) list->addString(QString::asprintf("CPU%2d", k));
    const QStringList expected{"CPU 1", "CPU 2", "CPU 3", "CPU 9", "CPU10"};
    ASSERT_EQ(list->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(list->lbText(i), expected[i]);
    // Index 4 is "CPU10", the last in sorted order, not the first string added.
    EXPECT_TRUE(list->setCurSel(4));
    EXPECT_EQ(dialog.text(IDC_CPU_LIST), "CPU10");
    // resetContent empties the list and resets the selection to -1.
    list->resetContent();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->curSel(), -1);
}

// Two bound strings move into value boxes with updateData(false) and back with updateData(true),
// while unbound boxes keep their template text.
TEST_F(MainTemplate, DataExchangeMovesTextsBothWays)
{
    QString name = "Athlon 64";
    QString windows = "Linux 6.1";
    dialog.bindText(IDC_CPU_NAME, &name);
    dialog.bindText(IDC_OS, &windows);

    // false copies the members into the controls, and no initDialog call is needed for that.
    dialog.updateData(false);
    EXPECT_EQ(dialog.text(IDC_CPU_NAME), "Athlon 64");
    EXPECT_EQ(dialog.text(IDC_OS), "Linux 6.1");
    EXPECT_EQ(dialog.text(IDC_NAME_STRING), "Edit");  // not bound, untouched

    dialog.setText(IDC_CPU_NAME, "Opteron");
    // An empty string must travel back as empty rather than be skipped.
    dialog.setText(IDC_OS, "");
    dialog.updateData(true);
    EXPECT_EQ(name, "Opteron");
    EXPECT_EQ(windows, "");
}

}  // namespace

namespace {

// Every value box shows the beginning of a text too long for it (its template's
// centring is for texts that fit), holds the whole text in its tooltip, and lets it
// be selected and copied.
TEST_F(MainTemplate, ValueBoxesKeepTheBeginningOfLongTextsAndOfferTheWholeText)
{
    // At about four template units per average character, these hundred-odd characters need far
    // more than the widest value box's 262 units.
    const QString longText = QStringLiteral(
        "AMD Ryzen AI 7 PRO 360 w/ Radeon 880M Graphics, an extra long name "
        "that no value box of this window can hold");
    // Shown before the texts are set, so the boxes have the layout they have on screen.
    dialog.show();
    int valueBoxes = 0;
    for (const Expected& e : kExpected) {
        // Only Value rows are value boxes; labels and the other kinds are skipped.
        if (e.kind != Value) continue;
        ++valueBoxes;
        SCOPED_TRACE(describe(e));
        QLabel* label = dialog.label(e.id);
        ASSERT_NE(label, nullptr);

        // The hidden IDC_EXT_FAMILY_EX is included too, since rows are selected by kind alone.
        ASSERT_TRUE(dialog.setText(e.id, longText));
        // The long text switches the box to left alignment, so its beginning stays in view.
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        EXPECT_EQ(label->toolTip(), longText);
        EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
        // Selecting the full length must return the full text, so nothing was cut off when it was
        // set.
        label->setSelection(0, static_cast<int>(longText.size()));
        EXPECT_EQ(label->selectedText(), longText);
        // Still a sunken value box.
        EXPECT_EQ(label->frameShape(), QFrame::Panel);
        EXPECT_EQ(label->frameShadow(), QFrame::Sunken);

        // A short text restores the template's alignment and replaces the tooltip, so the long
        // text does not linger there.
        ASSERT_TRUE(dialog.setText(e.id, "1"));
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, horizontal(e.align));
        EXPECT_EQ(label->toolTip(), "1");
    }
    // kExpected has 37 Value rows, and a lower count would mean some were skipped.
    EXPECT_EQ(valueBoxes, 37);
}

}  // namespace

namespace {

// How far the text of a label stands out from the plain background behind it: the
// largest colour distance of any of its pixels, as the window shows them, from that
// background.
int Contrast(QLabel* label, QColor ground)
{
    // The parent is grabbed over the label's rectangle, so the background painted behind the label
    // is part of the picture.
    QWidget* area = label->parentWidget();
    const QImage image =
        area->grab(label->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            // The sum of the channel differences runs from 0 to 765; black on white gives 255 * 3
            // = 765.
            const int d = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                          std::abs(c.blue() - ground.blue());
            most = std::max(most, d);
        }
    }
    // Only the largest difference counts, so one strongly coloured pixel decides the result.
    return most;
}

// A feature the processor lacks (a disabled label) stands out less than one it has,
// whatever the background and the text colour.
TEST_F(MainTemplate, DisabledTextsStandOutLessThanEnabledOnesUnderEveryColourSetting)
{
    // One colour setting to test; an invalid QColor selects the default noted beside each field.
    struct Case {
        const char* what;
        QColor ground;  // invalid: no background picture
        QColor text;    // invalid: the system's text colour
    };
    const Case cases[] = {
        {"plain window, system text", QColor(), QColor()},
        {"dark picture, system text", QColor(0, 0, 64), QColor()},
        {"black picture, white text", QColor(0, 0, 0), QColor(255, 255, 255)},
        {"black picture, yellow text", QColor(0, 0, 0), QColor(255, 255, 0)},
        {"white picture, yellow text", QColor(255, 255, 255), QColor(255, 255, 0)},
        {"grey picture, red text", QColor(128, 128, 128), QColor(255, 0, 0)},
        {"plain window, light grey text", QColor(), QColor(200, 200, 200)},
        {"plain window, blue text", QColor(), QColor(0, 0, 255)},
        {"white picture, system text", QColor(255, 255, 255), QColor()},
    };
    // Both feature labels start disabled in the template, and each round enables MMX.
    QLabel* enabled = dialog.label(IDC_FEATURE_MMX);   // "MMX"
    QLabel* disabled = dialog.label(IDC_FEATURE_SSE);  // "SSE"
    ASSERT_NE(enabled, nullptr);
    ASSERT_NE(disabled, nullptr);
    dialog.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An invalid ground clears the background by passing a default QBrush.
        dialog.setBackgroundBrush(c.ground.isValid() ? QBrush(c.ground) : QBrush());
        dialog.setStaticTextColor(c.text);
        // The states are set after the colour calls in every round, so each case compares one
        // enabled and one disabled label.
        enabled->setEnabled(true);
        disabled->setEnabled(false);
        // Without a picture, the reference is the client area's Window palette colour, which is
        // the plain background.
        const QColor ground =
            c.ground.isValid() ? c.ground : dialog.client()->palette().color(QPalette::Window);

        const int on = Contrast(enabled, ground);
        const int off = Contrast(disabled, ground);
        // Above 60, the disabled contrast must lie strictly between a fifth and four fifths of the
        // enabled one; for on = 300 that means 60 < off < 240.
        if (on > 60) {
            EXPECT_LT(off, on * 4 / 5) << "enabled " << on << ", disabled " << off;
            EXPECT_GT(off, on / 5) << "enabled " << on << ", disabled " << off;
        } else {
            // When the enabled contrast is 60 or less, the disabled one may exceed it by at most
            // 8.
            EXPECT_LE(off, on + 8) << "enabled " << on << ", disabled " << off;
        }
    }
}

}  // namespace
