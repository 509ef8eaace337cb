// The main window over replayed processors: every value control as the window
// fills it, the processor list, Refresh, Hide Original and the menu items each
// processor enables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "main_dialog.h"
#include "resources/resource_ids.h"
#include "support/program_rig.h"
#include "ui/controls.h"
#include "ui/menu.h"

namespace {

// Every feature label; each case lists the ones that must be enabled, and all others here must be
// disabled.
constexpr int kFeatureIds[] = {
    IDC_FEATURE_MMX,     IDC_FEATURE_SSE,   IDC_FEATURE_SSE2,      IDC_FEATURE_SSE3,
    IDC_FEATURE_MMX_EXT, IDC_FEATURE_3DNOW, IDC_FEATURE_3DNOW_EXT, IDC_FEATURE_HTT,
    IDC_FEATURE_IA64,    IDC_FEATURE_AMD64,
};

// One replayed machine: dump builds its dump text, and texts gives the exact text of each control
// by id, where an empty string means the control stays blank.
struct WindowCase {
    const char* name;
    std::string (*dump)();
    std::map<int, const char*> texts;  // every value control
    std::set<int> enabledFeatures;
};

// Lets gtest print a case by its name instead of its bytes when a parameterized test fails.
void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every case expects this same operating system line.
constexpr const char* kOsLine = "Windows XP Professional Service Pack 1 [ 5.1 Build 2600 ]";

// Expected values worked out from the dumps: clocks from the counter rate and the
// multiplier registers, sizes from the cache descriptors, names from the tables.
// clang-format off
const std::vector<WindowCase>& Cases()
{
    // Built once on first call and kept for the run. In the first case the clock is multiplier
    // times system clock, 12.00 × 200.00 = 2400.00, and the QDR bus is four times the system
    // clock, 800.00; in the second case the DDR bus is twice it, 2 × 166.69 = 333.38.
    static const std::vector<WindowCase> cases = {
    {"Pentium4Northwood", rig::Northwood,
     {{IDC_CPU_NAME, "Intel Pentium 4 HT"}, {IDC_PROCESS_RULE, "0.13"}, {IDC_CODE_NAME, "Northwood"}, {IDC_PLATFORM, "Socket 478"},
      {IDC_VENDOR_STRING, "GenuineIntel"}, {IDC_CPU_TYPE, "Original OEM processor"},
      {IDC_NAME_STRING, "Intel(R) Pentium(R) 4 CPU 2.40GHz"},
      {IDC_BRAND_ID, "09"}, {IDC_APIC_ID, "00"}, {IDC_CPU_COUNT, "1"}, {IDC_LOGICAL_COUNT, "2"},
      {IDC_FAMILY, "F"}, {IDC_MODEL, "2"}, {IDC_STEPPING, "9"}, {IDC_FAMILY_EX, "00"}, {IDC_EXT_FAMILY, ""}, {IDC_EXT_MODEL, ""}, {IDC_EXT_STEPPING, ""},
      {IDC_EXT_FAMILY_EX, ""},
      {IDC_CLOCK, "2400.00"}, {IDC_SYSTEM_CLOCK, "200.00"}, {IDC_SYSTEM_BUS, "800.00"}, {IDC_MULTIPLIER, "12.00"},
      {IDC_ORIGINAL_CLOCK, "2400.00"}, {IDC_ORIGINAL_SYSTEM_CLOCK, "200.00"}, {IDC_ORIGINAL_SYSTEM_BUS, "800.00"}, {IDC_ORIGINAL_MULTIPLIER, "12.00"},
      {IDC_OVER_CLOCK, "0.00"}, {IDC_DATA_RATE, "QDR"}, {IDC_MEMORY, "512"},
      {IDC_L1_LABEL, "L1 T-Cache"}, {IDC_L1_SIZE, "12"}, {IDC_L1_UNIT, "KuOps"},
      {IDC_L1_DATA_CACHE, "8"}, {IDC_L2_CACHE, "512"}, {IDC_L3_CACHE, ""}, {IDC_L2_SPEED, "Full"}, {IDC_L2_CLOCK, "2400.00"},
      {IDC_OS, kOsLine}},
     {IDC_FEATURE_MMX, IDC_FEATURE_SSE, IDC_FEATURE_SSE2, IDC_FEATURE_HTT}},
    {"AthlonXpBarton", rig::AthlonXp,
     {{IDC_CPU_NAME, "AMD Athlon XP"}, {IDC_PROCESS_RULE, "0.13"}, {IDC_CODE_NAME, "Barton"}, {IDC_PLATFORM, "Socket A"},
      {IDC_VENDOR_STRING, "AuthenticAMD"}, {IDC_CPU_TYPE, "Original OEM processor"},
      {IDC_NAME_STRING, "AMD Athlon(tm) XP 3000+"},
      {IDC_BRAND_ID, ""}, {IDC_APIC_ID, ""}, {IDC_CPU_COUNT, "1"}, {IDC_LOGICAL_COUNT, ""},
      {IDC_FAMILY, "6"}, {IDC_MODEL, "A"}, {IDC_STEPPING, "0"}, {IDC_FAMILY_EX, ""}, {IDC_EXT_FAMILY, "7"}, {IDC_EXT_MODEL, "A"}, {IDC_EXT_STEPPING, "0"},
      {IDC_EXT_FAMILY_EX, ""},
      {IDC_CLOCK, "2167.00"}, {IDC_SYSTEM_CLOCK, "166.69"}, {IDC_SYSTEM_BUS, "333.38"}, {IDC_MULTIPLIER, "13.00"},
      {IDC_ORIGINAL_CLOCK, "2166.67"}, {IDC_ORIGINAL_SYSTEM_CLOCK, "166.67"}, {IDC_ORIGINAL_SYSTEM_BUS, "333.33"}, {IDC_ORIGINAL_MULTIPLIER, "13.00"},
      {IDC_OVER_CLOCK, "0.02"}, {IDC_DATA_RATE, "DDR"}, {IDC_MEMORY, "512"},
      {IDC_L1_LABEL, "L1 I-Cache"}, {IDC_L1_SIZE, "64"}, {IDC_L1_UNIT, "KB"},
      {IDC_L1_DATA_CACHE, "64"}, {IDC_L2_CACHE, "512"}, {IDC_L3_CACHE, ""}, {IDC_L2_SPEED, "Full"}, {IDC_L2_CLOCK, "2167.00"},
      {IDC_OS, kOsLine}},
     {IDC_FEATURE_MMX, IDC_FEATURE_SSE, IDC_FEATURE_MMX_EXT, IDC_FEATURE_3DNOW, IDC_FEATURE_3DNOW_EXT}},
    // No register gives a multiplier; the LongRun nominal clock is the original clock.
    {"TransmetaCrusoe", rig::Crusoe,
     {{IDC_CPU_NAME, "Transmeta Crusoe TM5800"}, {IDC_PROCESS_RULE, "0.13"}, {IDC_CODE_NAME, ""}, {IDC_PLATFORM, "Mobile Module"},
      {IDC_VENDOR_STRING, "GenuineTMx86"}, {IDC_CPU_TYPE, "Original OEM processor"},
      {IDC_NAME_STRING, "Transmeta(tm) Crusoe(tm) Processor TM5800"},
      {IDC_BRAND_ID, ""}, {IDC_APIC_ID, ""}, {IDC_CPU_COUNT, "1"}, {IDC_LOGICAL_COUNT, ""},
      {IDC_FAMILY, "5"}, {IDC_MODEL, "4"}, {IDC_STEPPING, "3"}, {IDC_FAMILY_EX, ""}, {IDC_EXT_FAMILY, "5"}, {IDC_EXT_MODEL, "4"}, {IDC_EXT_STEPPING, "3"},
      {IDC_EXT_FAMILY_EX, ""},
      {IDC_CLOCK, "999.00"}, {IDC_SYSTEM_CLOCK, ""}, {IDC_SYSTEM_BUS, ""}, {IDC_MULTIPLIER, ""},
      {IDC_ORIGINAL_CLOCK, "1000.00"}, {IDC_ORIGINAL_SYSTEM_CLOCK, ""}, {IDC_ORIGINAL_SYSTEM_BUS, ""}, {IDC_ORIGINAL_MULTIPLIER, ""},
      {IDC_OVER_CLOCK, "-0.10"}, {IDC_DATA_RATE, "SDR"}, {IDC_MEMORY, "512"},
      {IDC_L1_LABEL, "L1 I-Cache"}, {IDC_L1_SIZE, "64"}, {IDC_L1_UNIT, "KB"},
      {IDC_L1_DATA_CACHE, "64"}, {IDC_L2_CACHE, "512"}, {IDC_L3_CACHE, ""}, {IDC_L2_SPEED, "Full"}, {IDC_L2_CLOCK, "999.00"},
      {IDC_OS, kOsLine}},
     {IDC_FEATURE_MMX}},
    {"NoCpuid", rig::NoCpuid,
     {{IDC_CPU_NAME, ""}, {IDC_PROCESS_RULE, ""}, {IDC_CODE_NAME, ""}, {IDC_PLATFORM, ""}, {IDC_VENDOR_STRING, ""}, {IDC_CPU_TYPE, ""}, {IDC_NAME_STRING, ""},
      {IDC_BRAND_ID, ""}, {IDC_APIC_ID, ""}, {IDC_CPU_COUNT, "1"}, {IDC_LOGICAL_COUNT, ""},
      {IDC_FAMILY, ""}, {IDC_MODEL, ""}, {IDC_STEPPING, ""}, {IDC_FAMILY_EX, ""}, {IDC_EXT_FAMILY, ""}, {IDC_EXT_MODEL, ""}, {IDC_EXT_STEPPING, ""},
      {IDC_EXT_FAMILY_EX, ""},
      {IDC_CLOCK, ""}, {IDC_SYSTEM_CLOCK, ""}, {IDC_SYSTEM_BUS, ""}, {IDC_MULTIPLIER, ""}, {IDC_ORIGINAL_CLOCK, ""}, {IDC_ORIGINAL_SYSTEM_CLOCK, ""}, {IDC_ORIGINAL_SYSTEM_BUS, ""},
      {IDC_ORIGINAL_MULTIPLIER, ""}, {IDC_OVER_CLOCK, ""}, {IDC_DATA_RATE, ""}, {IDC_MEMORY, "512"},
      {IDC_L1_LABEL, "L1 I-Cache"}, {IDC_L1_SIZE, ""}, {IDC_L1_UNIT, "KB"},
      {IDC_L1_DATA_CACHE, ""}, {IDC_L2_CACHE, ""}, {IDC_L3_CACHE, ""}, {IDC_L2_SPEED, ""}, {IDC_L2_CLOCK, ""},
      {IDC_OS, kOsLine}},
     {}},
    };
    // The over-clock values are percent above the original clock: (2167.00 − 2166.67) / 2166.67 ≈
    // 0.015% shows as 0.02, and (999 − 1000) / 1000 = −0.1% shows as -0.10.
    return cases;
}
// clang-format on

class WindowValues : public ::testing::TestWithParam<WindowCase> {};

// Each case starts its own rig from its dump, then checks the title and version, every listed
// control, every feature label and the processor list.
TEST_P(WindowValues, EveryControlAsRefreshFillsIt)
{
    const WindowCase& c = GetParam();
    AppRig machine(c.dump());
    auto window = machine.Start();
    // Stops here if the window found no engine, since every later check would fail for that one
    // reason.
    ASSERT_FALSE(window->engineMissing());
    EXPECT_EQ(window->windowTitle(), "Kestrix 2.3.1.31");
    EXPECT_EQ(window->versionText(), "2.3.1.31");
    for (const auto& [id, expected] : c.texts) {
        // Expected texts are UTF-8 C strings, converted before comparing with the control's
        // QString.
        EXPECT_EQ(window->text(id), QString::fromUtf8(expected)) << "control " << id;
        // What other dialogs read is what the control shows.
        EXPECT_EQ(window->displayText(id), window->text(id)) << "control " << id;
    }
    for (int id : kFeatureIds) {
        // A label is enabled exactly when the case lists it.
        EXPECT_EQ(window->isControlEnabled(id), c.enabledFeatures.count(id) == 1) << "label " << id;
    }
    ui::ComboBox* list = window->comboBox(IDC_CPU_LIST);
    ASSERT_NE(list, nullptr);
    // Every case is a one-processor dump, so the list holds one entry and it is selected.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->lbText(0), "CPU 1");
    EXPECT_EQ(list->curSel(), 0);
}

// Test names come from the case names, which gtest allows only as letters, digits and underscores,
// hence no spaces in them.
INSTANTIATE_TEST_SUITE_P(Processors, WindowValues, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return std::string(p.param.name); });

