// Faults met inside the running program: a disk that fills up while the report is saved,
// a device where the report goes, an engine library that makes no engine object, and a
// current folder holding a library of the engine's name. Each case runs in a fresh folder.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "main_dialog.h"
#include "model/engine_binding.h"
#include "support/fault_files.h"
#include "support/program_process.h"
#include "support/program_rig.h"
#include "tools/launcher.h"
#include "ui/message_box.h"

namespace {

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

// One report sink of the main window, run as its command runs it.
struct Sink {
    const char* name;
    int mode;          // kReportChosenFile, kReportPreview or kReportTempFile
    const char* file;  // the file it writes, in the rig's folder
};

// clang-format off
const Sink kSinks[] = {
    {"SaveText", kReportChosenFile, "chosen.txt"},
    {"Preview",  kReportPreview,    "temp.txt"  },
    {"SwitchS",  kReportTempFile,   "temp.txt"  },
};
// clang-format on

struct SinkResult {
    bool written = false;
    std::string printed;  // what went to standard output
};

SinkResult RunSink(AppRig& machine, CMainDialog& window, const Sink& sink)
{
    machine.saveTextChoice = machine.path(sink.file);
    machine.opened.clear();
    testing::internal::CaptureStdout();
    SinkResult result;
    result.written = window.MakeReport(sink.mode);
    result.printed = testing::internal::GetCapturedStdout();
    return result;
}

void ExpectOneNotWrittenMessageNaming(const QString& path)
{
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    const ui::Message& message = ui::shownMessages().front();
    EXPECT_TRUE(message.text.startsWith("\"" + path + "\" could not be written."))
        << message.text.toStdString();
    EXPECT_EQ(message.caption, "Kestrix");
}

// ---------------------------------------------------------------------------------------
// A full disk: Save Text, Preview and "/S" leave the old report byte for byte, leave
// nothing half-written, claim nothing (no path printed, no viewer opened) and say so.
// Today the report, smaller than the file's write buffer, is written only inside
// QSaveFile::commit, whose failing flush Qt 6.4 does not report: the cut file replaces
// the old one and success is claimed.

TEST(ReportFaults, FullDiskLeavesTheOldReportAndSaysSo)
{
    for (const bool oldReport : {true, false}) {
        for (const Sink& sink : kSinks) {
            SCOPED_TRACE(std::string(sink.name) + (oldReport ? " over an old report" : ""));
            AppRig machine(rig::Northwood());
            auto window = machine.Start();
            ui::clearShownMessages();
            const QString path = machine.path(sink.file);
            const QByteArray before = oldReport ? QByteArray("an older report\r\n") : QByteArray();
            if (oldReport) {
                QFile old(path);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write(before);
            }
            const QStringList entries = Entries(machine.path("."));

            SinkResult result;
            {
                FileSizeLimit full(before.size());
                ASSERT_TRUE(full.active());
                result = RunSink(machine, *window, sink);
            }
            EXPECT_FALSE(result.written);
            EXPECT_EQ(result.printed, "");
            EXPECT_TRUE(machine.opened.empty());
            EXPECT_EQ(QFileInfo::exists(path), oldReport);
            EXPECT_EQ(ReadFileBytes(path), before);
            EXPECT_EQ(Entries(machine.path(".")), entries);
            ExpectOneNotWrittenMessageNaming(path);
        }
    }
}

// The desktop launcher of the multiplier dialog is a small file written the same way: a
// full disk must leave the old launcher and report the failure (an empty path).
TEST(ReportFaults, FullDiskLeavesTheOldDesktopLauncher)
{
    QTemporaryDir desktop;
    DesktopLauncher launcher;
    launcher.name = "x9.0 1.500V";
    launcher.program = "/opt/kestrix/Kestrix";
    launcher.arguments = {"/F10", "/V2", "/P1", "/E"};
    const QString path = desktop.filePath(LauncherFileName(launcher.name));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Desktop Entry]\nType=Application\n");
    }
    const QByteArray before = ReadFileBytes(path);
    QString written = QStringLiteral("not run");
    {
        FileSizeLimit full(before.size());
        ASSERT_TRUE(full.active());
        written = WriteDesktopLauncher(desktop.path(), launcher);
    }
    EXPECT_EQ(written.toStdString(), "");
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(Entries(desktop.path()), QStringList{LauncherFileName(launcher.name)});
}

// ---------------------------------------------------------------------------------------
// A device where the report goes (a private copy of /dev/full, which takes no byte): the
// write fails and says so, and the device stays a device. Today the report goes to a
// temporary file that then replaces the device node, and success is claimed; run as root
// with temp.txt linked to the system's /dev/full, "/S" would replace /dev/full.

