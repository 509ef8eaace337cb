// The engine library runs as whoever starts the program: it is loaded only from a file
// the user or root owns, in a folder the user or root owns, neither writable by group or
// others (folders further up too, but for sticky ones such as /tmp). Kestrix and
// corvane-query apply the same rule, load by full path only, and say what they refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "model/engine_binding.h"
#include "platform/library_check.h"
#include "support/fault_files.h"
#include "support/program_process.h"

#ifdef KESTRIX_FAKE_CORVANE_DIR

namespace {

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Loads but makes no engine: bound, Load fails with Failure::Engine; refused, with
// Failure::Library. It marks being loaded in KESTRIX_FAKE_CORVANE_MARKER's file.
const QString kTrap = QStringLiteral(KESTRIX_FAKE_CORVANE_DIR "/booby_trap/libCorvane.so");

class TrustFolder {
public:
    TrustFolder()
    {
        EXPECT_TRUE(dir_.isValid());
        ::chmod(Native(dir_.path()).c_str(), 0755);
        EXPECT_TRUE(QDir(dir_.path()).mkpath("bin"));
        EXPECT_TRUE(QDir(dir_.path()).mkpath("elsewhere"));
        ::chmod(Native(bin()).c_str(), 0755);
        ::chmod(Native(path("elsewhere")).c_str(), 0755);
    }
    ~TrustFolder() { ::chmod(Native(bin()).c_str(), 0755); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString bin() const { return dir_.filePath("bin"); }
    QString library() const { return bin() + "/libCorvane.so"; }
    bool PlaceTrap(const QString& at) const
    {
        return QFile::copy(kTrap, at) && ::chmod(Native(at).c_str(), 0755) == 0;
    }

private:
    QTemporaryDir dir_;
};

struct TrustCase {
    const char* what;
    bool needsRoot;  // giving a file to another user
    std::function<bool(const TrustFolder&)> make;
    const char* reason;  // in the refusal; nullptr: the library is trusted and loaded
};

bool Chmod(const QString& path, mode_t mode)
{
    return ::chmod(Native(path).c_str(), mode) == 0;
}

bool Chown(const QString& path)
{
    return ::chown(Native(path).c_str(), kNobodyId, kNobodyId) == 0;
}

const TrustCase kTrustCases[] = {
    {"own folder and file", false, [](const TrustFolder& f) { return f.PlaceTrap(f.library()); },
     nullptr},
    {"folder writable by its group", false,
     [](const TrustFolder& f) { return f.PlaceTrap(f.library()) && Chmod(f.bin(), 0775); },
     "is writable by its group"},
    {"folder writable by others", false,
     [](const TrustFolder& f) { return f.PlaceTrap(f.library()) && Chmod(f.bin(), 0757); },
     "is writable by others"},
    {"sticky folder writable by others", false,
     [](const TrustFolder& f) { return f.PlaceTrap(f.library()) && Chmod(f.bin(), 01777); },
     "is writable by others"},
    {"file writable by its group", false,
     [](const TrustFolder& f) { return f.PlaceTrap(f.library()) && Chmod(f.library(), 0775); },
     "is writable by its group"},
    {"file writable by others", false,
     [](const TrustFolder& f) { return f.PlaceTrap(f.library()) && Chmod(f.library(), 0757); },
     "is writable by others"},
    {"file owned by another user", true,
     [](const TrustFolder& f) { return f.PlaceTrap(f.library()) && Chown(f.library()); },
     "owned by user 65534"},
    {"folder owned by another user", true,
     [](const TrustFolder& f) { return f.PlaceTrap(f.library()) && Chown(f.bin()); },
     "owned by user 65534"},
    {"folder above writable by others", false,
     [](const TrustFolder& f) {
         return f.PlaceTrap(f.library()) && Chmod(QFileInfo(f.bin()).path(), 0777);
     },
     "is writable by others"},
    {"link to a file in a folder others may write", false,
     [](const TrustFolder& f) {
         const QString target = f.path("elsewhere/libCorvane.so");
         return f.PlaceTrap(target) && Chmod(f.path("elsewhere"), 0777) &&
                QFile::link(target, f.library());
     },
     "elsewhere is writable by others"},
};

TEST(EngineTrust, KestrixLoadsOnlyATrustedLibrary)
{
    const bool root = ::geteuid() == 0;
    for (const TrustCase& c : kTrustCases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) continue;  // only root may give a file away
        TrustFolder folder;
        ASSERT_TRUE(c.make(folder));
        EngineBinding binding;
        EXPECT_FALSE(binding.Load(folder.bin().toStdString()));
        if (!c.reason) {
            EXPECT_EQ(binding.failure(), EngineBinding::Failure::Engine);
            continue;
        }
        // Refused: not loaded at all, so the engine is missing, not broken.
        EXPECT_EQ(binding.failure(), EngineBinding::Failure::Library);
        ASSERT_FALSE(binding.refusals().empty());
        const std::string& refusal = binding.refusals().front();
        EXPECT_TRUE(refusal.starts_with(folder.library().toStdString() + ": ")) << refusal;
        EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
    }
}

struct ToolRun {
    int exitCode = -1;
    QByteArray err;
    bool loaded = false;  // the trap marked being loaded
};

// A copy of `tool` in the folder's bin with the trap as its engine under `c`, run from a
// folder holding a second trap, with LD_LIBRARY_PATH of empty elements (the current
// folder, for the loader's own search).
ToolRun RunTool(const QString& tool, const QStringList& args, const TrustCase& c)
{
    ToolRun result;
    TrustFolder folder;
    const QString copy = folder.bin() + "/" + QFileInfo(tool).fileName();
    if (!QFile::copy(tool, copy) || !Chmod(copy, 0755)) return result;
    if (!c.make(folder)) return result;
    QDir(folder.path(".")).mkpath("work");
    if (!QFile::copy(kTrap, folder.path("work/libCorvane.so"))) return result;
    const QString dump =
        QStringLiteral(KESTRIX_FIXTURES_DIR "/dumps/golden-pentium4-northwood.txt");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LD_PRELOAD"})
        env.remove(name);
    env.insert("LD_LIBRARY_PATH", "::");
    env.insert("HOME", folder.path("work"));
    env.insert("XDG_CONFIG_HOME", folder.path("work"));
    env.insert("XDG_CACHE_HOME", folder.path("work"));
    env.insert("XDG_RUNTIME_DIR", folder.path("work"));
    env.insert("KESTRIX_CPU_DUMP", dump);
    env.insert("KESTRIX_FAKE_CORVANE_MARKER", folder.path("loaded"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder.path("work"));
    process.start(copy, args);
    const RunResult run = FinishRun(process, 60000);
    if (!run.finished) return result;
    result.exitCode = run.exitCode;
    result.err = run.err;
    result.loaded = QFile::exists(folder.path("loaded"));
    return result;
}

TEST(EngineTrust, BothProgramsRefuseAnUntrustedEngineAndNeverSearchTheCurrentFolder)
{
    EngineBinding system;
    if (system.Load(std::string()) || system.failure() != EngineBinding::Failure::Library)
        GTEST_SKIP() << "libCorvane.so is installed in a system library folder";
    const bool root = ::geteuid() == 0;
    struct Tool {
        const char* name;
        QStringList args;
    };
    const Tool tools[] = {{"Kestrix", {"--report"}}, {"corvane-query", {"--json"}}};
    for (const Tool& tool : tools) {
        const QString built = QStringLiteral(KESTRIX_BIN_DIR "/") + tool.name;
        if (!QFileInfo(built).isExecutable()) continue;
        for (const TrustCase& c : kTrustCases) {
            if (!c.reason || (c.needsRoot && !root)) continue;
            SCOPED_TRACE(std::string(tool.name) + ", " + c.what);
            const ToolRun run = RunTool(built, tool.args, c);
            EXPECT_FALSE(run.loaded) << "an untrusted library ran: " << run.err.constData();
            // Kestrix's exit status without an engine is another matter; the tool's is 1.
            if (QLatin1String(tool.name) == QLatin1String("corvane-query")) {
                EXPECT_EQ(run.exitCode, 1);
            }
            EXPECT_TRUE(run.err.toLower().contains("not loaded:")) << run.err.constData();
            EXPECT_TRUE(run.err.contains(c.reason)) << run.err.constData();
        }
    }
}

TEST(EngineTrust, SystemFoldersAreFullPathsOnly)
{
    const QByteArray saved = qgetenv("LD_LIBRARY_PATH");
    qputenv("LD_LIBRARY_PATH", ":relative/lib::/opt/corvane/lib/:");
    const std::vector<std::string> folders = SystemLibraryFolders();
    if (saved.isNull())
        qunsetenv("LD_LIBRARY_PATH");
    else
        qputenv("LD_LIBRARY_PATH", saved);
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front(), "/opt/corvane/lib");
    for (const std::string& folder : folders) EXPECT_EQ(folder.front(), '/') << folder;
}

}  // namespace

#endif
