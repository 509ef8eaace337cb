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
#include "support/program_rig.h"
#include "ui/controls.h"
#include "ui/menu.h"

namespace {

constexpr int kFeatureIds[] = {1464, 1465, 1466, 1474, 1469, 1467, 1468, 1470, 1472, 1471};

struct WindowCase {
    const char* name;
    std::string (*dump)();
    std::map<int, const char*> texts;  // every value control
    std::set<int> enabledFeatures;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kOsLine = "Windows XP Professional Service Pack 1 [ 5.1 Build 2600 ]";

// Expected values worked out from the dumps: clocks from the counter rate and the
// multiplier registers, sizes from the cache descriptors, names from the tables.
// clang-format off
const std::vector<WindowCase>& Cases()
{
    static const std::vector<WindowCase> cases = {
    {"Pentium4Northwood", rig::Northwood,
     {{1401, "Intel Pentium 4 HT"}, {1083, "0.13"}, {1428, "Northwood"}, {1426, "Socket 478"},
      {1414, "GenuineIntel"}, {1475, "Original OEM processor"},
      {1402, "Intel(R) Pentium(R) 4 CPU 2.40GHz"},
      {1412, "09"}, {1413, "00"}, {1444, "1"}, {1461, "2"},
      {1415, "F"}, {1419, "2"}, {1421, "9"}, {1423, "00"}, {1416, ""}, {1420, ""}, {1422, ""},
      {1424, ""},
      {1403, "2400.00"}, {1405, "200.00"}, {1407, "800.00"}, {1409, "12.00"},
      {1400, "2400.00"}, {1404, "200.00"}, {1406, "800.00"}, {1408, "12.00"},
      {1411, "0.00"}, {1410, "QDR"}, {1456, "512"},
      {1417, "L1 T-Cache"}, {1418, "12"}, {1439, "KuOps"},
      {1429, "8"}, {1430, "512"}, {1431, ""}, {1432, "Full"}, {1433, "2400.00"},
      {1070, kOsLine}},
     {1464, 1465, 1466, 1470}},
    {"AthlonXpBarton", rig::AthlonXp,
     {{1401, "AMD Athlon XP"}, {1083, "0.13"}, {1428, "Barton"}, {1426, "Socket A"},
      {1414, "AuthenticAMD"}, {1475, "Original OEM processor"},
      {1402, "AMD Athlon(tm) XP 3000+"},
      {1412, ""}, {1413, ""}, {1444, "1"}, {1461, ""},
      {1415, "6"}, {1419, "A"}, {1421, "0"}, {1423, ""}, {1416, "7"}, {1420, "A"}, {1422, "0"},
      {1424, ""},
      {1403, "2167.00"}, {1405, "166.69"}, {1407, "333.38"}, {1409, "13.00"},
      {1400, "2166.67"}, {1404, "166.67"}, {1406, "333.33"}, {1408, "13.00"},
      {1411, "0.02"}, {1410, "DDR"}, {1456, "512"},
      {1417, "L1 I-Cache"}, {1418, "64"}, {1439, "KB"},
      {1429, "64"}, {1430, "512"}, {1431, ""}, {1432, "Full"}, {1433, "2167.00"},
      {1070, kOsLine}},
     {1464, 1465, 1469, 1467, 1468}},
    // No register gives a multiplier; the LongRun nominal clock is the original clock.
    {"TransmetaCrusoe", rig::Crusoe,
     {{1401, "Transmeta Crusoe TM5800"}, {1083, "0.13"}, {1428, ""}, {1426, "Mobile Module"},
      {1414, "GenuineTMx86"}, {1475, "Original OEM processor"},
      {1402, "Transmeta(tm) Crusoe(tm) Processor TM5800"},
      {1412, ""}, {1413, ""}, {1444, "1"}, {1461, ""},
      {1415, "5"}, {1419, "4"}, {1421, "3"}, {1423, ""}, {1416, "5"}, {1420, "4"}, {1422, "3"},
      {1424, ""},
      {1403, "999.00"}, {1405, ""}, {1407, ""}, {1409, ""},
      {1400, "1000.00"}, {1404, ""}, {1406, ""}, {1408, ""},
      {1411, "-0.10"}, {1410, "SDR"}, {1456, "512"},
      {1417, "L1 I-Cache"}, {1418, "64"}, {1439, "KB"},
      {1429, "64"}, {1430, "512"}, {1431, ""}, {1432, "Full"}, {1433, "999.00"},
      {1070, kOsLine}},
     {1464}},
    {"NoCpuid", rig::NoCpuid,
     {{1401, ""}, {1083, ""}, {1428, ""}, {1426, ""}, {1414, ""}, {1475, ""}, {1402, ""},
      {1412, ""}, {1413, ""}, {1444, "1"}, {1461, ""},
      {1415, ""}, {1419, ""}, {1421, ""}, {1423, ""}, {1416, ""}, {1420, ""}, {1422, ""},
      {1424, ""},
      {1403, ""}, {1405, ""}, {1407, ""}, {1409, ""}, {1400, ""}, {1404, ""}, {1406, ""},
      {1408, ""}, {1411, ""}, {1410, ""}, {1456, "512"},
      {1417, "L1 I-Cache"}, {1418, ""}, {1439, "KB"},
      {1429, ""}, {1430, ""}, {1431, ""}, {1432, ""}, {1433, ""},
      {1070, kOsLine}},
     {}},
    };
    return cases;
}
// clang-format on

class WindowValues : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowValues, EveryControlAsRefreshFillsIt)
{
    const WindowCase& c = GetParam();
    AppRig machine(c.dump());
    auto window = machine.Start();
    ASSERT_FALSE(window->engineMissing());
    EXPECT_EQ(window->windowTitle(), "Kestrix 2.3.1.31");
    EXPECT_EQ(window->versionText(), "2.3.1.31");
    for (const auto& [id, expected] : c.texts) {
        EXPECT_EQ(window->text(id), QString::fromUtf8(expected)) << "control " << id;
        // What other dialogs read is what the control shows.
        EXPECT_EQ(window->displayText(id), window->text(id)) << "control " << id;
    }
    for (int id : kFeatureIds) {
        EXPECT_EQ(window->isControlEnabled(id), c.enabledFeatures.count(id) == 1)
            << "label " << id;
    }
    ui::ComboBox* list = window->comboBox(kProcessorList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->lbText(0), "CPU 1");
    EXPECT_EQ(list->curSel(), 0);
}

INSTANTIATE_TEST_SUITE_P(Processors, WindowValues, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindow, RegisterLineAndTransmetaLines)
{
    {
        AppRig machine(rig::Northwood());
        auto window = machine.Start();
        EXPECT_EQ(window->msrLine(), "                : 00000000 00000000 0C02000C 00000000\n");
        EXPECT_EQ(window->transmetaText(), "");
    }
    {
        AppRig machine(rig::Crusoe());
        auto window = machine.Start();
        EXPECT_EQ(window->transmetaText(),
                  "\nTM Hardware Ver.: 1.2-3.4\nTM Software Ver.: 4.2.1-0-20030312\n"
                  " TM Name String : Transmeta Crusoe\n");
    }
}

TEST(MainWindow, TenProcessorsListInNumericOrderAndTheTenthCanBeChosen)
{
    AppRig machine(rig::TenNorthwoods());
    auto window = machine.Start();
    ui::ComboBox* list = window->comboBox(kProcessorList);
    ASSERT_NE(list, nullptr);
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->lbText(i);
    EXPECT_EQ(entries, QStringList({"CPU 1", "CPU 2", "CPU 3", "CPU 4", "CPU 5", "CPU 6", "CPU 7",
                                    "CPU 8", "CPU 9", "CPU10"}));
    EXPECT_EQ(window->text(1444), "10");
    EXPECT_EQ(window->text(1413), "00");

    // The user picks the last entry.
    list->setCurSel(9);
    emit list->activated(9);
    EXPECT_EQ(window->cpuIndex(), 9);
    EXPECT_EQ(window->text(1413), "12");  // APIC id 18
    EXPECT_EQ(list->curSel(), 9);
    EXPECT_EQ(list->currentText(), "CPU10");
    EXPECT_EQ(list->count(), 10);

    list->setCurSel(1);
    emit list->activated(1);
    EXPECT_EQ(window->cpuIndex(), 1);
    EXPECT_EQ(window->text(1413), "02");
}

TEST(MainWindow, ProcessorListStopsAtThirtyTwoEntries)
{
    DumpText d;
    for (int i = 0; i < 40; ++i) rig::AppendNorthwood(d, static_cast<uint32_t>(i));
    AppRig machine(d.str());
    auto window = machine.Start();
    ui::ComboBox* list = window->comboBox(kProcessorList);
    ASSERT_EQ(list->count(), 32);
    EXPECT_EQ(list->lbText(31), "CPU32");
    EXPECT_EQ(window->text(1444), "40");
}

TEST(MainWindow, F5DetectsAgainAndReadsEveryValueAgain)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    window->show();
    EXPECT_EQ(window->text(1456), "512");
    window->setText(1401, "stale");
    machine.memoryBytes = 536870912;  // exactly 512 MiB
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_EQ(window->text(1456), "513");
    EXPECT_EQ(window->text(1401), "Intel Pentium 4 HT");
    window->hide();
}

