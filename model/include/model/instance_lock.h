// Lets only one copy of the program run per user: a lock file named after the program in
// the user's runtime folder. A lock left behind by a copy that crashed does not count.
#pragma once

#include <string>

#include "model/program_paths.h"

inline constexpr char kInstanceLockName[] = "Kestrix";

class InstanceLock {
public:
    // The lock file "<folder>/Kestrix.lock".
    explicit InstanceLock(const std::string& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Returns at once: false only when another running copy holds the lock. Any other
    // failure (no folder, no permission) lets the program run without the lock.
    bool acquire();
    // Whether this object holds the lock.
    bool held() const { return fd_ >= 0; }
    void release();

    const std::string& filePath() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;  // the open lock file while the lock is held
};

// The folder for the lock: $XDG_RUNTIME_DIR when it is a folder private to the user,
// otherwise the user's cache folder for the program (created private when missing).
// Never a folder shared with other users. Empty when there is none.
std::string InstanceLockFolder(const PathEnvironment& env);
