#include "model/program_paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/library_check.h"

namespace {

constexpr char kFolderName[] = "kestrix";
constexpr char kDefaultSettingsName[] = "Kestrix.ini";

std::string EnvValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string Join(const std::string& dir, const std::string& name)
{
    return dir.ends_with('/') ? dir + name : dir + '/' + name;
}

// Only absolute XDG values count; relative ones are to be ignored.
std::string XdgBase(const std::string& value, const std::string& home, const char* fallback)
{
    if (value.starts_with('/')) return value;
    if (home.empty()) return {};
    return Join(home, fallback);
}

// A folder for our own files: the user's own, writable by nobody else (nor can anybody
// else replace it), and writable by the user. Anybody else who could write there could
// plant links named like our files that the writes would follow. Empty when usable,
// else why not.
std::string PrivateFolderRefusal(const std::string& dir)
{
    if (dir.empty()) return "no folder";
    std::string distrust = PrivateFolderDistrust(dir);
    if (!distrust.empty()) return distrust;
    if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return dir + " is not writable";
    return {};
}

// "." and ".." steps resolved by name, repeated and trailing "/" dropped. Absolute
// paths stay absolute ("/.." is "/"); a relative one keeps the ".." it cannot resolve.
std::string CleanPath(const std::string& path)
{
    const bool absolute = path.starts_with('/');
    std::vector<std::string> steps;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        const std::string step = path.substr(begin, end - begin);
        if (step == "..") {
            if (!steps.empty() && steps.back() != "..") {
                steps.pop_back();
            } else if (!absolute) {
                steps.push_back(step);
            }
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        begin = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) out += '/';
        out += steps[i];
    }
    return out.empty() ? "." : out;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The layout `cmake --install` and the package make: <prefix>/bin beside
// <prefix>/share/kestrix.
bool InstalledLayout(const std::string& programDir)
{
    return !programDir.empty() && Exists(Join(programDir, "../share/kestrix"));
}

}  // namespace

PathEnvironment PathEnvironment::FromProcess()
{
    PathEnvironment env;
    env.home = EnvValue("HOME");
    if (env.home.empty()) {
        std::vector<char> buffer(16384);
        struct passwd pw {};
        struct passwd* found = nullptr;
        if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir) {
            env.home = found->pw_dir;
        }
    }
    env.xdgConfigHome = EnvValue("XDG_CONFIG_HOME");
    env.xdgCacheHome = EnvValue("XDG_CACHE_HOME");
    env.xdgRuntimeDir = EnvValue("XDG_RUNTIME_DIR");
    return env;
}

std::string PathEnvironment::configDir() const
{
    std::string base = XdgBase(xdgConfigHome, home, ".config");
    return base.empty() ? base : Join(base, kFolderName);
}

std::string PathEnvironment::cacheDir() const
{
    std::string base = XdgBase(xdgCacheHome, home, ".cache");
    return base.empty() ? base : Join(base, kFolderName);
}

std::string ProgramPaths::tempTextPath() const
{
    return tempDir.empty() ? std::string() : Join(tempDir, "temp.txt");
}

std::string ProgramPaths::tempPngPath() const
{
    return tempDir.empty() ? std::string() : Join(tempDir, "temp.png");
}

std::string CurrentProgramFile()
{
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<std::size_t>(n));
            // A program file replaced while running shows as "<path> (deleted)".
            const std::string deleted = " (deleted)";
            struct stat st {};
            if (path.ends_with(deleted) && ::stat(path.c_str(), &st) != 0)
                path.resize(path.size() - deleted.size());
            return path;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string SettingsFileName(const std::string& programFile)
{
    std::string name = programFile.substr(programFile.rfind('/') + 1);
    if (name.empty()) return kDefaultSettingsName;
    // The extension is what follows the name's last dot; a leading dot starts no extension.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".ini";
}

std::string AbsoluteFolderOf(const std::string& file)
{
    if (file.empty()) return {};
    std::string path = file;
    if (!path.starts_with('/')) {
        std::vector<char> cwd(4096);
        while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
            if (errno != ERANGE) return {};
            cwd.resize(cwd.size() * 2);
        }
        path = Join(cwd.data(), path);
    }
    path = CleanPath(path);
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

ProgramPaths ResolveProgramPaths(const std::string& programFile, const PathEnvironment& env,
                                 bool nameKept)
{
    ProgramPaths paths;
    paths.programFile = programFile;
    paths.programDir = AbsoluteFolderOf(programFile);
    // An installed copy (its documents in <prefix>/share/kestrix) never writes into its
    // program folder, even when the user owns it: root's /usr/bin, a ~/.local/bin.
    paths.programDirWritable = nameKept && !InstalledLayout(paths.programDir) &&
                               PrivateFolderRefusal(paths.programDir).empty();
    const std::string settingsName = SettingsFileName(programFile);
    if (paths.programDirWritable) {
        paths.settingsPath = Join(paths.programDir, settingsName);
        paths.tempDir = paths.programDir;
        return paths;
    }
    const std::string config = env.configDir();
    const std::string cache = env.cacheDir();
    // Without a home folder there is nowhere to keep anything: settings read as defaults
    // and writes fail quietly. A folder somebody else owns or may write is not used.
    if (!config.empty()) {
        MakePrivateDir(config);
        const std::string refusal = PrivateFolderRefusal(config);
        if (refusal.empty())
            paths.settingsPath = Join(config, settingsName);
        else
            paths.refusals.push_back("settings are not kept: " + refusal);
    }
    if (!cache.empty()) {
        MakePrivateDir(cache);
        const std::string refusal = PrivateFolderRefusal(cache);
        if (refusal.empty())
            paths.tempDir = cache;
        else
            paths.refusals.push_back("temp.txt and temp.png are not written: " + refusal);
    }
    return paths;
}

bool MakePrivateDir(const std::string& dir)
{
    if (!dir.starts_with('/')) return false;
    // Every prefix ending before a "/", then the whole path.
    for (std::size_t i = 1; i <= dir.size(); ++i) {
        if (i < dir.size() && dir[i] != '/') continue;
        const std::string part = dir.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DocumentPath(const std::string& programDir, const std::string& name)
{
    if (name.starts_with('/')) return name;
    const std::string dir = programDir.empty() ? std::string(".") : programDir;
    std::string beside = Join(dir, name);
    if (Exists(beside)) return beside;
    const std::string installed = Join(dir, "../share/kestrix/" + name);
    if (Exists(installed)) return CleanPath(installed);
    return beside;
}
