// What the main window is given from outside: the command line, its folders, and
// the seams tests replace (the engine, the processor the report dumps, the memory
// size, the operating-system texts, the clock, the shell and the file dialog).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/os_name.h"
#include "model/report_text.h"
#include "platform/memory_size.h"

class ProcessorPort;
struct CpuDump;
class QUrl;
class QWidget;
class SysInfo;

struct MainDialogSetup {
    enum class Mode {
        Window,  // the dialog as the program runs it
        Report,  // start-up up to the menu enabling only, for --report
    };

    QStringList arguments;  // the whole argument vector, the program first
    QString programFile;    // full path of the program file
    QString programDir;     // where the engine library and the help documents lie
    // The program's folder as the system names it (bytes that need not be UTF-8); the
    // engine is loaded from it. Empty: programDir's name is used.
    std::string programDirNative;
    QString settingsPath;  // the settings file
    QString tempDir;       // where "temp.txt" and "temp.png" go
    Mode mode = Mode::Window;
    // A window that is shown identifies the processor at once and measures its clock on
    // a worker thread, the clock fields filling in when it ends. False: each refresh
    // measures before it places any value. FromProcess sets it.
    bool clockOnWorker = false;

    // An engine object to use instead of loading the library (not owned; it must
    // outlive the dialog). Null: libCorvane.so is bound from programDir.
    SysInfo* engine = nullptr;
    // The processor the report's CPUID dump and the CPUID test use (not owned).
    // Null: a replay of KESTRIX_CPU_DUMP when set, otherwise this machine's.
    ProcessorPort* port = nullptr;
    // The dump this run replays, read once at start: the processor of the report and
    // the dialogs, and the content the engine is handed. Null: KESTRIX_CPU_DUMP is
    // read at first use when set, otherwise this machine is used.
    std::shared_ptr<const CpuDump> dump;
    // The firmware folder of the BIOS section.
    QString biosFolder;
    // Where the registers' devices (<folder>/N/msr) are examined to say why they cannot be
    // reached; empty: /dev/cpu.
    QString msrDeviceFolder;
    // The command that starts kestrix-msr-helper, the program's full path first. Empty:
    // pkexec and the installed helper (or the one in the program's folder).
    std::vector<std::string> msrHelperCommand;

    std::function<uint64_t()> totalMemory;      // bytes of physical memory
    std::function<OsTexts()> osName;            // the operating-system texts
    std::function<ReportDateTime()> now;        // the report's date and time
    std::function<int64_t()> counterFrequency;  // performance counter, counts per second
    std::function<bool(const QUrl&)> openUrl;   // the shell's default action
    // The Save Text file dialog: the chosen file, or empty when cancelled. The
    // dialog asks before an existing file is replaced.
    std::function<QString(QWidget* owner)> chooseSaveTextFile;

    // Everything from the running process: /proc/self/exe, the XDG folders, the
    // real processor or the dump, sysinfo(2), uname(2), QDesktopServices, QFileDialog.
    static MainDialogSetup FromProcess(const QStringList& arguments);
    // Fills every seam left empty with the process's own.
    void CompleteFromProcess();
    // The program file's name without its extension: the caption of its messages.
    QString applicationTitle() const;
};
