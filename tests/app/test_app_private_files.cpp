// Kestrix run from a program folder shared with a group, where a member has planted
// temp.txt, temp.png and Kestrix.ini as links to files of whoever runs it: the writes go
// to the XDG folders instead and the linked files stay as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "main_dialog.h"
#include "support/fault_files.h"
#include "support/program_rig.h"
#include "ui/message_box.h"

namespace {

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

TEST(PrivateFiles, LinksPlantedInASharedProgramFolderAreNotFollowed)
{
    const QString dump =
        QStringLiteral(KESTRIX_FIXTURES_DIR "/dumps/golden-pentium4-northwood.txt");
    struct Case {
        QStringList args;
        const char* file;
    };
    const Case cases[] = {{{"/S", "/E"}, "temp.txt"}, {{"/Q", "/E"}, "temp.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ::chmod(Native(dir.path()).c_str(), 0755);
        QDir root(dir.path());
        for (const char* sub : {"bin", CORVANE_INSTALL_LIBDIR, "home", "config", "cache", "run"})
            root.mkpath(sub);
        ::chmod(Native(dir.filePath("run")).c_str(), 0700);
        const QString bin = dir.filePath("bin");
        ASSERT_TRUE(QFile::copy(KESTRIX_BIN_DIR "/Kestrix", bin + "/Kestrix"));
        ::chmod(Native(bin + "/Kestrix").c_str(), 0755);
        // The installed layout's engine folder, the user's own: the engine is trusted.
        const QString engine = dir.filePath(CORVANE_INSTALL_LIBDIR "/libCorvane.so");
        ASSERT_TRUE(QFile::copy(KESTRIX_BIN_DIR "/libCorvane.so", engine));
        ::chmod(Native(engine).c_str(), 0755);
        // The window library where an installed copy keeps it, beside the engine.
        ASSERT_TRUE(QFile::copy(KESTRIX_BIN_DIR "/libkestrix-window.so",
                                dir.filePath(CORVANE_INSTALL_LIBDIR "/libkestrix-window.so")));

        // The files of the user's that the planted links aim at.
        const QString victim = dir.filePath("home/victim");
        const QString victimIni = dir.filePath("home/victim.ini");
        for (const QString& v : {victim, victimIni}) {
            QFile f(v);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("precious\n");
        }
        ASSERT_TRUE(QFile::link(victim, bin + "/" + c.file));
        ASSERT_TRUE(QFile::link(victimIni, bin + "/Kestrix.ini"));
        if (::geteuid() == 0) {
            // Planted by a member of the group, not by the user.
            ::lchown(Native(bin + "/" + c.file).c_str(), kNobodyId, kNobodyId);
            ::lchown(Native(bin + "/Kestrix.ini").c_str(), kNobodyId, kNobodyId);
        }
        ::chmod(Native(bin).c_str(), 0775);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LD_LIBRARY_PATH", "LD_PRELOAD"})
            env.remove(name);
        env.insert("HOME", dir.filePath("home"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
        env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
        env.insert("KESTRIX_CPU_DUMP", dump);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.start(bin + "/Kestrix", c.args);
        ASSERT_TRUE(process.waitForFinished(60000));
        const QByteArray err = process.readAllStandardError();
        ::chmod(Native(bin).c_str(), 0755);

        EXPECT_EQ(process.exitCode(), 0) << err.constData();
        EXPECT_EQ(ReadFileBytes(victim), "precious\n");
        EXPECT_EQ(ReadFileBytes(victimIni), "precious\n");
        EXPECT_TRUE(QFile::exists(dir.filePath("cache/kestrix/") + c.file)) << err.constData();
    }
}

// In a folder of the user's own only root could plant such a link; the writer refuses
// to follow it all the same, and says why.
TEST(PrivateFiles, ReportIsNeverWrittenThroughALinkOfSomebodyElse)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    AppRig machine(rig::Northwood());
    const QString victim = machine.path("victim");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("precious\n");
    }
    const QString temp = machine.path("temp.txt");
    ASSERT_TRUE(QFile::link(victim, temp));
    ASSERT_EQ(::lchown(Native(temp).c_str(), kNobodyId, kNobodyId), 0);
    auto window = machine.Start();
    ui::clearShownMessages();
    EXPECT_FALSE(window->MakeReport(kReportTempFile));
    EXPECT_EQ(ReadFileBytes(victim), "precious\n");
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_TRUE(ui::shownMessages()[0].text.contains("belongs to another user"))
        << ui::shownMessages()[0].text.toStdString();
}

// With no folder of the user's own for the temporary files, the message still names the
// file that could not be written and says why.
TEST(PrivateFiles, NoFolderForTheReportNamesTheFileAndTheReason)
{
    AppRig machine(rig::Northwood());
    MainDialogSetup setup = machine.Setup();
    setup.tempDir.clear();
    CMainDialog window(std::move(setup));
    window.initDialog();
    ui::clearShownMessages();
    EXPECT_FALSE(window.MakeReport(kReportTempFile));
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    const QString text = ui::shownMessages()[0].text;
    EXPECT_TRUE(text.startsWith("\"temp.txt\" could not be written.")) << text.toStdString();
    EXPECT_TRUE(text.contains("No folder of the user's own")) << text.toStdString();
}

}  // namespace
