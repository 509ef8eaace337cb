// Where the settings file and the temporary files go.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <string>

#include "model/program_paths.h"
#include "model/settings.h"
#include "test_settings_files.h"

namespace {

// A program file path paired with the settings file name expected from it.
struct NameCase {
    const char* programFile;
    const char* settingsName;
};

// clang-format off
const NameCase kNameCases[] = {
    {"/opt/kestrix-2.3.1/bin/Kestrix",  "Kestrix.ini"},
    {"/a.b/c.d/kestrix.bin",            "kestrix.ini"},
    {"/x/Kestrix.exe",                  "Kestrix.ini"},
    {"/x/a.b.c",                        "a.b.ini"},
    {"/x/Kestrix.",                     "Kestrix.ini"},
    {"/x.y/.kestrix",                   ".kestrix.ini"},
    {"Kestrix",                         "Kestrix.ini"},
    {"",                                "Kestrix.ini"},
};
// clang-format on

TEST(ProgramPaths, SettingsNameFollowsTheProgramFile)
{
    // The last extension of the base name is dropped and ".ini" is added. Dots in folder names are
    // ignored, and a leading dot is not an extension: "a.b.c" gives "a.b.ini", "Kestrix." gives
    // "Kestrix.ini", and ".kestrix" gives ".kestrix.ini". An empty path gives "Kestrix.ini".
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.programFile);
        EXPECT_EQ(SettingsFileName(c.programFile), c.settingsName);
    }
}

TEST(ProgramPaths, FolderOfTheProgramFile)
{
    // A relative program file is expected to resolve against the current directory.
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    const std::string here = cwd;
    struct Case {
        std::string file;
        std::string folder;
    };
    // clang-format off
    const Case cases[] = {
        {"/opt/kestrix/bin/Kestrix",   "/opt/kestrix/bin"},
        {"/Kestrix",                   "/"},
        {"/a/./b/../c/Kestrix",        "/a/c"},
        {"//a//b/Kestrix",             "/a/b"},
        {"/../Kestrix",                "/"},
        {"/opt/k\xFF\xFE/Kestrix",      "/opt/k\xFF\xFE"},  // bytes that are no UTF-8 stay
        {"bin/Kestrix",                (here == "/" ? "" : here) + "/bin"},
        {"",                           ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(AbsoluteFolderOf(c.file), c.folder);
    }
}

// Only home is created here. The config and cache folders start out missing, so a test can see
// whether resolving the paths created them.
class ProgramPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        env_.home = At("home");
        env_.xdgConfigHome = At("config");
        env_.xdgCacheHome = At("cache");
        ASSERT_TRUE(MakePath(env_.home));
    }
    std::string At(const char* relative) const { return Native(dir_.filePath(relative)); }

    QTemporaryDir dir_;
    PathEnvironment env_;
};

// A writable program folder holds the settings and both temporary files. The dots in the folder
// name must not affect how the name is handled.
TEST_F(ProgramPathsTest, WritableProgramFolderKeepsEverythingBesideTheProgram)
{
    const std::string folder = At("kestrix-2.3.1/bin.d");
    ASSERT_TRUE(MakePath(folder));
    ProgramPaths paths = ResolveProgramPaths(folder + "/Kestrix", env_);
    EXPECT_TRUE(paths.programDirWritable);
    EXPECT_EQ(paths.programFile, folder + "/Kestrix");
    EXPECT_EQ(paths.programDir, folder);
    EXPECT_EQ(paths.settingsPath, folder + "/Kestrix.ini");
    EXPECT_EQ(paths.tempDir, folder);
    EXPECT_EQ(paths.tempTextPath(), folder + "/temp.txt");
    EXPECT_EQ(paths.tempPngPath(), folder + "/temp.png");
    // Nothing is created in the XDG folders.
    EXPECT_EQ(ModeOf(env_.xdgConfigHome), 0u);
    EXPECT_EQ(ModeOf(env_.xdgCacheHome), 0u);
}

// Checks the fallback layout: settings in configDir and temporary files in cacheDir. Both folders
// must exist with mode 0700.
void ExpectXdgLayout(const ProgramPaths& paths, const std::string& configDir,
                     const std::string& cacheDir)
{
    EXPECT_FALSE(paths.programDirWritable);
    EXPECT_EQ(paths.settingsPath, configDir + "/Kestrix.ini");
    EXPECT_EQ(paths.tempDir, cacheDir);
    EXPECT_EQ(paths.tempTextPath(), cacheDir + "/temp.txt");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(configDir)).isDir());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(cacheDir)).isDir());
    EXPECT_EQ(ModeOf(configDir), 0700u);
    EXPECT_EQ(ModeOf(cacheDir), 0700u);
}

TEST_F(ProgramPathsTest, UnwritableProgramFolderUsesXdgFolders)
{
    // A "folder" that is a regular file cannot be written, even by root.
    WriteBytes(At("opt.d"), "x");
    ProgramPaths paths = ResolveProgramPaths(At("opt.d/Kestrix"), env_);
    // programDir still names the given folder even though it cannot be used for writing.
    EXPECT_EQ(paths.programDir, At("opt.d"));  // help documents are still looked for there
    ExpectXdgLayout(paths, At("config/kestrix"), At("cache/kestrix"));
    // The settings then work in the new place.
    Settings settings(paths.settingsPath);
    ASSERT_TRUE(settings.setEnglish(true));
    EXPECT_TRUE(Settings(paths.settingsPath).english());
}