TEST(ReportFaults, DeviceWhereTheReportGoesIsNotReplaced)
{
    for (const Sink& sink : kSinks) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(std::string(sink.name) + (throughLink ? " through a link" : ""));
            AppRig machine(rig::Northwood());
            auto window = machine.Start();
            ui::clearShownMessages();
            const std::string device = Native(machine.path(throughLink ? "full" : sink.file));
            if (!MakeFullDevice(device)) GTEST_SKIP() << "this process may not make device nodes";
            if (throughLink) {
                ASSERT_EQ(::symlink("full", Native(machine.path(sink.file)).c_str()), 0);
            }
            const SinkResult result = RunSink(machine, *window, sink);
            EXPECT_FALSE(result.written);
            EXPECT_EQ(result.printed, "");
            EXPECT_TRUE(machine.opened.empty());
            EXPECT_TRUE(IsCharacterDevice(device));
            ExpectOneNotWrittenMessageNaming(machine.path(sink.file));
        }
    }
}

// ---------------------------------------------------------------------------------------
// Texts from the processor and from the system's files are data in the report: a
// placeholder of the report's header inside them stays as it is. Today each placeholder is
// replaced over the whole text in turn, so one inside a text put in earlier is replaced
// too.

TEST(ReportFaults, PlaceholdersInsideTextsAreNotReplaced)
{
    DumpText d;
    d.Vendor("GenuineIntel", 0x16).Leaf(1, 0x000106F1, 0, 0, rig::kTsc | rig::kMsr);
    d.Leaf(0x80000000, 0x80000008, 0, 0, 0).Brand("%CPUNumber% %Platform% %ProcessRule%");
    d.TscHz(3.2e9);
    AppRig machine(d.str());
    MainDialogSetup setup = machine.Setup();
    setup.osName = [] { return OsTexts{"Linux %Date%", "%CPUName%", "%VERSION%", "6.1", "1"}; };
    CMainDialog window(std::move(setup));
    window.initDialog();
    const QByteArray report = window.ReportText();
    EXPECT_TRUE(report.contains("             OS : Linux %Date% %CPUName% %VERSION%\n"))
        << report.left(600).constData();
    EXPECT_TRUE(report.contains("       CPU Name : Intel %CPUNumber% %Platform% %ProcessRule%\n"));
    EXPECT_TRUE(report.contains("    Name String : %CPUNumber% %Platform% %ProcessRule%\n"));
}

// ---------------------------------------------------------------------------------------
// The engine library: one that makes no engine object leaves nothing bound, and a
// library of the engine's name in the current folder is never the one loaded.

TEST(EngineLibraryFaults, EngineThatCannotBeCreatedLeavesNothingBound)
{
    // The library refuses to make an engine over a dump it cannot read.
    QTemporaryDir dir;
    const QString dump = dir.filePath("broken.txt");
    {
        QFile file(dump);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("CPU 0:\nnot a leaf\n");
    }
    qputenv(kCpuDumpEnv, QFile::encodeName(dump));
    EngineBinding binding;
    const bool loaded = binding.Load(KESTRIX_BIN_DIR);
    qunsetenv(kCpuDumpEnv);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(binding.failure(), EngineBinding::Failure::Engine);
    EXPECT_FALSE(binding.bound());
    EXPECT_EQ(binding.engine(), nullptr);
    EXPECT_FALSE(binding.Unload());
    // The library was let go: the next binding starts afresh and works.
    EXPECT_TRUE(binding.Load(KESTRIX_BIN_DIR));
    EXPECT_NE(binding.engine(), nullptr);
}

// Runs `body` with the current folder changed to `dir`.
template <typename Body>
void InFolder(const QString& dir, Body body)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir));
    body();
    QDir::setCurrent(previous);
}

// A library that loads but has no entry points: any copy of the C library's math part.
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

TEST(EngineLibraryFaults, LibraryInTheCurrentFolderIsNeverLoaded)
{
    if (EngineOnSearchPath()) GTEST_SKIP() << "libCorvane.so is installed on the search path";
    QTemporaryDir trap;
    QTemporaryDir empty;
    // A loadable library without entry points: loaded, it would fail with EntryPoint.
    if (!CopyLibraryWithoutEntryPoints(trap.filePath(kCorvaneLibraryName)))
        GTEST_SKIP() << "no library to set the trap with";
    InFolder(trap.path(), [&] {
        struct Case {
            const char* name;
            QString programDir;
            bool bound;
            EngineBinding::Failure failure;
        };
        const Case cases[] = {
            {"engine beside the program", KESTRIX_BIN_DIR, true, EngineBinding::Failure::None},
            {"no engine beside the program", empty.path(), false, EngineBinding::Failure::Library},
            {"relative program folder", ".", false, EngineBinding::Failure::Library},
            {"no program folder", QString(), false, EngineBinding::Failure::Library},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EngineBinding binding;
            EXPECT_EQ(binding.Load(Native(c.programDir)), c.bound);
            EXPECT_EQ(binding.failure(), c.failure);
            if (c.bound) {
                EXPECT_EQ(binding.libraryPath(), KESTRIX_BIN_DIR "/libCorvane.so");
            }
        }
    });
}

