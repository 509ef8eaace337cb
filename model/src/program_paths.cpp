#include "model/program_paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/library_check.h"

namespace {

constexpr char kFolderName[] = "kestrix";
constexpr char kDefaultSettingsName[] = "Kestrix.ini";

QString EnvValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? QFile::decodeName(value) : QString();
}

QString Join(const QString& dir, const QString& name)
{
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

// Only absolute XDG values count; relative ones are to be ignored.
QString XdgBase(const QString& value, const QString& home, const char* fallback)
{
    if (value.startsWith(QLatin1Char('/'))) return value;
    if (home.isEmpty()) return {};
    return Join(home, QString::fromLatin1(fallback));
}

// A folder for our own files: the user's own, writable by nobody else (nor can anybody
// else replace it), and writable by the user. Anybody else who could write there could
// plant links named like our files that the writes would follow. Empty when usable,
// else why not.
QString PrivateFolderRefusal(const QString& dir)
{
    if (dir.isEmpty()) return QStringLiteral("no folder");
    const QByteArray native = QFile::encodeName(dir);
    const std::string distrust = PrivateFolderDistrust(native.toStdString());
    if (!distrust.empty()) return QFile::decodeName(QByteArray::fromStdString(distrust));
    if (::faccessat(AT_FDCWD, native.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return dir + QStringLiteral(" is not writable");
    return {};
}

}  // namespace

PathEnvironment PathEnvironment::FromProcess()
{
    PathEnvironment env;
    env.home = EnvValue("HOME");
    if (env.home.isEmpty()) {
        std::vector<char> buffer(16384);
        struct passwd pw {};
        struct passwd* found = nullptr;
        if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir) {
            env.home = QFile::decodeName(found->pw_dir);
        }
    }
    env.xdgConfigHome = EnvValue("XDG_CONFIG_HOME");
    env.xdgCacheHome = EnvValue("XDG_CACHE_HOME");
    env.xdgRuntimeDir = EnvValue("XDG_RUNTIME_DIR");
    return env;
}

QString PathEnvironment::configDir() const
{
    QString base = XdgBase(xdgConfigHome, home, ".config");
    return base.isEmpty() ? base : Join(base, QString::fromLatin1(kFolderName));
}

QString PathEnvironment::cacheDir() const
{
    QString base = XdgBase(xdgCacheHome, home, ".cache");
    return base.isEmpty() ? base : Join(base, QString::fromLatin1(kFolderName));
}

QString ProgramPaths::tempTextPath() const
{
    return tempDir.isEmpty() ? QString() : Join(tempDir, QStringLiteral("temp.txt"));
}

QString ProgramPaths::tempPngPath() const
{
    return tempDir.isEmpty() ? QString() : Join(tempDir, QStringLiteral("temp.png"));
}

std::string CurrentProgramFileNative()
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

QString CurrentProgramFile()
{
    const std::string native = CurrentProgramFileNative();
    return QFile::decodeName(QByteArray(native.data(), static_cast<qsizetype>(native.size())));
}

QString SettingsFileName(const QString& programFile)
{
    QString name = programFile.mid(programFile.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty()) return QString::fromLatin1(kDefaultSettingsName);
    // The extension is what follows the name's last dot; a leading dot starts no extension.
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) name.truncate(dot);
    return name + QStringLiteral(".ini");
}

ProgramPaths ResolveProgramPaths(const QString& programFile, const PathEnvironment& env,
                                 bool nameKept)
{
    ProgramPaths paths;
    paths.programFile = programFile;
    if (!programFile.isEmpty()) paths.programDir = QFileInfo(programFile).absolutePath();
    paths.programDirWritable = nameKept && PrivateFolderRefusal(paths.programDir).isEmpty();
    QString settingsName = SettingsFileName(programFile);
    if (paths.programDirWritable) {
        paths.settingsPath = Join(paths.programDir, settingsName);
        paths.tempDir = paths.programDir;
        return paths;
    }
    QString config = env.configDir();
    QString cache = env.cacheDir();
    // Without a home folder there is nowhere to keep anything: settings read as defaults
    // and writes fail quietly. A folder somebody else owns or may write is not used.
    if (!config.isEmpty()) {
        MakePrivateDir(config);
        const QString refusal = PrivateFolderRefusal(config);
        if (refusal.isEmpty())
            paths.settingsPath = Join(config, settingsName);
        else
            paths.refusals << QStringLiteral("settings are not kept: ") + refusal;
    }
    if (!cache.isEmpty()) {
        MakePrivateDir(cache);
        const QString refusal = PrivateFolderRefusal(cache);
        if (refusal.isEmpty())
            paths.tempDir = cache;
        else
            paths.refusals << QStringLiteral("temp.txt and temp.png are not written: ") + refusal;
    }
    return paths;
}

bool MakePrivateDir(const QString& dir)
{
    if (!dir.startsWith(QLatin1Char('/'))) return false;
    QByteArray native = QFile::encodeName(dir);
    // Every prefix ending before a "/", then the whole path.
    for (qsizetype i = 1; i <= native.size(); ++i) {
        if (i < native.size() && native[i] != '/') continue;
        QByteArray part = native.left(i);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString DocumentPath(const QString& programDir, const QString& name)
{
    const QString beside = QDir(programDir).filePath(name);
    if (QFileInfo::exists(beside)) return beside;
    const QString installed = QDir(programDir).filePath(QStringLiteral("../share/kestrix/") + name);
    if (QFileInfo::exists(installed)) return QDir::cleanPath(installed);
    return beside;
}
