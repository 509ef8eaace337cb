// Dialog 144 on replayed K7 and K8 processors with the simulated frequency/voltage
// controller: the lists, the values shown, changes by the user reaching the registers,
// the voltage lock, the help text and the desktop launchers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "resources/resource_ids.h"
#include "test_tools_multiplier_rig.h"
#include "tools/multiplier_dialog.h"
#include "ui/controls.h"
#include "ui/message_box.h"

namespace {

using namespace multiplier_test;

// Collects each entry's text in list order, so position i in the result is code i; the tests use
// both the size and single entries such as position 15.
QStringList Items(CMultiplierDialog& dialog, int id)
{
    QStringList items;
    ui::ComboBox* list = dialog.comboBox(id);
    for (int i = 0; i < list->count(); ++i) items << list->lbText(i);
    return items;
}

// The six value texts: current, start-up and maximum multiplier, then voltage.
QStringList Values(CMultiplierDialog& dialog)
{
    QStringList texts;
    for (int id : {IDC_FID_CURRENT, IDC_FID_STARTUP, IDC_FID_MAX, IDC_VID_CURRENT, IDC_VID_STARTUP,
                   IDC_VID_MAX}) {
        texts << dialog.text(id);
    }
    return texts;
}

// A choice by the user: the entry becomes current and the list reports it.
void Choose(CMultiplierDialog& dialog, int id, int index)
{
    ui::ComboBox* list = dialog.comboBox(id);
    // When the list is disabled, the test fails here, so no choice can be made on the locked
    // voltage list. Because ASSERT only returns from this void helper, the calling test keeps
    // running after such a failure.
    ASSERT_TRUE(list->isEnabled());
    list->setCurrentIndex(index);
    // In Qt, setCurrentIndex does not emit activated, which fires only for a user's pick. Emitting
    // it here stands in for the user's choice, which is what the dialog acts on.
    emit list->activated(index);
}

// Used as the expected message caption; completeBaseName keeps everything before the last dot, so
// a program file tool.bin gives tool.
QString AppName()
{
    // The program file's name without its extension.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

class MultiplierDialogTest : public ::testing::Test {
protected:
    // The ui message log is shared, so clearing it before and after each test keeps counts such as
    // "exactly one message" the test's own.
    void SetUp() override { ui::clearShownMessages(); }
    void TearDown() override { ui::clearShownMessages(); }
};

TEST_F(MultiplierDialogTest, K8OpensWithCurrentCodesAndLockedVoltage)
{
    // The recorder's sets hold what the dialog set through this context, so an empty list below
    // shows that opening wrote nothing.
    RecordingContext main(K8Dump(kK8Lo, kK8Hi));
    CMultiplierDialog dialog(main);
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), "AMD K7/K8 Multiplier");
    EXPECT_EQ(dialog.text(IDC_CREATE_SHORTCUT), "Create Shortcut on Desktop");
    // The 43 multiplier entries are FID codes 0 to 42 and the 31 voltage entries are VID 0 to 30,
    // the same index ranges the choice tests check for enabled entries.
    EXPECT_EQ(Items(dialog, IDC_FID_LIST).size(), 43);
    EXPECT_EQ(Items(dialog, IDC_VID_LIST).size(), 31);
    EXPECT_EQ(dialog.comboBox(IDC_FID_LIST)->curSel(), 8);
    EXPECT_EQ(dialog.text(IDC_FID_LIST), "x8.0");
    EXPECT_EQ(dialog.comboBox(IDC_VID_LIST)->curSel(), 2);
    EXPECT_EQ(dialog.text(IDC_VID_LIST), "1.500V");
    EXPECT_EQ(Values(dialog), QStringList({"8.0", "9.0", "9.0", "1.500", "1.500", "1.500"}));
    EXPECT_FALSE(dialog.isChecked(IDC_VOLTAGE_ENABLE));
    EXPECT_FALSE(dialog.isControlEnabled(IDC_VID_LIST));
    EXPECT_TRUE(dialog.isControlEnabled(IDC_FID_LIST));
    // Opening changes nothing.
    EXPECT_TRUE(main.recorder.sets.empty());
    EXPECT_EQ(main.Status(), Words(kK8Lo, kK8Hi));
    dialog.close();
}