// The first dump gives a register line whose label column is blank and no transmetaText; the
// second fills transmetaText, which begins with a newline so its first line stands apart from what
// precedes it.
TEST(MainWindow, RegisterLineAndTransmetaLines)
{
    {
        AppRig machine(rig::Northwood());
        auto window = machine.Start();
        EXPECT_EQ(window->view().msrLine,
                  "                : 00000000 00000000 0C02000C 00000000\n");
        EXPECT_EQ(window->view().transmetaText, "");
    }
    {
        AppRig machine(rig::Crusoe());
        auto window = machine.Start();
        EXPECT_EQ(window->view().transmetaText,
                  "\nTM Hardware Ver.: 1.2-3.4\nTM Software Ver.: 4.2.1-0-20030312\n"
                  " TM Name String : Transmeta Crusoe\n");
    }
}

// Labels are five characters wide: one-digit numbers get a space after "CPU" and two-digit numbers
// fill it, as "CPU10" shows.
TEST(MainWindow, TenProcessorsListInNumericOrderAndTheTenthCanBeChosen)
{
    AppRig machine(rig::TenNorthwoods());
    auto window = machine.Start();
    ui::ComboBox* list = window->comboBox(IDC_CPU_LIST);
    ASSERT_NE(list, nullptr);
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->lbText(i);
    EXPECT_EQ(entries, QStringList({"CPU 1", "CPU 2", "CPU 3", "CPU 4", "CPU 5", "CPU 6", "CPU 7",
                                    "CPU 8", "CPU 9", "CPU10"}));
    EXPECT_EQ(window->text(IDC_CPU_COUNT), "10");
    // The first processor is shown on start, with APIC id 00.
    EXPECT_EQ(window->text(IDC_APIC_ID), "00");

    // The user picks the last entry.
    list->setCurSel(9);
    // A user's pick both moves the selection and emits activated, so the test does both before
    // reading what the window shows.
    emit list->activated(9);
    EXPECT_EQ(window->cpuIndex(), 9);
    EXPECT_EQ(window->text(IDC_APIC_ID), "12");  // APIC id 18
    EXPECT_EQ(list->curSel(), 9);
    EXPECT_EQ(list->currentText(), "CPU10");
    // Choosing an entry keeps the list whole and the chosen entry selected.
    EXPECT_EQ(list->count(), 10);

    list->setCurSel(1);
    emit list->activated(1);
    EXPECT_EQ(window->cpuIndex(), 1);
    // Choosing an earlier entry again swaps the shown values back to that processor.
    EXPECT_EQ(window->text(IDC_APIC_ID), "02");
}

