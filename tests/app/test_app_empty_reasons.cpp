// The main window's empty values say why they are empty, in the tooltip of the real
// value box: over a replayed dump, and over this machine with the built engine.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <cstdio>
#include <set>
#include <string>

#include "main_dialog.h"
#include "model/empty_reason.h"
#include "resources/resource_ids.h"
#include "support/program_rig.h"

namespace {

// Every empty value box of the window carries one of the reasons as its tooltip; a
// filled one shows its own text there.
void ExpectEmptyBoxesExplained(CMainDialog& window)
{
    std::set<QString> reasons;
    for (EmptyCause cause :
         {EmptyCause::NeedsMsrDriver, EmptyCause::RegistersRootOnly, EmptyCause::NotReported,
          EmptyCause::Hypervisor, EmptyCause::NotInDump, EmptyCause::ProcessorUnreadable,
          EmptyCause::NotInTables, EmptyCause::HiddenByChoice}) {
        reasons.insert(QString::fromUtf8(EmptyCauseText(cause)));
    }
    int empty = 0;
    for (int id : kDisplayControls) {
        // The first cache row's label and unit are plain labels, always filled.
        if (id == IDC_L1_LABEL || id == IDC_L1_UNIT) continue;
        QLabel* box = window.label(id);
        ASSERT_NE(box, nullptr) << id;
        if (box->text().isEmpty()) {
            ++empty;
            EXPECT_TRUE(reasons.count(box->toolTip()))
                << "control " << id << ": \"" << box->toolTip().toStdString() << '"';
        } else {
            EXPECT_EQ(box->toolTip(), box->text()) << "control " << id;
        }
    }
    EXPECT_GT(empty, 0);
}

TEST(MainWindowEmptyReasons, ReplayedDumpWithoutRegistersOrRateSaysSo)
{
    DumpText d;
    d.Cpu();
    d.Vendor("GenuineIntel", 2);
    d.Leaf(1, 0x00000F29, 0x00020809, 0, rig::kTsc | rig::kMsr | rig::kMmx);
    d.Leaf(2, 0x665B5001, 0, 0, 0x007B7040);
    AppRig machine(d.str());
    auto window = machine.Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    const QString notInDump = EmptyCauseText(EmptyCause::NotInDump);
    for (int id : {IDC_CLOCK, IDC_MULTIPLIER, IDC_SYSTEM_BUS, IDC_ORIGINAL_CLOCK}) {
        EXPECT_EQ(window->label(id)->text(), "") << id;
        EXPECT_EQ(window->label(id)->toolTip(), notInDump) << id;
    }
    EXPECT_EQ(window->label(IDC_L3_CACHE)->toolTip(), EmptyCauseText(EmptyCause::NotReported));
    ExpectEmptyBoxesExplained(*window);

    // A value that fills in takes its text back as the tooltip; the reason returns when
    // it empties again, and follows a resize (which refits the box).
    QLabel* l3 = window->label(IDC_L3_CACHE);
    window->setText(IDC_L3_CACHE, "1024");
    EXPECT_EQ(l3->toolTip(), "1024");
    window->setText(IDC_L3_CACHE, "");
    l3->resize(l3->width() + 1, l3->height());
    EXPECT_EQ(l3->toolTip(), EmptyCauseText(EmptyCause::NotReported));
}

TEST(MainWindowEmptyReasons, HideOriginalSaysWhyTheOriginalValuesAreEmpty)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    ASSERT_FALSE(window->label(IDC_ORIGINAL_CLOCK)->text().isEmpty());
    window->sendCommand(ID_FUNCTION_HIDE_ORIGINAL);
    EXPECT_EQ(window->label(IDC_ORIGINAL_CLOCK)->text(), "");
    EXPECT_EQ(window->label(IDC_ORIGINAL_CLOCK)->toolTip(),
              EmptyCauseText(EmptyCause::HiddenByChoice));
    ExpectEmptyBoxesExplained(*window);
}

TEST(MainWindowEmptyReasons, ThisMachinesEmptyValuesAreExplained)
{
    AppRig folder(rig::Northwood());  // only for its folder and fixed seams
    qunsetenv(kCpuDumpEnv);
    MainDialogSetup setup = folder.Setup();
    setup.engine = nullptr;  // the built library over this machine
    setup.port = nullptr;
    setup.programDir = QStringLiteral(KESTRIX_BIN_DIR);
    setup.msrDeviceFolder.clear();  // the real /dev/cpu
    CMainDialog window(std::move(setup));
    window.initDialog();
    ASSERT_FALSE(window.engineMissing());
    ExpectEmptyBoxesExplained(window);
    for (int id : kDisplayControls) {
        if (window.label(id)->text().isEmpty()) {
            std::printf("[   NOTE   ] control %d: %s\n", id,
                        window.label(id)->toolTip().toStdString().c_str());
        }
    }
}

}  // namespace
