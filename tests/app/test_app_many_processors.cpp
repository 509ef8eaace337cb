// The window, "/P" and the report on machines with more than 32 logical processors,
// with offline processors, and with a processor that cannot be read.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTest>
#include <memory>
#include <string>

#include "main_dialog.h"
#include "model/empty_reason.h"
#include "platform/cpu_dump.h"
#include "platform/replay_port.h"
#include "resources/resource_ids.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/many_processors.h"
#include "support/program_process.h"
#include "support/program_rig.h"
#include "ui/controls.h"
#include "ui/message_box.h"

namespace {

QStringList Entries(ui::ComboBox* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->lbText(i);
    return entries;
}

TEST(ManyProcessorsWindow, ProcessorThirtyThreeIsChosenInTheList)
{
    AppRig machine(ManyProcessorsDump(64));
    auto window = machine.Start();
    ui::ComboBox* list = window->comboBox(IDC_CPU_LIST);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 64);
    EXPECT_EQ(list->lbText(32), "CPU33");
    EXPECT_EQ(list->lbText(63), "CPU64");
    EXPECT_EQ(window->text(IDC_CPU_COUNT), "64");

    // The user picks CPU33: processor 32, APIC id 0x20.
    list->setCurSel(32);
    emit list->activated(32);
    EXPECT_EQ(window->cpuIndex(), 32);
    EXPECT_EQ(list->curSel(), 32);
    EXPECT_EQ(list->currentText(), "CPU33");
    EXPECT_EQ(window->text(IDC_APIC_ID), "20");
    EXPECT_EQ(window->text(IDC_VENDOR_STRING), "GenuineIntel");
    EXPECT_FALSE(window->processorUnreadable());
    EXPECT_TRUE(window->ReportText().contains("           APIC : 20\n"));

    // And back to one the select ids reach.
    list->setCurSel(31);
    emit list->activated(31);
    EXPECT_EQ(window->text(IDC_APIC_ID), "1F");
}

struct SwitchCase {
    int processors;
    const char* sw;
    int index;
    const char* apic;
};

TEST(ManyProcessorsWindow, ProcessorSwitchReachesEveryProcessor)
{
    // clang-format off
    const SwitchCase cases[] = {
        {64,  "/P33",  32,  "20"},
        {64,  "/P64",  63,  "3F"},
        {64,  "/P65",  0,   "00"},  // past the last: the first, as ever
        {64,  "/P32",  31,  "1F"},
        {256, "/P200", 199, "C7"},
        {256, "/P256", 255, "FF"},
    };
    // clang-format on
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(std::string(c.sw) + " of " + std::to_string(c.processors));
        AppRig machine(ManyProcessorsDump(c.processors));
        auto window = machine.Start({c.sw});
        EXPECT_EQ(window->cpuIndex(), c.index);
        EXPECT_EQ(window->comboBox(IDC_CPU_LIST)->curSel(), c.index);
        EXPECT_EQ(window->text(IDC_APIC_ID), c.apic);
    }
}

TEST(ManyProcessorsWindow, ListStaysInNumericOrderPastNinetyNine)
{
    AppRig machine(ManyProcessorsDump(256));
    auto window = machine.Start();
    const QStringList entries = Entries(window->comboBox(IDC_CPU_LIST));
    ASSERT_EQ(entries.size(), 256);
    for (int k = 1; k <= 256; ++k) {
        EXPECT_EQ(entries[k - 1], QString::asprintf("CPU%2d", k));
    }
}

// A replayed machine whose processors `offline` the system keeps offline: the engine's
// port and the window's both say so (or only the engine's, when `engineOnly`: the engine
// then refuses a processor the window could pin to).
class OfflineRig {
public:
    OfflineRig(int processors, std::initializer_list<int> offline, bool engineOnly = false)
        : machine(ManyProcessorsDump(processors))
    {
        CpuDump dump;
        DumpError error;
        EXPECT_TRUE(ParseCpuDump(ManyProcessorsDump(processors), "offline", &dump, &error));
        replay_ = std::make_unique<ReplayProcessorPort>(std::move(dump), clock_);
        windowPort_ = std::make_unique<FakePort>(*replay_);
        for (int cpu : offline) {
            machine.port().offline.Add(cpu);
            if (!engineOnly) windowPort_->offline.Add(cpu);
        }
    }

    std::unique_ptr<CMainDialog> Start(const QStringList& args = {},
                                       MainDialogSetup::Mode mode = MainDialogSetup::Mode::Window)
    {
        MainDialogSetup setup = machine.Setup(args);
        setup.port = windowPort_.get();
        setup.mode = mode;
        auto dialog = std::make_unique<CMainDialog>(std::move(setup));
        dialog->initDialog();
        return dialog;
    }

    AppRig machine;

private:
    FakeClock clock_;
    std::unique_ptr<ReplayProcessorPort> replay_;
    std::unique_ptr<FakePort> windowPort_;
};