TEST(MainWindow, ProcessorListHoldsEveryProcessorPastThirtyTwo)
{
    DumpText d;
    // Forty processors, more than thirty-two, each appended with its own index.
    for (int i = 0; i < 40; ++i) rig::AppendNorthwood(d, static_cast<uint32_t>(i));
    AppRig machine(d.str());
    auto window = machine.Start();
    ui::ComboBox* list = window->comboBox(IDC_CPU_LIST);
    ASSERT_EQ(list->count(), 40);
    // Index 31 is the thirty-second entry, labelled CPU32.
    EXPECT_EQ(list->lbText(31), "CPU32");
    EXPECT_EQ(list->lbText(39), "CPU40");
    EXPECT_EQ(window->text(IDC_CPU_COUNT), "40");
}

TEST(MainWindow, F5DetectsAgainAndReadsEveryValueAgain)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    window->show();
    EXPECT_EQ(window->text(IDC_MEMORY), "512");
    // The control is overwritten so that F5 must write the name again for the check below to pass.
    window->setText(IDC_CPU_NAME, "stale");
    machine.memoryBytes = 536870912;  // exactly 512 MiB
    QTest::keyClick(window.get(), Qt::Key_F5);
    // The shown value moving from 512 to 513 shows that F5 read memoryBytes again.
    EXPECT_EQ(window->text(IDC_MEMORY), "513");
    EXPECT_EQ(window->text(IDC_CPU_NAME), "Intel Pentium 4 HT");
    window->hide();
}

