// Faults the file system can hand a program, made safely inside a test's own folder:
// a disk that fills up while a file is written, a device that refuses every byte, a
// user who may not read or write, and a call that must end rather than hang.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// The account the unprivileged checks run as when the tests run as root.
inline constexpr uid_t kNobodyId = 65534;

// While it lives, no file of this process can grow past `bytes`: a write beyond fails
// with EFBIG (SIGXFSZ is ignored), as a write onto a full disk fails with ENOSPC. Pipes
// and terminals are not affected, so the test's own output still goes out.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return active_; }

private:
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
    bool active_ = false;
};

// A device that takes no byte: a private copy of /dev/full (character device 1:7) at
// `path`. Only a copy may be used: a program that replaces what it saves over would
// replace the system's own /dev/full when it runs as root. False when this process may
// not make device nodes.
inline bool MakeFullDevice(const std::string& path)
{
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}

inline bool IsCharacterDevice(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

inline bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// How a check run in a child process ended.
struct ChildOutcome {
    bool started = false;
    bool exited = false;  // ended by itself; `code` is its exit code
    int code = -1;
    int signal = 0;  // the signal that ended it (SIGALRM: it hung)

    bool Passed() const { return exited && code == 0; }
    bool Hung() const { return signal == SIGALRM; }
};

struct ChildLimits {
    unsigned alarmSeconds = 20;  // a check still running by then hangs
    rlim_t addressSpace = 0;     // bytes the child may map beyond what it has; 0: no limit
    bool unprivileged = false;   // as kNobodyId when this process is root
};

// Bytes of address space this process has mapped now.
inline rlim_t MappedBytes()
{
    unsigned long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// Runs `check` in a forked child and reports how it ended; the child exits 0 when
// `check` returns true, 1 when false, 3 when it throws. Nothing the child does touches
// this process.
inline ChildOutcome RunInChild(const std::function<bool()>& check, ChildLimits limits = {})
{
    ChildOutcome outcome;
    const pid_t pid = ::fork();
    if (pid < 0) return outcome;
    outcome.started = true;
    if (pid == 0) {
        if (limits.unprivileged && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyId) != 0 ||
                ::setuid(kNobodyId) != 0)
                ::_exit(125);
        }
        if (limits.addressSpace) {
            rlimit as{MappedBytes() + limits.addressSpace, MappedBytes() + limits.addressSpace};
            ::setrlimit(RLIMIT_AS, &as);
        }
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(limits.alarmSeconds);
        // An exception must not unwind into the test framework's copy in the child.
        int code = 1;
        try {
            code = check() ? 0 : 1;
        } catch (...) {
            code = 3;
        }
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return outcome;
    }
    outcome.exited = WIFEXITED(status);
    outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

// Whether this build carries AddressSanitizer, which cannot run under an address-space
// limit.
inline constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif
