// Start-up of the main window: the "/P" rules, the switch loop, the settings read
// at start, the language commands, and the report sinks.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <string>

#include "main_dialog.h"
#include "resources/resource_ids.h"
#include "support/program_rig.h"
#include "ui/controls.h"
#include "ui/menu.h"

namespace {

// Two Northwood processors whose second argument shows up as the APIC id, "00" and "06", which is
// how the switch cases tell which processor got selected.
std::string TwoNorthwoods()
{
    DumpText d;
    rig::AppendNorthwood(d, 0);
    rig::AppendNorthwood(d, 6);
    return d.str();
}

QString SettingsText(AppRig& machine)
{
    // The settings file lives in the rig's folder beside the program; a missing file reads as
    // empty text.
    return QString::fromUtf8(ReadFileBytes(machine.path("Kestrix.ini")));
}

void WriteSettings(AppRig& machine, const char* text)
{
    // Writes the bytes as given, CRLF line ends included; a failed open ends only this helper, and
    // the calling test goes on.
    QFile ini(machine.path("Kestrix.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(text);
}

// Counts how often a widget is shown.
class ShowCounter : public QObject {
public:
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) ++shows;
        // Returning false lets the show event reach the window as usual; the filter only counts.
        return false;
    }
};

struct ProcessorSwitchCase {
    const char* name;
    QStringList args;
    bool twoProcessors;
    int index;
    // The expected index is checked both as the window's processor index and as the list's current
    // selection.
    const char* apic;  // the selected processor's APIC id as shown
};

void PrintTo(const ProcessorSwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

// clang-format off
const ProcessorSwitchCase kProcessorSwitchCases[] = {
    {"SecondOfTwo",                {"/P2"},           true,  1, "06"},
    {"LowerCaseDash",              {"-p2"},           true,  1, "06"},
    {"BeyondTheOnlyProcessor",     {"-p2"},           false, 0, "00"},
    {"FirstOfTwoSwitchesCounts",   {"/P2", "/P1"},    true,  1, "06"},
    {"ZeroMeansFirst",             {"/P0"},           true,  0, "00"},
    {"NoNumber",                   {"/P"},            true,  0, "00"},
    {"NotANumber",                 {"/Px"},           true,  0, "00"},
    {"Negative",                   {"/P-1"},          true,  0, "00"},
    {"NumberStopsAtLetter",        {"/P2abc"},        true,  1, "06"},
    {"OtherSwitchesAround",        {"/Q2", "/p2"},    true,  1, "06"},
};
// clang-format on

class ProcessorSwitch : public ::testing::TestWithParam<ProcessorSwitchCase> {};

// As the table shows, "/P" and "-p" work in either case and count from 1, so "/P2" selects index
// 1. Zero, no digits, non-digits, a negative value or a number past the processor count give index
// 0. Digits end at the first letter ("/P2abc" is 2), only the first /P switch counts, and other
// switches are ignored.
TEST_P(ProcessorSwitch, SelectsTheProcessorAndTheListEntry)
{
    const ProcessorSwitchCase& c = GetParam();
    AppRig machine(c.twoProcessors ? TwoNorthwoods() : rig::Northwood());
    auto window = machine.Start(c.args);
    EXPECT_EQ(window->cpuIndex(), c.index);
    EXPECT_EQ(window->comboBox(IDC_CPU_LIST)->curSel(), c.index);
    EXPECT_EQ(window->text(IDC_APIC_ID), c.apic);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProcessorSwitch, ::testing::ValuesIn(kProcessorSwitchCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(StartUp, SaveAndEndWritesTempTextPrintsItsPathAndNeverShowsTheWindow)
{
    AppRig machine(rig::Northwood());
    {
        // The old file is longer than nothing, so the byte-for-byte check below shows it was
        // replaced whole and not overwritten in place.
        QFile old(machine.path("temp.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older report that is longer than nothing");
    }
    CMainDialog window(machine.Setup({"/S", "/E"}));
    ShowCounter counter;
    window.installEventFilter(&counter);
    // A safety net: a window that waited would be closed instead of hanging the test.
    QTimer::singleShot(5000, &window, [&window] { window.reject(); });
    testing::internal::CaptureStdout();
    // With "/S /E" the report is written and start-up ends inside RunModal, so the window returns
    // cancel without ever being shown.
    const int result = window.RunModal();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, ui::kIdCancel);
    EXPECT_TRUE(window.endedAtStartup());
    EXPECT_EQ(counter.shows, 0);
    // Standard output holds the full path of temp.txt and one newline, nothing else.
    EXPECT_EQ(out, machine.path("temp.txt").toStdString() + "\n");
    const QByteArray written = ReadFileBytes(machine.path("temp.txt"));
    EXPECT_EQ(written, window.ReportText());
    EXPECT_TRUE(written.startsWith(QByteArray(64, '-') + "\n"));
    EXPECT_TRUE(written.contains("       CPU Name : Intel Pentium 4 HT (Northwood)\n"));
    EXPECT_TRUE(written.contains("           Date : 2004/03/07 9:05:02\n"));
    EXPECT_TRUE(written.contains("             OS : Windows XP Professional Service Pack 1\n"));
    // The CPUID section is the replayed dump's, not this machine's.
    EXPECT_TRUE(written.contains("       00000001 : 00000F29 00020809 00000000 16800030\n"));
    EXPECT_TRUE(written.contains("       80000002 : "));
    EXPECT_TRUE(
        written.contains("       MSR      : EAX1     EDX1     EAX2     EDX2\n"
                         "       ----------------------------------------------\n"
                         "                : 00000000 00000000 0C02000C 00000000\n"
                         "       QPF      : 1000.000000 MHz\n"));
    // The QPF row closes the report; nothing follows it.
    EXPECT_TRUE(written.endsWith("       QPF      : 1000.000000 MHz\n"));
}

TEST(StartUp, SwitchesMustMatchTheWholeArgument)
{
    AppRig machine(rig::Northwood());
    // "/SE", "/E1" and "-sx" only begin like switches, so no report is saved and start-up does not
    // end.
    CMainDialog window(machine.Setup({"/SE", "/E1", "-sx"}));
    window.initDialog();
    EXPECT_FALSE(window.endedAtStartup());
    EXPECT_FALSE(QFile::exists(machine.path("temp.txt")));
}

TEST(StartUp, DashAndLowerCaseSwitchesWork)
{
    AppRig machine(rig::Northwood());
    CMainDialog window(machine.Setup({"-s", "-e"}));
    testing::internal::CaptureStdout();
    window.initDialog();
    // Captured only to keep the printed path out of the test log.
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(window.endedAtStartup());
    EXPECT_TRUE(QFile::exists(machine.path("temp.txt")));
}

TEST(StartUp, QuickSaveShowsTheWindowEvenWithEnd)
{
    AppRig machine(rig::Northwood());
    // "/Q" shows the window once even when "/E" is given; afterwards it is hidden and the result
    // is cancel.
    CMainDialog window(machine.Setup({"/Q", "/E"}));
    ShowCounter counter;
    window.installEventFilter(&counter);
    EXPECT_EQ(window.RunModal(), ui::kIdCancel);
    EXPECT_EQ(counter.shows, 1);
    EXPECT_FALSE(window.isVisible());
}

TEST(StartUp, WithoutEndTheWindowRunsAndClosesAsCancel)
{
    AppRig machine(rig::Northwood());
    CMainDialog window(machine.Setup());
    // A zero-delay timer fires only once the modal loop runs, so the window is visible by then;
    // Exit then closes it as cancel.
    QTimer::singleShot(0, &window, [&window] {
        EXPECT_TRUE(window.isVisible());
        window.sendCommand(ID_FILE_EXIT);
    });
    EXPECT_EQ(window.RunModal(), ui::kIdCancel);
    EXPECT_FALSE(window.endedAtStartup());
}

TEST(StartUp, NoSettingsFileGivesJapaneseMenusAndWritesTheLanguage)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    ui::Menu* menu = window->menu();
    EXPECT_EQ(window->language(), Language::Japanese);
    EXPECT_EQ(menu->title(0), QString::fromUtf8("ファイル (&F)"));
    EXPECT_EQ(menu->title(1), QString::fromUtf8("編集 (&P)"));
    // The Language menu title stays English even when the other menus are Japanese.
    EXPECT_EQ(menu->title(4), "Language (&L)");
    EXPECT_EQ(menu->text(ID_HELP_ABOUT), QString::fromUtf8("Kestrix について..."));
    EXPECT_TRUE(menu->isChecked(ID_LANGUAGE_JAPANESE));
    // The current language's item is checked and grayed, so choosing it again does nothing; the
    // other stays enabled.
    EXPECT_FALSE(menu->isEnabled(ID_LANGUAGE_JAPANESE));
    EXPECT_FALSE(menu->isChecked(ID_LANGUAGE_ENGLISH));
    EXPECT_TRUE(menu->isEnabled(ID_LANGUAGE_ENGLISH));
    // Start-up creates the missing settings file and records the language it fell back to.
    EXPECT_TRUE(SettingsText(machine).contains("[Setting]"));
    EXPECT_TRUE(SettingsText(machine).contains("Language=jp"));
}

struct LanguageSettingCase {
    const char* name;
    const char* file;
    Language language;
    const char* written;
};

void PrintTo(const LanguageSettingCase& c, std::ostream* os)
{
    *os << c.name;
}

// clang-format off
const LanguageSettingCase kLanguageSettingCases[] = {
    {"English",        "[Setting]\r\nLanguage=en\r\n", Language::English,  "Language=en"},
    {"CapitalsMeanJp", "[Setting]\r\nLanguage=EN\r\n", Language::Japanese, "Language=jp"},
    {"OtherText",      "[Setting]\r\nLanguage=de\r\n", Language::Japanese, "Language=jp"},
};
// clang-format on

class LanguageSetting : public ::testing::TestWithParam<LanguageSettingCase> {};

TEST_P(LanguageSetting, ChoosesTheMenuAndIsWrittenBack)
{
    const LanguageSettingCase& c = GetParam();
    AppRig machine(rig::Northwood());
    WriteSettings(machine, c.file);
    auto window = machine.Start();
    EXPECT_EQ(window->language(), c.language);
    EXPECT_EQ(window->menu()->title(1), c.language == Language::English
                                            ? QString("Edit (&P)")
                                            : QString::fromUtf8("編集 (&P)"));
    EXPECT_TRUE(SettingsText(machine).contains(c.written));
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageSetting, ::testing::ValuesIn(kLanguageSettingCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Language, SwitchRewritesTextsChecksAndGraysAndKeepsHideOriginalChecked)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    ui::Menu* menu = window->menu();
    menu->trigger(ID_FUNCTION_HIDE_ORIGINAL);
    ASSERT_TRUE(menu->isChecked(ID_FUNCTION_HIDE_ORIGINAL));

    menu->trigger(ID_LANGUAGE_ENGLISH);
    EXPECT_EQ(window->language(), Language::English);
    const QStringList titles = {menu->title(0), menu->title(1), menu->title(2), menu->title(3),
                                menu->title(4)};
    EXPECT_EQ(titles, QStringList({"File (&F)", "Edit (&P)", "Function (&G)", "Help (&H)",
                                   "Language (&L)"}));
    // "&&" is a literal ampersand in the menu text; a single "&" marks the access key.
    EXPECT_EQ(menu->text(ID_FUNCTION_HIDE_ORIGINAL),
              "Hide Original Clock && Multiplier (&H)\tCtrl + H");
    EXPECT_EQ(menu->text(ID_FILE_EXIT), "Exit (&E)\tAlt + F4");
    EXPECT_EQ(menu->text(ID_HELP_ABOUT), "About Kestrix...");
    EXPECT_TRUE(menu->isChecked(ID_FUNCTION_HIDE_ORIGINAL));
    EXPECT_TRUE(menu->isChecked(ID_LANGUAGE_ENGLISH));
    EXPECT_FALSE(menu->isEnabled(ID_LANGUAGE_ENGLISH));
    EXPECT_FALSE(menu->isChecked(ID_LANGUAGE_JAPANESE));
    EXPECT_TRUE(menu->isEnabled(ID_LANGUAGE_JAPANESE));
    EXPECT_TRUE(SettingsText(machine).contains("Language=en"));
    EXPECT_FALSE(SettingsText(machine).contains("Language=jp"));
    // The items the processor grayed stay grayed.
    EXPECT_FALSE(menu->isEnabled(ID_FUNCTION_TRANSMETA));
    EXPECT_FALSE(menu->isEnabled(ID_FUNCTION_AMD_MULTIPLIER));

    menu->trigger(ID_LANGUAGE_JAPANESE);
    EXPECT_EQ(window->language(), Language::Japanese);
    EXPECT_EQ(menu->text(ID_FUNCTION_HIDE_ORIGINAL),
              QString::fromUtf8("オリジナルクロックと倍率を表示しない (&H)\tCtrl + H"));
    EXPECT_TRUE(menu->isChecked(ID_FUNCTION_HIDE_ORIGINAL));
    EXPECT_TRUE(menu->isChecked(ID_LANGUAGE_JAPANESE));
    EXPECT_TRUE(SettingsText(machine).contains("Language=jp"));
}

struct HelpCase {
    int command;
    Language language;
    const char* document;
};

TEST(Help, DocumentsOpenFromTheProgramFolderInTheMenuLanguage)
{
    // clang-format off
    const HelpCase cases[] = {
        {ID_HELP_README,           Language::English,  "ReadMe.txt"},
        {ID_HELP_README,           Language::Japanese, "ReadMeJ.txt"},
        {ID_HELP_LICENSE,          Language::English,  "COPYRIGHT.txt"},
        {ID_HELP_LICENSE,          Language::Japanese, "COPYRIGHT-ja.txt"},
        {ID_HELP_KESTRIX_TEXT,     Language::Japanese, "Kestrix.txt"},
        {ID_HELP_CORVANE_TEXT,     Language::English,  "Corvane.txt"},
        {ID_HELP_SUPPORT_CPU_LIST, Language::Japanese, "SupportCPUList.html"},
    };
    // clang-format on
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.document);
        // The language is set first because the file opened depends on the menu language at the
        // time of the command.
        window->sendCommand(c.language == Language::English ? ID_LANGUAGE_ENGLISH
                                                            : ID_LANGUAGE_JAPANESE);
        // Cleared each round so the size check counts only what this command opened.
        machine.opened.clear();
        window->menu()->trigger(c.command);
        ASSERT_EQ(machine.opened.size(), 1u);
        EXPECT_EQ(machine.opened[0], QUrl::fromLocalFile(machine.path(c.document)));
    }
}

TEST(Help, WebPageHasTheEnglishQueryOnlyInEnglish)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    window->sendCommand(ID_HELP_WEB);
    window->sendCommand(ID_LANGUAGE_ENGLISH);
    window->sendCommand(ID_HELP_WEB);
    // The first open comes from the default Japanese start, without a query; after switching to
    // English the same command adds "?lang=en".
    ASSERT_EQ(machine.opened.size(), 2u);
    EXPECT_EQ(machine.opened[0].toString(), "https://www.arvelle.example/");
    EXPECT_EQ(machine.opened[1].toString(), "https://www.arvelle.example/?lang=en");
}