TEST(MainWindow, HideOriginalEmptiesTheOriginalColumnChecksTheItemAndShortensTheReport)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    window->show();
    ui::Menu* menu = window->menu();
    EXPECT_FALSE(menu->isChecked(ID_FUNCTION_HIDE_ORIGINAL));
    EXPECT_TRUE(window->ReportText().contains("                    Current        Original\n"));

    // Ctrl+H toggles the setting; the second press below restores the original column and the
    // over-clock value.
    QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(window->hideOriginal());
    EXPECT_TRUE(menu->isChecked(ID_FUNCTION_HIDE_ORIGINAL));
    for (int id : {IDC_ORIGINAL_CLOCK, IDC_ORIGINAL_SYSTEM_CLOCK, IDC_ORIGINAL_SYSTEM_BUS,
                   IDC_ORIGINAL_MULTIPLIER, IDC_OVER_CLOCK})
        EXPECT_EQ(window->text(id), "") << id;
    // Only the original column and the over-clock value are blanked; the current clock keeps its
    // value.
    EXPECT_EQ(window->text(IDC_CLOCK), "2400.00");
    const QByteArray hidden = window->ReportText();
    EXPECT_FALSE(hidden.contains("Current        Original"));
    EXPECT_FALSE(hidden.contains("Over Clock"));
    // With the column hidden, the feature line is followed by a blank line and then the clock line
    // with a single value.
    EXPECT_TRUE(hidden.contains("Feature : MMX SSE SSE2 HTT\n\n          Clock : 2400.00 MHz\n"));

    QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(window->hideOriginal());
    EXPECT_FALSE(menu->isChecked(ID_FUNCTION_HIDE_ORIGINAL));
    EXPECT_EQ(window->text(IDC_ORIGINAL_CLOCK), "2400.00");
    EXPECT_EQ(window->text(IDC_OVER_CLOCK), "0.00");
    window->hide();
}

