// The Real Time Clock window over a replayed processor: the time-stamp counter runs at
// the dump's rate against the engine's fake clock, and the tests deliver the timer
// ticks themselves.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <optional>
#include <string>

#include "corvane/sysinfo.h"
#include "display/lcd_control.h"
#include "display/rtc_dialog.h"
#include "model/settings.h"
#include "resources/resource_ids.h"
#include "support/dump_text.h"
#include "support/fake_program_context.h"

namespace {

// The fake clock counts in nanoseconds, so these convert milliseconds and seconds.
constexpr int64_t kMs = 1000000;  // ns
constexpr int64_t kSecond = 1000 * kMs;

// Pentium M running at 16 x 99.75 MHz: the multiplier comes from register 0x2A.
std::string BaniasDump()
{
    // Register 0x2A holds 16 from bit 22 upward, and the counter rate is 1596 MHz. A one-second
    // measurement thus gives 1596.00, and 1596 / 16 = 99.75 is the bus figure in the expected
    // texts.
    DumpText d;
    d.Vendor("GenuineIntel", 2).Leaf(1, 0x695, 0, 0, (1u << 4) | (1u << 5));
    d.Leaf(2, 0x02B3B001, 0, 0, 0x2C04307C);
    d.Leaf(0x80000000, 0x80000004, 0, 0, 0).Leaf(0x80000001, 0x695, 0, 0, 0);
    d.Brand("Intel(R) Pentium(R) M processor 1.60GHz");
    d.Msr(0x2A, 16u << 22).TscHz(1596e6);
    return d.str();
}

// A processor with a time-stamp counter but no registers: no multiplier.
std::string NoRegistersDump()
{
    // No Msr line, so the engine has no multiplier and the second line falls back to gigahertz. A
    // 2400 MHz rate measures as 2400.00.
    DumpText d;
    d.Vendor("GenuineIntel", 1).Leaf(1, 0x6B1, 0, 0, 1u << 4).TscHz(2400e6);
    return d.str();
}

QRgb Rgb(uint32_t color)
{
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

// Context must run before Open; it sets the main window's texts for name, family, model, stepping
// and clock, which supply the caption and the first text. m_state sits in the fixture, outside any
// window, so it lasts across closing and reopening within a test. Tests that loop must reset it
// themselves.
class RtcWindow : public testing::Test {
protected:
    void Context(const std::string& dump)
    {
        m_main = std::make_unique<FakeProgramContext>(dump);
        m_main->setDisplayText(IDC_CPU_NAME, "Pentium M");
        m_main->setDisplayText(IDC_FAMILY, "6");
        m_main->setDisplayText(IDC_MODEL, "9");
        m_main->setDisplayText(IDC_STEPPING, "5");
        m_main->setDisplayText(IDC_CLOCK, "1000.00");
        // Time moves only when a test says so.
        clock().SetStep(0);
        clock().Advance(kSecond);
        // The counter reads through the replay's port, so it advances only as the fake clock does.
        m_counter = std::make_unique<PortTimeStampCounter>(m_main->replay().port());
    }

    CRealTimeClockDialog* Open()
    {
        // The clock, the counter and m_state are passed together in RtcSources. All three live in
        // the fixture, and TearDown deletes the window before the context behind them.
        m_rtc = new CRealTimeClockDialog(*m_main, RtcSources{clock(), *m_counter, m_state},
                                         m_main->mainWindow());
        m_rtc->showModeless();
        return m_rtc;
    }

    // The window goes before the context that supplies its parent and its clock. Loops also call
    // this between cases; the QPointer makes a second call harmless.
    void TearDown() override
    {
        delete m_rtc.data();
        m_main.reset();
    }

    FakeClock& clock() { return m_main->replay().clock(); }
    // Opens the context's settings file afresh each call; anything written through it before Open
    // is what the new window reads.
    Settings settings() const { return Settings(m_main->settingsPath().toStdString()); }
    std::string text() const { return m_rtc->panel()->Text(); }
    QWidget* mainWindow() { return m_main->mainWindow(); }

    std::unique_ptr<FakeProgramContext> m_main;
    std::unique_ptr<PortTimeStampCounter> m_counter;
    RtcRunState m_state;
    QPointer<CRealTimeClockDialog> m_rtc;
};

// The first text takes 1000.00 from the main window's clock field and x16 from the engine: 1000 /
// 16 = 62.50. The caption is the name followed by family, model and stepping. Sheet 150 is the
// large 22 x 30 font.
TEST_F(RtcWindow, StartsFromTheMainWindowsTexts)
{
    Context(BaniasDump());
    ASSERT_EQ(m_main->replay().String(SI_MULTIPLIER_REFRESH), "16.00");
    Open();
    EXPECT_EQ(m_rtc->windowTitle(), "Pentium M [695]");
    // 1000 MHz from control 1403, x16 from the engine.
    EXPECT_EQ(text(), "  1000.00MHz 62.50x16.00");
    EXPECT_EQ(m_rtc->panel()->Panel().LineCount(), 2);
    EXPECT_EQ(m_rtc->panel()->Panel().ColumnCount(), 12);
    EXPECT_EQ(m_rtc->panel()->Panel().Sheet(), 150);
    EXPECT_EQ(m_rtc->panel()->geometry(), QRect(0, 0, 268, 64));
    EXPECT_EQ(m_rtc->client()->size(), QSize(270, 63));
    EXPECT_TRUE(m_rtc->isTimerActive());
    EXPECT_EQ(m_rtc->timerInterval(), 1000);
}

// With no multiplier the second line shows the clock in GHz: 2394.50 / 1000 = 2.3945, printed as
// 2.39.
TEST_F(RtcWindow, WithoutAMultiplierShowsGigahertz)
{
    Context(NoRegistersDump());
    m_main->setDisplayText(IDC_CLOCK, "2394.50");
    Open();
    EXPECT_EQ(text(), "  2394.50MHz     2.39GHz");
}

// A dump builder and the text it must measure: 1596e6 counts in one second show as 1596.00.
struct ProcessorCase {
    const char* name;
    std::string (*dump)();
    const char* text;  // measured at the dump's rate
};

// clang-format off
const ProcessorCase kProcessors[] = {
    {"Banias x16",        BaniasDump,       "  1596.00MHz 99.75x16.00"},
    {"no multiplier",     NoRegistersDump,  "  2400.00MHz     2.40GHz"},
};
// clang-format on

TEST_F(RtcWindow, NoLoadShowsTheClockFromTheSecondTick)
{
    // In No Load the run's first tick only samples and clears firstSamplePending, so the three
    // seconds before it count for nothing. The second tick divides the counter's delta by the
    // elapsed time. The third tick, after two more seconds, must give the same figure, which shows
    // it used only its own interval.
    for (const ProcessorCase& c : kProcessors) {
        SCOPED_TRACE(c.name);
        // m_state outlives TearDown, so without this reset the next case would start with no first
        // sample pending.
        m_state = RtcRunState{};
        Context(c.dump());
        Open();
        const std::string first = text();

        clock().Advance(3 * kSecond);
        m_rtc->OnTick();  // the run's first sample
        EXPECT_EQ(text(), first);
        EXPECT_FALSE(m_state.firstSamplePending);

        clock().Advance(kSecond);
        m_rtc->OnTick();
        EXPECT_EQ(text(), c.text);

        // The next tick averages over its own interval only.
        clock().Advance(2 * kSecond);
        m_rtc->OnTick();
        EXPECT_EQ(text(), c.text);
        // Clears the window and the context before the next case's Context replaces m_main.
        TearDown();
    }
}

// With Load (method 1) measures inside the tick over about 100 ms of fake time and yields while it
// waits. Every tick gives a reading without an earlier sample, and firstSamplePending stays set.
TEST_F(RtcWindow, WithLoadMeasuresEveryTickOverTheLoadPeriod)
{
    for (const ProcessorCase& c : kProcessors) {
        SCOPED_TRACE(c.name);
        m_state = RtcRunState{};
        Context(c.dump());
        settings().setMethodType(1);
        Open();
        ASSERT_EQ(m_rtc->method(), 1);
        // Every reading takes 50 ns, so the load loop sees time pass.
        clock().SetStep(50);
        for (int tick = 0; tick < 2; ++tick) {
            SCOPED_TRACE(tick);
            const int64_t before = clock().NowNs();
            const int yields = clock().yields();
            m_rtc->OnTick();
            EXPECT_EQ(text(), c.text);
            // The tick must use at least the 100 ms load period but stay under 102 ms, even with
            // each clock reading costing 50 ns.
            EXPECT_GE(clock().NowNs() - before, 100 * kMs);
            EXPECT_LT(clock().NowNs() - before, 102 * kMs);
            EXPECT_GT(clock().yields(), yields);
        }
        // With Load leaves the first No Load sample to come.
        EXPECT_TRUE(m_state.firstSamplePending);
        TearDown();
    }
}

// Two ticks with no time between them give zero elapsed time. The window keeps its current text
// instead of showing inf or nan. After a real second the next tick gives 1596.00, and a later
// zero-time tick keeps that text.
TEST_F(RtcWindow, NoElapsedTimeKeepsThePreviousText)
{
    Context(BaniasDump());
    Open();
    m_rtc->OnTick();
    m_rtc->OnTick();  // no time has passed
    EXPECT_EQ(text(), "  1000.00MHz 62.50x16.00");
    EXPECT_EQ(text().find("inf"), std::string::npos);
    EXPECT_EQ(text().find("nan"), std::string::npos);

    clock().Advance(kSecond);
    m_rtc->OnTick();
    EXPECT_EQ(text(), "  1596.00MHz 99.75x16.00");
    m_rtc->OnTick();
    EXPECT_EQ(text(), "  1596.00MHz 99.75x16.00");
}

struct ToleranceCase {
    int interval;  // ms
    int tickSkew;  // ms the tick count gains over the counter's second
    const char* text;
};

// clang-format off
const ToleranceCase kTolerance[] = {
    // interval  skew  counter's second within a tenth of the interval, else the ticks'
    {1000,         0,  "  1596.00MHz 99.75x16.00"},
    {1000,        99,  "  1596.00MHz 99.75x16.00"},
    {1000,       -99,  "  1596.00MHz 99.75x16.00"},
    {1000,       150,  "  1387.83MHz 86.74x16.00"},  // 1596 / 1.15
    {1000,      -150,  "  1877.65MHz117.35x16.00"},  // 1596 / 0.85
    {500,         40,  "  1596.00MHz 99.75x16.00"},
    {500,         60,  "  1505.66MHz 94.10x16.00"},  // 1596 / 1.06
    {2000,       150,  "  1596.00MHz 99.75x16.00"},
    {2500,       250,  "  1276.80MHz 79.80x16.00"},  // exactly a tenth: 1596 / 1.25
};
// clang-format on

TEST_F(RtcWindow, CounterTimeOnlyWithinATenthOfTheInterval)
{
    for (const ToleranceCase& c : kTolerance) {
        SCOPED_TRACE(testing::Message() << c.interval << " ms, skew " << c.tickSkew);
        m_state = RtcRunState{};
        Context(BaniasDump());
        settings().setIntervalTime(c.interval);
        Open();
        // The first tick only takes the run's sample; the skew is set afterwards, so it applies
        // just to the measured second.
        m_rtc->OnTick();
        clock().SetTickOffsetMs(c.tickSkew);
        clock().Advance(kSecond);
        m_rtc->OnTick();
        EXPECT_EQ(text(), c.text);
        TearDown();
    }
}

// A missing, zero, negative or non-numeric setting falls back to 1000 ms; positive values, 10000
// included, are used as given.
struct IntervalCase {
    const char* setting;  // null: key missing
    int interval;
};

// clang-format off
const IntervalCase kIntervals[] = {
    {nullptr,  1000},
    {"250",    250},
    {"0",      1000},
    {"-5",     1000},
    {"abc",    1000},
    {"10000",  10000},
};
// clang-format on

TEST_F(RtcWindow, IntervalFromTheSettings)
{
    for (const IntervalCase& c : kIntervals) {
        SCOPED_TRACE(c.setting ? c.setting : "(missing)");
        Context(BaniasDump());
        if (c.setting) settings().setText(SettingKey::IntervalTime, c.setting);
        Open();
        EXPECT_EQ(m_rtc->interval(), c.interval);
        EXPECT_EQ(m_rtc->timerInterval(), c.interval);
        EXPECT_TRUE(m_rtc->isTimerActive());
        TearDown();
    }
}

// Methods 0, 1 and 2 are taken as written; a missing, negative or non-numeric setting gives 0, No
// Load.
struct MethodCase {
    const char* setting;
    int method;
};

// clang-format off
const MethodCase kMethods[] = {
    {nullptr, 0},
    {"0",     0},
    {"1",     1},
    {"2",     2},
    {"-1",    0},
    {"x",     0},
};
// clang-format on

TEST_F(RtcWindow, MethodFromTheSettings)
{
    for (const MethodCase& c : kMethods) {
        SCOPED_TRACE(c.setting ? c.setting : "(missing)");
        Context(BaniasDump());
        if (c.setting) settings().setText(SettingKey::MethodType, c.setting);
        Open();
        EXPECT_EQ(m_rtc->method(), c.method);
        TearDown();
    }
}

// SetInterval stores the new interval and restarts the timer at once.
TEST_F(RtcWindow, SetIntervalRestartsTheTimer)
{
    Context(BaniasDump());
    Open();
    m_rtc->SetInterval(100);
    EXPECT_EQ(m_rtc->interval(), 100);
    EXPECT_EQ(m_rtc->timerInterval(), 100);
    EXPECT_TRUE(m_rtc->isTimerActive());
    m_rtc->SetInterval(0);  // no continuous firing
    EXPECT_EQ(m_rtc->timerInterval(), 1000);
}

// The new interval also sets the tolerance for the next measurement. At 500 ms, a 60 ms skew is
// more than 50 ms, so the tick time of 1.06 s is used: 1596 / 1.06 = 1505.66, and 1505.66 / 16 =
// 94.10.
TEST_F(RtcWindow, SetIntervalChangesTheTolerance)
{
    Context(BaniasDump());
    Open();
    m_rtc->OnTick();
    m_rtc->SetInterval(500);
    clock().SetTickOffsetMs(60);
    clock().Advance(kSecond);
    m_rtc->OnTick();
    EXPECT_EQ(text(), "  1505.66MHz 94.10x16.00");
}

// Switching to With Load gives a reading on the very next tick. Switching back to No Load makes
// the next tick a first sample again, so the text does not change even though a second has passed.
TEST_F(RtcWindow, SetMethodTakesEffectAtTheNextTick)
{
    Context(BaniasDump());
    Open();
    m_rtc->SetMethod(1);
    clock().SetStep(50);
    m_rtc->OnTick();  // With Load: no first sample needed
    EXPECT_EQ(text(), "  1596.00MHz 99.75x16.00");

    m_rtc->SetMethod(0);
    clock().SetStep(0);
    clock().Advance(kSecond);
    const std::string before = text();
    m_rtc->OnTick();  // the run's first No Load tick only samples
    EXPECT_EQ(text(), before);
}

// A missing setting or any positive value keeps the window on top; 0 and negative values do not.
struct TopMostCase {
    const char* setting;
    bool topMost;
};

// clang-format off
const TopMostCase kTopMost[] = {
    {nullptr, true},
    {"1",     true},
    {"2",     true},
    {"0",     false},
    {"-1",    false},
};
// clang-format on

TEST_F(RtcWindow, TopMostFromTheSettings)
{
    for (const TopMostCase& c : kTopMost) {
        SCOPED_TRACE(c.setting ? c.setting : "(missing)");
        Context(BaniasDump());
        if (c.setting) settings().setText(SettingKey::TopMost, c.setting);
        Open();
        EXPECT_EQ(m_rtc->isTopMost(), c.topMost);
        EXPECT_EQ(m_rtc->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.topMost);
        TearDown();
    }
}

// In Qt, changing a window's flags hides it, so SetTopMost must show the window again; the
// isVisible checks hold it to that.
TEST_F(RtcWindow, SetTopMostSwitchesWhileOpen)
{
    Context(BaniasDump());
    Open();
    ASSERT_TRUE(m_rtc->isTopMost());
    m_rtc->SetTopMost(false);
    EXPECT_FALSE(m_rtc->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(m_rtc->isVisible());
    m_rtc->SetTopMost(true);
    EXPECT_TRUE(m_rtc->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(m_rtc->isVisible());
}

// Each left click on the panel toggles the main window and records the result in
// m_state.mainWindowShown, while this window stays visible.
TEST_F(RtcWindow, ClicksOnThePanelHideAndShowTheMainWindow)
{
    Context(BaniasDump());
    Open();
    ASSERT_TRUE(mainWindow()->isVisible());  // showing the window shows the main window

    QTest::mouseClick(m_rtc->panel(), Qt::LeftButton);
    EXPECT_FALSE(mainWindow()->isVisible());
    EXPECT_FALSE(m_state.mainWindowShown);
    EXPECT_TRUE(m_rtc->isVisible());

    QTest::mouseClick(m_rtc->panel(), Qt::LeftButton);
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_TRUE(m_state.mainWindowShown);
}

TEST_F(RtcWindow, PanelColoursFromTheSettings)
{
    Context(BaniasDump());
    settings().setLcdGrid(0x000080);
    settings().setLcdOn(0x00FF00);
    settings().setLcdOff(0xFF0000);
    Open();
    ASSERT_EQ(text().substr(0, 3), "  1");

    // Cell 2 of the first line is "1": row 1 lights only dot 3 of 5. Large dots are
    // 3 x 3 pixels every 4 pixels from (1, 1) of a 22 x 30 cell.
    const int cellX = 2 * 22;
    // Worked: cellX is 44. The third dot starts at 44 + 1 + 8 = 53, so x 54 is its middle pixel,
    // and y 2 is the middle of row 1, which starts at y 1. x 46 is the middle of the first, unlit
    // dot, and (44, 0) is the cell's top-left grid corner.
    const QPoint lit(cellX + 1 + 2 * 4 + 1, 2);
    const QPoint unlit(cellX + 1 + 1, 2);
    const QPoint grid(cellX, 0);
    // Grabs a new image on every call, so the probes after SetColors see the repainted panel.
    auto probe = [this](QPoint p) {
        const QImage image = m_rtc->panel()->grab().toImage();
        const QPoint origin = m_rtc->panel()->contentsRect().topLeft();
        return image.pixel(origin + p) | 0xFF000000u;
    };
    EXPECT_EQ(probe(lit), Rgb(0x00FF00));
    EXPECT_EQ(probe(unlit), Rgb(0xFF0000));
    EXPECT_EQ(probe(grid), Rgb(0x000080));

    // The Customize dialog recolours an open window.
    m_rtc->SetColors(0x303030, 0x0000FF, 0x00FFFF);
    // SetColors takes grid, on, off in that order, as the settings do.
    EXPECT_EQ(probe(lit), Rgb(0x0000FF));
    EXPECT_EQ(probe(unlit), Rgb(0x00FFFF));
    EXPECT_EQ(probe(grid), Rgb(0x303030));
}

// close emits closed once, shows the main window again, stops the timer and hides the window. The
// window then schedules its own deletion, and delivering DeferredDelete is what nulls the
// QPointer.
TEST_F(RtcWindow, ClosingTellsTheMainWindowAndShowsIt)
{
    Context(BaniasDump());
    Open();
    QTest::mouseClick(m_rtc->panel(), Qt::LeftButton);
    ASSERT_FALSE(mainWindow()->isVisible());

    QSignalSpy closed(m_rtc.data(), &CRealTimeClockDialog::closed);
    EXPECT_TRUE(m_rtc->close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(mainWindow()->isVisible());
    ASSERT_FALSE(m_rtc.isNull());
    EXPECT_FALSE(m_rtc->isVisible());
    EXPECT_FALSE(m_rtc->isTimerActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_rtc.isNull());  // the window frees itself
}

// Return leaves the window open and emits nothing; Escape closes it and emits closed, and it
// deletes itself just as on close.
TEST_F(RtcWindow, EscClosesLikeTheCloseBoxAndEnterDoesNot)
{
    Context(BaniasDump());
    Open();
    QSignalSpy closed(m_rtc.data(), &CRealTimeClockDialog::closed);
    QTest::keyClick(m_rtc.data(), Qt::Key_Return);
    EXPECT_TRUE(m_rtc->isVisible());
    EXPECT_EQ(closed.count(), 0);

    QTest::keyClick(m_rtc.data(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_rtc.isNull());
}

// The sample is kept in the shared run state, not in the window, so the reopened window's first
// tick measures from the closed window's sample: one second at the dump's rate gives 1596.00.
TEST_F(RtcWindow, SamplesSurviveClosing)
{
    Context(BaniasDump());
    Open();
    m_rtc->OnTick();  // first sample of the run
    m_rtc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(m_rtc.isNull());

    clock().Advance(kSecond);
    Open();
    m_rtc->OnTick();  // measures from the earlier window's sample
    EXPECT_EQ(text(), "  1596.00MHz 99.75x16.00");
}

// mainWindowShown outlives the window. Closing showed the main window but left the state saying
// hidden, so the first click on the new window flips it to shown.
TEST_F(RtcWindow, VisibilityStateLastsForTheRun)
{
    Context(BaniasDump());
    Open();
    QTest::mouseClick(m_rtc->panel(), Qt::LeftButton);  // hidden
    m_rtc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mainWindow()->isVisible());  // closing shows it

    Open();
    EXPECT_FALSE(m_state.mainWindowShown);
    QTest::mouseClick(m_rtc->panel(), Qt::LeftButton);  // flips back to shown
    EXPECT_TRUE(mainWindow()->isVisible());
    QTest::mouseClick(m_rtc->panel(), Qt::LeftButton);
    EXPECT_FALSE(mainWindow()->isVisible());
}

}  // namespace
