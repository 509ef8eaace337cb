#include "platform/file_read.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <string_view>

namespace {

long long NowMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

FileReadResult Result(FileReadStatus status, const FileReadLimits& limits, int error = 0)
{
    FileReadResult r;
    r.status = status;
    r.error = error;
    r.maxBytes = limits.maxBytes;
    r.timeoutMs = limits.timeoutMs;
    return r;
}

}  // namespace

std::string FileReadResult::Reason() const
{
    switch (status) {
        case FileReadStatus::Ok:
            return {};
        case FileReadStatus::Missing:
        case FileReadStatus::Failed:
            return error ? std::strerror(error) : "cannot be read";
        case FileReadStatus::NotRegular:
            return "not a regular file";
        case FileReadStatus::TooLarge:
            return "larger than " + std::to_string(maxBytes) + " bytes";
        case FileReadStatus::NoAnswer: {
            const int seconds = (timeoutMs + 999) / 1000;
            return "no answer within " + std::to_string(seconds) +
                   (seconds == 1 ? " second" : " seconds");
        }
    }
    return "cannot be read";
}

FileReadResult ReadDescriptorInBlocks(int fd, const FileReadLimits& limits,
                                      const std::function<void(std::string_view)>& take)
{
    // The limit is on waiting for the file: the time `take` spends on a block (parsing a
    // large dump on a slow or busy machine) does not count against it.
    long long deadline = NowMs() + limits.timeoutMs;
    // Small and reused: a large file costs no more memory than a small one.
    char block[16384];
    std::size_t total = 0;
    for (;;) {
        const long long left = deadline - NowMs();
        if (left < 0) return Result(FileReadStatus::NoAnswer, limits);
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n > 0) {
            total += static_cast<std::size_t>(n);
            if (total > limits.maxBytes) return Result(FileReadStatus::TooLarge, limits);
            const long long taking = NowMs();
            take(std::string_view(block, static_cast<std::size_t>(n)));
            deadline += NowMs() - taking;
            continue;
        }
        if (n == 0) return Result(FileReadStatus::Ok, limits);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Result(FileReadStatus::Failed, limits, errno);
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready == 0) return Result(FileReadStatus::NoAnswer, limits);
        if (ready < 0 && errno != EINTR) return Result(FileReadStatus::Failed, limits, errno);
    }
}

FileReadResult ReadDescriptorBounded(int fd, std::string* text, const FileReadLimits& limits)
{
    text->clear();
    const FileReadResult result =
        ReadDescriptorInBlocks(fd, limits, [text](std::string_view b) { text->append(b); });
    if (!result.ok()) text->clear();
    return result;
}

namespace {

// Opens `path` for reading without blocking and checks it is a regular file of at most
// the limit; on success *fd is open (the caller closes it) and *size is its stated size.
FileReadResult OpenRegularFile(const std::string& path, const FileReadLimits& limits, int* fd,
                               std::size_t* size)
{
    // O_NONBLOCK: opening a FIFO does not wait for a writer, and a special file that
    // has nothing to give says so instead of blocking.
    *fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (*fd < 0) {
        const int err = errno;
        return Result(
            err == ENOENT || err == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Failed,
            limits, err);
    }
    struct stat st {};
    FileReadResult result = Result(FileReadStatus::Ok, limits);
    if (::fstat(*fd, &st) != 0) {
        result = Result(FileReadStatus::Failed, limits, errno);
    } else if (!S_ISREG(st.st_mode)) {
        result = Result(FileReadStatus::NotRegular, limits);
    } else if (static_cast<unsigned long long>(st.st_size) > limits.maxBytes) {
        result = Result(FileReadStatus::TooLarge, limits);
    }
    result.opened = true;
    if (!result.ok()) {
        ::close(*fd);
        *fd = -1;
    }
    *size = static_cast<std::size_t>(st.st_size);
    return result;
}

}  // namespace

FileReadResult ReadFileBounded(const std::string& path, std::string* text,
                               const FileReadLimits& limits)
{
    text->clear();
    int fd = -1;
    std::size_t size = 0;
    FileReadResult result = OpenRegularFile(path, limits, &fd, &size);
    if (!result.ok()) return result;
    // One block of the file's size: no copying as the text grows.
    text->reserve(size + 1);
    result = ReadDescriptorBounded(fd, text, limits);
    ::close(fd);
    result.opened = true;
    return result;
}

FileReadResult ReadFileInBlocks(const std::string& path, const FileReadLimits& limits,
                                const std::function<void(std::string_view)>& take)
{
    int fd = -1;
    std::size_t size = 0;
    FileReadResult result = OpenRegularFile(path, limits, &fd, &size);
    if (!result.ok()) return result;
    result = ReadDescriptorInBlocks(fd, limits, take);
    ::close(fd);
    result.opened = true;
    return result;
}
