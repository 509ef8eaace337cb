// How Kestrix starts as a process: batch runs (--report, "/S /E", "/Q /E") that never wait
// for a person and need no GUI platform, displays and platforms that cannot be used, a second
// copy, switches it does not know, and failures that must end with a non-zero status.
// The program is copied with its engine into a fresh folder for each case and run with its
// own runtime, configuration and cache folders. The cases that need an X server start their
// own Xvfb; a run that would wait for a person is killed by the time limit and fails.
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <optional>

#include "model/instance_lock.h"
#include "model/program_paths.h"
#include "support/program_process.h"
#include "support/program_rig.h"

namespace {

constexpr int kBatchTimeoutMs = 60000;

enum class Output { Captured, DevFull, ClosedPipe };

struct RunOptions {
    QStringList args;
    bool withDump = true;
    QString display;                   // DISPLAY; empty: unset
    QProcessEnvironment extraEnv;      // set after the rest
    qint64 fileSizeLimit = -1;         // bytes a file may grow to; -1: no limit
    Output output = Output::Captured;  // where standard output goes
    int timeoutMs = kBatchTimeoutMs;   // a run still going then is killed
};

class ProgramFolder : public ProgramFolderBase {
public:
    explicit ProgramFolder(bool withEngine = true) : ProgramFolderBase(withEngine, rig::Northwood())
    {
    }

    QString tempText() const { return binDir() + "/temp.txt"; }
    QString tempPicture() const { return binDir() + "/temp.png"; }

    QProcessEnvironment Environment(const RunOptions& options) const
    {
        QProcessEnvironment env = ProgramFolderBase::Environment(options.withDump);
        if (!options.display.isEmpty()) env.insert("DISPLAY", options.display);
        for (const QString& key : options.extraEnv.keys())
            env.insert(key, options.extraEnv.value(key));
        return env;
    }

    // Starts the program without waiting for it.
    std::unique_ptr<QProcess> Start(const RunOptions& options, const QString& file = {}) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(Environment(options));
        process->setWorkingDirectory(root());
        if (options.output == Output::DevFull) process->setStandardOutputFile("/dev/full");
        const qint64 limit = options.fileSizeLimit;
        const bool closedPipe = options.output == Output::ClosedPipe;
        process->setChildProcessModifier([limit, closedPipe] {
            ::signal(SIGPIPE, SIG_DFL);
            if (limit >= 0) {
                ::signal(SIGXFSZ, SIG_IGN);
                rlimit fsize{rlim_t(limit), rlim_t(limit)};
                ::setrlimit(RLIMIT_FSIZE, &fsize);
            }
            if (closedPipe) {
                // Standard output is a pipe nobody reads any more.
                int fds[2];
                if (::pipe(fds) != 0 || ::close(fds[0]) != 0 || ::dup2(fds[1], 1) < 0) ::_exit(125);
                ::close(fds[1]);
            }
        });
        process->start(file.isEmpty() ? program() : file, options.args);
        return process;
    }

    RunResult Run(const RunOptions& options, const QString& file = {}) const
    {
        auto process = Start(options, file);
        return FinishRun(*process, options.timeoutMs);
    }
    RunResult Run(const QStringList& args) const
    {
        RunOptions options;
        options.args = args;
        return Run(options);
    }
};

// An X server of the test's own (Xvfb), on a display number it picks itself.
class XServer {
public:
    XServer()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) return;
        // -noreset: a client arriving while the server resets after the last one left
        // would be refused.
        process_.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0",
                              "1024x768x24"});
        if (!process_.waitForStarted(10000)) return;
        // Xvfb writes its display number once it accepts clients.
        QByteArray number;
        while (!number.contains('\n') && process_.waitForReadyRead(20000))
            number += process_.readAllStandardOutput();
        number = number.trimmed();
        if (!number.isEmpty()) display_ = ":" + QString::fromLatin1(number);
    }
    ~XServer()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) process_.kill();
            process_.waitForFinished(5000);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", or empty when no X server could be started.
    const QString& display() const { return display_; }