// The installed layout's library folder beside the program's folder ("<dir>/../lib...")
// is tried when the engine is not beside the program. When the program's folder lies in
// a folder every user may write to (a copy unpacked into /tmp), anybody can make that
// library folder and put a library there. Candidates in folders others may write to are
// skipped.
TEST(EngineLibraryFaults, LibraryInAFolderOthersCanWriteIsNotLoaded)
{
    if (EngineOnSearchPath()) GTEST_SKIP() << "libCorvane.so is installed on the search path";
    QTemporaryDir dir;
    const QString shared = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkpath(shared + "/bin"));
    ::chmod(Native(shared).c_str(), 01777);
    const QString planted =
        QFileInfo(QString::fromStdString(EngineLibraryCandidates(Native(shared + "/bin"))[1]))
            .absoluteFilePath();
    ASSERT_TRUE(planted.startsWith(shared + "/lib")) << planted.toStdString();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(planted).path()));
    // Made by another user: the folders are open to everyone.
    for (QString folder = QFileInfo(planted).path(); folder != shared;
         folder = QFileInfo(folder).path()) {
        ::chmod(Native(folder).c_str(), 0777);
    }
    if (!CopyLibraryWithoutEntryPoints(planted)) GTEST_SKIP() << "no library to plant";
    EngineBinding binding;
    EXPECT_FALSE(binding.Load(Native(shared + "/bin")));
    // Loaded, the planted library would have failed for its missing entry points.
    EXPECT_EQ(binding.failure(), EngineBinding::Failure::Library);
}

#ifdef KESTRIX_FAKE_CORVANE_DIR

QString FakeEngineDir(const char* kind)
{
    return QStringLiteral(KESTRIX_FAKE_CORVANE_DIR "/") + QLatin1String(kind);
}

TEST(EngineLibraryFaults, StandInLibrariesAreRefusedAndUnloaded)
{
    struct Case {
        const char* kind;
        EngineBinding::Failure failure;
    };
    for (const Case& c : {Case{"null_engine", EngineBinding::Failure::Engine},
                          Case{"no_entry_points", EngineBinding::Failure::EntryPoint}}) {
        SCOPED_TRACE(c.kind);
        EngineBinding binding;
        EXPECT_FALSE(binding.Load(Native(FakeEngineDir(c.kind))));
        EXPECT_EQ(binding.failure(), c.failure);
        EXPECT_FALSE(binding.bound());
        const QByteArray path = QFile::encodeName(FakeEngineDir(c.kind) + "/libCorvane.so");
        // Nothing keeps the stand-in loaded.
        EXPECT_EQ(dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    }
}

TEST(EngineLibraryFaults, StandInWithoutEngineEndsStartUpWithTheMessage)
{
    AppRig machine(rig::Northwood());
    MainDialogSetup setup = machine.Setup({"/S", "/E"});
    setup.engine = nullptr;
    setup.programDir = FakeEngineDir("null_engine");
    CMainDialog window(std::move(setup));
    testing::internal::CaptureStdout();
    EXPECT_EQ(window.RunModal(), ui::kIdCancel);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(window.engineMissing());
    EXPECT_EQ(window.engine(), nullptr);
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_EQ(ui::shownMessages()[0].text, "Not found \"libCorvane.so\".");
    EXPECT_FALSE(QFile::exists(machine.path("temp.txt")));
}

TEST(EngineLibraryFaults, TrapInTheCurrentFolderIsNeverLoaded)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("loaded");
    ASSERT_TRUE(
        QFile::copy(FakeEngineDir("booby_trap") + "/libCorvane.so", dir.filePath("libCorvane.so")));
    qputenv("KESTRIX_FAKE_CORVANE_MARKER", QFile::encodeName(marker));
    InFolder(dir.path(), [&] {
        for (const QString& programDir : {QString(KESTRIX_BIN_DIR), QString("."), QString()}) {
            SCOPED_TRACE(programDir.toStdString());
            EngineBinding binding;
            binding.Load(Native(programDir));
            EXPECT_FALSE(QFile::exists(marker));
        }
    });
    qunsetenv("KESTRIX_FAKE_CORVANE_MARKER");
}

#endif  // KESTRIX_FAKE_CORVANE_DIR

}  // namespace
