// Reading a whole file the program relies on (a dump, a picture, /etc/os-release, a
// firmware string) without ever waiting for it: a FIFO in a file's place, or a special
// file that looks regular and blocks on read (/proc/kmsg), is refused with a reason
// instead of hanging the program.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct FileReadLimits {
    std::size_t maxBytes = std::size_t(1) << 20;  // a longer file is refused
    int timeoutMs = 2000;  // the longest the reads may take, not counting the caller's work
};

enum class FileReadStatus { Ok, Missing, NotRegular, TooLarge, NoAnswer, Failed };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Failed;
    int error = 0;        // errno of a failed open or read
    bool opened = false;  // the open itself succeeded
    std::size_t maxBytes = 0;
    int timeoutMs = 0;

    bool ok() const { return status == FileReadStatus::Ok; }
    // Why the file was refused ("not a regular file", "no answer within 2 s", ...).
    std::string Reason() const;
};

// Reads the regular file at `path` into `*text`. The file is opened without blocking
// and never as a controlling terminal; anything but a regular file is refused; a file
// that has no data to give (read would block) is waited for with poll() until the time
// limit, then refused.
FileReadResult ReadFileBounded(const std::string& path, std::string* text,
                               const FileReadLimits& limits = {});

// The same for a descriptor already open with O_NONBLOCK; its kind is not checked.
FileReadResult ReadDescriptorBounded(int fd, std::string* text, const FileReadLimits& limits);

// The same two without collecting the text: `take` gets the bytes block by block as they
// are read (each block valid only during the call), so a large file is never held whole.
// The blocks it saw are the whole file only when the result is Ok.
FileReadResult ReadFileInBlocks(const std::string& path, const FileReadLimits& limits,
                                const std::function<void(std::string_view)>& take);
FileReadResult ReadDescriptorInBlocks(int fd, const FileReadLimits& limits,
                                      const std::function<void(std::string_view)>& take);