// Expected enabled state of menu items for one dump; the numbers in the field comments are the
// items' command ids.
struct MenuCase {
    const char* name;
    std::string (*dump)();
    bool cpuid;         // 32785 Feature Flags and 32786 CPUID Information
    bool clock;         // 32802 Real Time Clock
    bool transmeta;     // 32796
    bool serialNumber;  // 32801
    bool multiplier;    // 32788
};

// Prints the case by name, as for WindowCase.
void PrintTo(const MenuCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string PentiumIiiWithSerialNumber()
{
    // Builds a one-processor dump with leaves 1 to 3, one register value and a 500 MHz counter
    // rate; kMenuCases expects the serial number item enabled for it and the multiplier item not.
    DumpText d;
    d.Vendor("GenuineIntel", 3).Leaf(1, 0x00000672, 0, 0, rig::kTsc | rig::kMsr | (1u << 18));
    d.Leaf(2, 0x03020101, 0, 0, 0x0C040843).Leaf(3, 0, 0, 0x9ABCDEF0, 0x12345678);
    d.Msr(0x2A, 0x01000000).TscHz(500e6);
    return d.str();
}

// Mobile Athlon XP-M with the K7 frequency and voltage controller.
std::string MobileAthlonWithFidVid()
{
    // Besides leaf 1 it adds extended leaves up to 0x80000007, a brand string, two register values
    // and a 900 MHz counter rate; kMenuCases expects only this dump to enable the multiplier item.
    DumpText d;
    d.Vendor("AuthenticAMD", 1).Leaf(1, 0x00000681, 0, 0, rig::kTsc | rig::kMsr | rig::kMmx);
    d.Leaf(0x80000000, 0x80000007, 0, 0, 0).Leaf(0x80000001, 0x00000781, 0, 0, 0);
    d.Brand("mobile AMD Athlon(tm) XP-M 2000+");
    d.Leaf(0x80000006, 0, 0, 0x01008140, 0).Leaf(0x80000007, 0, 0, 0, 0x6);
    d.Msr(0xC0010015, 0x0A000010).Msr(0xC0010042, 0x00090C0C00130C0CULL);
    d.TscHz(900e6).FidVid(7);
    return d.str();
}

// clang-format off
const MenuCase kMenuCases[] = {
    // name                    dump                       cpuid  clock  tm     serial mult
    {"Pentium4Northwood",      rig::Northwood,            true,  true,  false, false, false},
    {"TransmetaCrusoe",        rig::Crusoe,               true,  true,  true,  false, false},
    {"NoCpuid",                rig::NoCpuid,              false, false, false, false, false},
    {"PentiumIiiSerialNumber", PentiumIiiWithSerialNumber, true, true,  false, true,  false},
    {"MobileAthlonFidVid",     MobileAthlonWithFidVid,    true,  true,  false, false, true },
};
// clang-format on

class MenuEnabling : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuEnabling, ItemsFollowTheDetectedProcessor)
{
    const MenuCase& c = GetParam();
    AppRig machine(c.dump());
    auto window = machine.Start();
    ui::Menu* menu = window->menu();
    // Each item is compared with its flag; feature flags and CPUID information share the cpuid
    // flag.
    EXPECT_EQ(menu->isEnabled(ID_FUNCTION_FEATURE_FLAGS), c.cpuid);
    EXPECT_EQ(menu->isEnabled(ID_FUNCTION_CPUID), c.cpuid);
    EXPECT_EQ(menu->isEnabled(ID_FUNCTION_REAL_TIME_CLOCK), c.clock);
    EXPECT_EQ(menu->isEnabled(ID_FUNCTION_TRANSMETA), c.transmeta);
    EXPECT_EQ(menu->isEnabled(ID_FUNCTION_SERIAL_NUMBER), c.serialNumber);
    EXPECT_EQ(menu->isEnabled(ID_FUNCTION_AMD_MULTIPLIER), c.multiplier);
    // Everything else keeps the state it was built with.
    for (int id : {ID_FILE_CUSTOMIZE, ID_FILE_SAVE_TEXT, ID_FILE_SAVE_IMAGE, ID_FILE_EXIT,
                   ID_EDIT_REFRESH, ID_EDIT_COPY, ID_EDIT_PREVIEW, ID_EDIT_QUICK_SAVE_IMAGE,
                   ID_FUNCTION_BIOS, ID_FUNCTION_PERFORMANCE_FREQUENCY, ID_FUNCTION_HIDE_ORIGINAL,
                   ID_HELP_ABOUT, ID_HELP_README}) {
        // These items are expected enabled for every dump, including the one without CPUID.
        EXPECT_TRUE(menu->isEnabled(id)) << id;
    }
}