TEST(ManyProcessorsWindow, OfflineProcessorsAreListedAndCannotBeChosen)
{
    OfflineRig rig(64, {5, 40});
    auto window = rig.Start();
    ui::ComboBox* list = window->comboBox(IDC_CPU_LIST);
    ASSERT_EQ(list->count(), 64);
    EXPECT_EQ(list->lbText(5), "CPU 6 (offline)");
    EXPECT_EQ(list->lbText(40), "CPU41 (offline)");
    EXPECT_EQ(list->lbText(41), "CPU42");
    EXPECT_FALSE(list->isEntryEnabled(5));
    EXPECT_FALSE(list->isEntryEnabled(40));
    EXPECT_TRUE(list->isEntryEnabled(4));
    EXPECT_TRUE(list->isEntryEnabled(41));
    // The engine counts the online ones.
    EXPECT_EQ(window->text(IDC_CPU_COUNT), "62");

    // A disabled entry is not taken by the keyboard either: from CPU 5, Down goes to CPU 7.
    list->setCurSel(4);
    emit list->activated(4);
    ASSERT_EQ(window->cpuIndex(), 4);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->curSel(), 6);
    EXPECT_EQ(window->cpuIndex(), 6);
    EXPECT_EQ(window->text(IDC_APIC_ID), "06");
}

TEST(ManyProcessorsWindow, UnreadableProcessorEmptiesTheWindowAndSaysWhy)
{
    struct Case {
        const char* sw;
        bool engineOnly;
        const char* message;
    };
    const Case cases[] = {
        {"/P6", false, "CPU6 cannot be read: it is offline."},
        {"/P41", false, "CPU41 cannot be read: it is offline."},
        {"/P41", true, "CPU41 cannot be read: the engine refused to select it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        OfflineRig rig(64, {5, 40}, c.engineOnly);
        ui::clearShownMessages();
        auto window = rig.Start({c.sw});
        EXPECT_TRUE(window->processorUnreadable());
        ASSERT_EQ(ui::shownMessages().size(), 1u);
        EXPECT_EQ(ui::shownMessages()[0].text, c.message);

        // No value of any processor, not the one read before; each empty box says why.
        const QString reason = QString::fromUtf8(EmptyCauseText(EmptyCause::ProcessorUnreadable));
        for (int id : {IDC_CPU_NAME, IDC_VENDOR_STRING, IDC_APIC_ID, IDC_FAMILY, IDC_CLOCK,
                       IDC_CPU_COUNT, IDC_L2_CACHE}) {
            EXPECT_EQ(window->text(id), "") << id;
            EXPECT_EQ(window->control(id)->toolTip(), reason) << id;
        }
        EXPECT_EQ(window->view().processorCause, EmptyCause::ProcessorUnreadable);
        EXPECT_NE(window->text(IDC_OS), "");
        EXPECT_NE(window->text(IDC_MEMORY), "");
        // The list still offers every processor, the unreadable one selected.
        ui::ComboBox* list = window->comboBox(IDC_CPU_LIST);
        EXPECT_EQ(list->count(), 64);
        EXPECT_EQ(list->curSel(), window->cpuIndex());

        // Another processor reads again, and its boxes lose the reason.
        list->setCurSel(33);
        emit list->activated(33);
        EXPECT_FALSE(window->processorUnreadable());
        EXPECT_EQ(window->text(IDC_APIC_ID), "21");
        EXPECT_EQ(window->control(IDC_APIC_ID)->toolTip(), "21");
        EXPECT_EQ(window->view().processorCause, EmptyCause::None);
    }
}

TEST(ManyProcessorsWindow, ReportOfAnUnreadableProcessorIsRefused)
{
    OfflineRig rig(64, {40});
    ui::clearShownMessages();
    auto report = rig.Start({"/P41"}, MainDialogSetup::Mode::Report);
    // The report run prints its message on standard error and ends with status 5
    // (main_app.cpp) instead of a report of empty values.
    EXPECT_TRUE(report->processorUnreadable());
    EXPECT_TRUE(ui::shownMessages().empty());  // printed, never a box

    auto readable = rig.Start({"/P42"}, MainDialogSetup::Mode::Report);
    EXPECT_FALSE(readable->processorUnreadable());
    EXPECT_TRUE(readable->ReportText().contains("           APIC : 29\n"));
}

TEST(ManyProcessorsProgram, ReportOfProcessorThirtyThree)
{
    ProgramFolderBase folder(true, ManyProcessorsDump(64));
    QProcess process;
    process.setProcessEnvironment(folder.Environment(true));
    process.setWorkingDirectory(folder.root());
    process.start(folder.program(), {"/P33", "--report"});
    const RunResult run = FinishRun(process, 60000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.out.contains("           APIC : 20\n")) << run.out.constData();
}

}  // namespace
