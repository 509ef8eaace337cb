#include "model/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// A folder the user owns and nobody else can write to.
bool OwnedAndClosed(const std::string& dir, mode_t forbidden)
{
    if (!dir.starts_with('/')) return false;
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & forbidden) == 0;
}

}  // namespace

InstanceLock::InstanceLock(const std::string& folder)
{
    if (!folder.empty()) path_ = folder + '/' + kInstanceLockName + ".lock";
}

InstanceLock::~InstanceLock()
{
    release();
}

bool InstanceLock::acquire()
{
    if (held()) return true;
    if (path_.empty()) return true;  // nowhere to lock: run unguarded
    // The kernel's lock on the open file goes with the process that holds it, so a copy
    // that crashed leaves a file but no lock. Not inherited by programs started from here
    // (the browser, a viewer), which would otherwise keep it after the program ends.
    const int fd =
        ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) return true;  // no lock file possible: run unguarded
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        fd_ = fd;
        return true;
    }
    const bool heldElsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return !heldElsewhere;
}

void InstanceLock::release()
{
    // The file stays: removing it would let a copy that opened it just before lock a file
    // no later copy sees.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string InstanceLockFolder(const PathEnvironment& env)
{
    // The runtime folder must be the user's alone (0700 by the XDG rules).
    if (OwnedAndClosed(env.xdgRuntimeDir, 0077)) return env.xdgRuntimeDir;
    std::string cache = env.cacheDir();
    if (!cache.empty() && MakePrivateDir(cache) && OwnedAndClosed(cache, 0022)) return cache;
    return {};
}
