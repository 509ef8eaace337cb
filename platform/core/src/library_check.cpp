/*
 * Decides whether a shared library may be loaded. The file, its resolved target and every folder
 * above each must be owned by the effective user or root and must not be writable by group or
 * others; sticky folders above the first are excepted. The file must also be an ELF file of this
 * process's class whose load segments lie inside it. Candidates come from the program's folder,
 * its install library folder and the system library folders. LoadTrustedLibrary tries them in
 * order, loads the first that passes and opens, and records a reason for each one it refuses.
 */
#include "platform/library_check.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <glob.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/file_read.h"

namespace {

// Loops because pread may return fewer bytes than asked. An error, an interrupted call or the end
// of the file before all bytes arrive returns false.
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

std::string OwnerText(uid_t uid)
{
    return "owned by user " + std::to_string(uid);
}

// The folder part of an absolute path ("/" for a file at the root).
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // For example, "/usr/lib/a.so" gives "/usr/lib" and "/a.so" gives "/".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The folder `dir` and those above it: owned by the user or root, and not writable by
// group or others (further up, others may write a sticky folder).
std::string FolderChainDistrust(std::string dir, bool mineOnly = false)
{
    // Returns an empty string when every folder up to the root passes, otherwise the first reason
    // found.
    const uid_t me = ::geteuid();
    bool first = true;
    for (;;) {
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0) return dir + ": " + std::strerror(errno);
        if (!S_ISDIR(st.st_mode)) return dir + ": not a folder";
        // With mineOnly, the first folder must belong to the user itself; root ownership is not
        // enough there.
        if ((first && mineOnly && st.st_uid != me) || (st.st_uid != me && st.st_uid != 0))
            return "folder " + dir + " is " + OwnerText(st.st_uid);
        const bool writable = st.st_mode & (S_IWGRP | S_IWOTH);
        // The sticky exception never applies to the first folder. A 1777 folder above it, such as
        // /tmp, passes, but the same mode on the folder itself is refused.
        if (writable && (first || !(st.st_mode & S_ISVTX)))
            return "folder " + dir + " is writable by " +
                   ((st.st_mode & S_IWOTH) ? "others" : "its group");
        // The walk ends at the root; the callers pass absolute paths, which FolderOf shortens
        // until they reach "/".
        if (dir == "/") return {};
        dir = FolderOf(dir);
        first = false;
    }
}

std::string FileDistrust(const std::string& path)
{
    struct stat st {};
    // stat follows links, so the check applies to whatever the path finally names.
    if (::stat(path.c_str(), &st) != 0) return path + ": " + std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return path + " is not a regular file";
    const uid_t me = ::geteuid();
    if (st.st_uid != me && st.st_uid != 0) return path + " is " + OwnerText(st.st_uid);
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return path + " is writable by " + ((st.st_mode & S_IWOTH) ? "others" : "its group");
    return {};
}

// Keeps the first occurrence of each folder, so earlier sources keep their priority. "/usr/lib//"
// becomes "/usr/lib" and "/" stays "/"; an empty entry is dropped like a relative one.
void AddFolder(std::vector<std::string>* folders, std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty() || folder.front() != '/') return;  // relative: the current folder
    for (const std::string& known : *folders)
        if (known == folder) return;
    folders->push_back(folder);
}

void AddConfFolders(std::vector<std::string>* folders, const std::string& conf, int depth)
{
    std::string text;
    FileReadLimits limits;
    limits.maxBytes = 1 << 20;
    // The depth limit stops include loops. Files that are unreadable or over 1 MiB are skipped
    // without a reason.
    if (depth > 4 || !ReadFileBounded(conf, &text, limits).ok()) return;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        if (word == "include") {
            std::string pattern;
            while (words >> pattern) {
                // A relative include pattern is resolved against the folder of the file that names
                // it.
                if (pattern.front() != '/') pattern = FolderOf(conf) + "/" + pattern;
                glob_t found{};
                if (::glob(pattern.c_str(), 0, nullptr, &found) == 0) {
                    for (size_t i = 0; i < found.gl_pathc; ++i)
                        AddConfFolders(folders, found.gl_pathv[i], depth + 1);
                }
                ::globfree(&found);
            }
            continue;
        }
        // Any other line contributes only its first word as a folder.
        AddFolder(folders, word);
    }
}

}  // namespace

