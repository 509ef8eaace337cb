// The single-instance lock.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "model/instance_lock.h"
#include "test_settings_files.h"

namespace {

// Each test gets a fresh temporary folder to hold the lock file.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    std::string Folder() const { return Native(dir_.path()); }
    std::string At(const char* name) const { return Native(dir_.filePath(name)); }

    QTemporaryDir dir_;
};

// Two lock objects in the same process still exclude each other. While the lock is held, the lock
// file Kestrix.lock exists in the folder.
TEST_F(InstanceLockTest, SecondAttemptFailsWhileHeld)
{
    InstanceLock first(Folder());
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(first.held());
    EXPECT_EQ(first.filePath(), Folder() + "/Kestrix.lock");
    EXPECT_TRUE(ReadBytes(first.filePath()));

    InstanceLock second(Folder());
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.held());
    // A refused attempt must leave the holder's lock in place.
    EXPECT_TRUE(first.held());  // the failed attempt did not break the first lock

    // Once the first lock is released, the second can take it.
    first.release();
    EXPECT_FALSE(first.held());
    EXPECT_TRUE(second.acquire());
    EXPECT_TRUE(second.held());
}

// Calling acquire again while holding the lock returns true. Destroying the holder frees the lock
// for the next one.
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
pid_t StartHolder(const std::string& folder, bool* acquired)
{
    // The pipe carries one byte from the child: '1' if it got the lock, '0' if not. The parent
    // blocks on that byte, so the test never checks the lock before the child has tried.
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t pid = ::fork();
    // The child keeps its lock until it is killed, because pause only returns for a signal.
    if (pid == 0) {
        ::close(fds[0]);
        InstanceLock lock(folder);
        char result = lock.acquire() ? '1' : '0';
        (void)!::write(fds[1], &result, 1);
        for (;;) ::pause();
    }
    ::close(fds[1]);
    char result = '0';
    // If fork failed, pid is -1 and nothing is read. A failed or short read counts as not
    // acquired.
    bool read = pid > 0 && ::read(fds[0], &result, 1) == 1;
    ::close(fds[0]);
    *acquired = read && result == '1';
    // Returns -1 if pipe or fork failed; callers assert that the result is positive.
    return pid;
}

// The lock belongs to the holding process, not to the file. Once the child is killed, the file it
// leaves behind does not block the next acquire.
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
    EXPECT_TRUE(ReadBytes(mine.filePath()));
    EXPECT_TRUE(mine.acquire());
    EXPECT_TRUE(mine.held());
}

// Programs started from the running copy (a browser, a viewer) must not keep the lock
// once the copy has ended.
TEST_F(InstanceLockTest, ProgramsStartedByTheHolderDoNotKeepTheLock)
{
    // The lock is held through a unique_ptr so that reset() can destroy it while the spawned
    // program keeps running.
    auto first = std::make_unique<InstanceLock>(Folder());
    ASSERT_TRUE(first->acquire());
    char sleepName[] = "sleep";
    char endless[] = "infinity";
    char* argv[] = {sleepName, endless, nullptr};
    pid_t started = -1;
    // posix_spawnp finds "sleep" on PATH and passes on this process's environment. The spawned
    // program outlives the lock object.
    ASSERT_EQ(::posix_spawnp(&started, "sleep", nullptr, nullptr, argv, environ), 0);
    first.reset();  // the copy ends; what it started runs on

    // The lock must be free even though the program started by the holder still runs.
    InstanceLock next(Folder());
    EXPECT_TRUE(next.acquire());
    EXPECT_TRUE(next.held());
    ::kill(started, SIGKILL);
    ::waitpid(started, nullptr, 0);
}

// When the folder is a regular file, or the path is empty, acquire reports success so the program
// still starts, but held stays false.
TEST_F(InstanceLockTest, NoUsableFolderLetsTheProgramRun)
{
    WriteBytes(At("file"), "x");
    InstanceLock lock(At("file"));
    EXPECT_TRUE(lock.acquire());
    EXPECT_FALSE(lock.held());
    InstanceLock none{std::string()};
    EXPECT_TRUE(none.acquire());
    EXPECT_FALSE(none.held());
}

// An absolute runtime folder that exists with mode 0700 is used as it is, and nothing is created
// under home.
TEST_F(InstanceLockTest, FolderIsTheRuntimeFolderWhenPrivate)
{
    const std::string runtime = At("run");
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    ::chmod(runtime.c_str(), 0700);
    PathEnvironment env;
    env.home = At("home");
    env.xdgRuntimeDir = runtime;
    EXPECT_EQ(InstanceLockFolder(env), runtime);
    EXPECT_EQ(ModeOf(env.home), 0u);  // no fallback folder made
}

// An unset, relative, world-writable (01777) or missing runtime folder falls back to
// home/.cache/kestrix. That folder is created with mode 0700.
TEST_F(InstanceLockTest, FolderFallsBackToPrivateCacheFolder)
{
    const std::string shared = At("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ::chmod(shared.c_str(), 01777);
    struct Case {
        const char* name;
        std::string runtime;
    };
    for (const Case& c : {Case{"unset", ""}, Case{"relative", "run/user"},
                          Case{"world-writable", shared}, Case{"missing", At("gone")}}) {
        SCOPED_TRACE(c.name);
        PathEnvironment env;
        env.home = At("home");
        env.xdgRuntimeDir = c.runtime;
        const std::string expected = env.home + "/.cache/kestrix";
        EXPECT_EQ(InstanceLockFolder(env), expected);
        EXPECT_EQ(ModeOf(expected), 0700u);
    }
    PathEnvironment nothing;
    nothing.xdgRuntimeDir = shared;
    // With no home and no usable runtime folder, the result is an empty path.
    EXPECT_EQ(InstanceLockFolder(nothing), "");
}

}  // namespace
