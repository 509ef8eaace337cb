// The settings file shared between processes and read many times: two processes that
// change keys at the same moment both keep their change (the read-modify-write is
// locked), and a start that reads every key reads a big file once, while a change by
// another process is still seen at the next read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "model/settings.h"
#include "platform/profile.h"
#include "support/fault_files.h"
#include "test_settings_files.h"

namespace {

// Bytes this process has read through read() and the like, from /proc/self/io.
long long BytesRead()
{
    long long bytes = -1;
    if (FILE* f = std::fopen("/proc/self/io", "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "rchar: %lld", &bytes) == 1) break;
        std::fclose(f);
    }
    return bytes;
}

TEST(SettingsShared, WritersAtTheSameMomentKeepEveryChange)
{
    QTemporaryDir dir;
    const std::string ini = Native(dir.filePath("Kestrix.ini"));
    WriteBytes(ini, "[Setting]\r\nLanguage=en\r\n");
    constexpr int kWriters = 6;
    constexpr int kKeys = 40;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(go[1]);
            char c;
            (void)!::read(go[0], &c, 1);  // all start together
            ::alarm(60);
            bool ok = true;
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = "W" + std::to_string(w) + "K" + std::to_string(k);
                ok = WritePrivateProfileString("Setting", key, std::to_string(k), ini) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        writers.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);  // end of file: every writer starts
    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }
    int lost = 0;
    for (int w = 0; w < kWriters; ++w) {
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "W" + std::to_string(w) + "K" + std::to_string(k);
            if (GetPrivateProfileString("Setting", key, "lost", ini) != std::to_string(k)) ++lost;
        }
    }
    EXPECT_EQ(lost, 0) << "changes lost of " << kWriters * kKeys;
    EXPECT_EQ(GetPrivateProfileString("Setting", "Language", "", ini), "en");
}

// A settings file of 16 MiB (a section of junk before ours): every key the program reads
// at a start costs one read of the file, not one each.
TEST(SettingsShared, BigFileIsReadOncePerStart)
{
    QTemporaryDir dir;
    const std::string ini = Native(dir.filePath("Kestrix.ini"));
    std::string text = "[Junk]\r\n";
    while (text.size() < (16u << 20))
        text += "key" + std::to_string(text.size()) + "=junk value\r\n";
    text += "[Setting]\r\nLanguage=en\r\nIntervalTime=500\r\n";
    WriteBytes(ini, text);
    const ChildOutcome outcome = RunInChild([&ini, size = text.size()] {
        const long long before = BytesRead();
        const Settings settings(ini);
        bool right = settings.english() && settings.intervalTime() == 500;
        for (const SettingRow& row : kSettingRows) (void)settings.text(row.key);
        for (int i = 0; i < 10; ++i) right = right && settings.english();
        const long long read = BytesRead() - before;
        std::fprintf(stderr, "read %lld bytes of a %zu-byte file\n", read, size);
        return right && before >= 0 && read < 2 * static_cast<long long>(size);
    });
    EXPECT_FALSE(outcome.Hung());
    EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
}

// Kept only while unchanged: a change by another process, or an edit in place of the same
// size, is read at the next call.
TEST(SettingsShared, ChangesByOthersAreSeenAtTheNextRead)
{
    QTemporaryDir dir;
    const std::string ini = Native(dir.filePath("Kestrix.ini"));
    WriteBytes(ini, "[Setting]\r\nLanguage=en\r\n");
    EXPECT_EQ(GetPrivateProfileString("Setting", "Language", "", ini), "en");

    const ChildOutcome other =
        RunInChild([&ini] { return WritePrivateProfileString("Setting", "Language", "jp", ini); });
    ASSERT_TRUE(other.Passed());
    EXPECT_EQ(GetPrivateProfileString("Setting", "Language", "", ini), "jp");

    // In place, same size, the same file: its times change.
    struct stat before {};
    ASSERT_EQ(::stat(ini.c_str(), &before), 0);
    {
        const int fd = ::open(ini.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "de", 2, 20), 2);
        timespec times[2] = {before.st_atim, before.st_mtim};
        times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
        ::futimens(fd, times);
        ::close(fd);
    }
    EXPECT_EQ(GetPrivateProfileString("Setting", "Language", "", ini), "de");
    // Gone: the defaults.
    ::unlink(ini.c_str());
    EXPECT_EQ(GetPrivateProfileString("Setting", "Language", "none", ini), "none");
}

}  // namespace
