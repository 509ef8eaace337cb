/*
 * Decides, before Qt exists, whether a run is a batch run and which platform plugin an interactive
 * run can use. ChooseInteractivePlatform walks the candidates from QT_QPA_PLATFORM, or from the
 * Wayland and X11 variables. For each one it asks PlatformProbes whether the plugin is installed
 * and whether its display opens, and returns the first that passes or one combined error. The real
 * probes read plugin metadata from Qt's plugin folders, reach X through a dlopen'd libxcb and
 * connect to the Wayland socket directly, so none of them needs a running Qt platform.
 */
#include "startup_platform.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace {

std::string Env(const char* name)
{
    // An unset variable reads as empty, so callers cannot tell it from one set to an empty value.
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Lower(std::string text)
{
    // Only ASCII letters are folded, whatever the locale.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    // Empty pieces are kept. Looping while begin <= size gives a trailing separator a last empty
    // piece: "a;;b;" yields "a", "", "b", "", and an empty text yields one empty piece.
    while (begin <= text.size()) {
        std::size_t end = text.find(separator, begin);
        if (end == std::string::npos) end = text.size();
        parts.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return parts;
}

// The folders Qt looks for platform plugins in, in its order.
QStringList PlatformPluginFolders()
{
    QStringList folders;
    const QString direct = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!direct.isEmpty()) folders << direct;
    // Empty entries from doubled or trailing colons are skipped rather than becoming a bare
    // "/platforms".
    for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'))) {
        if (!path.isEmpty()) folders << path + QStringLiteral("/platforms");
    }
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

// The plugin keys ("xcb", "offscreen", ...) read from the plugins' metadata, without
// loading them.
std::set<std::string> PluginKeys()
{
    std::set<std::string> keys;
    for (const QString& folder : PlatformPluginFolders()) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
            // Only platform-integration plugins count; any other shared object in the folder is
            // passed over.
            if (!meta.value(QStringLiteral("IID"))
                     .toString()
                     .startsWith(QLatin1String(
                         "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface")))
                continue;
            const QJsonArray names = meta.value(QStringLiteral("MetaData"))
                                         .toObject()
                                         .value(QStringLiteral("Keys"))
                                         .toArray();
            // Keys are lowercased so that lookups ignore case, and the set merges a plugin found
            // in several folders.
            for (const auto& name : names) keys.insert(Lower(name.toString().toStdString()));
        }
    }
    return keys;
}

// An X connection opened and closed through libxcb, as Qt's xcb platform opens it.
std::string OpenX(const std::string& display)
{
    if (display.empty()) return "DISPLAY is not set";
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) return "libxcb.so.1 cannot be loaded";
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    std::string reason = "libxcb.so.1 lacks xcb_connect";
    // Whichever of the three symbols is missing, the reason stays "lacks xcb_connect".
    if (connect && hasError && disconnect) {
        void* connection = connect(display.c_str(), nullptr);
        // xcb_connect hands back a connection object even when it fails, so the error flag
        // decides. The object is still disconnected to free it.
        reason = connection && hasError(connection) == 0 ? "" : "no X server answers there";
        if (connection) disconnect(connection);
    }
    // The library is closed only after disconnecting, since disconnecting needs its function.
    dlclose(xcb);
    return reason;
}

std::string OpenWayland(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating zero, so a path of exactly its size is refused. The
    // zero-initialised address supplies that terminator.
    if (path.size() >= sizeof(address.sun_path)) return "the socket path is too long";
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::strerror(errno);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    // errno is saved before close, which could overwrite it.
    const int error = errno;
    ::close(fd);
    return connected ? "" : std::strerror(error);
}

