// Faults met by the Kestrix program as a process: engine libraries that are no engine,
// a current folder holding a library of the engine's name, a program folder the user may
// not write, odd switches, settings files that are no settings, and files that never end.
// The program is copied with its engine into a fresh folder for each case and run without
// a display, with its own runtime, configuration and cache folders.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "model/program_paths.h"
#include "support/fault_files.h"
#include "support/program_process.h"
#include "support/program_rig.h"

namespace {

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

struct RunOptions {
    QStringList args;
    bool withDump = true;
    QString workingDir;         // empty: the folder itself
    bool unprivileged = false;  // as kNobodyId when the tests run as root
    qint64 fileSizeLimit = -1;  // bytes a file may grow to; -1: no limit
    int timeoutMs = 60000;      // a run still going then is killed
    QProcessEnvironment extraEnv;
};

RunOptions WithArgs(const QStringList& args)
{
    RunOptions options;
    options.args = args;
    return options;
}

class ProgramFolder : public ProgramFolderBase {
public:
    explicit ProgramFolder(bool withEngine = true)
        : ProgramFolderBase(withEngine, rig::Northwood(), {"work"})
    {
    }

    void WriteDump(const std::string& text) const
    {
        WriteFile(dumpPath(), QByteArray::fromStdString(text));
    }

    // Hands everything the program uses to the unprivileged account.
    void GiveToNobody() const
    {
        for (const char* sub : {"home", "config", "cache", "run", "work"}) {
            ::chown(Native(path(sub)).c_str(), kNobodyId, kNobodyId);
        }
        ::chmod(Native(dumpPath()).c_str(), 0644);
    }

    RunResult Run(const RunOptions& options) const
    {
        QProcessEnvironment env = Environment(options.withDump);
        for (const QString& key : options.extraEnv.keys())
            env.insert(key, options.extraEnv.value(key));

        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(options.workingDir.isEmpty() ? root() : options.workingDir);
        const bool unprivileged = options.unprivileged && ::geteuid() == 0;
        const qint64 limit = options.fileSizeLimit;
        process.setChildProcessModifier([unprivileged, limit] {
            if (limit >= 0) {
                ::signal(SIGXFSZ, SIG_IGN);
                rlimit fsize{rlim_t(limit), rlim_t(limit)};
                ::setrlimit(RLIMIT_FSIZE, &fsize);
            }
            if (unprivileged) {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyId) != 0 ||
                    ::setuid(kNobodyId) != 0)
                    ::_exit(125);
            }
        });
        process.start(program(), options.args);
        return FinishRun(process, options.timeoutMs);
    }
    RunResult Run(const QStringList& args) const { return Run(WithArgs(args)); }
};

bool CopyLibraryWithoutEntryPoints(const QString& to)
{
    for (const char* path :
         {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
          "/lib64/libm.so.6", "/usr/lib/libm.so.6", "/lib/libm.so.6",
          "/lib/i386-linux-gnu/libm.so.6"}) {
        if (QFile::copy(path, to)) return true;
    }
    return false;
}

// The first `bytes` bytes of the built engine, as an interrupted copy leaves it.
bool CopyCutEngine(const QString& to, qint64 bytes)
{
    QFile whole(KESTRIX_BIN_DIR "/libCorvane.so");
    QFile cut(to);
    return whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly) &&
           cut.write(whole.read(bytes)) == bytes;
}

const QByteArray kNotFound = "Kestrix: Not found \"libCorvane.so\".";
const QByteArray kNorthwoodName = "       CPU Name : Intel Pentium 4 HT (Northwood)\n";

// ---------------------------------------------------------------------------------------
// Engine libraries beside the program that are no engine: the program names the library
// and ends with code 1, having written nothing.

struct BadEngineCase {
    const char* name;
    std::function<bool(const QString& libraryPath)> place;
    // A library that loads but makes no engine object is, while a dump is replayed,
    // an engine that refused the dump (see the dump tests): this case runs without one.
    bool withoutDump = false;
};

