#include "platform/library_check.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool ReadAt(int fd, uint64_t offset, void* out, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, static_cast<char*>(out) + done, size - done,
                                  static_cast<off_t>(offset + done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool ElfFileComplete(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const uint64_t size = ok ? static_cast<uint64_t>(st.st_size) : 0;

    ElfW(Ehdr) header{};
    ok = ok && size >= sizeof header && ReadAt(fd, 0, &header, sizeof header) &&
         std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
         header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
         header.e_phentsize == sizeof(ElfW(Phdr)) && header.e_phnum > 0 &&
         header.e_phoff <= size &&
         static_cast<uint64_t>(header.e_phnum) * header.e_phentsize <= size - header.e_phoff;
    if (ok) {
        std::vector<ElfW(Phdr)> segments(header.e_phnum);
        ok = ReadAt(fd, header.e_phoff, segments.data(), segments.size() * sizeof(ElfW(Phdr)));
        for (size_t i = 0; ok && i < segments.size(); ++i) {
            const ElfW(Phdr)& s = segments[i];
            if (s.p_type != PT_LOAD) continue;
            ok = s.p_offset <= size && s.p_filesz <= size - s.p_offset;
        }
    }
    ::close(fd);
    return ok;
}

bool FolderTrusted(const std::string& dir, const std::string& top)
{
    char* resolvedDir = ::realpath(dir.c_str(), nullptr);
    char* resolvedTop = ::realpath(top.c_str(), nullptr);
    std::string path = resolvedDir ? resolvedDir : "";
    const std::string stop = resolvedTop ? resolvedTop : "";
    std::free(resolvedDir);
    std::free(resolvedTop);
    if (path.empty() || stop.empty()) return false;
    if (path != stop && path.rfind(stop == "/" ? stop : stop + "/", 0) != 0) return false;
    const uid_t me = ::geteuid();
    for (;;) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
        if (st.st_uid != me && st.st_uid != 0) return false;
        if (st.st_mode & (S_IWGRP | S_IWOTH)) return false;
        if (path == stop || path == "/") return true;
        const size_t slash = path.rfind('/');
        path = slash == 0 ? std::string("/") : path.substr(0, slash);
    }
}