private:
    QProcess process_;
    QString display_;
};

#define SKIP_WITHOUT_X(server)                                                           \
    if ((server).display().isEmpty()) {                                                  \
        if (qEnvironmentVariable("CI") == "true") FAIL() << "Xvfb is missing or failed"; \
        GTEST_SKIP() << "no Xvfb to start an X server with";                             \
    }

// A display number that no X server here answers on.
QString DeadDisplay()
{
    for (int n = 4711;; ++n) {
        if (!QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n))) return QString(":%1").arg(n);
    }
}

// The top-level windows of the X server with their title and geometry, from xwininfo.
struct XWindow {
    QString title;
    QRect geometry;
};

std::vector<XWindow> XWindows(const QString& display)
{
    QProcess xwininfo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    xwininfo.setProcessEnvironment(env);
    xwininfo.start("xwininfo", {"-root", "-children"});
    std::vector<XWindow> windows;
    if (!xwininfo.waitForFinished(10000)) return windows;
    // 0x200007 "Kestrix": ("Kestrix" "Kestrix")  320x140+352+314  +352+314
    static const QRegularExpression line(
        "0x[0-9a-f]+ \"([^\"]*)\":.*\\s(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)\\s");
    for (const QString& text : QString::fromUtf8(xwininfo.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = line.match(text + ' ');
        if (!m.hasMatch()) continue;
        windows.push_back({m.captured(1), QRect(m.captured(4).toInt(), m.captured(5).toInt(),
                                                m.captured(2).toInt(), m.captured(3).toInt())});
    }
    return windows;
}

// ---------------------------------------------------------------------------------------
// Batch runs never wait for a person: with a display that works, the messages of "/S /E",
// "/Q /E" and --report go to standard error and the run ends.

TEST(ProgramStartup, BatchRunsNeverWaitForAPersonOnADisplay)
{
    XServer x;
    SKIP_WITHOUT_X(x);
    struct Case {
        const char* name;
        QStringList args;
        bool withDump;
        const char* told;  // on standard error; empty: whatever this machine's registers say
    };
    const Case cases[] = {
        // temp.txt cannot be written: a folder stands in its place.
        {"report not written", {"/S", "/E"}, true, "could not be written"},
        {"picture not written", {"/Q", "/E"}, true, "temp.png"},
        // This machine's processor: without register access the driver message comes.
        {"this machine, /S /E", {"/S", "/E"}, false, ""},
        {"this machine, /Q /E", {"/Q", "/E"}, false, ""},
        {"this machine, --report", {"--report"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        ASSERT_TRUE(QDir().mkpath(folder.tempText()));
        ASSERT_TRUE(QDir().mkpath(folder.tempPicture()));
        RunOptions options;
        options.args = c.args;
        options.withDump = c.withDump;
        options.display = x.display();
        const RunResult run = folder.Run(options);
        ASSERT_TRUE(run.finished) << "the run waited for a person";
        ASSERT_NE(run.exitCode, -1) << run.err.constData();
        if (*c.told) {
            EXPECT_TRUE(run.err.contains(c.told)) << run.err.constData();
            EXPECT_NE(run.exitCode, 0);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Displays and platforms that cannot be used: batch runs go on without them, an interactive
// start says what failed and ends with status 2. Nothing aborts.

TEST(ProgramStartup, UnusableDisplayOrPlatformNeverAbortsAndBatchRunsGoOn)
{
    const QString dead = DeadDisplay();
    struct Case {
        const char* name;
        const char* variable;
        QString value;
        QString told;  // what an interactive start says on standard error
    };
    const Case cases[] = {
        {"X display that is not there", "DISPLAY", dead,
         QString("cannot open display \"%1\"").arg(dead)},
        {"Wayland display that is not there", "WAYLAND_DISPLAY", "kestrix-no-such-wayland",
         "cannot open display"},
        {"platform that does not exist", "QT_QPA_PLATFORM", "nosuchplatform", "\"nosuchplatform\""},
        {"platform list of which none exists", "QT_QPA_PLATFORM", "nosuch1;nosuch2", "\"nosuch2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        RunOptions options;
        options.extraEnv.insert(c.variable, c.value);
        if (std::string(c.variable) == "QT_QPA_PLATFORM") options.display = dead;

        options.args = QStringList{"--report"};
        const RunResult report = folder.Run(options);
        ASSERT_TRUE(report.finished);
        EXPECT_EQ(report.exitCode, 0) << report.err.constData();
        EXPECT_TRUE(report.out.contains("Intel Pentium 4 HT (Northwood)"));

        options.args = QStringList{"/S", "/E"};
        const RunResult saved = folder.Run(options);
        EXPECT_EQ(saved.exitCode, 0) << saved.err.constData();
        EXPECT_TRUE(QFileInfo(folder.tempText()).size() > 0);

        options.args = QStringList{"/Q", "/E"};
        const RunResult picture = folder.Run(options);
        EXPECT_EQ(picture.exitCode, 0) << picture.err.constData();
        EXPECT_TRUE(ReadFileBytes(folder.tempPicture()).startsWith("\x89PNG"));

        for (const QStringList& args : {QStringList{"--help"}, QStringList{"--version"}}) {
            options.args = args;
            const RunResult printed = folder.Run(options);
            EXPECT_EQ(printed.exitCode, 0) << printed.err.constData();
            EXPECT_FALSE(printed.out.isEmpty());
        }

        options.args = QStringList{};
        const RunResult window = folder.Run(options);
        ASSERT_TRUE(window.finished);
        EXPECT_EQ(window.exitCode, 2) << window.err.constData();
        EXPECT_TRUE(window.err.contains(c.told.toUtf8())) << window.err.constData();
    }
}

// Qt's own "-platform" argument is chosen from like QT_QPA_PLATFORM.
TEST(ProgramStartup, PlatformArgumentThatCannotStartNeverAborts)
{
    ProgramFolder folder;
    RunOptions options;
    options.display = DeadDisplay();
    options.args = QStringList{"-platform", "nosuchplatform", "--report"};
    const RunResult report = folder.Run(options);
    EXPECT_EQ(report.exitCode, 0) << report.err.constData();
    EXPECT_TRUE(report.out.contains("Intel Pentium 4 HT (Northwood)"));

    options.args = QStringList{"-platform", "nosuchplatform"};
    const RunResult window = folder.Run(options);
    EXPECT_EQ(window.exitCode, 2) << window.err.constData();
    EXPECT_TRUE(window.err.contains("\"nosuchplatform\"")) << window.err.constData();
}

// ---------------------------------------------------------------------------------------
// A second copy: runs without a window take no lock; an interactive start while a window
// runs says so with a non-zero status and raises that window.

TEST(ProgramStartup, BatchRunsGoOnWhileAnotherCopyHoldsTheLock)
{
    ProgramFolder folder;
    InstanceLock first(folder.runtimeDir().toStdString());
    ASSERT_TRUE(first.acquire());
    for (const QStringList& args :
         {QStringList{"/S", "/E"}, QStringList{"/Q", "/E"}, QStringList{"--report"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const RunResult run = folder.Run(args);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    }
    EXPECT_GT(QFileInfo(folder.tempText()).size(), 0);
    EXPECT_TRUE(ReadFileBytes(folder.tempPicture()).startsWith("\x89PNG"));
}

// A socket file left behind by a copy that crashed; nobody listens on it.
bool PlantStaleSocket(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (native.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) return false;
    std::copy(native.begin(), native.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0) ::close(fd);
    return bound;
}

TEST(ProgramStartup, SecondInteractiveStartSaysSoAndRaisesTheRunningWindow)
{
    XServer x;
    SKIP_WITHOUT_X(x);
    ProgramFolder folder;
    ASSERT_TRUE(PlantStaleSocket(folder.runtimeDir() + "/Kestrix.socket"));
    RunOptions options;
    options.display = x.display();
    auto first = folder.Start(options);
    ASSERT_TRUE(first->waitForStarted(10000));
    // The running copy answers once its window is up ("Kestrix 2.3.1.31").
    bool up = false;
    for (int i = 0; i < 600 && !up && first->state() == QProcess::Running; ++i) {
        for (const XWindow& w : XWindows(x.display()))
            up = up || (w.title.startsWith("Kestrix ") && w.geometry.width() > 100);
        if (!up) QThread::msleep(100);
    }
    ASSERT_TRUE(up) << first->readAllStandardError().constData();

    const RunResult second = folder.Run(options);
    ASSERT_TRUE(second.finished);
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.exitCode, -1);
    EXPECT_TRUE(second.err.contains("Kestrix is already running")) << second.err.constData();
    EXPECT_TRUE(second.err.contains("raised")) << second.err.constData();
    EXPECT_EQ(first->state(), QProcess::Running);

    // "/E" without "/S" or "/Q" is no batch run: it is refused the same way.
    options.args = QStringList{"/E"};
    const RunResult ended = folder.Run(options);
    EXPECT_NE(ended.exitCode, 0);
    EXPECT_TRUE(ended.err.contains("already running")) << ended.err.constData();

    first->kill();
    first->waitForFinished(5000);
}

// ---------------------------------------------------------------------------------------
// Failures are never reported as success.

TEST(ProgramStartup, MissingEngineEndsEveryBatchRunWithAFailure)
{
    if (EngineOnSearchPath()) GTEST_SKIP() << "libCorvane.so is installed on the search path";
    for (const QStringList& args :
         {QStringList{"--report"}, QStringList{"/S", "/E"}, QStringList{"/Q", "/E"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ProgramFolder folder(false);
        const RunResult run = folder.Run(args);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1) << run.err.constData();
        EXPECT_TRUE(run.err.contains("Not found \"libCorvane.so\".")) << run.err.constData();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(folder.tempText()));
        EXPECT_FALSE(QFileInfo::exists(folder.tempPicture()));
    }
}

TEST(ProgramStartup, FileThatCannotBeWrittenFailsAndTheOldOneStaysWhole)
{
    struct Case {
        QStringList args;
        QString file;
    };
    ProgramFolder folder;
    for (const Case& c :
         {Case{{"/S", "/E"}, folder.tempText()}, Case{{"/Q", "/E"}, folder.tempPicture()}}) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        ProgramFolder::WriteFile(c.file, "the old file\n");
        RunOptions options;
        options.args = c.args;
        // The disk is full past 600 bytes: the settings fit, the report and picture do not.
        options.fileSizeLimit = 600;
        const RunResult run = folder.Run(options);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1) << run.err.constData();
        EXPECT_TRUE(run.err.contains(QFileInfo(c.file).fileName().toUtf8())) << run.err.constData();
        EXPECT_EQ(ReadFileBytes(c.file), "the old file\n");
    }
}

TEST(ProgramStartup, StandardOutputThatCannotBeWrittenFails)
{
    ProgramFolder folder;
    const QString query = QStringLiteral(KESTRIX_BIN_DIR "/corvane-query");
    struct Case {
        const char* name;
        QString program;  // empty: Kestrix
        QStringList args;
    };
    const Case cases[] = {
        {"Kestrix --report", {}, {"--report"}},
        {"Kestrix --help", {}, {"--help"}},
        {"Kestrix -h", {}, {"-h"}},
        {"Kestrix --version", {}, {"--version"}},
        {"corvane-query", query, {}},
        {"corvane-query --json", query, {"--json"}},
        {"corvane-query --help", query, {"--help"}},
    };
    for (const Case& c : cases) {
        for (Output output : {Output::DevFull, Output::ClosedPipe}) {
            SCOPED_TRACE(std::string(c.name) +
                         (output == Output::DevFull ? " > /dev/full" : " | closed pipe"));
            if (!c.program.isEmpty() && !QFileInfo(c.program).isExecutable())
                GTEST_SKIP() << "corvane-query is not built";
            RunOptions options;
            options.args = c.args;
            options.output = output;
            const RunResult run = folder.Run(options, c.program);
            ASSERT_TRUE(run.finished);
            EXPECT_NE(run.exitCode, -1) << "killed by a signal";
            EXPECT_NE(run.exitCode, 0);
            EXPECT_TRUE(run.err.contains("standard output")) << run.err.constData();
        }
    }
}

// ---------------------------------------------------------------------------------------
// Switches: "-h" is the help; a switch the program does not know is named on standard
// error and the program goes on.

TEST(ProgramStartup, ShortHelpAndUnknownSwitches)
{
    ProgramFolder folder;
    const RunResult help = folder.Run({"--help"});
    const RunResult shortHelp = folder.Run({"-h"});
    EXPECT_EQ(shortHelp.exitCode, 0) << shortHelp.err.constData();
    EXPECT_EQ(shortHelp.out, help.out);
    EXPECT_TRUE(shortHelp.out.startsWith("Usage: Kestrix"));

    const RunResult unknown = folder.Run({"/X", "--report", "-zz"});
    EXPECT_EQ(unknown.exitCode, 0) << unknown.err.constData();
    EXPECT_TRUE(unknown.err.contains("unknown switch '/X'")) << unknown.err.constData();
    EXPECT_TRUE(unknown.err.contains("unknown switch '-zz'")) << unknown.err.constData();
    EXPECT_TRUE(unknown.out.contains("Intel Pentium 4 HT (Northwood)"));

    const RunResult known = folder.Run({"/p1", "-S", "/e"});
    EXPECT_EQ(known.exitCode, 0) << known.err.constData();
    EXPECT_FALSE(known.err.contains("unknown")) << known.err.constData();
}

// ---------------------------------------------------------------------------------------
// A message box shown while the main window is not up yet opens in the middle of the
// screen, not at its top-left corner.

TEST(ProgramStartup, MessageBeforeTheWindowIsShownOpensCentred)
{
    XServer x;
    SKIP_WITHOUT_X(x);
    if (QStandardPaths::findExecutable("xwininfo").isEmpty()) GTEST_SKIP() << "no xwininfo";
    ProgramFolder folder;
    // "/S" cannot write temp.txt: the message comes during start-up, before the window.
    ASSERT_TRUE(QDir().mkpath(folder.tempText()));
    RunOptions options;
    options.args = QStringList{"/S"};
    options.display = x.display();
    auto run = folder.Start(options);
    ASSERT_TRUE(run->waitForStarted(10000));
    // The box's place once it has settled: the same in three readings in a row (a window
    // can be mapped before it is moved to its place, and a busy machine moves it late).
    std::optional<QRect> box;
    std::optional<QRect> previous;
    int sameReadings = 0;
    QStringList history;  // every place seen, for the failure message
    for (int i = 0; i < 600 && !box && run->state() == QProcess::Running; ++i) {
        std::optional<QRect> seen;
        for (const XWindow& w : XWindows(x.display())) {
            if (w.title == "Kestrix" && w.geometry.width() > 50) seen = w.geometry;
        }
        sameReadings = seen && previous == seen ? sameReadings + 1 : 0;
        if (seen && previous != seen) {
            history << QStringLiteral("%1,%2 %3x%4")
                           .arg(seen->x())
                           .arg(seen->y())
                           .arg(seen->width())
                           .arg(seen->height());
        }
        if (sameReadings >= 2) box = seen;
        previous = seen;
        if (!box) QThread::msleep(100);
    }
    const bool exited = run->state() != QProcess::Running;
    run->kill();
    run->waitForFinished(5000);
    ASSERT_TRUE(box) << "places seen: " << history.join(QStringLiteral("; ")).toStdString()
                     << (exited ? " (the program ended first)" : "") << "\n"
                     << run->readAllStandardError().constData();
    const QPoint screenCentre(512, 384);
    EXPECT_LE((box->center() - screenCentre).manhattanLength(), 8)
        << "places seen: " << history.join(QStringLiteral("; ")).toStdString();
}

}  // namespace