// Three checks run in order: the folder holding the name as given, then the resolved file's folder
// when a link leads elsewhere, then the resolved file itself.
std::string LibraryDistrust(const std::string& path)
{
    if (path.empty() || path.front() != '/') return path + " is not a full path";
    // The folder that holds the name as given (".." and linked folders resolved): whoever
    // may change it may swap the link or the file.
    char* folder = ::realpath(FolderOf(path).c_str(), nullptr);
    if (!folder) return FolderOf(path) + ": " + std::strerror(errno);
    std::string reason = FolderChainDistrust(folder);
    std::free(folder);
    if (!reason.empty()) return reason;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return path + ": " + std::strerror(errno);
    const std::string real = resolved;
    std::free(resolved);
    if (real != path) {
        reason = FolderChainDistrust(FolderOf(real));
        if (!reason.empty()) return reason;
    }
    return FileDistrust(real);
}

std::string PrivateFolderDistrust(const std::string& dir)
{
    if (dir.empty() || dir.front() != '/') return dir + " is not a full path";
    // The folder itself must belong to the user, while the folders above it may also be root's.
    return FolderChainDistrust(dir, true);
}

std::vector<std::string> SystemLibraryFolders()
{
    std::vector<std::string> folders;
    if (const char* list = std::getenv("LD_LIBRARY_PATH")) {
        std::string all = list;
        size_t start = 0;
        for (;;) {
            // Both ':' and ';' separate entries. "/a::/b" yields "/a", an empty entry that
            // AddFolder drops, and "/b".
            const size_t end = all.find_first_of(":;", start);
            AddFolder(&folders, all.substr(start, end == std::string::npos ? end : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    AddConfFolders(&folders, "/etc/ld.so.conf", 0);
    Dl_info info{};
    // The folder of the loaded object that provides getpid is searched after the configured
    // folders and before the fixed defaults.
    if (::dladdr(reinterpret_cast<void*>(&::getpid), &info) && info.dli_fname) {
        char* real = ::realpath(info.dli_fname, nullptr);
        if (real) {
            AddFolder(&folders, FolderOf(real));
            std::free(real);
        }
    }
    for (const char* folder : {"/usr/local/lib", "/lib64", "/usr/lib64", "/lib", "/usr/lib"})
        AddFolder(&folders, folder);
    return folders;
}

std::vector<std::string> LibraryCandidates(const std::string& programDir,
                                           const std::string& installLibDir,
                                           const std::string& name)
{
    std::vector<std::string> candidates;
    // A relative program folder adds no candidates of its own, and the system folders follow
    // either way.
    if (programDir.starts_with('/')) {
        candidates.push_back(programDir + "/" + name);
        candidates.push_back(programDir + "/../" + installLibDir + "/" + name);
    }
    for (const std::string& folder : SystemLibraryFolders())
        candidates.push_back(folder + "/" + name);
    return candidates;
}

LibraryLoad LoadTrustedLibrary(const std::vector<std::string>& paths)
{
    LibraryLoad load;
    for (const std::string& path : paths) {
        if (path.empty() || path.front() != '/') continue;
        // A candidate that does not exist is skipped without a refusal, so only real files show up
        // in refusals.
        if (::access(path.c_str(), F_OK) != 0) continue;
        std::string reason = LibraryDistrust(path);
        // The ELF check runs only after the ownership and permission checks pass.
        if (reason.empty() && !ElfFileComplete(path)) reason = "not a complete shared library";
        if (!reason.empty()) {
            load.refusals.push_back(path + ": " + reason);
            continue;
        }
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) continue;
        const std::string resolved = real;
        std::free(real);
        // A full path: the loader opens exactly this file and searches nowhere.
        void* handle = ::dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = ::dlerror();
            load.refusals.push_back(path + ": " + (error ? error : "cannot be loaded"));
            continue;
        }
        load.handle = handle;
        // The path is kept as listed, not in its resolved form.
        load.path = path;
        return load;
    }
    // When no candidate loads, only refusals have been filled in.
    return load;
}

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
         header.e_phentsize == sizeof(ElfW(Phdr)) && header.e_phnum > 0 && header.e_phoff <= size &&
         static_cast<uint64_t>(header.e_phnum) * header.e_phentsize <= size - header.e_phoff;
    if (ok) {
        std::vector<ElfW(Phdr)> segments(header.e_phnum);
        ok = ReadAt(fd, header.e_phoff, segments.data(), segments.size() * sizeof(ElfW(Phdr)));
        for (size_t i = 0; ok && i < segments.size(); ++i) {
            const ElfW(Phdr)& s = segments[i];
            if (s.p_type != PT_LOAD) continue;
            // Only PT_LOAD segments are checked; each one's file bytes must end within the file.
            ok = s.p_offset <= size && s.p_filesz <= size - s.p_offset;
        }
    }
    ::close(fd);
    return ok;
}