TEST_F(MultiplierDialogTest, K7OpensWithCurrentCodes)
{
    RecordingContext main(K7Dump(kK7Lo, kK7Hi));
    CMultiplierDialog dialog(main);
    dialog.show();

    // The K7 list holds FID codes 0 to 31; the current FID 12 is shown as x9.0 and VID 12 as
    // 1.400V, matching the first and fourth value texts.
    EXPECT_EQ(Items(dialog, IDC_FID_LIST).size(), 32);
    EXPECT_EQ(Items(dialog, IDC_VID_LIST).size(), 31);
    EXPECT_EQ(dialog.text(IDC_FID_LIST), "x9.0");
    EXPECT_EQ(dialog.comboBox(IDC_FID_LIST)->curSel(), 12);
    EXPECT_EQ(dialog.text(IDC_VID_LIST), "1.400V");
    EXPECT_EQ(dialog.comboBox(IDC_VID_LIST)->curSel(), 12);
    // VID 15 stays in the list so that every index equals its code, but its text is 0.000V because
    // that code has no voltage.
    EXPECT_EQ(Items(dialog, IDC_VID_LIST)[15], "0.000V");
    EXPECT_EQ(Values(dialog), QStringList({"9.0", "9.0", "20.0", "1.400", "1.400", "1.550"}));
    EXPECT_FALSE(dialog.isControlEnabled(IDC_VID_LIST));
    EXPECT_TRUE(main.recorder.sets.empty());
    dialog.close();
}