TEST(Help, CounterFrequencyMessage)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    window->menu()->trigger(ID_FUNCTION_PERFORMANCE_FREQUENCY);
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    // 1000 MHz, the same value the report's QPF row shows for this dump.
    EXPECT_EQ(ui::shownMessages()[0].text, "1000.000000 MHz");
    EXPECT_EQ(ui::shownMessages()[0].caption, "QueryPerformanceFrequency");
}

TEST(Report, CopyPutsTheReportOnTheClipboard)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    QGuiApplication::clipboard()->clear();
    // Shown so the Ctrl+C key click reaches the window, then hidden again for the tests that
    // follow.
    window->show();
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(window->ReportText()));
    window->hide();
}

TEST(Report, SaveTextWritesTheChosenFileByteForByte)
{
    AppRig machine(rig::Crusoe());
    auto window = machine.Start();
    machine.saveTextChoice = machine.path("chosen.txt");
    window->menu()->trigger(ID_FILE_SAVE_TEXT);
    const QByteArray written = ReadFileBytes(machine.path("chosen.txt"));
    EXPECT_EQ(written, window->ReportText());
    EXPECT_TRUE(written.contains("\nTM Hardware Ver.: 1.2-3.4\n"));
    // The saved file has bare "\n" line ends and matches ReportText exactly.
    EXPECT_FALSE(written.contains('\r'));  // Linux line ends, "\n" alone
}

