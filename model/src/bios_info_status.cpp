#include "model/bios_info_status.h"

#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

bool InGroup(gid_t gid)
{
    if (gid == getegid()) return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<size_t>(i)] == gid) return true;
    }
    return false;
}

// From the mode bits, so that the answer does not depend on trying.
bool Readable(const struct stat& st, uid_t uid)
{
    if (uid == 0) return true;
    if (st.st_uid == uid) return (st.st_mode & S_IRUSR) != 0;
    if (InGroup(st.st_gid) && (st.st_mode & S_IRGRP)) return true;
    return (st.st_mode & S_IROTH) != 0;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string BiosUnreadReason(const std::string& folder)
{
    return BiosUnreadReason(folder, geteuid());
}

std::string BiosUnreadReason(const std::string& folder, uid_t uid)
{
    if (!IsFolder(folder))
        return "No SMBIOS tables: " + folder + " is missing (virtual machine or container).";
    std::vector<std::string> missing;
    std::vector<std::string> rootOnly;
    std::vector<std::string> notPlain;  // a FIFO or device in place of a string: never read
    for (const char* name : kBiosValueFiles) {
        struct stat st {};
        const std::string path = folder + '/' + name;
        if (::stat(path.c_str(), &st) != 0) {
            missing.push_back(name);
        } else if (!S_ISREG(st.st_mode)) {
            notPlain.push_back(name);
        } else if (!Readable(st, uid)) {
            rootOnly.push_back(name);
        }
    }
    const std::size_t total = std::size(kBiosValueFiles);
    if (missing.size() == total)
        return "No SMBIOS strings in " + folder + " (virtual machine or container).";
    std::vector<std::string> sentences;
    if (rootOnly.size() + missing.size() == total) {
        sentences.push_back("The SMBIOS strings in " + folder + " are readable by root only.");
    } else if (!rootOnly.empty()) {
        sentences.push_back("Readable by root only: " + Joined(rootOnly) + ".");
    }
    if (!notPlain.empty())
        sentences.push_back("Not plain files, not read: " + Joined(notPlain) + ".");
    if (!missing.empty() && missing.size() < total)
        sentences.push_back("Not reported by the firmware: " + Joined(missing) + ".");
    std::string out;
    for (const std::string& sentence : sentences) out += (out.empty() ? "" : " ") + sentence;
    return out;
}
