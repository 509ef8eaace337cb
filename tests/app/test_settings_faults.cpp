// Faults around the settings file: a disk that fills up during a write, a device in the
// file's place, a user who may not read or write it, odd values, and folders that other
// users can write to. Each case runs in a fresh folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <climits>
#include <functional>
#include <optional>
#include <string>

#include "model/instance_lock.h"
#include "model/program_paths.h"
#include "model/settings.h"
#include "platform/profile.h"
#include "support/fault_files.h"
#include "test_settings_files.h"

namespace {

// A fresh folder per case, open to the unprivileged account the permission checks use.
class Folder {
public:
    Folder()
    {
        EXPECT_TRUE(dir_.isValid());
        ::chmod(Native(dir_.path()).c_str(), 0755);
    }
    std::string File(const char* name = "Kestrix.ini") const { return Native(dir_.filePath(name)); }
    std::string Path(const char* name = "Kestrix.ini") const { return File(name); }
    std::string Root() const { return Native(dir_.path()); }
    // Everything in `sub` (hidden temporary files included).
    QStringList Entries(const char* sub = ".") const
    {
        return QDir(dir_.filePath(sub))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir dir_;
};

// ---------------------------------------------------------------------------------------
// A disk that fills up while the new file is written: the write fails and the old file
// stays byte for byte, with no temporary file left beside it.

struct FullDiskCase {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file yet
    const char* key;
    std::string value;
};

const std::string kSettingsBefore =
    "; kept by hand\r\n[Setting]\r\nLanguage=en\r\nGray=1\r\nBackgroundImage=/pictures/sky.png\r\n";

// clang-format off
const FullDiskCase kFullDiskCases[] = {
    {"KeyReplaced",      kSettingsBefore,                      "Language",        "jp"},
    {"KeyAppended",      kSettingsBefore,                      "LcdOn",           "65535"},
    {"LongValue",        kSettingsBefore,                      "BackgroundImage", std::string(200, 'p')},
    {"SectionAppended",  std::string("[Other]\r\nA=1\r\n"),    "Language",        "jp"},
    {"LargeOldFile",     std::string(1 << 16, ';') + "\r\n" + kSettingsBefore, "Gray", "0"},
    {"NoFileYet",        std::nullopt,                         "Language",        "jp"},
};
// clang-format on

TEST(SettingsFaults, FullDiskLeavesTheOldFileByteForByte)
{
    for (const FullDiskCase& c : kFullDiskCases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        if (c.before) WriteBytes(folder.File(), *c.before);
        bool written = true;
        {
            // Room for less than the old file: the new, longer one cannot be written.
            FileSizeLimit full(c.before ? c.before->size() / 2 : 0);
            ASSERT_TRUE(full.active());
            written = WritePrivateProfileString("Setting", c.key, c.value, folder.File());
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadBytes(folder.File()), c.before);
        EXPECT_EQ(folder.Entries(), c.before ? QStringList{"Kestrix.ini"} : QStringList{});
    }
}

TEST(SettingsFaults, FullDiskKeepsWhatTheProgramReads)
{
    Folder folder;
    WriteBytes(folder.File(), kSettingsBefore);
    Settings settings(folder.Path());
    {
        FileSizeLimit full(8);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(settings.setEnglish(false));
        EXPECT_FALSE(settings.setBackgroundImage("/pictures/other.png"));
        EXPECT_FALSE(settings.clear(SettingKey::Gray));
    }
    EXPECT_TRUE(settings.english());
    EXPECT_EQ(settings.backgroundImage(), "/pictures/sky.png");
    EXPECT_EQ(settings.gray(), 1);
    // Once there is room again, the next write goes through.
    EXPECT_TRUE(settings.setGray(0));
    EXPECT_EQ(settings.gray(), 0);
}

// ---------------------------------------------------------------------------------------
// A device in the file's place (directly or through a link): it reads as nothing, every
// write fails, and the device stays a device.

// A device that takes no byte, at `path`: a private node, or the system's /dev/full when
// this process can make no node and cannot write into /dev (so nothing can replace it).
bool PlaceFullDevice(const std::string& path)
{
    if (MakeFullDevice(path)) return true;
    return ::access("/dev", W_OK) != 0 && ::symlink("/dev/full", path.c_str()) == 0;
}

TEST(SettingsFaults, DeviceInPlaceOfTheFileReadsDefaultsAndRefusesWrites)
{
    struct Case {
        const char* name;
        bool throughLink;
    };
    for (const Case& c : {Case{"device", false}, Case{"link to a device", true}}) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const std::string device = folder.File("full");
        if (!PlaceFullDevice(device)) GTEST_SKIP() << "no device that refuses writes";
        std::string path = device;
        if (c.throughLink) {
            path = folder.File();
            ASSERT_EQ(::symlink("full", path.c_str()), 0);
        }
        Settings settings(path);
        EXPECT_FALSE(settings.english());
        EXPECT_EQ(settings.lcdOn(), 65535u);
        EXPECT_FALSE(settings.setEnglish(true));
        EXPECT_FALSE(settings.setLcdOn(255));
        EXPECT_FALSE(WritePrivateProfileString("Setting", "Gray", std::nullopt, path));
        EXPECT_TRUE(IsCharacterDevice(device));
        EXPECT_EQ(folder.Entries().size(), c.throughLink ? 2 : 1)
            << folder.Entries().join(' ').toStdString();
    }
}

// ---------------------------------------------------------------------------------------
// A user who may not read or write: run as an unprivileged account (when the tests run as
// root, whom permissions do not stop) in a child process.

struct PermissionCase {
    const char* name;
    mode_t folderMode;               // of the folder holding the file
    std::optional<mode_t> fileMode;  // nullopt: no file
    bool readsFile;                  // the value in the file is seen (else the default)
};

// clang-format off
const PermissionCase kPermissionCases[] = {
    {"UnreadableFile",           0777, 0000, false},
    {"ReadOnlyFile",             0777, 0444, true },
    {"ReadOnlyFolder",           0555, 0666, true },
    {"ReadOnlyFolderNoFile",     0555, std::nullopt, false},
    {"FolderWithoutSearch",      0666, 0666, false},
};
// clang-format on

TEST(SettingsFaults, FileTheUserMayNotWriteStaysAsItWas)
{
    const std::string before = "[Setting]\r\nLanguage=en\r\nLcdOn=255\r\n";
    for (const PermissionCase& c : kPermissionCases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const std::string sub = folder.Root() + "/settings";
        ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
        const std::string file = sub + "/Kestrix.ini";
        if (c.fileMode) {
            WriteBytes(file, before);
            ::chmod(file.c_str(), *c.fileMode);
        }
        ::chmod(sub.c_str(), c.folderMode);

        const std::string& path = file;
        const bool readsFile = c.readsFile;
        const ChildOutcome outcome = RunInChild(
            [path, readsFile] {
                Settings settings(path);
                const bool read = settings.english() == readsFile &&
                                  settings.lcdOn() == (readsFile ? 255u : 65535u);
                const bool refused = !settings.setEnglish(false) && !settings.setLcdOn(1) &&
                                     !settings.clear(SettingKey::LcdOn);
                return read && refused;
            },
            ChildLimits{20, 0, true});
        ::chmod(sub.c_str(), 0755);
        if (c.fileMode) ::chmod(file.c_str(), 0644);
        ASSERT_TRUE(outcome.started);
        if (outcome.code == 125) GTEST_SKIP() << "cannot change to an unprivileged account";
        EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
        EXPECT_EQ(ReadBytes(file), c.fileMode ? std::optional<std::string>(before) : std::nullopt);
        EXPECT_EQ(folder.Entries("settings"),
                  c.fileMode ? QStringList{"Kestrix.ini"} : QStringList{});
    }
}

// ---------------------------------------------------------------------------------------
// Values with blanks, signs, quotes and mixed-case duplicates, read the way atoi reads.

struct OddValueCase {
    const char* lines;  // section "Setting"
    std::function<void(const Settings&)> check;
};

TEST(SettingsFaults, OddValuesReadAsTheirNumbers)
{
    // clang-format off
    const OddValueCase cases[] = {
        {"Gray= +1 ",                       [](const Settings& s) { EXPECT_EQ(s.gray(), 1); }},
        {"Gray=-0",                         [](const Settings& s) { EXPECT_EQ(s.gray(), 0); }},
        {"IntervalTime=+250",               [](const Settings& s) { EXPECT_EQ(s.intervalTime(), 250); }},
        {"IntervalTime=- 5",                [](const Settings& s) { EXPECT_EQ(s.intervalTime(), 1000); }},
        {"IntervalTime=99999999999",        [](const Settings& s) { EXPECT_EQ(s.intervalTime(), INT_MAX); }},
        {"IntervalTime=-99999999999",       [](const Settings& s) { EXPECT_EQ(s.intervalTime(), 1000); }},
        {"IntervalTime=\"500\"",            [](const Settings& s) { EXPECT_EQ(s.intervalTime(), 500); }},
        {"LcdOn=-1",                        [](const Settings& s) { EXPECT_EQ(s.lcdOn(), 0xFFFFFFFFu); }},
        {"LcdOn=\t16777215 dots",           [](const Settings& s) { EXPECT_EQ(s.lcdOn(), 0x00FFFFFFu); }},
        {"LcdGrid=''",                      [](const Settings& s) { EXPECT_EQ(s.lcdGrid(), 0u); }},
        {"LcdOff=\"\"",                     [](const Settings& s) { EXPECT_EQ(s.lcdOff(), 4210752u); }},
        {"TextColor=\"255\"",               [](const Settings& s) { EXPECT_EQ(s.textColor(), 255u); }},
        {"TextColor=-2147483648",           [](const Settings& s) { EXPECT_EQ(s.textColor(), 0x80000000u); }},
        {"TopMost=+0",                      [](const Settings& s) { EXPECT_FALSE(s.topMost()); }},
        {"TopMost= 1 (on top)",             [](const Settings& s) { EXPECT_TRUE(s.topMost()); }},
        {"MethodType=99999999999",          [](const Settings& s) { EXPECT_TRUE(s.withLoad()); }},
        {"MethodType=-99999999999",         [](const Settings& s) { EXPECT_FALSE(s.withLoad()); }},
        {"language=en\r\nLANGUAGE=jp",      [](const Settings& s) { EXPECT_TRUE(s.english()); }},
        {"LANGUAGE=jp\r\nlanguage=en",      [](const Settings& s) { EXPECT_FALSE(s.english()); }},
        {"Language =en\r\n[SETTING]\r\nLanguage=jp",
                                            [](const Settings& s) { EXPECT_TRUE(s.english()); }},
        {"Lang uage=en",                    [](const Settings& s) { EXPECT_FALSE(s.english()); }},
    };
    // clang-format on
    for (const OddValueCase& c : cases) {
        SCOPED_TRACE(c.lines);
        Folder folder;
        WriteBytes(folder.File(), std::string("[Setting]\r\n") + c.lines + "\r\n");
        c.check(Settings(folder.Path()));
    }
}

TEST(SettingsFaults, MixedCaseDuplicateKeyIsWrittenOnceInItsFirstPlace)
{
    Folder folder;
    WriteBytes(folder.File(), "[setting]\r\nlanguage=en\r\n[SETTING]\r\nLANGUAGE=en\r\n");
    ASSERT_TRUE(Settings(folder.Path()).setEnglish(false));
    EXPECT_EQ(ReadBytes(folder.File()), "[setting]\r\nlanguage=jp\r\n[SETTING]\r\nLANGUAGE=en\r\n");
    EXPECT_FALSE(Settings(folder.Path()).english());
}

// ---------------------------------------------------------------------------------------
// Folders other users can write to. There, anybody may put a link named like the file
// the program writes next, and the program would write wherever the link points.

TEST(SettingsFaults, LockFolderIsNeverOneOthersCanWrite)
{
    struct Case {
        const char* name;
        mode_t cacheMode;  // of an existing "<cache>/kestrix"
        bool usable;
    };
    for (const Case& c :
         {Case{"private", 0700, true}, Case{"readable by all", 0755, true},
          Case{"writable by the group", 0770, false}, Case{"writable by all", 0777, false},
          Case{"sticky and writable by all", 01777, false}}) {
        SCOPED_TRACE(c.name);
        Folder folder;
        PathEnvironment env;
        env.home = folder.Root() + "/home";
        env.xdgCacheHome = folder.Root() + "/cache";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(env.cacheDir())));
        ::chmod(env.cacheDir().c_str(), c.cacheMode);
        EXPECT_EQ(InstanceLockFolder(env), c.usable ? env.cacheDir() : std::string());
    }
}

