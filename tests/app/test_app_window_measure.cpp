// The window over an engine that measures the clock on a worker thread: the
// identification is shown at once, the clock fields fill in afterwards with the texts
// a measuring refresh gives, a refresh keeps the values shown until the new ones are
// ready, each selection is detected once, and the engine is never called from two
// threads at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "corvane/sysinfo.h"
#include "main_dialog.h"
#include "model/processor_view.h"
#include "resources/resource_ids.h"
#include "support/program_rig.h"
#include "ui/controls.h"

namespace {

// The engine of the rig, watched: counts selects, notes calls that overlap, and can
// hold the clock measurement at a gate until the test opens it.
class WatchedEngine final : public SysInfo {
public:
    explicit WatchedEngine(SysInfo& inner) : inner_(inner) {}
    ~WatchedEngine() { Open(); }

    const char* GetText(uint32_t id, char* buffer) override
    {
        const Call call(*this);
        return inner_.GetText(id, buffer);
    }
    int GetString(uint32_t id, char* buffer) override
    {
        const Call call(*this);
        return inner_.GetString(id, buffer);
    }
    int GetInteger(uint32_t id, int* out) override
    {
        const Call call(*this);
        if (id >= SI_SELECT_CPU && id <= SI_SELECT_CPU_LAST) ++selects;
        if (id == SI_MEASURE_CLOCK) {
            ++measures;
            if (std::this_thread::get_id() == mainThread_) ++measuresOnMainThread;
            std::unique_lock lock(mutex_);
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            held_ = false;
        }
        return inner_.GetInteger(id, out);
    }
    int SetInteger(uint32_t id, int value) override
    {
        const Call call(*this);
        return inner_.SetInteger(id, value);
    }

    void Close()
    {
        const std::lock_guard lock(mutex_);
        open_ = false;
    }
    void Open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Returns once a measurement waits at the closed gate.
    void WaitUntilHeld()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }

    std::atomic<int> selects{0};
    std::atomic<int> measures{0};
    std::atomic<int> measuresOnMainThread{0};
    std::atomic<int> overlaps{0};  // calls made while another was in progress

private:
    struct Call {
        explicit Call(WatchedEngine& e) : engine(e)
        {
            if (engine.inFlight_.fetch_add(1) != 0) ++engine.overlaps;
        }
        ~Call() { engine.inFlight_.fetch_sub(1); }
        WatchedEngine& engine;
    };

    SysInfo& inner_;
    const std::thread::id mainThread_ = std::this_thread::get_id();
    std::atomic<int> inFlight_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    bool held_ = false;
};

// A rig whose window gets the watched engine and measures on a worker thread.
struct WorkerRig {
    explicit WorkerRig(const std::string& dump) : machine(dump), watched(machine.engine()) {}

    std::unique_ptr<CMainDialog> Start(bool onWorker = true)
    {
        MainDialogSetup setup = machine.Setup();
        setup.engine = &watched;
        setup.clockOnWorker = onWorker;
        auto window = std::make_unique<CMainDialog>(std::move(setup));
        window->initDialog();
        return window;
    }

    AppRig machine;
    WatchedEngine watched;
};

