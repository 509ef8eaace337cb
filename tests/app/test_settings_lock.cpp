// The single-instance lock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "model/instance_lock.h"
#include "test_settings_files.h"

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Folder() const { return dir_.path(); }

    QTemporaryDir dir_;
};

TEST_F(InstanceLockTest, SecondAttemptFailsWhileHeld)
{
    InstanceLock first(Folder());
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(first.held());
    EXPECT_EQ(first.filePath(), Folder() + "/Kestrix.lock");
    EXPECT_TRUE(QFileInfo::exists(first.filePath()));

    InstanceLock second(Folder());
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(first.held());  // the failed attempt did not break the first lock

    first.release();
    EXPECT_FALSE(first.held());
    EXPECT_TRUE(second.acquire());
    EXPECT_TRUE(second.held());
}

TEST_F(InstanceLockTest, DestroyingTheHolderFreesTheLock)
{
    {
        InstanceLock first(Folder());
        ASSERT_TRUE(first.acquire());
        EXPECT_TRUE(first.acquire());  // asking again while holding it is fine
    }
    InstanceLock next(Folder());
    EXPECT_TRUE(next.acquire());
}

// Starts a child process that takes the lock and then waits to be killed.
pid_t StartHolder(const QString& folder, bool* acquired)
{
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        InstanceLock lock(folder);
        char result = lock.acquire() ? '1' : '0';
        (void)!::write(fds[1], &result, 1);
        for (;;) ::pause();
    }
    ::close(fds[1]);
    char result = '0';
    bool read = pid > 0 && ::read(fds[0], &result, 1) == 1;
    ::close(fds[0]);
    *acquired = read && result == '1';
    return pid;
}

TEST_F(InstanceLockTest, OtherProcessHoldsTheLockUntilItCrashes)
{
    bool childAcquired = false;
    pid_t child = StartHolder(Folder(), &childAcquired);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(childAcquired);

    InstanceLock mine(Folder());
    EXPECT_FALSE(mine.acquire());

    // A crash leaves the lock file behind; it must not block the next start.
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(QFileInfo::exists(mine.filePath()));
    EXPECT_TRUE(mine.acquire());
    EXPECT_TRUE(mine.held());
}

TEST_F(InstanceLockTest, NoUsableFolderLetsTheProgramRun)
{
    WriteBytes(Native(dir_.filePath("file")), "x");
    InstanceLock lock(dir_.filePath("file"));
    EXPECT_TRUE(lock.acquire());
    EXPECT_FALSE(lock.held());
    InstanceLock none{QString()};
    EXPECT_TRUE(none.acquire());
    EXPECT_FALSE(none.held());
}

TEST_F(InstanceLockTest, FolderIsTheRuntimeFolderWhenPrivate)
{
    QString runtime = dir_.filePath("run");
    ASSERT_TRUE(QDir().mkpath(runtime));
    ::chmod(Native(runtime).c_str(), 0700);
    PathEnvironment env;
    env.home = dir_.filePath("home");
    env.xdgRuntimeDir = runtime;
    EXPECT_EQ(InstanceLockFolder(env), runtime);
    EXPECT_FALSE(QFileInfo::exists(env.home));  // no fallback folder made
}

TEST_F(InstanceLockTest, FolderFallsBackToPrivateCacheFolder)
{
    QString shared = dir_.filePath("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    ::chmod(Native(shared).c_str(), 01777);
    struct Case {
        const char* name;
        QString runtime;
    };
    for (const Case& c : {Case{"unset", QString()}, Case{"relative", QString("run/user")},
                          Case{"world-writable", shared}, Case{"missing", dir_.filePath("gone")}}) {
        SCOPED_TRACE(c.name);
        PathEnvironment env;
        env.home = dir_.filePath("home");
        env.xdgRuntimeDir = c.runtime;
        QString expected = env.home + "/.cache/kestrix";
        EXPECT_EQ(InstanceLockFolder(env), expected);
        EXPECT_EQ(ModeOf(Native(expected)), 0700u);
    }
    PathEnvironment nothing;
    nothing.xdgRuntimeDir = shared;
    EXPECT_EQ(InstanceLockFolder(nothing), QString());
}

}  // namespace