// Named by case name, under the same identifier rule as the window cases.
INSTANTIATE_TEST_SUITE_P(Processors, MenuEnabling, ::testing::ValuesIn(kMenuCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MainWindow, MultiplierItemStaysGrayedWithoutTheRegisterDriver)
{
    AppRig machine(MobileAthlonWithFidVid());
    // With the register device unable to open, the multiplier item stays disabled even for the
    // dump that enables it.
    machine.port().msrOpens = false;
    auto window = machine.Start();
    EXPECT_FALSE(window->menu()->isEnabled(ID_FUNCTION_AMD_MULTIPLIER));
    // Told once, although start-up detected twice, with the reason on this system (no
    // msr device: the driver is not loaded) and its remedy beneath.
    const auto isDriverFailure = [](const ui::Message& m) {
        // A failure message is recognised by its first line, which ends in a carriage return and
        // line feed.
        return m.text.startsWith("LoadDriver failure!\r\n");
    };
    int told = 0;
    // Every matching message must carry the Error caption, the missing device path and the
    // modprobe command.
    for (const ui::Message& m : ui::shownMessages()) {
        if (!isDriverFailure(m)) continue;
        ++told;
        EXPECT_EQ(m.caption, "Error");
        EXPECT_TRUE(m.text.contains("no-msr/0/msr is missing")) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains("\"sudo modprobe msr\"")) << m.text.toStdString();
    }
    EXPECT_EQ(told, 1);
    window->sendCommand(ID_EDIT_REFRESH);
    told = 0;
    // After Refresh the count is still one, so a new detection does not repeat the message.
    for (const ui::Message& m : ui::shownMessages()) told += isDriverFailure(m);
    EXPECT_EQ(told, 1);
}