// Runs the event loop until `done` holds; false when it never does (a guard against
// a hang, not a time limit on the window).
template <typename Done>
bool RunUntil(Done done)
{
    bool gaveUp = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&gaveUp] { gaveUp = true; });
    guard.start(120000);
    for (;;) {
        QCoreApplication::processEvents();
        if (done()) return true;
        if (gaveUp) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Until the window has placed the measured values.
bool WaitForValues(CMainDialog& window)
{
    return RunUntil([&window] { return !window.measuring(); });
}

std::map<int, QString> Texts(const CMainDialog& window)
{
    std::map<int, QString> texts;
    for (int id : kDisplayControls) texts[id] = window.text(id);
    return texts;
}

// Filled in by the measurement (the ratio registers are read after it).
constexpr int kClockFields[] = {
    IDC_CLOCK,
    IDC_SYSTEM_CLOCK,
    IDC_SYSTEM_BUS,
    IDC_MULTIPLIER,
    IDC_ORIGINAL_CLOCK,
    IDC_ORIGINAL_SYSTEM_CLOCK,
    IDC_ORIGINAL_SYSTEM_BUS,
    IDC_ORIGINAL_MULTIPLIER,
    IDC_OVER_CLOCK,
    IDC_L2_SPEED,
    IDC_L2_CLOCK,
};

bool IsClockField(int id)
{
    for (int field : kClockFields)
        if (field == id) return true;
    return false;
}

struct MeasureCase {
    const char* name;
    std::string (*dump)();
};

const MeasureCase kCases[] = {
    {"PentiumFourNorthwood", rig::Northwood},
    {"AthlonXpBarton", rig::AthlonXp},
    {"CrusoeTm5800", rig::Crusoe},
};

class ClockOnWorker : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(ClockOnWorker, IdentificationAtOnceClockAfterwardsWithTheSameTexts)
{
    // What a window that measures before it places anything shows.
    WorkerRig measuring(GetParam().dump());
    const auto measuringWindow = measuring.Start(false);
    const std::map<int, QString> expected = Texts(*measuringWindow);
    const QByteArray expectedReport = measuringWindow->ReportText();
    ASSERT_FALSE(expected.at(IDC_CLOCK).isEmpty());

    WorkerRig r(GetParam().dump());
    r.watched.Close();
    const auto window = r.Start();
    r.watched.WaitUntilHeld();
    // Start-up returned while the clock is held: every identification field is there,
    // the clock fields are still empty.
    ASSERT_TRUE(window->measuring());
    for (const auto& [id, text] : expected) {
        if (IsClockField(id))
            EXPECT_EQ(window->text(id), "") << id;
        else
            EXPECT_EQ(window->text(id), text) << id;
    }
    EXPECT_FALSE(window->menu()->isEnabled(ID_FUNCTION_REAL_TIME_CLOCK));

    r.watched.Open();
    ASSERT_TRUE(WaitForValues(*window));
    EXPECT_EQ(Texts(*window), expected);
    EXPECT_EQ(window->ReportText(), expectedReport);
    // The start-up's menu enabling saw the clock.
    EXPECT_TRUE(window->menu()->isEnabled(ID_FUNCTION_REAL_TIME_CLOCK));
    EXPECT_EQ(r.watched.measures, 1);
    EXPECT_EQ(r.watched.measuresOnMainThread, 0);
    EXPECT_EQ(r.watched.overlaps, 0);
}

INSTANTIATE_TEST_SUITE_P(Processors, ClockOnWorker, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ClockOnWorkerRefresh, KeepsTheValuesShownUntilTheNewOnesAreReady)
{
    WorkerRig r(rig::Northwood());
    const auto window = r.Start();
    ASSERT_TRUE(WaitForValues(*window));
    const std::map<int, QString> shown = Texts(*window);
    ASSERT_FALSE(shown.at(IDC_CLOCK).isEmpty());
    ASSERT_FALSE(shown.at(IDC_OS).isEmpty());

    r.watched.Close();
    window->sendCommand(ID_EDIT_REFRESH);
    r.watched.WaitUntilHeld();
    // Nothing emptied while the clock is measured again, labels and the OS line included.
    EXPECT_TRUE(window->measuring());
    EXPECT_EQ(Texts(*window), shown);
    for (const FeatureLabelRow& row : kFeatureLabels)
        EXPECT_EQ(window->control(row.control)->isEnabled(),
                  window->view().featureLit(row.control));
    EXPECT_TRUE(window->control(IDC_FEATURE_SSE2)->isEnabled());

    r.watched.Open();
    ASSERT_TRUE(WaitForValues(*window));
    EXPECT_EQ(Texts(*window), shown);
    EXPECT_EQ(r.watched.selects, 2);
    EXPECT_EQ(r.watched.overlaps, 0);
}

TEST(ClockOnWorkerRefresh, AProcessorChosenDuringTheMeasurementIsDetectedAfterIt)
{
    WorkerRig r(rig::TenNorthwoods());
    r.watched.Close();
    const auto window = r.Start();
    r.watched.WaitUntilHeld();
    EXPECT_EQ(window->text(IDC_APIC_ID), "00");

    // The choice waits for the measurement that runs: the engine is not called meanwhile.
    ui::ComboBox* list = window->comboBox(IDC_CPU_LIST);
    list->setCurSel(2);
    window->sendCommand(IDC_CPU_LIST, ui::kSelChange);
    window->sendCommand(ID_EDIT_REFRESH);
    EXPECT_EQ(r.watched.selects, 1);
    EXPECT_EQ(window->text(IDC_APIC_ID), "00");

    r.watched.Open();
    // The measurement of the first selection ends, then the chosen processor's runs.
    ASSERT_TRUE(RunUntil([&] { return r.watched.measures == 2 && !window->measuring(); }));
    EXPECT_EQ(window->cpuIndex(), 2);
    EXPECT_EQ(window->text(IDC_APIC_ID), "04");
    EXPECT_FALSE(window->text(IDC_CLOCK).isEmpty());
    EXPECT_EQ(list->curSel(), 2);
    // Start-up's selection and the one chosen; the refresh asked meanwhile is the same.
    EXPECT_EQ(r.watched.selects, 2);
    EXPECT_EQ(r.watched.measures, 2);
    EXPECT_EQ(r.watched.overlaps, 0);
}

TEST(ClockOnWorkerRefresh, ACommandDuringTheMeasurementWaitsForIt)
{
    WorkerRig r(rig::Northwood());
    r.watched.Close();
    const auto window = r.Start();
    r.watched.WaitUntilHeld();
    // The gate opens a little later, from another thread, while the command waits.
    std::thread opener([&r] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        r.watched.Open();
    });
    QApplication::clipboard()->clear();
    window->sendCommand(ID_EDIT_COPY);
    opener.join();
    EXPECT_FALSE(window->measuring());
    EXPECT_FALSE(window->text(IDC_CLOCK).isEmpty());
    EXPECT_TRUE(QApplication::clipboard()->text().contains(window->text(IDC_CLOCK)));
    EXPECT_EQ(r.watched.overlaps, 0);
}

// Start-up detects the processor once, whether the clock is measured on the worker or
// not; each refresh once more.
TEST(DetectedOnce, PerSelection)
{
    for (const bool onWorker : {false, true}) {
        SCOPED_TRACE(onWorker);
        WorkerRig r(rig::Northwood());
        const auto window = r.Start(onWorker);
        ASSERT_TRUE(WaitForValues(*window));
        EXPECT_EQ(r.watched.selects, 1);
        window->sendCommand(ID_EDIT_REFRESH);
        ASSERT_TRUE(WaitForValues(*window));
        EXPECT_EQ(r.watched.selects, 2);
        EXPECT_EQ(r.watched.measures, onWorker ? 2 : 0);
        EXPECT_EQ(r.watched.overlaps, 0);
    }
}

}  // namespace
