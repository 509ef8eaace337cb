// Desktop launchers as desktops see them: commands the desktop entry format cannot
// express are refused with a reason, the desktop folder is found as xdg-user-dir
// finds it and created when missing, failures name the file and the cause, and every
// launcher written passes desktop-file-validate.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "tools/launcher.h"

namespace {

// Arguments shared by most cases. None holds "%", "=", quotes or control characters, so a refusal
// in those cases comes from the program path.
const QStringList kArgs{"/F10", "/P1", "/E"};

TEST(LauncherRules, CommandsThatCannotBeExpressedAreRefused)
{
    struct Case {
        const char* program;
        QStringList arguments;
        const char* because;  // "" when the command is accepted
    };
    // clang-format off
    const Case cases[] = {
        {"/usr/bin/Kestrix",                 kArgs,                             ""},
        {"/opt/100%/Kestrix",                kArgs,                             ""},
        {"/opt/My Tools/Kestrix",            kArgs,                             ""},
        {"/opt/it's \"here\"/Kestrix",       kArgs,                             ""},
        {"/opt/tab\tand\nline/Kestrix",      kArgs,                             ""},
        {"/opt/My Tools/100% Kestrix",       kArgs,                             "\"%\" together with"},
        {"/opt/100%'s/Kestrix",              kArgs,                             "\"%\" together with"},
        {"/opt/%\"q\"/Kestrix",              kArgs,                             "\"%\" together with"},
        {"/usr/bin/Kestrix",                 {"--cpu-dump", "/tmp/a 100%.txt"}, "\"%\" together with"},
        {"/usr/bin/Kestrix",                 {"--cpu-dump", "/tmp/100%.txt"},   ""},
        {"/opt/x=y/Kestrix",                 kArgs,                             "\"=\""},
        {"/opt/bell\a/Kestrix",              kArgs,                             "control character"},
        {"/opt/cr\r/Kestrix",                kArgs,                             "control character"},
        {"",                                 kArgs,                             "no program"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The refusal is empty when the command can be written, otherwise a reason. The cases show
        // that "%" alone passes but fails beside a blank or quote in the same word:
        // "/tmp/100%.txt" passes, "/tmp/a 100%.txt" does not. Tab and newline pass; bell and CR
        // are refused.
        const QString refusal = DesktopExecRefusal(QString::fromUtf8(c.program), c.arguments);
        if (*c.because == '\0') {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        } else {
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.because))) << refusal.toStdString();
        }
    }
}

