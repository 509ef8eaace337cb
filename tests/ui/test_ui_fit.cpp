// Every dialog fits the screen it opens on: a dialog larger than the screen's free
// area shows its controls in a scrolled area, and every control can be scrolled into
// view on the screen. Run on the offscreen platform's default screen, on an
// 800 x 600 offscreen screen with window frames at scale 1 and 2, and on an 800 x 600
// X server with a window manager (ui_dialogs_fit_* in tests/CMakeLists.txt).
#include "resources/dialog_102.h"
#include "resources/dialog_141.h"
#include "resources/dialog_142.h"
#include "resources/dialog_143.h"
#include "resources/dialog_144.h"
#include "resources/dialog_146.h"
#include "resources/dialog_147.h"
#include "resources/dialog_148.h"
#include "resources/dialog_149.h"
#include "resources/dialog_153.h"
#include "ui/dialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct TemplateCase {
    const char* name;
    const ui::DialogTemplate* dialog;
};

// clang-format off
const TemplateCase kTemplates[] = {
    {"MainWindow102", &kDialog102},  {"Customize141", &kDialog141},
    {"FeatureFlags142", &kDialog142}, {"Cpuid143", &kDialog143},
    {"Multiplier144", &kDialog144},   {"Bios146", &kDialog146},
    {"About147", &kDialog147},        {"Serial148", &kDialog148},
    {"Clock149", &kDialog149},        {"Transmeta153", &kDialog153},
};
// clang-format on

QScrollArea* ScrollAreaOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
    }
    return nullptr;
}

TEST(DialogFit, EveryDialogFitsTheScreenAndEveryControlCanBeScrolledIntoView)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    int scrolled = 0;
    for (const TemplateCase& c : kTemplates) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        owner.setGeometry(area.x() + 20, area.y() + 20, 200, 100);
        owner.show();
        ui::Dialog dialog(*c.dialog, &owner);
        dialog.show();

        EXPECT_TRUE(area.contains(dialog.frameGeometry()))
            << "frame " << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " "
            << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height() << " on "
            << area.width() << "x" << area.height();
        if (ScrollAreaOf(dialog.client())) ++scrolled;

        for (int i = 0; i < dialog.controlCount(); ++i) {
            QWidget* control = dialog.controlAt(i);
            if (control->isHidden()) continue;
            if (QScrollArea* scroll = ScrollAreaOf(control)) scroll->ensureWidgetVisible(control);
            const QPoint centre = control->mapToGlobal(control->rect().center());
            EXPECT_TRUE(area.contains(centre)) << "control " << i;
            EXPECT_FALSE(control->visibleRegion().isEmpty()) << "control " << i;
        }
    }
    // At least the Feature Flags dialog is too wide for 800 pixels.
    if (area.width() <= 800) {
        EXPECT_GE(scrolled, 1);
    }
}

// A window placed before it is shown (the main window centres itself on the desktop,
// which puts a window larger than the screen past its top-left corner) is kept on the
// screen, title bar included.
TEST(DialogFit, AWindowPlacedPastTheScreensCornerIsKeptOnIt)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    ui::Dialog dialog(kDialog142);
    dialog.move(area.topLeft() - QPoint(80, 60));
    dialog.show();
    (void)QTest::qWaitForWindowExposed(&dialog);
    // A window manager frames and places the window a moment after it is mapped.
    for (int i = 0; i < 20 && dialog.frameGeometry() == dialog.geometry(); ++i) QTest::qWait(25);
    EXPECT_TRUE(area.contains(dialog.frameGeometry()))
        << "frame " << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
}

TEST(DialogFit, ADialogThatFitsIsNotScrolled)
{
    ui::Dialog dialog(kDialog148);
    dialog.show();
    EXPECT_EQ(ScrollAreaOf(dialog.client()), nullptr);
    EXPECT_EQ(dialog.size(), dialog.client()->size());
}

}  // namespace