// Each list entry names what the engine reads back once that code is set: the lists
// and the engine's decoding agree code by code.
TEST_F(MultiplierDialogTest, EntriesMatchWhatTheEngineReadsBack)
{
    struct Case {
        const char* name;
        std::string dump;
    };
    const Case cases[] = {{"K7", K7Dump(kK7Lo, kK7Hi)}, {"K8", K8Dump(kK8Lo, kK8Hi)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProgramContext main(c.dump);
        CMultiplierDialog dialog(main);
        dialog.show();
        // Codes are set through the context's engine directly, not through the dialog, so the
        // check covers the list texts alone.
        SysInfo& engine = *main.engine();
        const QStringList multipliers = Items(dialog, IDC_FID_LIST);
        for (int fid = 0; fid < multipliers.size(); ++fid) {
            SCOPED_TRACE(fid);
            engine.SetInteger(SI_FID_SET, fid);
            // The result is not used; the read comes first so that the current-code and text reads
            // below reflect the code just set.
            main.replay().Integer(SI_FIDVID_READ);
            EXPECT_EQ(main.replay().Integer(SI_FID_CURRENT), fid);
            // The engine's text lacks the x prefix here, and the V suffix below, that the list
            // entries carry, so each is added before comparing.
            EXPECT_EQ("x" + main.replay().String(SI_MULTIPLIER_CURRENT_TEXT),
                      multipliers[fid].toStdString());
        }
        const QStringList voltages = Items(dialog, IDC_VID_LIST);
        for (int vid = 0; vid < voltages.size(); ++vid) {
            SCOPED_TRACE(vid);
            // Setting K7 VID 15 is refused, so there is nothing to read back for it.
            if (std::string(c.name) == "K7" && vid == 15) continue;  // refused, no voltage
            engine.SetInteger(SI_VID_SET, vid);
            main.replay().Integer(SI_FIDVID_READ);
            EXPECT_EQ(main.replay().Integer(SI_VID_CURRENT), vid);
            EXPECT_EQ(main.replay().String(SI_VOLTAGE_CURRENT_TEXT) + "V",
                      voltages[vid].toStdString());
        }
        dialog.close();
    }
}

TEST_F(MultiplierDialogTest, K8MultiplierChoiceChangesAtOnce)
{
    RecordingContext main(K8Dump(kK8Lo, kK8Hi));
    CMultiplierDialog dialog(main);
    // The spy is attached before show, so it counts only emissions of changed, one per applied
    // choice.
    QSignalSpy changed(&dialog, &CMultiplierDialog::changed);
    dialog.show();

    Choose(dialog, IDC_FID_LIST, 10);  // x9.0
    EXPECT_EQ(main.recorder.sets, std::vector<SetCall>({{SI_FID_SET, 10}}));
    // Control held FID 8 and VID 2: the new FID with bit 16, stop-grant count 2000.
    EXPECT_EQ(main.Control(), Words(0x0001020A, 2000));
    EXPECT_EQ(main.Status(), Words(0x000A0A0A, kK8Hi));
    EXPECT_EQ(Values(dialog), QStringList({"9.0", "9.0", "9.0", "1.500", "1.500", "1.500"}));
    EXPECT_EQ(changed.count(), 1);

    // The keyboard works the list too: Down opens it, Up and Enter choose FID 9.
    ui::ComboBox* list = dialog.comboBox(IDC_FID_LIST);
    list->setFocus();
    // Down on a closed list opens it rather than stepping, so the recorder still holds only the
    // earlier set.
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_TRUE(list->view()->isVisible());
    EXPECT_EQ(main.recorder.sets.size(), 1u);
    // The open list starts on FID 10, the current code; Up moves to FID 9, and Return applies it,
    // which shows as 8.5.
    QTest::keyClick(list->view(), Qt::Key_Up);
    QTest::keyClick(list->view(), Qt::Key_Return);
    EXPECT_EQ(main.recorder.sets.back(), (SetCall{SI_FID_SET, 9}));
    EXPECT_EQ(dialog.text(IDC_FID_CURRENT), "8.5");
    EXPECT_EQ(main.replay().Integer(SI_FID_CURRENT), 9);
    EXPECT_EQ(changed.count(), 2);
    dialog.close();
}

TEST_F(MultiplierDialogTest, VoltageListIsLockedUntilTheBoxIsTicked)
{
    RecordingContext main(K8Dump(kK8Lo, kK8Hi));
    CMultiplierDialog dialog(main);
    QSignalSpy changed(&dialog, &CMultiplierDialog::changed);
    dialog.show();

    // Locked: the keyboard cannot reach the list.
    QTest::keyClick(dialog.comboBox(IDC_VID_LIST), Qt::Key_Down);
    // With the box unticked the list is disabled, so the Down key sent to it leaves VID 2 and
    // writes nothing.
    EXPECT_EQ(dialog.comboBox(IDC_VID_LIST)->curSel(), 2);
    EXPECT_TRUE(main.recorder.sets.empty());

    QTest::mouseClick(dialog.button(IDC_VOLTAGE_ENABLE), Qt::LeftButton);
    EXPECT_TRUE(dialog.isChecked(IDC_VOLTAGE_ENABLE));
    EXPECT_TRUE(dialog.isControlEnabled(IDC_VID_LIST));

    Choose(dialog, IDC_VID_LIST, 6);  // 1.400V
    EXPECT_EQ(main.recorder.sets, std::vector<SetCall>({{SI_VID_SET, 6}}));
    // The new VID in bits 12-8, bit 16, count 22; the FID bits stay 8.
    EXPECT_EQ(main.Control(), Words(0x00010608, 22));
    EXPECT_EQ(main.Status(), Words(kK8Lo, 0x00020206));
    EXPECT_EQ(Values(dialog), QStringList({"8.0", "9.0", "9.0", "1.400", "1.500", "1.500"}));
    EXPECT_EQ(changed.count(), 1);
    // Showing the values keeps the box as the user left it.
    EXPECT_TRUE(dialog.isChecked(IDC_VOLTAGE_ENABLE));

    QTest::mouseClick(dialog.button(IDC_VOLTAGE_ENABLE), Qt::LeftButton);
    EXPECT_FALSE(dialog.isChecked(IDC_VOLTAGE_ENABLE));
    EXPECT_FALSE(dialog.isControlEnabled(IDC_VID_LIST));
    dialog.close();

    // Every opening starts locked again.
    CMultiplierDialog again(main);
    again.show();
    // A new dialog on the same context starts with the box unticked, even though it reads VID 6,
    // the code the earlier choice left on the processor.
    EXPECT_FALSE(again.isChecked(IDC_VOLTAGE_ENABLE));
    EXPECT_FALSE(again.isControlEnabled(IDC_VID_LIST));
    EXPECT_EQ(again.comboBox(IDC_VID_LIST)->curSel(), 6);
    again.close();
}

TEST_F(MultiplierDialogTest, K7ChangesReachTheRegisters)
{
    RecordingContext main(K7Dump(kK7Lo, kK7Hi));
    CMultiplierDialog dialog(main);
    dialog.show();

    Choose(dialog, IDC_FID_LIST, 4);  // x5.0
    // This uses the same control layout as K8: bit 16, FID 4 in the low bits with the current VID
    // 12 (0x0C) in bits 12-8, and count 2000 for a multiplier change.
    EXPECT_EQ(main.Control(), Words(0x00010C04, 2000));
    EXPECT_EQ(Values(dialog), QStringList({"5.0", "9.0", "20.0", "1.400", "1.400", "1.550"}));

    QTest::mouseClick(dialog.button(IDC_VOLTAGE_ENABLE), Qt::LeftButton);
    Choose(dialog, IDC_VID_LIST, 13);  // 1.350V: bit 16 cleared, bit 17 starts it, count 100
    EXPECT_EQ(main.Control(), Words(0x00020D04, 100));
    EXPECT_EQ(Values(dialog), QStringList({"5.0", "9.0", "20.0", "1.350", "1.400", "1.550"}));

    // VID 15 has no voltage: refused by the dialog, nothing changes.
    Choose(dialog, IDC_VID_LIST, 15);
    // The last recorded set is still VID 13, so the refusal happens in the dialog before anything
    // reaches the context.
    EXPECT_EQ(main.recorder.sets.back(), (SetCall{SI_VID_SET, 13}));
    EXPECT_EQ(main.Control(), Words(0x00020D04, 100));
    EXPECT_EQ(dialog.comboBox(IDC_VID_LIST)->curSel(), 13);
    EXPECT_EQ(dialog.text(IDC_VID_CURRENT), "1.350");
    dialog.close();
}

TEST_F(MultiplierDialogTest, OtherProcessorsGetEmptyLists)
{
    // A dump of a processor of another kind leaves both lists empty and every value text blank.
    RecordingContext main(IntelDump());
    CMultiplierDialog dialog(main);
    dialog.show();
    EXPECT_EQ(dialog.comboBox(IDC_FID_LIST)->count(), 0);
    EXPECT_EQ(dialog.comboBox(IDC_VID_LIST)->count(), 0);
    EXPECT_EQ(Values(dialog), QStringList({"", "", "", "", "", ""}));

    // Nothing to choose, nothing to write.
    QTemporaryDir desktop;
    // A real desktop folder is given, so an empty folder afterwards shows that the refusal stopped
    // the write, not a missing path.
    dialog.setDesktopFolder(desktop.path());
    QTest::mouseClick(dialog.button(IDC_CREATE_SHORTCUT), Qt::LeftButton);
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_EQ(ui::shownMessages()[0].text, "Create Shortcut Failure!!\r\nno multiplier is chosen");
    EXPECT_TRUE(QDir(desktop.path()).isEmpty());
    EXPECT_TRUE(main.recorder.sets.empty());
    dialog.close();
}

TEST_F(MultiplierDialogTest, HelpTextInTheProgramsLanguage)
{
    for (Language language : {Language::English, Language::Japanese}) {
        SCOPED_TRACE(static_cast<int>(language));
        ui::clearShownMessages();
        FakeProgramContext main(K8Dump(kK8Lo, kK8Hi));
        main.setLanguage(language);
        CMultiplierDialog dialog(main);
        dialog.show();
        QTest::mouseClick(dialog.button(IDC_MULTIPLIER_HELP), Qt::LeftButton);
        ASSERT_EQ(ui::shownMessages().size(), 1u);
        const ui::Message& m = ui::shownMessages()[0];
        EXPECT_EQ(m.caption, AppName());
        EXPECT_EQ(m.buttons, ui::MessageButtons::Ok);
        // The line-break count must be the same in both languages; the exit line is matched
        // verbatim only in English.
        EXPECT_EQ(m.text.count("\r\n"), 21);
        EXPECT_TRUE(m.text.contains("/Fxx or -Fxx"));
        EXPECT_EQ(m.text.contains(" /E or -E = Exit\r\n"), language == Language::English);
        dialog.close();
    }
}

std::string ReadAll(const QString& path)
{
    QFile file(path);
    // If the file cannot be opened, the test fails with its path and the result is empty, so later
    // find calls simply miss.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

unsigned Mode(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
    // sticky bits, so 0755 means rwxr-xr-x with no special bits.
    return st.st_mode & 07777;
}

TEST_F(MultiplierDialogTest, ShortcutWithVoltage)
{
    QTemporaryDir desktop;
    ASSERT_TRUE(desktop.isValid());
    RecordingContext main(K8Dump(kK8Lo, kK8Hi));
    CMultiplierDialog dialog(main);
    dialog.setDesktopFolder(desktop.path());
    // A fixed program path makes the Exec line predictable, rather than depending on where the
    // test binary lives.
    dialog.setProgramFile("/opt/kestrix/Kestrix");
    dialog.show();

    Choose(dialog, IDC_FID_LIST, 10);                                      // x9.0
    // Ticking the box without choosing a voltage still adds the current VID 2, to the name as
    // 1.500V and to the arguments as /V2.
    QTest::mouseClick(dialog.button(IDC_VOLTAGE_ENABLE), Qt::LeftButton);  // voltage item 2 stays
    EXPECT_EQ(dialog.shortcutName(), "x9.0 1.500V");
    QTest::mouseClick(dialog.button(IDC_CREATE_SHORTCUT), Qt::LeftButton);

    const QString path = desktop.filePath("x9.0 1.500V.desktop");
    ASSERT_TRUE(QFileInfo::exists(path));
    const std::string text = ReadAll(path);
    EXPECT_NE(text.find("\nName=x9.0 1.500V\n"), std::string::npos) << text;
    // /F and /V carry the codes, not the shown values: FID 10 for x9.0 and VID 2 for 1.500V.
    EXPECT_NE(text.find("\nExec=/opt/kestrix/Kestrix /F10 /V2 /P1 /E\n"), std::string::npos)
        << text;
    // rfind starting at position 0 can only match at the start, so this checks that the file
    // begins with the group header.
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_EQ(Mode(path), 0755u);

    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_EQ(ui::shownMessages()[0].text, "Create Shurtchut!!\r\n/F10 /V2 /P1 /E");
    EXPECT_EQ(ui::shownMessages()[0].caption, AppName());
    // Writing a launcher changes nothing on the processor.
    EXPECT_EQ(main.recorder.sets.size(), 1u);
    dialog.close();
}

TEST_F(MultiplierDialogTest, ShortcutWithoutVoltage)
{
    QTemporaryDir desktop;
    ASSERT_TRUE(desktop.isValid());
    // The dump already starts on FID 10, so the launcher is made with no choice; with the voltage
    // box left unticked, no /V is written.
    FakeProgramContext main(K8Dump(0x000A0A0A, kK8Hi));  // already at FID 10
    CMultiplierDialog dialog(main);
    dialog.setDesktopFolder(desktop.path());
    dialog.setProgramFile("/opt/kestrix/Kestrix");
    dialog.show();

    QTest::mouseClick(dialog.button(IDC_CREATE_SHORTCUT), Qt::LeftButton);
    const QString path = desktop.filePath("x9.0.desktop");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_NE(ReadAll(path).find("\nExec=/opt/kestrix/Kestrix /F10 /P1 /E\n"), std::string::npos);
    EXPECT_EQ(Mode(path), 0755u);
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_EQ(ui::shownMessages()[0].text, "Create Shurtchut!!\r\n/F10 /P1 /E");
    // Listing hidden files as well shows that no temporary or backup file is left beside the
    // launcher.
    EXPECT_EQ(QDir(desktop.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"x9.0.desktop"});
    dialog.close();
}

TEST_F(MultiplierDialogTest, ShortcutNamesTheSelectedProcessor)
{
    struct Case {
        const char* name;
        QString listEntry;  // the main window's processor list, "" when unset
        int setIndex;       // -1: not set by the main window
        const char* arguments;
    };
    // The /P argument follows the processor: the digits of the list entry, with or without a
    // space, give /P2 or /P12; an empty entry falls back to /P1; an index set by the main window
    // wins and counts from zero, so 3 gives /P4.
    const Case cases[] = {
        {"FromTheList", "CPU 2", -1, "/F12 /P2 /E"},
        {"FromTheListTwoDigits", "CPU12", -1, "/F12 /P12 /E"},
        {"Nothing", "", -1, "/F12 /P1 /E"},
        {"SetByTheMainWindow", "CPU 2", 3, "/F12 /P4 /E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::clearShownMessages();
        QTemporaryDir desktop;
        FakeProgramContext main(K7Dump(kK7Lo, kK7Hi));
        main.setDisplayText(IDC_CPU_LIST, c.listEntry);
        CMultiplierDialog dialog(main);
        if (c.setIndex >= 0) dialog.setCpuIndex(c.setIndex);
        dialog.setDesktopFolder(desktop.path());
        dialog.setProgramFile("/usr/bin/Kestrix");
        dialog.show();
        QTest::mouseClick(dialog.button(IDC_CREATE_SHORTCUT), Qt::LeftButton);
        ASSERT_EQ(ui::shownMessages().size(), 1u);
        EXPECT_EQ(ui::shownMessages()[0].text, QString("Create Shurtchut!!\r\n") + c.arguments);
        EXPECT_NE(ReadAll(desktop.filePath("x9.0.desktop"))
                      .find(std::string("Exec=/usr/bin/Kestrix ") + c.arguments + "\n"),
                  std::string::npos);
        dialog.close();
    }
}

TEST_F(MultiplierDialogTest, ShortcutProgramPathIsEscaped)
{
    QTemporaryDir desktop;
    FakeProgramContext main(K8Dump(0x000A0A0A, kK8Hi));
    CMultiplierDialog dialog(main);
    dialog.setDesktopFolder(desktop.path());
    dialog.show();
    // Both runs write x9.0.desktop in the same folder; the second replaces the first, so each read
    // sees only its own Exec line.
    for (const char* program : {"/opt/My Tools/Kestrix", "/opt/100%/Kestrix"}) {
        SCOPED_TRACE(program);
        dialog.setProgramFile(program);
        QTest::mouseClick(dialog.button(IDC_CREATE_SHORTCUT), Qt::LeftButton);
        // Following the desktop entry rules, a literal percent is written as %%, and a path
        // holding a space is put in double quotes.
        const std::string exec = std::string(program) == "/opt/100%/Kestrix"
                                     ? "\nExec=/opt/100%%/Kestrix /F10 /P1 /E\n"
                                     : "\nExec=\"/opt/My Tools/Kestrix\" /F10 /P1 /E\n";
        EXPECT_NE(ReadAll(desktop.filePath("x9.0.desktop")).find(exec), std::string::npos);
    }
    dialog.close();
}

// A "%" in a word that needs quotes has no form every desktop reads the same way:
// nothing is written and the message says why.
TEST_F(MultiplierDialogTest, ShortcutRefusedWhenThePathCannotBeExpressed)
{
    QTemporaryDir desktop;
    FakeProgramContext main(K8Dump(0x000A0A0A, kK8Hi));
    CMultiplierDialog dialog(main);
    dialog.setDesktopFolder(desktop.path());
    dialog.setProgramFile("/opt/My Tools/100% Kestrix");
    dialog.show();
    QTest::mouseClick(dialog.button(IDC_CREATE_SHORTCUT), Qt::LeftButton);
    // Nothing is written, not even a partial file; the message names the launcher's path and the
    // program path with its percent sign.
    EXPECT_TRUE(QDir(desktop.path()).isEmpty());
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    const QString text = ui::shownMessages()[0].text;
    EXPECT_TRUE(text.startsWith("Create Shortcut Failure!!\r\n" + desktop.filePath("x9.0.desktop") +
                                ": not written: \"/opt/My Tools/100% Kestrix\" holds \"%\""))
        << text.toStdString();
    dialog.close();
}

TEST_F(MultiplierDialogTest, ShortcutDefaultsToTheRunningProgram)
{
    QTemporaryDir desktop;
    FakeProgramContext main(K8Dump(0x000A0A0A, kK8Hi));
    CMultiplierDialog dialog(main);
    dialog.setDesktopFolder(desktop.path());
    dialog.show();
    QTest::mouseClick(dialog.button(IDC_CREATE_SHORTCUT), Qt::LeftButton);
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    // The expected Exec line assumes the path is written bare; a path with characters that would
    // need quoting skips the check, after the launcher has already been written.
    if (program.find_first_of(" \t\"'\\$`%<>~|&;*?#()") != std::string::npos) {
        GTEST_SKIP() << "the test binary's path needs quoting: " << program;
    }
    const std::string exec = "\nExec=" + program + " /F10 /P1 /E\n";
    EXPECT_NE(ReadAll(desktop.filePath("x9.0.desktop")).find(exec), std::string::npos);
    dialog.close();
}

TEST_F(MultiplierDialogTest, ShortcutFailsOnAFolderThatCannotBeWritten)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QFile plain(root.filePath("file"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // mkpath makes a folder exactly where the launcher x8.0.desktop would go, since the K8 dump
    // starts at x8.0; the dialog must report it and leave it as it is.
    ASSERT_TRUE(QDir(root.path()).mkpath("blocked/x8.0.desktop"));
    struct Case {
        QString folder;
        QString reason;  // the line beneath the failure text
    };
    // A plain file given as the folder, or sitting above it in the path, is reported by the plain
    // file's own path.
    const Case cases[] = {
        {root.filePath("file"), root.filePath("file") + ": not a folder"},
        {root.filePath("file/Desktop"), root.filePath("file") + ": not a folder"},
        {root.filePath("blocked"),
         root.filePath("blocked/x8.0.desktop") + ": not a plain file, left as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        ui::clearShownMessages();
        FakeProgramContext main(K8Dump(kK8Lo, kK8Hi));
        CMultiplierDialog dialog(main);
        dialog.setDesktopFolder(c.folder);
        dialog.setProgramFile("/usr/bin/Kestrix");
        dialog.show();
        QTest::mouseClick(dialog.button(IDC_CREATE_SHORTCUT), Qt::LeftButton);
        ASSERT_EQ(ui::shownMessages().size(), 1u);
        EXPECT_EQ(ui::shownMessages()[0].text, "Create Shortcut Failure!!\r\n" + c.reason);
        EXPECT_EQ(ui::shownMessages()[0].buttons, ui::MessageButtons::Ok);
        dialog.close();
    }
}

// The desktop folder the user's XDG settings name is used, and made when missing.
TEST_F(MultiplierDialogTest, ShortcutGoesToTheXdgDesktopFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(".config"));
    QFile dirs(home.filePath(".config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // The setting names a folder under $HOME that does not exist yet, and its non-ASCII name
    // checks that the path survives encoding.
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Arbeitsfläche\"\n");
    dirs.close();
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // With XDG_CONFIG_HOME unset, the settings are read from $HOME/.config, which now holds the
    // file written above.
    qunsetenv("XDG_CONFIG_HOME");

    FakeProgramContext main(K8Dump(0x000A0A0A, kK8Hi));
    CMultiplierDialog dialog(main);
    dialog.setProgramFile("/usr/bin/Kestrix");
    dialog.show();
    QTest::mouseClick(dialog.button(IDC_CREATE_SHORTCUT), Qt::LeftButton);
    dialog.close();

    // The environment is restored before any check, so a failing assertion cannot leave HOME
    // pointing at the temporary folder.
    qputenv("HOME", oldHome);
    if (hadConfig) qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_TRUE(QFileInfo(home.filePath("Arbeitsfläche/x9.0.desktop")).isFile());
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_EQ(ui::shownMessages()[0].text, "Create Shurtchut!!\r\n/F10 /P1 /E");
}

// During a replay the launcher replays the same dump, by its full path, so that it
// does what the dialog did.
TEST_F(MultiplierDialogTest, ShortcutCarriesTheReplayedDump)
{
    QTemporaryDir desktop;
    FakeProgramContext main(K8Dump(0x000A0A0A, kK8Hi));
    CMultiplierDialog dialog(main);
    dialog.setDesktopFolder(desktop.path());
    dialog.setProgramFile("/usr/bin/Kestrix");
    dialog.setCpuDump("/srv/dumps/mobile athlon 64.txt");
    dialog.show();
    // The dump path stays one list element however many spaces it holds; quoting is added only
    // when the Exec line and the message are written.
    EXPECT_EQ(dialog.shortcutArguments(),
              QStringList({"--cpu-dump", "/srv/dumps/mobile athlon 64.txt", "/F10", "/P1", "/E"}));
    QTest::mouseClick(dialog.button(IDC_CREATE_SHORTCUT), Qt::LeftButton);
    EXPECT_NE(ReadAll(desktop.filePath("x9.0.desktop"))
                  .find("\nExec=/usr/bin/Kestrix --cpu-dump \"/srv/dumps/mobile athlon 64.txt\" "
                        "/F10 /P1 /E\n"),
              std::string::npos);
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_EQ(ui::shownMessages()[0].text,
              "Create Shurtchut!!\r\n--cpu-dump \"/srv/dumps/mobile athlon 64.txt\" /F10 /P1 /E");
    dialog.close();

    // A dump named relative to the working folder is written with its full path.
    CMultiplierDialog relative(main);
    relative.setCpuDump("k8.txt");
    relative.show();
    // A bare file name is turned into an absolute path under the current working folder, so the
    // launcher works from any folder.
    EXPECT_EQ(relative.shortcutArguments().mid(0, 2),
              QStringList({"--cpu-dump", QDir::current().absoluteFilePath("k8.txt")}));
    relative.close();
}

// The program hands a dump it replays to the engine through KESTRIX_CPU_DUMP.
TEST_F(MultiplierDialogTest, ReplayedDumpIsTakenFromTheEnvironment)
{
    const QByteArray old = qgetenv("KESTRIX_CPU_DUMP");
    const bool had = qEnvironmentVariableIsSet("KESTRIX_CPU_DUMP");
    qputenv("KESTRIX_CPU_DUMP", "/srv/dumps/k8.txt");
    FakeProgramContext main(K8Dump(0x000A0A0A, kK8Hi));
    CMultiplierDialog dialog(main);
    // The variable is restored right after construction and before show, so seeing the dump in the
    // arguments shows that it is read when the dialog is built.
    if (had)
        qputenv("KESTRIX_CPU_DUMP", old);
    else
        qunsetenv("KESTRIX_CPU_DUMP");
    dialog.show();
    EXPECT_EQ(dialog.shortcutArguments(),
              QStringList({"--cpu-dump", "/srv/dumps/k8.txt", "/F10", "/P1", "/E"}));
    dialog.close();
}

TEST_F(MultiplierDialogTest, EscapeCloses)
{
    FakeProgramContext main(K8Dump(kK8Lo, kK8Hi));
    CMultiplierDialog dialog(main);
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    // Escape closes the dialog through rejection, so result is Rejected rather than Accepted.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