// The prefix has a share/kestrix folder beside bin. With that, the XDG layout is expected although
// this user can write to bin.
TEST_F(ProgramPathsTest, InstalledCopyUsesXdgFoldersEvenInTheUsersOwnFolder)
{
    // root running /usr/bin/Kestrix of the package, or a user's ~/.local install.
    const std::string prefix = At("prefix");
    ASSERT_TRUE(MakePath(prefix + "/bin"));
    ASSERT_TRUE(MakePath(prefix + "/share/kestrix"));
    ProgramPaths paths = ResolveProgramPaths(prefix + "/bin/Kestrix", env_);
    EXPECT_EQ(paths.programDir, prefix + "/bin");
    ExpectXdgLayout(paths, At("config/kestrix"), At("cache/kestrix"));
}

TEST_F(ProgramPathsTest, ReadOnlyProgramFolderUsesXdgFolders)
{
    const std::string folder = At("installed");
    ASSERT_TRUE(MakePath(folder));
    // The paths are resolved while the folder is read-only. The mode is restored before the skip
    // or any check, so the temporary folder can still be removed.
    bool blocked = ReadOnlyFolderBlocksWrites(folder);
    ProgramPaths paths = ResolveProgramPaths(folder + "/Kestrix", env_);
    ::chmod(folder.c_str(), 0700);
    if (!blocked) GTEST_SKIP() << "permissions do not stop this user (root)";
    ExpectXdgLayout(paths, At("config/kestrix"), At("cache/kestrix"));
}

// Unset or relative XDG values are ignored in favour of home/.config and home/.cache.
TEST_F(ProgramPathsTest, XdgFallsBackToHomeAndIgnoresRelativeValues)
{
    WriteBytes(At("opt.d"), "x");
    struct Case {
        const char* name;
        std::string config;
        std::string cache;
    };
    for (const Case& c : {Case{"unset", "", ""}, Case{"relative", "rel/config", "rel/cache"}}) {
        SCOPED_TRACE(c.name);
        PathEnvironment env = env_;
        env.xdgConfigHome = c.config;
        env.xdgCacheHome = c.cache;
        ProgramPaths paths = ResolveProgramPaths(At("opt.d/Kestrix"), env);
        ExpectXdgLayout(paths, env.home + "/.config/kestrix", env.home + "/.cache/kestrix");
    }
}

// An existing config folder keeps its 0755 mode, and the settings file already in it is the one
// read.
TEST_F(ProgramPathsTest, ExistingConfigFolderIsLeftAlone)
{
    const std::string config = At("config/kestrix");
    ASSERT_TRUE(MakePath(config));
    ::chmod(config.c_str(), 0755);
    WriteBytes(config + "/Kestrix.ini", "[Setting]\r\nLanguage=en\r\n");
    WriteBytes(At("opt.d"), "x");
    ProgramPaths paths = ResolveProgramPaths(At("opt.d/Kestrix"), env_);
    EXPECT_EQ(ModeOf(config), 0755u);
    EXPECT_TRUE(Settings(paths.settingsPath).english());
}

// With nothing known, the settings path is empty. Writes then fail and reads give defaults, so
// TopMost stays true.
TEST_F(ProgramPathsTest, NoHomeMeansDefaultsOnly)
{
    PathEnvironment env;  // nothing known
    ProgramPaths paths = ResolveProgramPaths(std::string(), env);
    EXPECT_FALSE(paths.programDirWritable);
    EXPECT_TRUE(paths.settingsPath.empty());
    EXPECT_TRUE(paths.tempDir.empty());
    Settings settings(paths.settingsPath);
    EXPECT_FALSE(settings.setTopMost(false));
    EXPECT_TRUE(settings.topMost());
}

// Only the levels that are created get mode 0700, and the existing "a" keeps 0751. A target that
// already exists returns true. A parent that is a regular file, or a relative path, returns false.
TEST_F(ProgramPathsTest, MakePrivateDirCreatesMissingLevelsOnly)
{
    ASSERT_TRUE(MakePath(At("a")));
    ::chmod(At("a").c_str(), 0751);
    EXPECT_TRUE(MakePrivateDir(At("a/b/c")));
    EXPECT_EQ(ModeOf(At("a")), 0751u);
    EXPECT_EQ(ModeOf(At("a/b")), 0700u);
    EXPECT_EQ(ModeOf(At("a/b/c")), 0700u);
    EXPECT_TRUE(MakePrivateDir(At("a/b/c")));  // already there
    WriteBytes(At("f"), "x");
    EXPECT_FALSE(MakePrivateDir(At("f/g")));
    EXPECT_FALSE(MakePrivateDir("relative/dir"));
}

TEST(ProgramPaths, CurrentProgramFileIsThisTest)
{
    const std::string file = CurrentProgramFile();
    // The result must equal the canonical path of /proc/self/exe, and this test binary is named
    // test_settings.
    EXPECT_EQ(file, Native(QFileInfo("/proc/self/exe").canonicalFilePath()));
    EXPECT_TRUE(file.ends_with("/test_settings")) << file;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // name_ keeps only the pointer, so name must outlive the object; the string literals used here
    // do. A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old value is copied because setenv may invalidate the pointer that getenv returned.
        // An unset variable leaves old_ empty, so the destructor unsets it again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// With HOME unset, home comes from the password entry. An absolute XDG_CONFIG_HOME gets "/kestrix"
// appended. An unset XDG_CACHE_HOME falls back to home/.cache/kestrix.
TEST(ProgramPaths, EnvironmentFromProcess)
{
    ScopedEnv home("HOME", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", "/srv/cfg");
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    PathEnvironment env = PathEnvironment::FromProcess();
    // Without $HOME the password database names the home folder.
    struct passwd* pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(env.home, pw->pw_dir);
    EXPECT_EQ(env.configDir(), "/srv/cfg/kestrix");
    EXPECT_EQ(env.cacheDir(), env.home + "/.cache/kestrix");
}

}  // namespace
