// The main window's run together with the Real Time Clock window: clicks on the
// clock's panel hide and show the main window without ending the run; the run ends
// when the main window is ended.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "display/lcd_control.h"
#include "display/rtc_dialog.h"
#include "display/rtc_meter.h"
#include "main_dialog.h"
#include "resources/resource_ids.h"
#include "support/program_rig.h"
#include "ui/menu.h"

namespace {

// The panel's visibility state lasts for the run (the test program's run here): each
// test starts from a shown main window.
void StartShown()
{
    RtcRunWideState().mainWindowShown = true;
}

// Runs `steps` one after the other from the window's own run, each on a fresh pass
// of the event loop, then returns what RunModal returned. A step that finds the run
// already over is never reached.
struct RunScript {
    CMainDialog* window;
    std::vector<std::function<void()>> steps;
    int reached = 0;

    int Run()
    {
        Next();
        return window->RunModal();
    }

    void Next()
    {
        if (reached >= static_cast<int>(steps.size())) return;
        QTimer::singleShot(0, window, [this] {
            const int step = reached++;
            steps[step]();
            Next();
        });
    }
};

TEST(MainWindowRun, PanelClicksHideAndShowTheWindowAndTheRunGoesOnUntilExit)
{
    StartShown();
    AppRig machine(rig::Northwood());
    auto window = std::make_unique<CMainDialog>(machine.Setup());
    bool hiddenByFirstClick = false;
    bool runningWhileHidden = false;
    bool shownBySecondClick = false;

    RunScript script{window.get(), {}};
    script.steps = {
        [&] { window->OpenRealTimeClock(); },
        [&] {
            ASSERT_NE(window->realTimeClock(), nullptr);
            QTest::mouseClick(window->realTimeClock()->panel(), Qt::LeftButton);
            hiddenByFirstClick = !window->isVisible();
        },
        [&] { runningWhileHidden = true; },
        [&] {
            QTest::mouseClick(window->realTimeClock()->panel(), Qt::LeftButton);
            shownBySecondClick = window->isVisible();
        },
        [&] { window->menu()->trigger(ID_FILE_EXIT); },
    };
    const int result = script.Run();

    EXPECT_TRUE(hiddenByFirstClick);
    EXPECT_TRUE(runningWhileHidden);
    EXPECT_TRUE(shownBySecondClick);
    EXPECT_EQ(script.reached, 5);
    EXPECT_EQ(result, ui::kIdCancel);
    EXPECT_FALSE(window->isVisible());
}

TEST(MainWindowRun, ClosingTheClockWhileTheWindowIsHiddenShowsItAgain)
{
    StartShown();
    AppRig machine(rig::Northwood());
    auto window = std::make_unique<CMainDialog>(machine.Setup());
    bool shownAfterClose = false;
    bool clockMenuEnabled = false;

    RunScript script{window.get(), {}};
    script.steps = {
        [&] { window->OpenRealTimeClock(); },
        [&] { QTest::mouseClick(window->realTimeClock()->panel(), Qt::LeftButton); },
        [&] { window->realTimeClock()->close(); },
        [&] {
            shownAfterClose = window->isVisible();
            clockMenuEnabled = window->menu()->isEnabled(ID_FUNCTION_REAL_TIME_CLOCK);
        },
        [&] { window->close(); },
    };
    const int result = script.Run();

    EXPECT_TRUE(shownAfterClose);
    EXPECT_TRUE(clockMenuEnabled);
    EXPECT_EQ(script.reached, 5);
    EXPECT_EQ(result, ui::kIdCancel);
    EXPECT_EQ(window->realTimeClock(), nullptr);
}

// Keys and clicks sent through the window system, as a user's come: a window that a
// modal dialog blocks never gets them.
void ClickPanel(CRealTimeClockDialog* clock)
{
    QWidget* panel = clock->panel();
    const QPoint at = panel->mapTo(clock, panel->rect().center());
    QTest::mouseClick(clock->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

// A dialog opened from the main window leaves the clock window usable: its panel
// answers and it can be closed while the dialog is open.
TEST(MainWindowRun, TheClockAnswersAndClosesWhileADialogOfTheMainWindowIsOpen)
{
    StartShown();
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    window->show();
    window->OpenRealTimeClock();
    QPointer<CRealTimeClockDialog> clock = window->realTimeClock();
    ASSERT_FALSE(clock.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(clock.data()));

    bool modalOpen = false;
    bool hiddenByClick = false;
    bool shownByClick = false;
    bool closedByEsc = false;
    QTimer::singleShot(0, window.get(), [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        modalOpen = dialog != nullptr;
        ClickPanel(clock.data());
        hiddenByClick = !window->isVisible();
        ClickPanel(clock.data());
        shownByClick = window->isVisible();
        QTest::keyClick(clock->windowHandle(), Qt::Key_Escape);
        closedByEsc = window->realTimeClock() == nullptr;
        if (dialog) dialog->close();
    });
    window->sendCommand(ID_FILE_CUSTOMIZE);

    EXPECT_TRUE(modalOpen);
    EXPECT_TRUE(hiddenByClick);
    EXPECT_TRUE(shownByClick);
    EXPECT_TRUE(closedByEsc);
}

// Pixels of `region` (global coordinates) that the screen shows otherwise than
// `window` draws them, as a fraction.
double ScreenDiffers(QWidget* window, const QRect& region)
{
    const QImage screen =
        window->screen()
            ->grabWindow(0, region.x(), region.y(), region.width(), region.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QImage own = window->grab(QRect(window->mapFromGlobal(region.topLeft()), region.size()))
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
    if (screen.size() != own.size() || own.isNull()) return 1.0;
    int differing = 0;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            if (screen.pixel(x, y) != own.pixel(x, y)) ++differing;
        }
    }
    return double(differing) / double(own.width() * own.height());
}

// Lets the window manager map, frame and stack what was just shown (a fixed pause;
// nothing is asserted about time).
void SettleWindows()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 800) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

// On a real X server with a window manager (app_dialogs_above_clock_on_x11 in
// tests/CMakeLists.txt): a dialog opened from the main window is drawn above the
// stay-on-top clock window where the two overlap.
TEST(MainWindowOnX11, ADialogOfTheMainWindowOpensAboveTheClock)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs X11 with a window manager";
    }
    StartShown();
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->OpenRealTimeClock();
    QPointer<CRealTimeClockDialog> clock = window->realTimeClock();
    ASSERT_FALSE(clock.isNull());
    ASSERT_TRUE(clock->isTopMost());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(clock.data()));

    QRect overlap;
    double differing = 1.0;
    QTimer::singleShot(0, window.get(), [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        (void)QTest::qWaitForWindowExposed(dialog);
        SettleWindows();
        overlap = clock->frameGeometry() & dialog->geometry();
        if (!overlap.isEmpty()) differing = ScreenDiffers(dialog, overlap);
        dialog->close();
    });
    window->sendCommand(ID_FUNCTION_CPUID);

    ASSERT_FALSE(overlap.isEmpty());
    EXPECT_LT(differing, 0.05);
    // With the dialog gone, the clock stays on top again.
    ASSERT_FALSE(clock.isNull());
    EXPECT_TRUE(clock->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(clock->isTopMost());
}

}  // namespace
