// The Qt platform a run uses, chosen before the application object exists, since Qt
// aborts the process when the platform it is given cannot start.
//
// A batch run (one that shows no window: --report, "/S" or "/Q" together with "/E", and
// --help, --version or a bad option) always uses the offscreen platform, whatever the
// environment names: it needs no display and never waits for a person. An interactive run
// uses the platform QT_QPA_PLATFORM names (or the one its display needs) only when its
// plugin is installed and its display can be opened; otherwise it is told why.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/switches.h"

inline constexpr char kBatchPlatform[] = "offscreen";

// Whether the run shows no window and waits for nobody.
bool IsBatchRun(const Switches& switches);

// What the environment says about displays and platforms.
struct PlatformEnvironment {
    std::string qpaPlatform;     // QT_QPA_PLATFORM
    std::string display;         // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string runtimeDir;      // XDG_RUNTIME_DIR, where a relative Wayland socket lies
    bool waylandSocket = false;  // WAYLAND_SOCKET: a connection handed over by the parent

    static PlatformEnvironment FromProcess();
};

// How a platform and a display are tried; tests replace them.
struct PlatformProbes {
    // Whether a platform plugin answering to the name (case ignored) is installed.
    std::function<bool(const std::string& name)> pluginInstalled;
    // Empty when an X connection to the display opens; otherwise why not.
    std::function<std::string(const std::string& display)> openX;
    // Empty when the Wayland socket at the path accepts a connection; otherwise why not.
    std::function<std::string(const std::string& socketPath)> openWayland;

    static PlatformProbes Real();
};

struct PlatformChoice {
    std::string platform;  // the value for QT_QPA_PLATFORM; empty when none can be used
    std::string error;     // why none can be used ("cannot open display ..."), else empty
};

// For an interactive run with a display named (DISPLAY or WAYLAND_DISPLAY set) or a
// platform named: the first candidate of QT_QPA_PLATFORM ("a;b" lists are tried in order,
// ":options" kept) whose plugin is installed and whose display opens. Without
// QT_QPA_PLATFORM the candidates are Wayland (when WAYLAND_DISPLAY is set), then X11.
PlatformChoice ChooseInteractivePlatform(const PlatformEnvironment& env,
                                         const PlatformProbes& probes);

// The names of the installed platform plugins, sorted.
std::vector<std::string> InstalledPlatforms();
