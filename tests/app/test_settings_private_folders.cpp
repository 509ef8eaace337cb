// The settings file, temp.txt and temp.png go only into a folder that is the user's own
// and that nobody else may write: anybody who can write there could plant a link named
// like one of them that the next write follows. A program folder shared with a group or
// owned by someone else sends them to the XDG folders; XDG folders owned by someone else
// or open to others are not used at all (and that is said).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <string>

#include "model/program_paths.h"
#include "model/settings.h"
#include "support/fault_files.h"

namespace {

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

bool MakePath(const std::string& path)
{
    return QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(path)));
}

std::string In(const QTemporaryDir& dir, const char* name)
{
    return Native(dir.filePath(name));
}

class PrivateFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ::chmod(Native(dir_.path()).c_str(), 0755);
        env_.home = At("home");
        env_.xdgConfigHome = At("config");
        env_.xdgCacheHome = At("cache");
        ASSERT_TRUE(MakePath(env_.home));
        ASSERT_TRUE(MakePath(At("bin")));
        ::chmod(At("bin").c_str(), 0755);
    }
    std::string At(const char* relative) const { return In(dir_, relative); }

    QTemporaryDir dir_;
    PathEnvironment env_;
};

TEST_F(PrivateFolders, ProgramFolderIsUsedOnlyWhenItIsTheUsersAlone)
{
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        bool needsRoot;
        std::function<void(const std::string& bin)> make;
        bool used;
    };
    const Case cases[] = {
        {"own folder", false, [](const std::string&) {}, true},
        {"shared with its group", false, [](const std::string& bin) { ::chmod(bin.c_str(), 0775); },
         false},
        {"open to others", false, [](const std::string& bin) { ::chmod(bin.c_str(), 0757); },
         false},
        {"owned by another user", true,
         [](const std::string& bin) { ASSERT_EQ(::chown(bin.c_str(), kNobodyId, kNobodyId), 0); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) continue;
        QTemporaryDir dir;
        ::chmod(Native(dir.path()).c_str(), 0755);
        const std::string bin = In(dir, "bin");
        ASSERT_TRUE(MakePath(bin));
        ::chmod(bin.c_str(), 0755);
        c.make(bin);
        PathEnvironment env = env_;
        env.xdgConfigHome = In(dir, "config");
        env.xdgCacheHome = In(dir, "cache");
        const ProgramPaths paths = ResolveProgramPaths(bin + "/Kestrix", env);
        ::chown(bin.c_str(), ::geteuid(), ::getegid());
        ::chmod(bin.c_str(), 0755);
        EXPECT_EQ(paths.programDirWritable, c.used);
        EXPECT_EQ(paths.settingsPath,
                  c.used ? bin + "/Kestrix.ini" : In(dir, "config/kestrix/Kestrix.ini"));
        EXPECT_EQ(paths.tempDir, c.used ? bin : In(dir, "cache/kestrix"));
        EXPECT_TRUE(paths.refusals.empty());
    }
}

TEST_F(PrivateFolders, XdgFoldersOfSomebodyElseAreNotUsed)
{
    const bool root = ::geteuid() == 0;
    // The program's own folder is a file: never usable, so the XDG folders are chosen.
    ASSERT_TRUE(std::ofstream(At("opt.d")));
    struct Case {
        const char* what;
        bool needsRoot;
        std::function<void(const std::string& folder)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"open to others", false, [](const std::string& f) { ::chmod(f.c_str(), 0777); },
         "is writable by others"},
        {"shared with its group", false, [](const std::string& f) { ::chmod(f.c_str(), 0770); },
         "is writable by its group"},
        {"owned by another user", true,
         [](const std::string& f) { ::chown(f.c_str(), kNobodyId, kNobodyId); },
         "owned by user 65534"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) continue;
        QTemporaryDir dir;
        ::chmod(Native(dir.path()).c_str(), 0755);
        PathEnvironment env = env_;
        env.xdgConfigHome = In(dir, "config");
        env.xdgCacheHome = In(dir, "cache");
        for (const std::string& f : {env.configDir(), env.cacheDir()}) {
            ASSERT_TRUE(MakePrivateDir(f));
            c.make(f);
        }
        const ProgramPaths paths = ResolveProgramPaths(At("opt.d/Kestrix"), env);
        EXPECT_TRUE(paths.settingsPath.empty()) << paths.settingsPath;
        EXPECT_TRUE(paths.tempDir.empty()) << paths.tempDir;
        EXPECT_TRUE(paths.tempTextPath().empty());
        ASSERT_EQ(paths.refusals.size(), 2u);
        EXPECT_TRUE(paths.refusals[0].starts_with("settings are not kept: "));
        EXPECT_NE(paths.refusals[0].find(c.reason), std::string::npos) << paths.refusals[0];
        EXPECT_NE(paths.refusals[1].find(c.reason), std::string::npos) << paths.refusals[1];
        // Settings then read as defaults and are not written anywhere.
        Settings settings(paths.settingsPath);
        EXPECT_FALSE(settings.setEnglish(true));
        EXPECT_FALSE(std::ifstream(env.configDir() + "/Kestrix.ini"));
    }
}

// Only root can make a link that belongs to somebody else; the rule is the same for any
// user whose folder somebody else could write.
TEST_F(PrivateFolders, SettingsAreNeverWrittenThroughALinkOfSomebodyElse)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    const std::string victim = At("home/victim.txt");
    std::ofstream(victim) << "precious\n";
    const std::string ini = At("bin/Kestrix.ini");
    ASSERT_EQ(::symlink(victim.c_str(), ini.c_str()), 0);
    ASSERT_EQ(::lchown(ini.c_str(), kNobodyId, kNobodyId), 0);

    EXPECT_FALSE(Settings(ini).setEnglish(true));
    QFile check(QString::fromStdString(victim));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "precious\n");

    // A link of the user's own is followed, as before.
    ASSERT_EQ(::lchown(ini.c_str(), 0, 0), 0);
    EXPECT_TRUE(Settings(ini).setEnglish(true));
    EXPECT_TRUE(Settings(victim).english());
}

}  // namespace