TEST(Report, SaveTextCancelledWritesNothingAndSaysNothing)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    // An empty choice acts as a cancelled file dialog: MakeReport returns false, no message
    // appears, and no new .txt file is made in the folder.
    machine.saveTextChoice.clear();
    EXPECT_FALSE(window->MakeReport(kReportChosenFile));
    EXPECT_TRUE(ui::shownMessages().empty());
    EXPECT_EQ(QDir(machine.path(".")).entryList({"*.txt"}), QStringList({"machine.txt"}));
}

TEST(Report, PreviewWritesTempTextAndOpensIt)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    window->show();
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(machine.opened.size(), 1u);
    EXPECT_EQ(machine.opened[0], QUrl::fromLocalFile(machine.path("temp.txt")));
    EXPECT_EQ(ReadFileBytes(machine.path("temp.txt")), window->ReportText());
    window->hide();
}

TEST(Report, FolderInPlaceOfTempTextIsReportedAndStartUpGoesOn)
{
    AppRig machine(rig::Northwood());
    // A folder named temp.txt makes the write fail: nothing is printed, one message naming the
    // path appears, start-up still ends, and the folder is left in place.
    ASSERT_TRUE(QDir().mkdir(machine.path("temp.txt")));
    CMainDialog window(machine.Setup({"/S", "/E"}));
    testing::internal::CaptureStdout();
    window.initDialog();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(window.endedAtStartup());
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_TRUE(ui::shownMessages()[0].text.contains(machine.path("temp.txt")));
    EXPECT_EQ(ui::shownMessages()[0].caption, "Kestrix");
    EXPECT_TRUE(QFileInfo(machine.path("temp.txt")).isDir());

    // Preview: the same message, and nothing is opened.
    ui::clearShownMessages();
    // Preview hits the same failure and shows the same single message, and nothing is opened.
    EXPECT_FALSE(window.MakeReport(kReportPreview));
    EXPECT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_TRUE(machine.opened.empty());
}

