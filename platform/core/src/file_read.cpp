#include "platform/file_read.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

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

FileReadResult ReadDescriptorBounded(int fd, std::string* text, const FileReadLimits& limits)
{
    text->clear();
    const long long deadline = NowMs() + limits.timeoutMs;
    char chunk[65536];
    for (;;) {
        const long long left = deadline - NowMs();
        if (left < 0) return Result(FileReadStatus::NoAnswer, limits);
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            if (text->size() + static_cast<std::size_t>(n) > limits.maxBytes) {
                text->clear();
                return Result(FileReadStatus::TooLarge, limits);
            }
            text->append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) return Result(FileReadStatus::Ok, limits);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            const int err = errno;
            text->clear();
            return Result(FileReadStatus::Failed, limits, err);
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready == 0) {
            text->clear();
            return Result(FileReadStatus::NoAnswer, limits);
        }
        if (ready < 0 && errno != EINTR) {
            const int err = errno;
            text->clear();
            return Result(FileReadStatus::Failed, limits, err);
        }
    }
}

FileReadResult ReadFileBounded(const std::string& path, std::string* text,
                               const FileReadLimits& limits)
{
    text->clear();
    // O_NONBLOCK: opening a FIFO does not wait for a writer, and a special file that
    // has nothing to give says so instead of blocking.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        return Result(
            err == ENOENT || err == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Failed,
            limits, err);
    }
    struct stat st {};
    FileReadResult result;
    if (::fstat(fd, &st) != 0) {
        result = Result(FileReadStatus::Failed, limits, errno);
    } else if (!S_ISREG(st.st_mode)) {
        result = Result(FileReadStatus::NotRegular, limits);
    } else if (static_cast<unsigned long long>(st.st_size) > limits.maxBytes) {
        result = Result(FileReadStatus::TooLarge, limits);
    } else {
        // One block of the file's size: no copying as the text grows.
        text->reserve(static_cast<std::size_t>(st.st_size) + 1);
        result = ReadDescriptorBounded(fd, text, limits);
    }
    ::close(fd);
    result.opened = true;
    return result;
}
