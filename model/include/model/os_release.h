// The version record of a Linux system, from the os-release file and uname(2).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/os_version.h"

// The two texts of uname(2) that the record uses.
struct UnameValues {
    std::string release;  // "6.1.0-18-amd64"   (uname -r)
    std::string version;  // "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)"   (uname -v)
};

struct OsSources {
    // The first of these files that can be read is the os-release file.
    std::vector<std::string> osReleasePaths = {"/etc/os-release", "/usr/lib/os-release"};
    // Absent: ask the kernel.
    std::optional<UnameValues> uname;
};

// The assignments of an os-release file: KEY=value lines, values unquoted,
// single- or double-quoted, with backslash escapes; comments and blank lines
// are skipped, a later assignment replaces an earlier one.
std::map<std::string, std::string> ParseOsRelease(std::string_view text);

// The digits of the "#N" in a kernel version text ("#1 SMP ..." gives "1",
// "#101-Ubuntu SMP ..." gives "101"); empty when there is none.
std::string KernelBuildNumber(std::string_view unameVersion);

// The system's name: PRETTY_NAME, else NAME, else "Linux".
std::string SystemNameFromOsRelease(const std::map<std::string, std::string>& values);

// A Linux record: name from the os-release file, version and build from uname.
OsVersionRecord ReadLinuxVersion(const OsSources& sources);