TEST(SettingsFaults, LockFolderThroughALinkToASharedFolderIsRefused)
{
    Folder folder;
    const std::string shared = folder.Root() + "/shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ::chmod(shared.c_str(), 01777);
    ASSERT_EQ(::mkdir((folder.Root() + "/cache").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(shared.c_str(), (folder.Root() + "/cache/kestrix").c_str()), 0);
    PathEnvironment env;
    env.home = folder.Root() + "/home";
    env.xdgCacheHome = folder.Root() + "/cache";
    env.xdgRuntimeDir = folder.Root() + "/shared";
    EXPECT_EQ(InstanceLockFolder(env), "");
}

// A program folder that every user may write to (a copy run from a shared folder) is no
// place for the settings and temp files: anybody could plant "Kestrix.ini" or "temp.txt"
// there as a link to a file of the user's, and the writes follow links. Such a folder is
// treated as not writable, and the XDG folders are used.
TEST(SettingsFaults, ProgramFolderOthersCanWriteIsNotUsedForFiles)
{
    for (mode_t mode : {mode_t{0777}, mode_t{01777}}) {
        SCOPED_TRACE(mode);
        Folder folder;
        const std::string bin = folder.Root() + "/shared-bin";
        ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);
        ::chmod(bin.c_str(), mode);
        PathEnvironment env;
        env.home = folder.Root() + "/home";
        env.xdgConfigHome = folder.Root() + "/config";
        env.xdgCacheHome = folder.Root() + "/cache";
        const ProgramPaths paths = ResolveProgramPaths(bin + "/Kestrix", env);
        EXPECT_EQ(paths.programDir, bin);
        EXPECT_FALSE(paths.programDirWritable);
        EXPECT_EQ(paths.settingsPath, folder.File("config/kestrix/Kestrix.ini"));
        EXPECT_EQ(paths.tempDir, folder.File("cache/kestrix"));
    }
}

}  // namespace
