// The Kestrix program as a process: copied with its engine into a fresh folder and
// run without a display, with its own runtime, configuration and cache folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "model/instance_lock.h"
#include "model/program_paths.h"
#include "support/program_process.h"
#include "support/program_rig.h"

namespace {

class ProgramFolder : public ProgramFolderBase {
public:
    explicit ProgramFolder(bool withEngine = true) : ProgramFolderBase(withEngine, rig::Northwood())
    {
    }

    void WriteDump(const std::string& text) const
    {
        WriteFile(dumpPath(), QByteArray::fromStdString(text));
    }

    RunResult Run(const QStringList& args, bool withDump = true) const
    {
        QProcess process;
        process.setProcessEnvironment(Environment(withDump));
        process.setWorkingDirectory(root());
        process.start(program(), args);
        return FinishRun(process, 60000);
    }
};

// The report without what differs between two runs: the date, and the clock
// figures, which each run measures anew against the real timers (with the blanks
// that align them and a sign: an over-clock of -0.01 % in one run, 0.00 % in the next).
QByteArray WithoutDate(const QByteArray& report)
{
    static const QRegularExpression date("           Date : [^\n]*\n");
    static const QRegularExpression measured(" *-?\\b\\d+\\.\\d\\d\\b");
    return QString::fromUtf8(report)
        .replace(date, "           Date : -\n")
        .replace(measured, " #.##")
        .toUtf8();
}

TEST(Program, ReportOptionPrintsWhatSaveSwitchWrites)
{
    ProgramFolder folder;
    const RunResult saved = folder.Run({"/S", "/E"});
    ASSERT_TRUE(saved.finished);
    EXPECT_EQ(saved.exitCode, 0) << saved.err.constData();
    const QString tempText = folder.binDir() + "/temp.txt";
    EXPECT_EQ(saved.out, (tempText + "\n").toUtf8());
    const QByteArray written = ReadFileBytes(tempText);
    ASSERT_FALSE(written.isEmpty());

    const RunResult printed = folder.Run({"--report"});
    ASSERT_TRUE(printed.finished);
    EXPECT_EQ(printed.exitCode, 0) << printed.err.constData();
    EXPECT_EQ(WithoutDate(printed.out), WithoutDate(written));
    // The replayed dump's processor, named through the engine library.
    EXPECT_TRUE(printed.out.contains("       CPU Name : Intel Pentium 4 HT (Northwood)\n"));
    EXPECT_TRUE(printed.out.contains("       00000002 : 665B5001 00000000 00000000 007B7040\n"));
    EXPECT_TRUE(printed.out.contains("  Kestrix 2.3.1.31 "));

    // A run that only reports changes no settings: none are written.
    EXPECT_FALSE(QFile::exists(folder.binDir() + "/Kestrix.ini"));
}

TEST(Program, CpuDumpOptionReplacesTheProcessor)
{
    ProgramFolder folder;
    folder.WriteDump(rig::AthlonXp());
    const RunResult run = folder.Run({"--cpu-dump", folder.dumpPath(), "--report"}, false);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.out.contains("       CPU Name : AMD Athlon XP (Barton)\n"));
}

TEST(Program, UnreadableDumpEndsWithItsLineAndCodeThree)
{
    ProgramFolder folder;
    folder.WriteDump("CPU 0:\n   this is no leaf\n");
    const RunResult run = folder.Run({"--cpu-dump", folder.dumpPath(), "/S", "/E"}, false);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.startsWith((folder.dumpPath() + ":2: ").toUtf8())) << run.err.constData();
    EXPECT_FALSE(QFile::exists(folder.binDir() + "/temp.txt"));

    const RunResult missing = folder.Run({"--cpu-dump", folder.path("absent.txt"), "--report"});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_TRUE(missing.err.startsWith(folder.path("absent.txt").toUtf8()));
    EXPECT_TRUE(missing.out.isEmpty());
}

TEST(Program, WithoutDisplayAndWithoutEndItSaysHowToGetTheReport)
{
    ProgramFolder folder;
    const RunResult run = folder.Run({"/S"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("--report"));
    EXPECT_TRUE(run.err.contains("/S /E"));
    EXPECT_FALSE(QFile::exists(folder.binDir() + "/temp.txt"));
}

TEST(Program, MissingEngineLibraryIsNamedAndEndsWithCodeOne)
{
    if (EngineOnSearchPath()) GTEST_SKIP() << "libCorvane.so is installed on the search path";
    ProgramFolder folder(false);
    const RunResult run = folder.Run({"/S", "/E"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Not found \"libCorvane.so\".")) << run.err.constData();
    EXPECT_TRUE(run.err.contains("Kestrix"));
    EXPECT_FALSE(QFile::exists(folder.binDir() + "/temp.txt"));
    EXPECT_TRUE(run.out.isEmpty());
}

// A second copy that would run a window ("/E" alone may show messages) is refused with
// status 4; "/S /E" shows no window and takes no lock, so it runs all the same.
TEST(Program, SecondCopyWithAWindowIsRefusedAndBatchRunsGoOn)
{
    ProgramFolder folder;
    InstanceLock first(folder.runtimeDir().toStdString());
    ASSERT_TRUE(first.acquire());
    const RunResult second = folder.Run({"/E"});
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 4);
    EXPECT_TRUE(second.err.contains("Kestrix is already running.")) << second.err.constData();
    EXPECT_TRUE(second.out.isEmpty());

    const RunResult batch = folder.Run({"/S", "/E"});
    EXPECT_EQ(batch.exitCode, 0) << batch.err.constData();
    EXPECT_TRUE(QFile::exists(folder.binDir() + "/temp.txt"));

    first.release();
    const RunResult after = folder.Run({"/E"});
    EXPECT_EQ(after.exitCode, 0) << after.err.constData();
}

TEST(Program, HelpVersionAndBadOptions)
{
    ProgramFolder folder;
    const RunResult help = folder.Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: Kestrix"));
    EXPECT_TRUE(help.out.contains("--cpu-dump FILE"));

    const RunResult version = folder.Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Kestrix 2.3.1\n");

    const RunResult bad = folder.Run({"--frobnicate"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("--frobnicate"));
}

}  // namespace