TEST(MainWindow, NoMessageWhileTheDriverIsReady)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    // A ready driver shows no message at all, not only no driver failure.
    EXPECT_TRUE(ui::shownMessages().empty());
}

TEST(MainWindow, TextColourFromTheSettingOrTheSystem)
{
    {
        AppRig machine(rig::Northwood());
        // The setting file is written in the rig's directory before Start so the window reads it
        // on start-up; its lines end in CR LF.
        QFile ini(machine.path("Kestrix.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Setting]\r\nTextColor=255\r\n");
        ini.close();
        auto window = machine.Start();
        // TextColor=255 turns into pure red, which puts red in the low byte of the stored number.
        EXPECT_EQ(window->textColor(), 255u);
        EXPECT_EQ(
            window->label(IDC_CPU_NAME)->palette().color(QPalette::Active, QPalette::WindowText),
            QColor(255, 0, 0));
        // Labels take the colour as well as value controls.
        EXPECT_EQ(window->label(IDC_MEMORY_LABEL)
                      ->palette()
                      .color(QPalette::Active, QPalette::WindowText),
                  QColor(255, 0, 0));
    }
    {
        AppRig machine(rig::Northwood());
        QFile ini(machine.path("Kestrix.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // An empty TextColor leaves the labels in the application palette's text colour.
        ini.write("[Setting]\r\nTextColor=\r\n");
        ini.close();
        auto window = machine.Start();
        const QColor system = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
        EXPECT_EQ(
            window->label(IDC_CPU_NAME)->palette().color(QPalette::Active, QPalette::WindowText),
            system);
    }
}

TEST(MainWindow, BackgroundSettingsReachTheBackgroundSeam)
{
    AppRig machine(rig::Northwood());
    QFile ini(machine.path("Kestrix.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Setting]\r\nGray=1\r\nBackgroundImage=/pictures/wall.png\r\n");
    ini.close();
    auto window = machine.Start();
    // Both settings reach the window unchanged: the path as written and Gray as the number 1.
    EXPECT_EQ(window->backgroundPath(), "/pictures/wall.png");
    EXPECT_EQ(window->backgroundGray(), 1);
}

TEST(MainWindow, EnterKeepsTheWindowAndExitClosesItAsCancel)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    window->show();
    // Return does not accept the dialog, so the window stays shown.
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    window->menu()->trigger(ID_FILE_EXIT);
    EXPECT_FALSE(window->isVisible());
    // Exit ends the dialog as a cancel, giving the Rejected result.
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

}  // namespace