TEST(MainWindow, HideOriginalEmptiesTheOriginalColumnChecksTheItemAndShortensTheReport)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    window->show();
    ui::Menu* menu = window->menu();
    EXPECT_FALSE(menu->isChecked(kCmdHideOriginal));
    EXPECT_TRUE(window->ReportText().contains("                    Current        Original\n"));

    QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(window->hideOriginal());
    EXPECT_TRUE(menu->isChecked(kCmdHideOriginal));
    for (int id : {1400, 1404, 1406, 1408, 1411}) EXPECT_EQ(window->text(id), "") << id;
    EXPECT_EQ(window->text(1403), "2400.00");
    const QByteArray hidden = window->ReportText();
    EXPECT_FALSE(hidden.contains("Current        Original"));
    EXPECT_FALSE(hidden.contains("Over Clock"));
    EXPECT_TRUE(hidden.contains("Feature : MMX SSE SSE2 HTT\n\n          Clock : 2400.00 MHz\n"));

    QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(window->hideOriginal());
    EXPECT_FALSE(menu->isChecked(kCmdHideOriginal));
    EXPECT_EQ(window->text(1400), "2400.00");
    EXPECT_EQ(window->text(1411), "0.00");
    window->hide();
}

struct MenuCase {
    const char* name;
    std::string (*dump)();
    bool cpuid;         // 32785 Feature Flags and 32786 CPUID Information
    bool clock;         // 32802 Real Time Clock
    bool transmeta;     // 32796
    bool serialNumber;  // 32801
    bool multiplier;    // 32788
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

std::string PentiumIiiWithSerialNumber()
{
    DumpText d;
    d.Vendor("GenuineIntel", 3).Leaf(1, 0x00000672, 0, 0, rig::kTsc | rig::kMsr | (1u << 18));
    d.Leaf(2, 0x03020101, 0, 0, 0x0C040843).Leaf(3, 0, 0, 0x9ABCDEF0, 0x12345678);
    d.Msr(0x2A, 0x01000000).TscHz(500e6);
    return d.str();
}

// Mobile Athlon XP-M with the K7 frequency and voltage controller.
std::string MobileAthlonWithFidVid()
{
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
    EXPECT_EQ(menu->isEnabled(kCmdFeatureFlags), c.cpuid);
    EXPECT_EQ(menu->isEnabled(kCmdCpuidInformation), c.cpuid);
    EXPECT_EQ(menu->isEnabled(kCmdRealTimeClock), c.clock);
    EXPECT_EQ(menu->isEnabled(kCmdTransmeta), c.transmeta);
    EXPECT_EQ(menu->isEnabled(kCmdSerialNumber), c.serialNumber);
    EXPECT_EQ(menu->isEnabled(kCmdAmdMultiplier), c.multiplier);
    // Everything else keeps the state it was built with.
    for (int id : {kCmdCustomize, kCmdSaveText, kCmdSaveImage, kCmdExit, kCmdRefresh, kCmdCopy,
                   kCmdPreview, kCmdQuickSaveImage, kCmdBiosInformation,
                   kCmdPerformanceFrequency, kCmdHideOriginal, kCmdAbout, kCmdReadMe}) {
        EXPECT_TRUE(menu->isEnabled(id)) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Processors, MenuEnabling, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindow, MultiplierItemStaysGrayedWithoutTheRegisterDriver)
{
    AppRig machine(MobileAthlonWithFidVid());
    machine.port().msrOpens = false;
    auto window = machine.Start();
    EXPECT_FALSE(window->menu()->isEnabled(kCmdAmdMultiplier));
    // Told once, although start-up detected twice, with the reason on this system (no
    // msr device: the driver is not loaded) and its remedy beneath.
    const auto isDriverFailure = [](const ui::Message& m) {
        return m.text.startsWith("LoadDriver failure!\r\n");
    };
    int told = 0;
    for (const ui::Message& m : ui::shownMessages()) {
        if (!isDriverFailure(m)) continue;
        ++told;
        EXPECT_EQ(m.caption, "Error");
        EXPECT_TRUE(m.text.contains("no-msr/0/msr is missing")) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains("\"sudo modprobe msr\"")) << m.text.toStdString();
    }
    EXPECT_EQ(told, 1);
    window->sendCommand(kCmdRefresh);
    told = 0;
    for (const ui::Message& m : ui::shownMessages()) told += isDriverFailure(m);
    EXPECT_EQ(told, 1);
}

TEST(MainWindow, NoMessageWhileTheDriverIsReady)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    EXPECT_TRUE(ui::shownMessages().empty());
}

