// Every control a dialog's code looks up is in that dialog's template: each dialog is
// built over the main window of a replayed processor, initialised and shown, and then
// asked which ids it looked for in vain. A name pointing at the wrong dialog's number
// shows up here as an unknown id.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <string>

#include "bios_dialog.h"
#include "cpuid_dialog.h"
#include "display/about_dialog.h"
#include "display/customize_dialog.h"
#include "display/rtc_dialog.h"
#include "main_dialog.h"
#include "resources/resource_ids.h"
#include "serial_dialog.h"
#include "support/program_rig.h"
#include "tools/feature_flags_dialog.h"
#include "tools/multiplier_dialog.h"
#include "tools/transmeta_dialog.h"
#include "ui/controls.h"
#include "ui/menu.h"

namespace {

using ::testing::IsEmpty;

using DialogMaker = std::unique_ptr<ui::Dialog> (*)(CMainDialog& main);

std::unique_ptr<ui::Dialog> Customize(CMainDialog& w)
{
    return std::make_unique<CCustomizeDialog>(w);
}
std::unique_ptr<ui::Dialog> Flags(CMainDialog& w)
{
    return std::make_unique<CFeatureFlagsDialog>(w, ReportCpuid{});
}
std::unique_ptr<ui::Dialog> Cpuid(CMainDialog& w)
{
    return std::make_unique<CCpuidDialog>(w, ReportCpuid{});
}
std::unique_ptr<ui::Dialog> Bios(CMainDialog& w)
{
    return std::make_unique<CBiosInfoDialog>(w, w.biosReader());
}
std::unique_ptr<ui::Dialog> Serial(CMainDialog& w)
{
    return std::make_unique<CSerialNumberDialog>(w);
}
std::unique_ptr<ui::Dialog> Transmeta(CMainDialog& w)
{
    return std::make_unique<CTransmetaDialog>(w);
}
std::unique_ptr<ui::Dialog> Multiplier(CMainDialog& w)
{
    return std::make_unique<CMultiplierDialog>(w);
}
std::unique_ptr<ui::Dialog> About(CMainDialog& w)
{
    return std::make_unique<CAboutDialog>(w);
}

struct DialogCase {
    const char* name;
    std::string (*dump)();
    DialogMaker make;
};

void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.name;
}

// clang-format off
const DialogCase kDialogs[] = {
    {"Customize",    rig::Northwood, Customize},
    {"FeatureFlags", rig::Northwood, Flags},
    {"Cpuid",        rig::Northwood, Cpuid},
    {"Bios",         rig::Northwood, Bios},
    {"SerialNumber", rig::Northwood, Serial},
    {"Transmeta",    rig::Crusoe,    Transmeta},
    {"Multiplier",   rig::AthlonXp,  Multiplier},
    {"About",        rig::Northwood, About},
};
// clang-format on

class DialogControlIds : public ::testing::TestWithParam<DialogCase> {};

TEST_P(DialogControlIds, AreAllInTheTemplate)
{
    const DialogCase& c = GetParam();
    AppRig machine(c.dump());
    auto window = machine.Start();
    std::unique_ptr<ui::Dialog> dialog = c.make(*window);
    dialog->initDialog();
    dialog->show();
    QCoreApplication::processEvents();
    EXPECT_THAT(dialog->unknownControlIds(), IsEmpty());
    // What the dialog reads of the main window is there too.
    EXPECT_THAT(window->unknownControlIds(), IsEmpty());
    dialog->close();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogControlIds, ::testing::ValuesIn(kDialogs),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MainWindowControlIds, RefreshSelectionAndCommandsFindEveryControl)
{
    AppRig machine(rig::TenNorthwoods());
    auto window = machine.Start();
    window->Refresh();
    window->comboBox(IDC_CPU_LIST)->setCurSel(3);
    window->sendCommand(IDC_CPU_LIST, ui::kSelChange);
    window->sendCommand(ID_FUNCTION_HIDE_ORIGINAL);
    window->sendCommand(ID_LANGUAGE_ENGLISH);
    window->ReportText();
    EXPECT_THAT(window->unknownControlIds(), IsEmpty());
}

TEST(MainWindowControlIds, RealTimeClockFindsEveryControl)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    window->OpenRealTimeClock();
    CRealTimeClockDialog* clock = window->realTimeClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_THAT(clock->unknownControlIds(), IsEmpty());
    EXPECT_THAT(window->unknownControlIds(), IsEmpty());
    clock->close();
}

// The record itself: an id the template lacks is noted once, a known one never.
TEST(MainWindowControlIds, AnIdOfAnotherDialogIsNoted)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    EXPECT_EQ(window->control(IDC_BIOS_CAPTION), nullptr);
    window->text(IDC_BIOS_CAPTION);
    EXPECT_NE(window->control(IDC_CPU_NAME), nullptr);
    EXPECT_EQ(window->unknownControlIds(), std::vector<int>{IDC_BIOS_CAPTION});
}

}  // namespace
