#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/write_all.h"

namespace {

mode_t CurrentUmask()
{
    // Read without changing it: umask() itself can only be queried by setting it.
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f)) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(f);
        if (found) return static_cast<mode_t>(mask & 0777);
    }
    return 022;
}

bool Fail(std::string* error, const std::string& reason)
{
    if (error) *error = reason;
    return false;
}

std::string SystemError(int code)
{
    return std::strerror(code);
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view content, std::string* error)
{
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Never through a link somebody else planted: it could aim at any file of ours.
        if (st.st_uid != ::geteuid() && st.st_uid != 0)
            return Fail(error, "a link owned by another user");
        // Replace the file the link points to, not the link.
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) return Fail(error, "the link leads nowhere: " + SystemError(errno));
        target = real;
        std::free(real);
    }
    const bool existed = ::stat(target.c_str(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode)) return Fail(error, "not a regular file");
    if (existed && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail(error, SystemError(errno));  // a read-only file stays as it is
    const mode_t mode = existed ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());

    const std::size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = folder + "." + base + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Fail(error, SystemError(errno));

    if (existed && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        (void)!::fchown(fd, st.st_uid, st.st_gid);  // best effort; needs privileges
    }
    int failure = 0;
    const auto step = [&](bool ok) {
        if (!ok && failure == 0) failure = errno != 0 ? errno : EIO;
        return ok;
    };
    bool ok = step(::fchmod(fd, mode) == 0);
    ok = ok && step(WriteAll(fd, content));
    ok = ok && step(::fsync(fd) == 0);
    ok = step(::close(fd) == 0) && ok;
    ok = ok && step(::rename(temp.c_str(), target.c_str()) == 0);
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(error, SystemError(failure));
    }
    // Make the rename itself durable; failing here does not undo the write.
    const int dirFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