TEST(ProgramFaults, EngineThatIsNoEngineIsNamedAndNothingIsWritten)
{
    if (EngineOnSearchPath()) GTEST_SKIP() << "libCorvane.so is installed on the search path";
    const BadEngineCase cases[] = {
        {"garbage",
         [](const QString& p) {
             QFile f(p);
             return f.open(QIODevice::WriteOnly) && f.write(QByteArray(4096, '\xA5')) == 4096;
         }},
        {"empty file", [](const QString& p) { return QFile(p).open(QIODevice::WriteOnly); }},
        {"cut to its first bytes", [](const QString& p) { return CopyCutEngine(p, 64); }},
        {"folder", [](const QString& p) { return QDir().mkdir(p); }},
        {"dangling link",
         [](const QString& p) {
             return ::symlink("/nonexistent/libCorvane.so", Native(p).c_str()) == 0;
         }},
        {"no entry points", [](const QString& p) { return CopyLibraryWithoutEntryPoints(p); }},
#ifdef KESTRIX_FAKE_CORVANE_DIR
        {"engine not created",
         [](const QString& p) {
             return QFile::copy(KESTRIX_FAKE_CORVANE_DIR "/null_engine/libCorvane.so", p);
         },
         true},
        {"stand-in without entry points",
         [](const QString& p) {
             return QFile::copy(KESTRIX_FAKE_CORVANE_DIR "/no_entry_points/libCorvane.so", p);
         }},
#endif
    };
    for (const BadEngineCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder(false);
        ASSERT_TRUE(c.place(folder.binDir() + "/libCorvane.so"));
        for (const QStringList& args : {QStringList{"/S", "/E"}, QStringList{"--report"}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            RunOptions options = WithArgs(args);
            options.withDump = !c.withoutDump;
            const RunResult run = folder.Run(options);
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains(kNotFound)) << run.err.constData();
            EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
            EXPECT_FALSE(QFile::exists(folder.binDir() + "/temp.txt"));
        }
    }
}

#ifdef KESTRIX_FAKE_CORVANE_DIR
// The dump is read once, by the program, and the engine is handed that content: an
// engine library that still refuses it is a dump error (status 3, the dump named),
// never "library missing" with an empty report and status 0.
TEST(ProgramFaults, EngineRefusingTheReplayedDumpIsADumpError)
{
    ProgramFolder folder(false);
    ASSERT_TRUE(QFile::copy(KESTRIX_FAKE_CORVANE_DIR "/null_engine/libCorvane.so",
                            folder.binDir() + "/libCorvane.so"));
    for (const QStringList& args : {QStringList{"/S", "/E"}, QStringList{"--report"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const RunResult run = folder.Run(args);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_TRUE(run.err.contains(
            (folder.dumpPath() + ": the engine library could not replay the dump.").toUtf8()))
            << run.err.constData();
        EXPECT_FALSE(run.err.contains(kNotFound)) << run.err.constData();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
        EXPECT_FALSE(QFile::exists(folder.binDir() + "/temp.txt"));
    }
}
#endif

// Kestrix selects processors with "/P" only (a number past the last one selects
// processor 1); "--cpu" is no option of it and is refused, not taken as processor 0.
TEST(ProgramFaults, CpuOptionIsRefusedNotAnsweredWithProcessorZero)
{
    ProgramFolder folder;
    const RunResult run = folder.Run({"--cpu-dump", folder.dumpPath(), "--cpu", "5", "--report"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("--cpu")) << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
}

// An engine library cut short (an interrupted copy) past its first program headers: the
// system's loader maps segments the file does not hold, and the first touch of them kills
// the program with SIGBUS before any message. The library file is checked before it is
// loaded: segments that end past the end of the file make it "not found" like any other
// library that cannot be loaded. The same holds for corvane-query.
TEST(ProgramFaults, EngineCutShortIsNamedNotCrashedOn)
{
    if (EngineOnSearchPath()) GTEST_SKIP() << "libCorvane.so is installed on the search path";
    const QString query = QStringLiteral(KESTRIX_BIN_DIR "/corvane-query");
    for (const qint64 bytes : {qint64{1000}, qint64{20000}, qint64{200000}}) {
        SCOPED_TRACE(bytes);
        ProgramFolder folder(false);
        ASSERT_TRUE(CopyCutEngine(folder.binDir() + "/libCorvane.so", bytes));
        const RunResult run = folder.Run({"--report"});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1) << "the program crashed";
        EXPECT_TRUE(run.err.contains(kNotFound)) << run.err.constData();
        EXPECT_TRUE(run.out.isEmpty());

        if (!QFileInfo(query).isExecutable()) continue;
        const QString tool = folder.binDir() + "/corvane-query";
        ASSERT_TRUE(QFile::copy(query, tool));
        QFile::setPermissions(tool, QFile::permissions(query));
        QProcess process;
        process.start(tool, {});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "corvane-query crashed";
        EXPECT_EQ(process.exitCode(), 1);
    }
}

// ---------------------------------------------------------------------------------------
// A library of the engine's name in the current folder is never loaded: with the engine
// beside the program that one is used, without it the program says it is missing.

TEST(ProgramFaults, LibraryInTheCurrentFolderIsNeverLoaded)
{
    if (EngineOnSearchPath()) GTEST_SKIP() << "libCorvane.so is installed on the search path";
    struct Trap {
        const char* name;
        std::function<bool(const QString& libraryPath)> place;
    };
    const Trap traps[] = {
        {"garbage",
         [](const QString& p) {
             QFile f(p);
             return f.open(QIODevice::WriteOnly) && f.write(
                                                        "\x7F"
                                                        "ELF and then nothing") > 0;
         }},
        {"library without entry points", CopyLibraryWithoutEntryPoints},
#ifdef KESTRIX_FAKE_CORVANE_DIR
        {"marking library",
         [](const QString& p) {
             return QFile::copy(KESTRIX_FAKE_CORVANE_DIR "/booby_trap/libCorvane.so", p);
         }},
#endif
    };
    for (const Trap& trap : traps) {
        for (const bool engineBeside : {true, false}) {
            SCOPED_TRACE(std::string(trap.name) + (engineBeside ? ", engine beside" : ""));
            ProgramFolder folder(engineBeside);
            const QString work = folder.path("work");
            ASSERT_TRUE(trap.place(work + "/libCorvane.so"));
            RunOptions options = WithArgs({"--report"});
            options.workingDir = work;
            options.extraEnv.insert("KESTRIX_FAKE_CORVANE_MARKER", folder.path("loaded"));
            const RunResult run = folder.Run(options);
            ASSERT_TRUE(run.finished);
            // 1: without the engine beside the program there is none.
            EXPECT_EQ(run.exitCode, engineBeside ? 0 : 1);
            EXPECT_FALSE(QFile::exists(folder.path("loaded")));
            if (engineBeside) {
                EXPECT_TRUE(run.out.contains(kNorthwoodName)) << run.err.constData();
            } else {
                EXPECT_TRUE(run.err.contains(kNotFound)) << run.err.constData();
                EXPECT_TRUE(run.out.isEmpty());
            }
        }
    }
}

TEST(ProgramFaults, QueryToolNeverLoadsTheLibraryInTheCurrentFolder)
{
    if (EngineOnSearchPath()) GTEST_SKIP() << "libCorvane.so is installed on the search path";
    const QString built = QStringLiteral(KESTRIX_BIN_DIR "/corvane-query");
    if (!QFileInfo(built).isExecutable()) GTEST_SKIP() << "corvane-query is not built";
    for (const bool engineBeside : {true, false}) {
        SCOPED_TRACE(engineBeside ? "engine beside" : "alone");
        ProgramFolder folder(engineBeside);
        const QString work = folder.path("work");
        const QString tool = folder.binDir() + "/corvane-query";
        ASSERT_TRUE(QFile::copy(built, tool));
        QFile::setPermissions(tool, QFile::permissions(built));
        if (!CopyLibraryWithoutEntryPoints(work + "/libCorvane.so"))
            GTEST_SKIP() << "no library to set the trap with";

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("LD_LIBRARY_PATH");
        env.remove("LD_PRELOAD");
        env.insert(kCpuDumpEnv, folder.dumpPath());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(work);
        process.start(tool, {"--json"});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QByteArray out = process.readAllStandardOutput();
        const QByteArray err = process.readAllStandardError();
        if (engineBeside) {
            EXPECT_EQ(process.exitCode(), 0) << err.constData();
            EXPECT_TRUE(out.contains("Intel(R) Pentium(R) 4 CPU 2.40GHz")) << out.constData();
        } else {
            EXPECT_EQ(process.exitCode(), 1);
            // Loaded, the trap would have been reported for its missing entry points.
            EXPECT_EQ(err, "corvane-query: Not found \"libCorvane.so\".\n");
        }
    }
}

// ---------------------------------------------------------------------------------------
// A program folder the user may not write: the settings go to the configuration folder,
// temp.txt to the cache folder, and the program folder stays as it was.

TEST(ProgramFaults, ReadOnlyProgramFolderUsesTheUsersFolders)
{
    ProgramFolder folder;
    folder.GiveToNobody();
    const bool root = ::geteuid() == 0;
    if (!root) ::chmod(Native(folder.binDir()).c_str(), 0555);
    const QStringList before = QDir(folder.binDir()).entryList(QDir::AllEntries | QDir::Hidden);
    RunOptions options = WithArgs({"/S", "/E"});
    options.unprivileged = true;
    const RunResult run = folder.Run(options);
    ::chmod(Native(folder.binDir()).c_str(), 0755);
    ASSERT_TRUE(run.finished);
    if (run.exitCode == 125) GTEST_SKIP() << "cannot change to an unprivileged account";
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    const QString temp = folder.path("cache/kestrix/temp.txt");
    EXPECT_EQ(run.out, (temp + "\n").toUtf8());
    EXPECT_TRUE(ReadFileBytes(temp).contains(kNorthwoodName));
    // The configuration folder is the settings' place, but a run that only reports
    // writes no settings.
    EXPECT_TRUE(QFileInfo(folder.path("config/kestrix")).isDir());
    EXPECT_FALSE(QFile::exists(folder.path("config/kestrix/Kestrix.ini")));
    EXPECT_EQ(QDir(folder.binDir()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

// When temp.txt may be written but its folder may not, the report is written straight
// into the file (no temporary file can be made there). A write that then fails must still
// leave the old report as it was: today the file is cut first, so a full disk loses it.
TEST(ProgramFaults, ReportInAFolderTheUserMayNotWriteIsNeverHalfWritten)
{
    ProgramFolder folder;
    folder.GiveToNobody();
    const QString cache = folder.path("cache/kestrix");
    ASSERT_TRUE(QDir().mkpath(cache));
    const QString temp = cache + "/temp.txt";
    const QByteArray before = "an older report that the user keeps\r\n";
    ProgramFolder::WriteFile(temp, before);
    ::chown(Native(cache).c_str(), kNobodyId, kNobodyId);
    ::chown(Native(temp).c_str(), kNobodyId, kNobodyId);
    ::chmod(Native(cache).c_str(), 0555);  // the file may be written, the folder not
    if (::geteuid() != 0) ::chmod(Native(folder.binDir()).c_str(), 0555);
    RunOptions options = WithArgs({"/S", "/E"});
    options.unprivileged = true;
    options.fileSizeLimit = 100;  // the disk fills up after 100 bytes
    const RunResult run = folder.Run(options);
    ::chmod(Native(cache).c_str(), 0755);
    ::chmod(Native(folder.binDir()).c_str(), 0755);
    ASSERT_TRUE(run.finished);
    if (run.exitCode == 125) GTEST_SKIP() << "cannot change to an unprivileged account";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
    EXPECT_TRUE(run.err.contains("could not be written")) << run.err.constData();
    EXPECT_EQ(ReadFileBytes(temp), before);
}

// ---------------------------------------------------------------------------------------
// Switches with missing, huge, negative and non-numeric numbers: the program starts on
// the first processor unless the number names another one, ignores FID and VID codes it
// cannot use, writes the report and ends.

TEST(ProgramFaults, OddSwitchNumbersEndInAReport)
{
    // Processor 1 is a Northwood, processor 2 an Athlon 64 with a K8 FID/VID controller.
    DumpText d;
    rig::AppendNorthwood(d);
    d.Cpu().Vendor("AuthenticAMD", 1);
    d.Leaf(1, 0x00000F4A, 0, 0, rig::kTsc | rig::kMsr | rig::kMmx | rig::kSse | rig::kSse2);
    d.Leaf(0x80000000, 0x80000007, 0, 0, 0).Leaf(0x80000001, 0x00000F4A, 0, 0, 0xE1D3FBFF);
    d.Brand("AMD Athlon(tm) 64 Processor 3200+").Leaf(0x80000007, 0, 0, 0, 0x6);
    d.Msr(0xC0010042, 0x000A0A0A'00020202ull).FidVid(8).TscHz(2000e6);
    struct Case {
        QStringList args;
        bool second;  // the report is of processor 2
    };
    const Case cases[] = {
        {{"/P", "/F", "/V"}, false},
        {{"/P2", "/F99999999999", "/V-99999999999"}, true},
        {{"/P-1", "/F-1", "/V-2147483648"}, false},
        {{"/P4294967298", "/Fx", "/Vx"}, false},
        {{"/P99999999999999999999", "/F2147483647", "/V2147483647"}, false},
        {{"-p2", "-f+8", "-v 4"}, true},
        {{"/P2x", "/F-0", "/V00000000000000000000000000000003"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        ProgramFolder folder;
        folder.WriteDump(d.str());
        const RunResult run = folder.Run(c.args + QStringList{"/S", "/E"});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_EQ(run.out, (folder.binDir() + "/temp.txt\n").toUtf8());
        const QByteArray report = ReadFileBytes(folder.binDir() + "/temp.txt");
        EXPECT_EQ(report.contains("  Vendor String : AuthenticAMD\n"), c.second);
        EXPECT_EQ(report.contains(kNorthwoodName), !c.second);
    }
}

// ---------------------------------------------------------------------------------------
// Settings files that are no settings: the program runs on the defaults and, as a run
// that only reports, leaves the file as it was.

TEST(ProgramFaults, SettingsThatAreNoSettingsGiveTheDefaults)
{
    struct Case {
        const char* name;
        std::function<void(const QString& ini)> place;
    };
    QByteArray garbage;
    for (int i = 0; i < 256; ++i) garbage.append(char(i));
    const Case cases[] = {
        {"binary garbage",
         [&](const QString& ini) { ProgramFolder::WriteFile(ini, garbage + garbage); }},
        {"megabyte line",
         [](const QString& ini) {
             ProgramFolder::WriteFile(ini,
                                      "[Setting]\r\nBackgroundImage=" + QByteArray(1 << 20, 'x') +
                                          "\r\nTextColor=" + QByteArray(1 << 20, '9') + "\r\n");
         }},
        {"folder", [](const QString& ini) { QDir().mkdir(ini); }},
        {"link to nowhere",
         [](const QString& ini) {
             ::symlink("/nonexistent/kestrix/Kestrix.ini", Native(ini).c_str());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        const QString ini = folder.binDir() + "/Kestrix.ini";
        c.place(ini);
        const QByteArray before = ReadFileBytes(ini);
        const RunResult run = folder.Run({"/S", "/E"});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_TRUE(ReadFileBytes(folder.binDir() + "/temp.txt").contains(kNorthwoodName));
        // A run that only reports writes nothing back, readable or not.
        EXPECT_EQ(ReadFileBytes(ini), before);
    }
}

TEST(ProgramFaults, SettingsLinkedToADeviceLeaveTheDeviceAlone)
{
    ProgramFolder folder;
    const std::string device = Native(folder.path("full"));
    if (!MakeFullDevice(device)) GTEST_SKIP() << "this process may not make device nodes";
    ASSERT_EQ(::symlink(device.c_str(), Native(folder.binDir() + "/Kestrix.ini").c_str()), 0);
    const RunResult run = folder.Run({"/S", "/E"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(IsCharacterDevice(device));
    EXPECT_TRUE(ReadFileBytes(folder.binDir() + "/temp.txt").contains(kNorthwoodName));
}

// ---------------------------------------------------------------------------------------
// Brand strings and operating-system names are data: what they hold appears as it is,
// format directives included.

TEST(ProgramFaults, FormatDirectivesInTheBrandStringShowAsTheyAre)
{
    DumpText d;
    d.Vendor("GenuineIntel", 0x16).Leaf(1, 0x000106F1, 0, 0, rig::kTsc | rig::kMsr);
    d.Leaf(0x80000000, 0x80000008, 0, 0, 0).Brand("%s%n%x%p%% %1 %2").TscHz(3.2e9);
    ProgramFolder folder;
    folder.WriteDump(d.str());
    const RunResult run = folder.Run({"--report"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.out.contains("       CPU Name : Intel %s%n%x%p%% %1 %2\n"))
        << run.out.constData();
    EXPECT_TRUE(run.out.contains("    Name String : %s%n%x%p%% %1 %2\n"));
}

// ---------------------------------------------------------------------------------------
// Files that never end: a FIFO named by --cpu-dump, or as the background picture in the
// settings, must end in a message or no picture, not in a program that waits for ever.

TEST(ProgramFaults, FifoInPlaceOfAFileNeverHangsTheProgram)
{
    struct Case {
        const char* name;
        bool asDump;  // else as the background picture
    };
    for (const Case& c : {Case{"dump", true}, Case{"background picture", false}}) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        const QString fifo = folder.path("never.fifo");
        ASSERT_EQ(::mkfifo(Native(fifo).c_str(), 0600), 0);
        RunOptions options = WithArgs({"--report"});
        options.timeoutMs = 20000;
        if (c.asDump) {
            options.args = QStringList{"--cpu-dump", fifo, "--report"};
            options.withDump = false;
        } else {
            ProgramFolder::WriteFile(folder.binDir() + "/Kestrix.ini",
                                     "[Setting]\r\nBackgroundImage=" + fifo.toUtf8() + "\r\n");
        }
        const RunResult run = folder.Run(options);
        EXPECT_TRUE(run.finished) << "the program waits for ever on the FIFO";
        if (c.asDump) {
            EXPECT_EQ(run.exitCode, 3);
            EXPECT_TRUE(run.err.startsWith(fifo.toUtf8())) << run.err.constData();
        } else {
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_TRUE(run.out.contains(kNorthwoodName));
        }
    }
}

}  // namespace
