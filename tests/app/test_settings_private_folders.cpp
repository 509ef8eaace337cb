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

class PrivateFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ::chmod(Native(dir_.path()).c_str(), 0755);
        env_.home = At("home");
        env_.xdgConfigHome = At("config");
        env_.xdgCacheHome = At("cache");
        ASSERT_TRUE(QDir().mkpath(env_.home));
        ASSERT_TRUE(QDir().mkpath(At("bin")));
        ::chmod(Native(At("bin")).c_str(), 0755);
    }
    QString At(const QString& relative) const { return dir_.filePath(relative); }

    QTemporaryDir dir_;
    PathEnvironment env_;
};

TEST_F(PrivateFolders, ProgramFolderIsUsedOnlyWhenItIsTheUsersAlone)
{
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        bool needsRoot;
        std::function<void(const QString& bin)> make;
        bool used;
    };
    const Case cases[] = {
        {"own folder", false, [](const QString&) {}, true},
        {"shared with its group", false,
         [](const QString& bin) { ::chmod(Native(bin).c_str(), 0775); }, false},
        {"open to others", false, [](const QString& bin) { ::chmod(Native(bin).c_str(), 0757); },
         false},
        {"owned by another user", true,
         [](const QString& bin) {
             ASSERT_EQ(::chown(Native(bin).c_str(), kNobodyId, kNobodyId), 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) continue;
        QTemporaryDir dir;
        ::chmod(Native(dir.path()).c_str(), 0755);
        const QString bin = dir.filePath("bin");
        ASSERT_TRUE(QDir().mkpath(bin));
        ::chmod(Native(bin).c_str(), 0755);
        c.make(bin);
        PathEnvironment env = env_;
        env.xdgConfigHome = dir.filePath("config");
        env.xdgCacheHome = dir.filePath("cache");
        const ProgramPaths paths = ResolveProgramPaths(bin + "/Kestrix", env);
        ::chown(Native(bin).c_str(), ::geteuid(), ::getegid());
        ::chmod(Native(bin).c_str(), 0755);
        EXPECT_EQ(paths.programDirWritable, c.used);
        EXPECT_EQ(paths.settingsPath,
                  c.used ? bin + "/Kestrix.ini" : dir.filePath("config/kestrix/Kestrix.ini"));
        EXPECT_EQ(paths.tempDir, c.used ? bin : dir.filePath("cache/kestrix"));
        EXPECT_TRUE(paths.refusals.isEmpty());
    }
}

TEST_F(PrivateFolders, XdgFoldersOfSomebodyElseAreNotUsed)
{
    const bool root = ::geteuid() == 0;
    // The program's own folder is a file: never usable, so the XDG folders are chosen.
    QFile blocker(At("opt.d"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Case {
        const char* what;
        bool needsRoot;
        std::function<void(const QString& folder)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"open to others", false, [](const QString& f) { ::chmod(Native(f).c_str(), 0777); },
         "is writable by others"},
        {"shared with its group", false, [](const QString& f) { ::chmod(Native(f).c_str(), 0770); },
         "is writable by its group"},
        {"owned by another user", true,
         [](const QString& f) { ::chown(Native(f).c_str(), kNobodyId, kNobodyId); },
         "owned by user 65534"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) continue;
        QTemporaryDir dir;
        ::chmod(Native(dir.path()).c_str(), 0755);
        PathEnvironment env = env_;
        env.xdgConfigHome = dir.filePath("config");
        env.xdgCacheHome = dir.filePath("cache");
        for (const QString& f : {env.configDir(), env.cacheDir()}) {
            ASSERT_TRUE(MakePrivateDir(f));
            c.make(f);
        }
        const ProgramPaths paths = ResolveProgramPaths(At("opt.d/Kestrix"), env);
        EXPECT_TRUE(paths.settingsPath.isEmpty()) << paths.settingsPath.toStdString();
        EXPECT_TRUE(paths.tempDir.isEmpty()) << paths.tempDir.toStdString();
        EXPECT_TRUE(paths.tempTextPath().isEmpty());
        ASSERT_EQ(paths.refusals.size(), 2);
        EXPECT_TRUE(paths.refusals[0].startsWith("settings are not kept: "));
        EXPECT_TRUE(paths.refusals[0].contains(c.reason)) << paths.refusals[0].toStdString();
        EXPECT_TRUE(paths.refusals[1].contains(c.reason)) << paths.refusals[1].toStdString();
        // Settings then read as defaults and are not written anywhere.
        Settings settings(paths.settingsPath);
        EXPECT_FALSE(settings.setEnglish(true));
        EXPECT_FALSE(QFile::exists(env.configDir() + "/Kestrix.ini"));
    }
}

// Only root can make a link that belongs to somebody else; the rule is the same for any
// user whose folder somebody else could write.
TEST_F(PrivateFolders, SettingsAreNeverWrittenThroughALinkOfSomebodyElse)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    const QString victim = At("home/victim.txt");
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("precious\n");
    file.close();
    const QString ini = At("bin/Kestrix.ini");
    ASSERT_TRUE(QFile::link(victim, ini));
    ASSERT_EQ(::lchown(Native(ini).c_str(), kNobodyId, kNobodyId), 0);

    EXPECT_FALSE(Settings(ini).setEnglish(true));
    QFile check(victim);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "precious\n");

    // A link of the user's own is followed, as before.
    ASSERT_EQ(::lchown(Native(ini).c_str(), 0, 0), 0);
    EXPECT_TRUE(Settings(ini).setEnglish(true));
    EXPECT_TRUE(Settings(victim).english());
}

}  // namespace