TEST(ProgramContextOfTheWindow, AnswersFromTheWindow)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    ProgramContext& context = *window;
    EXPECT_EQ(context.engine(), &machine.engine());
    EXPECT_EQ(context.settingsPath(), machine.path("Kestrix.ini"));
    EXPECT_EQ(context.programDir(), QFileInfo(machine.path("Kestrix")).path());
    EXPECT_EQ(context.versionText(), "2.3.1.31");
    EXPECT_EQ(context.mainWindow(), window.get());
    EXPECT_EQ(context.displayText(IDC_CLOCK), "2400.00");
    EXPECT_EQ(context.clientSize(), window->client()->size());
    EXPECT_EQ(context.realTimeClock(), nullptr);
    // The colour value holds blue in its highest used byte: 0x00FF0000 turns into the label colour
    // (0, 0, 255).
    context.SetTextColor(0x00FF0000);  // blue
    EXPECT_EQ(context.textColor(), 0x00FF0000u);
    EXPECT_EQ(window->label(IDC_CLOCK)->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(0, 0, 255));
}

}  // namespace

namespace {

// A window owned by the main window that still asks the engine while it goes.
class EngineAskingWindow : public QDialog {
public:
    // Parented to the main window, so Qt deletes it while the main window is being destroyed.
    EngineAskingWindow(CMainDialog& main, std::string* seen)
        : QDialog(&main), main_(main), seen_(seen)
    {
    }
    // Reads the engine's build string as it is destroyed; a missing engine or a nonzero GetString
    // result is recorded as "no engine".
    ~EngineAskingWindow() override
    {
        char buffer[256] = {};
        SysInfo* engine = main_.engine();
        if (engine && engine->GetString(SI_ENGINE_BUILD, buffer) == 0) {
            *seen_ = buffer;
        } else {
            *seen_ = "no engine";
        }
    }

private:
    CMainDialog& main_;
    std::string* seen_;
};

TEST(EngineLibrary, BoundFromTheProgramFolderAndUnboundAfterTheOwnedWindows)
{
    AppRig machine(rig::Northwood());
    MainDialogSetup setup = machine.Setup({"/E"});
    // With no engine passed in and the program folder set to the build folder, the window binds
    // the library from that folder itself.
    setup.engine = nullptr;
    setup.programDir = KESTRIX_BIN_DIR;
    auto window = std::make_unique<CMainDialog>(std::move(setup));
    window->initDialog();
    ASSERT_FALSE(window->engineMissing());
    // The library's own engine object, over the dump KESTRIX_CPU_DUMP names.
    EXPECT_NE(window->engine(), &machine.engine());
    EXPECT_EQ(window->text(IDC_CPU_NAME), "Intel Pentium 4 HT");
    std::string seen;
    // Ownership passes to the main window through the Qt parent, so this is not leaked.
    new EngineAskingWindow(*window, &seen);
    // Destroying the main window deletes the child first; seeing "31" shows the engine was still
    // bound while owned windows went away.
    window.reset();
    EXPECT_EQ(seen, "31");
}

TEST(EngineLibrary, MissingLibraryIsNamedAndStartUpEnds)
{
    // If the library loads from the search path the missing case cannot be made, so the test is
    // skipped.
    if (void* system = dlopen("libCorvane.so", RTLD_NOW | RTLD_LOCAL)) {
        dlclose(system);
        GTEST_SKIP() << "libCorvane.so is installed on the search path";
    }
    AppRig machine(rig::Northwood());
    MainDialogSetup setup = machine.Setup({"/S"});
    setup.engine = nullptr;
    CMainDialog window(std::move(setup));
    // "/S" is given, yet with no library start-up ends after the one message, and neither temp.txt
    // nor the settings file is written.
    EXPECT_EQ(window.RunModal(), ui::kIdCancel);
    EXPECT_TRUE(window.engineMissing());
    EXPECT_TRUE(window.endedAtStartup());
    EXPECT_EQ(window.engine(), nullptr);
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_EQ(ui::shownMessages()[0].text, "Not found \"libCorvane.so\".");
    EXPECT_EQ(ui::shownMessages()[0].caption, "Kestrix");
    EXPECT_FALSE(QFile::exists(machine.path("temp.txt")));
    EXPECT_FALSE(QFile::exists(machine.path("Kestrix.ini")));
}

}  // namespace