std::string WaylandSocketPath(const PlatformEnvironment& env)
{
    // Without WAYLAND_DISPLAY the name wayland-0 is used. An absolute name is the whole path, a
    // relative one lies in XDG_RUNTIME_DIR, and with no runtime folder the path is empty.
    std::string name = env.waylandDisplay.empty() ? "wayland-0" : env.waylandDisplay;
    if (name.starts_with('/')) return name;
    return env.runtimeDir.empty() ? std::string() : env.runtimeDir + "/" + name;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

bool IsBatchRun(const Switches& s)
{
    const bool writesFile = std::any_of(s.steps.begin(), s.steps.end(), [](const SwitchStep& step) {
        return step.action == SwitchAction::SaveReport || step.action == SwitchAction::QuickSave;
    });
    // s.end alone does not make a batch run; it does only together with a SaveReport or QuickSave
    // step.
    return s.report || s.details || s.json || s.help || s.version || !s.error.empty() ||
           (s.end && writesFile);
}

PlatformEnvironment PlatformEnvironment::FromProcess()
{
    PlatformEnvironment env;
    env.qpaPlatform = Env("QT_QPA_PLATFORM");
    env.display = Env("DISPLAY");
    env.waylandDisplay = Env("WAYLAND_DISPLAY");
    env.runtimeDir = Env("XDG_RUNTIME_DIR");
    // Only presence matters: a connection handed over by the parent needs no socket path.
    env.waylandSocket = !Env("WAYLAND_SOCKET").empty();
    return env;
}

PlatformProbes PlatformProbes::Real()
{
    PlatformProbes probes;
    probes.pluginInstalled =
        [keys = std::make_shared<std::set<std::string>>()](const std::string& name) {
            // The key set is read on the first call and shared by every copy of the probe through
            // the shared_ptr. While it stays empty, because no keys were found, it is read again
            // on each call.
            if (keys->empty()) *keys = PluginKeys();
            return keys->count(Lower(name)) > 0;
        };
    probes.openX = OpenX;
    probes.openWayland = OpenWayland;
    return probes;
}

PlatformChoice ChooseInteractivePlatform(const PlatformEnvironment& env,
                                         const PlatformProbes& probes)
{
    std::vector<std::string> candidates;
    const bool named = !env.qpaPlatform.empty();
    if (named) {
        // Empty pieces such as the middle one of "xcb;;wayland" are dropped. Each candidate keeps
        // its ":options" part.
        for (const std::string& part : Split(env.qpaPlatform, ';')) {
            if (!part.empty()) candidates.push_back(part);
        }
    } else {
        // WAYLAND_SOCKET alone also makes Wayland a candidate; X11 is always the last one tried.
        if (!env.waylandDisplay.empty() || env.waylandSocket) candidates.push_back("wayland");
        candidates.push_back("xcb");
    }

    std::vector<std::string> missing;        // platforms that are not installed
    std::vector<std::string> displayErrors;  // displays that did not open, and why
    for (const std::string& candidate : candidates) {
        // The plugin name is the part before any ':', lowercased: "XCB:foo" is looked up as "xcb".
        const std::string name = Lower(candidate.substr(0, candidate.find(':')));
        const bool wayland = name.starts_with("wayland");
        const std::string waylandName =
            env.waylandDisplay.empty() ? "wayland-0" : env.waylandDisplay;
        if (!probes.pluginInstalled(name)) {
            missing.push_back(Quoted(name));
            // The display the environment names cannot be opened without its platform.
            if (!named && wayland) {
                displayErrors.push_back("cannot open display " + Quoted(waylandName) +
                                        " (the Qt platform \"wayland\" is not installed)");
            }
            continue;
        }
        std::string failure;
        std::string tried;
        // Neither branch is taken for platforms other than xcb and Wayland, nor for Wayland with
        // WAYLAND_SOCKET. Those candidates are not probed: failure stays empty and they are
        // accepted.
        if (name == "xcb") {
            tried = env.display;
            failure = probes.openX(env.display);
        } else if (wayland && !env.waylandSocket) {
            tried = waylandName;
            const std::string path = WaylandSocketPath(env);
            failure = path.empty() ? "XDG_RUNTIME_DIR is not set" : probes.openWayland(path);
        }
        // The candidate is returned as written, with its options and original case.
        if (failure.empty()) return {candidate, ""};
        displayErrors.push_back("cannot open display " + Quoted(tried) + " (" + failure + ")");
    }

    PlatformChoice choice;
    for (const std::string& error : displayErrors) {
        choice.error += (choice.error.empty() ? "" : "; ") + error;
    }
    // Missing platforms are listed only when QT_QPA_PLATFORM named them, together with the
    // installed ones. Otherwise an error that is still empty is read as xcb not being installed,
    // since an installed Wayland that failed would have left a display error.
    if (named && !missing.empty()) {
        const std::vector<std::string> installed = InstalledPlatforms();
        choice.error +=
            (choice.error.empty() ? "" : "; ") + std::string("the Qt platform ") + Joined(missing) +
            " named by QT_QPA_PLATFORM is not installed (installed: " + Joined(installed) + ")";
    } else if (choice.error.empty()) {
        choice.error = "cannot open display " + Quoted(env.display) +
                       ": Qt's X11 platform plugin (xcb) is not installed";
    }
    return choice;
}

std::vector<std::string> InstalledPlatforms()
{
    // The metadata is read afresh here, not taken from the probe's cached set; the std::set
    // already gives sorted, unique names.
    const std::set<std::string> keys = PluginKeys();
    return {keys.begin(), keys.end()};
}
