#include "main_app.h"

#include <time.h>

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instance_beacon.h"
#include "main_dialog.h"
#include "model/batch_run.h"
#include "model/details_text.h"
#include "model/instance_lock.h"
#include "model/program_paths.h"
#include "model/switches.h"
#include "model/window_texts.h"
#include "platform/cpu_dump.h"
#include "startup_platform.h"
#include "ui/message_box.h"
#include "ui/native_name.h"

namespace {

enum Exit {
    kExitOk = 0,
    kExitFailed = 1,
    kExitUsage = 2,
    kExitDump = 3,
    kExitRunning = 4,
    kExitUnreadable = 5,  // the processor "/P" names cannot be read
};

// How long a second start waits for the running copy to answer.
constexpr int kRaiseTimeoutMs = 3000;

bool EnvSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Platforms that need a display server to start at all.
bool NeedsDisplay(const char* platform)
{
    const std::string name = platform ? platform : "";
    return name.empty() || name.starts_with("xcb") || name.starts_with("wayland");
}

long long RealTimeNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Resident memory of this process in KiB (VmRSS), -1 when unknown.
long ResidentKib()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

// Prints when the window has been painted for the first time ("first-paint"), and when
// it has been painted with the clock filled in ("clock-filled", then the resident size
// "window-rss-kib"), then ends the run.
class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(CMainDialog& dialog) : QObject(&dialog), dialog_(dialog)
    {
        // The paint of a value box may reach only the box: every widget of the window.
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &dialog_) {
            if (!painted_) {
                painted_ = true;
                // After this paint event has been handled.
                QTimer::singleShot(0, &dialog_, [] {
                    std::printf("first-paint %lld\n", RealTimeNs());
                    std::fflush(stdout);
                });
            }
            if (!dialog_.measuring()) {
                done_ = true;
                QTimer::singleShot(0, &dialog_, [this] {
                    std::printf("clock-filled %lld\nwindow-rss-kib %ld\n", RealTimeNs(),
                                ResidentKib());
                    std::fflush(stdout);
                    dialog_.reject();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CMainDialog& dialog_;
    bool painted_ = false;
    bool done_ = false;
};

// Qt's own "-platform NAME" argument would override QT_QPA_PLATFORM, and abort the run
// like the variable when the platform cannot start: it is taken out of the arguments and
// chosen from like the variable.
std::optional<std::string> TakePlatformArgument(int& argc, char** argv)
{
    std::optional<std::string> platform;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "-platform" || arg == "--platform") && i + 1 < argc) {
            platform = argv[++i];
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return platform;
}

std::string ProgramName(const QStringList& args)
{
    return args.isEmpty() ? std::string("Kestrix")
                          : QFileInfo(args.first()).fileName().toStdString();
}

}  // namespace

std::shared_ptr<const CpuDump> ReadRunDump(const std::string& path, bool interactive)
{
    auto dump = std::make_shared<CpuDump>();
    DumpError error;
    if (LoadCpuDump(path, dump.get(), &error)) return dump;
    const std::string text = error.Text();
    std::fprintf(stderr, "%s\n", text.c_str());
    if (interactive) {
        ui::messageBox(nullptr, QString::fromLocal8Bit(text.c_str()), QStringLiteral("Kestrix"),
                       ui::MessageButtons::Ok, ui::MessageIcon::Error);
    }
    return nullptr;
}

bool HasDisplay()
{
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

CMainApp::CMainApp(int& argc, char** argv)
{
    // The platform is chosen here, before Qt could abort on one that cannot start.
    const std::optional<std::string> argumentPlatform = TakePlatformArgument(argc, argv);
    const Switches switches = ParseSwitches(std::vector<std::string>(argv, argv + argc), 1);
    m_batch = IsBatchRun(switches);
    const char* userValue = std::getenv("QT_QPA_PLATFORM");
    const std::optional<std::string> userPlatform =
        userValue ? std::optional<std::string>(userValue) : std::nullopt;
    PlatformEnvironment env = PlatformEnvironment::FromProcess();
    if (argumentPlatform) env.qpaPlatform = *argumentPlatform;
    std::string platform;
    if (m_batch || (!HasDisplay() && NeedsDisplay(env.qpaPlatform.c_str()))) {
        platform = kBatchPlatform;
    } else {
        const PlatformChoice choice = ChooseInteractivePlatform(env, PlatformProbes::Real());
        if (!choice.error.empty()) {
            m_startError = choice.error;
            return;
        }
        platform = choice.platform;
    }
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    m_app = std::make_unique<QApplication>(argc, argv);
    // The desktop entry the windows belong to (Wayland's application id).
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTRIX_APP_ID));
    m_rawArguments.assign(argv, argv + argc);  // what Qt left of them
    // Programs started from here (viewers, the browser) see the user's own setting.
    if (userPlatform) {
        setenv("QT_QPA_PLATFORM", userPlatform->c_str(), 1);
    } else {
        unsetenv("QT_QPA_PLATFORM");
    }
}

CMainApp::~CMainApp() = default;

int CMainApp::InitInstance()
{
    if (!m_app) {
        std::fprintf(stderr, "Kestrix: %s\n", m_startError.c_str());
        return kExitUsage;
    }
    // A batch run never waits for a person: its messages go to standard error.
    ui::setBatchMessages(m_batch);
    const QStringList args = QCoreApplication::arguments();
    // The long options; "/P" is read against the processor count by the window.
    const Switches switches = ParseSwitches(m_rawArguments, 1);
    const std::string name = ProgramName(args);
    const int answered = AnswerSwitches(switches, name);
    if (answered >= 0) return answered;
    const bool firstPaint = EnvSet(kFirstPaintEnv);
    // The dump is read once for the whole run; the engine is handed the same content.
    // A run that shows a window also says why in a box; a batch run only prints it.
    const std::string dumpPath = !switches.cpuDump.empty() ? switches.cpuDump
                                 : EnvSet(kCpuDumpEnv)     ? std::getenv(kCpuDumpEnv)
                                                           : std::string();
    std::shared_ptr<const CpuDump> dump;
    if (!dumpPath.empty()) {
        dump = ReadRunDump(dumpPath, !switches.report && !switches.end && !firstPaint);
        if (!dump) return kExitDump;
        setenv(kCpuDumpEnv, dumpPath.c_str(), 1);
    }

    // No window and no engine: the details come from the processor port.

    if (ui::messagesAreHeadless() && !switches.end && !switches.report && !firstPaint) {
        std::fprintf(stderr,
                     "%s: no display to show the window on.\n"
                     "For the report without a window: \"%s --report\" prints it, "
                     "\"%s /S /E\" writes temp.txt.\n",
                     name.c_str(), name.c_str(), name.c_str());
        return kExitUsage;
    }

    MainDialogSetup setup = MainDialogSetup::FromProcess(args);
    setup.dump = dump;

    // Runs that show no window ("/S /E", "/Q /E") take no lock: they may run while a
    // window runs. An interactive second start raises the running copy's window.
    const std::string lockFolderNative = InstanceLockFolder(PathEnvironment::FromProcess());
    const QString lockFolder = ui::NameText(lockFolderNative);
    InstanceLock lock(lockFolderNative);
    std::unique_ptr<InstanceBeacon> beacon;
    if (!m_batch) {
        if (!lock.acquire()) {
            const bool raised = AskRunningCopyToRaise(lockFolder, kRaiseTimeoutMs);
            std::fprintf(stderr, "Kestrix is already running%s.\n",
                         raised ? "; its window was raised" : "");
            return kExitRunning;
        }
        beacon = std::make_unique<InstanceBeacon>(lockFolder);
        beacon->listen();
    }

    auto dialog = std::make_unique<CMainDialog>(std::move(setup));
    if (firstPaint) new FirstPaintProbe(*dialog);
    if (beacon) {
        QObject::connect(beacon.get(), &InstanceBeacon::raiseRequested, dialog.get(),
                         [window = dialog.get()] { RaiseProgramWindows(window); });
    }
    dialog->RunModal();
    const bool failed = dialog->engineMissing() || dialog->switchFailed();
    const bool dumpRefused = dialog->dumpRefused();
    // "/E" with a processor that cannot be read: what "/S" or "/Q" wrote holds no values.
    const bool unreadable = dialog->endedAtStartup() && dialog->processorUnreadable();
    // The lock goes first, then the window, which unbinds the engine.
    beacon.reset();
    lock.release();
    dialog.reset();
    if (dumpRefused) return kExitDump;
    if (failed) return kExitFailed;
    return unreadable ? kExitUnreadable : kExitOk;
}
