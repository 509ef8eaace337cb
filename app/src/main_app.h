// The application object of the window library: chooses the display platform, reads
// the command line, keeps a second copy from running, and runs the main window. The
// printing runs (--report) never come here: the program makes them without Qt.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QApplication;
struct CpuDump;

// Set to any value, the program prints "first-paint <ns>" (CLOCK_REALTIME
// nanoseconds) once the main window has been painted for the first time, then
// "clock-filled <ns>" and "window-rss-kib <KiB>" once it has been painted with the
// measured clock, and ends.
inline constexpr char kFirstPaintEnv[] = "KESTRIX_BENCH_FIRST_PAINT";

class CMainApp {
public:
    // Chooses the platform before the application object is made: offscreen for a batch
    // run (one that shows no window) and without a display (DISPLAY and WAYLAND_DISPLAY
    // unset); otherwise the one the environment names, when it can start.
    CMainApp(int& argc, char** argv);
    ~CMainApp();
    CMainApp(const CMainApp&) = delete;
    CMainApp& operator=(const CMainApp&) = delete;

    // The whole run; returns the process's exit code: 0 after the window closed,
    // "/E", --help, --version; 1 for a missing engine or a file "/S" or "/Q"
    // could not write; 2 for a bad option, no display without "/E", or a display or
    // platform that cannot be used; 3 for a dump file that cannot be read (or that the
    // engine library refuses); 4 when another copy runs a window.
    int InitInstance();

private:
    std::unique_ptr<QApplication> m_app;  // null when no platform could be used
    bool m_batch = false;                 // the run shows no window
    std::string m_startError;             // why no platform could be used
    // The arguments as bytes: file names are passed on to open() unchanged, whatever
    // their encoding (Qt's strings would lose bytes that are not UTF-8).
    std::vector<std::string> m_rawArguments;
};

// Whether a display server is named in the environment.
bool HasDisplay();

// The dump named by --cpu-dump or KESTRIX_CPU_DUMP, read and checked once for the
// whole run. When it cannot be read the reason ("FILE:LINE: what") goes to standard
// error and, for a run that shows a window, into a message box as well; null then.
std::shared_ptr<const CpuDump> ReadRunDump(const std::string& path, bool interactive);
