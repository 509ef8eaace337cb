// The operating-system line: marketing name, edition, service pack, version and
// build of the running system, and how the main window joins them.
#pragma once

#include <string>

#include "model/os_release.h"
#include "model/os_version.h"

// All five are empty when nothing is known.
struct OsTexts {
    std::string name;         // "Windows XP", "Debian GNU/Linux 12 (bookworm)"
    std::string edition;      // "Professional", "Server" ... or empty
    std::string servicePack;  // "Service Pack 1" or empty
    std::string version;      // "5.1"; on Linux the kernel release
    std::string build;        // "2600"; on Linux the kernel's build number
};

// Names a version record. Windows records go through the naming tables; a Linux
// record gives its own texts; any other platform id gives five empty texts.
OsTexts NameOs(const OsVersionRecord& record);

// The running system's texts, read anew on every call.
OsTexts GetOsName();
// The same from the given os-release files and uname values (for tests).
OsTexts GetOsName(const OsSources& sources);

// The main window's line: name, then " " + edition and " " + service pack where
// not empty, then " [ " version " Build " build " ]".
std::string JoinOsLine(const OsTexts& texts);