void WriteText(const QString& path, const QByteArray& text)
{
    // Parent folders are created first. The ASSERTs end only this helper, and the file closes when
    // QFile leaves scope.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(LauncherRules, DesktopFolderAsXdgUserDirFindsIt)
{
    struct Case {
        const char* name;
        const char* userDirs;  // nullptr: no user-dirs.dirs
        bool configHomeSet;
        const char* folder;  // below the home folder, or absolute
    };
    // clang-format off
    const Case cases[] = {
        {"NoFile",          nullptr,                                               false, "/Desktop"},
        {"Home",            "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",             false, "/Schreibtisch"},
        {"ConfigHome",      "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n",                   true,  "/Bureau"},
        {"Absolute",        "XDG_DESKTOP_DIR=\"/srv/desk\"\n",                      false, "/srv/desk"},
        {"Comments",        "# XDG_DESKTOP_DIR=\"$HOME/no\"\nXDG_MUSIC_DIR=\"$HOME/M\"\n"
                            "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n",              false, "/デスクトップ"},
        {"Escaped",         "XDG_DESKTOP_DIR=\"$HOME/my \\\"desk\\\"\"\n",          false, "/my \"desk\""},
        {"LastWins",        "XDG_DESKTOP_DIR=\"$HOME/a\"\nXDG_DESKTOP_DIR=\"$HOME/b\"\n", false, "/b"},
        {"HomeItself",      "XDG_DESKTOP_DIR=\"$HOME/\"\n",                         false, "/"},
        {"Relative",        "XDG_DESKTOP_DIR=\"Desk\"\n",                           false, "/Desktop"},
        {"NoDesktopLine",   "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n",               false, "/Desktop"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh temporary root for each case, so no user-dirs.dirs from an earlier case is seen.
        QTemporaryDir root;
        const QString home = root.filePath("home");
        const QString configHome = c.configHomeSet ? root.filePath("cfg") : QString();
        // With configHomeSet false, the file goes under home/.config and an empty configHome is
        // passed.
        const QString config = c.configHomeSet ? configHome : home + "/.config";
        if (c.userDirs) WriteText(config + "/user-dirs.dirs", c.userDirs);
        const QString folder = QString::fromUtf8(c.folder);
        // Only the Absolute case starts with /srv; the rest join home, so "/Schreibtisch" becomes
        // home + "/Schreibtisch" and HomeItself gives home + "/". Relative and missing lines fall
        // back to home + "/Desktop".
        const QString expected = folder.startsWith("/srv") ? folder : home + folder;
        EXPECT_EQ(XdgDesktopFolder(home, configHome), expected);
    }
}

TEST(LauncherRules, MissingDesktopFolderIsCreated)
{
    QTemporaryDir root;
    DesktopLauncher launcher{"x9.0", "/usr/bin/Kestrix", kArgs};
    const QString folder = root.filePath("home/Desktop");
    // The error starts non-empty, so success must clear it, not merely leave it alone.
    QString error = "unchanged";
    const QString written = WriteDesktopLauncher(folder, launcher, &error);
    // The file name is the launcher's name plus ".desktop", and home/Desktop did not exist
    // beforehand.
    EXPECT_EQ(written, folder + "/x9.0.desktop");
    EXPECT_TRUE(QFileInfo(written).isFile());
    EXPECT_TRUE(error.isEmpty());
}

TEST(LauncherRules, FailuresSayWhichFileAndWhy)
{
    QTemporaryDir root;
    WriteText(root.filePath("plain-file"), "x");
    // A folder named x9.0.desktop sits where the launcher file would go.
    ASSERT_TRUE(QDir(root.path()).mkpath("blocked/x9.0.desktop"));
    struct Case {
        QString folder;
        const char* program;
        QString names;  // the file or folder the message names
        const char* why;
    };
    const Case cases[] = {
        {root.filePath("plain-file"), "/usr/bin/Kestrix", root.filePath("plain-file"),
         "not a folder"},
        // The folder in the way is named, not the one asked for.
        {root.filePath("plain-file/Desktop"), "/usr/bin/Kestrix", root.filePath("plain-file"),
         "not a folder"},
        // A folder even root cannot make.
        {"/proc/1/kestrix-desktop", "/usr/bin/Kestrix", "/proc/1/kestrix-desktop",
         "cannot create the folder: "},
        {root.filePath("blocked"), "/usr/bin/Kestrix", root.filePath("blocked/x9.0.desktop"),
         "not a plain file"},
        {root.filePath("fine"), "/opt/My Tools/100% Kestrix", root.filePath("fine/x9.0.desktop"),
         "cannot express"},
        {QString(), "/usr/bin/Kestrix", "", "no desktop folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        DesktopLauncher launcher{"x9.0", QString::fromUtf8(c.program), kArgs};
        QString error;
        // Every case returns an empty path. The message starts with the path it names and then
        // contains the cause; an empty names value matches any message.
        EXPECT_TRUE(WriteDesktopLauncher(c.folder, launcher, &error).isEmpty());
        EXPECT_TRUE(error.startsWith(c.names)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.why))) << error.toStdString();
    }
    // A refused launcher leaves nothing behind, not even its folder.
    EXPECT_FALSE(QFileInfo::exists(root.filePath("fine")));
}

// Every launcher that is written is one desktops accept.
TEST(LauncherRules, WrittenLaunchersPassDesktopFileValidate)
{
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    // A missing validator fails the test when CI is "true" and skips it otherwise.
    if (validate.isEmpty()) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true") FAIL() << "desktop-file-validate is missing";
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    }
    // Eighteen names. The three with "%" beside a blank or quote are refused and the other fifteen
    // must be written, as counted at the end.
    const char* folders[] = {
        "Kestrix",   "My Tools",    "100%",      "it's",           "say \"hi\"",
        "$HOME",     "back\\slash", "`cmd`",     "a~b;c&d|e",      "(x)#*?<>",
        "tab\there", "日本語 ü",    "new\nline", " leading blank", "trailing blank ",
        "100% done", "50%'s",       "%\"x\"",  // refused: "%" in quotes
    };
    QTemporaryDir root;
    int written = 0;
    for (const char* name : folders) {
        SCOPED_TRACE(name);
        const QString program = root.filePath(QString::fromUtf8(name) + "/Kestrix");
        DesktopLauncher launcher{
            "x9.0 1.500V",
            program,
            {"--cpu-dump", root.filePath("dumps/k8 dump.txt"), "/F10", "/V2", "/P1", "/E"}};
        QTemporaryDir desktop;
        QString error;
        const QString path = WriteDesktopLauncher(desktop.path(), launcher, &error);
        if (path.isEmpty()) {
            // A path can be empty only because of the cannot-express refusal, and only for a name
            // holding "%".
            EXPECT_TRUE(error.contains("cannot express")) << error.toStdString();
            EXPECT_TRUE(QString::fromUtf8(name).contains('%'));
            continue;
        }
        ++written;
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(validate, {path});
        // -1 waits with no time limit.
        ASSERT_TRUE(check.waitForFinished(-1));
        const QString output = QString::fromUtf8(check.readAll());
        EXPECT_EQ(check.exitCode(), 0) << output.toStdString();
        // Exit code zero is not enough: any "error" in the merged output also fails.
        EXPECT_FALSE(output.contains("error")) << output.toStdString();
    }
    EXPECT_EQ(written, 15);
}

}  // namespace