TEST(MainWindow, TextColourFromTheSettingOrTheSystem)
{
    {
        AppRig machine(rig::Northwood());
        QFile ini(machine.path("Kestrix.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Setting]\r\nTextColor=255\r\n");
        ini.close();
        auto window = machine.Start();
        EXPECT_EQ(window->textColor(), 255u);
        EXPECT_EQ(window->label(1401)->palette().color(QPalette::Active, QPalette::WindowText),
                  QColor(255, 0, 0));
        EXPECT_EQ(window->label(1425)->palette().color(QPalette::Active, QPalette::WindowText),
                  QColor(255, 0, 0));
    }
    {
        AppRig machine(rig::Northwood());
        QFile ini(machine.path("Kestrix.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Setting]\r\nTextColor=\r\n");
        ini.close();
        auto window = machine.Start();
        const QColor system = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
        EXPECT_EQ(window->label(1401)->palette().color(QPalette::Active, QPalette::WindowText),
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
    EXPECT_EQ(window->backgroundPath(), "/pictures/wall.png");
    EXPECT_EQ(window->backgroundGray(), 1);
}

TEST(MainWindow, EnterKeepsTheWindowAndExitClosesItAsCancel)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    window->show();
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    window->menu()->trigger(kCmdExit);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

}  // namespace
