// The operating system's version record: the Windows version information (both
// families) or, on Linux, what /etc/os-release and uname(2) say.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Platform ids of the record. 0 means no version information at all.
inline constexpr uint32_t kPlatformNone = 0;
inline constexpr uint32_t kPlatformWin9x = 1;  // Windows 95, 98, Me
inline constexpr uint32_t kPlatformNt = 2;     // Windows NT, 2000, XP, Server 2003 ...
inline constexpr uint32_t kPlatformLinux = 0x4C;

// Product types of the extended record.
inline constexpr uint8_t kProductWorkstation = 1;
inline constexpr uint8_t kProductDomainController = 2;
inline constexpr uint8_t kProductServer = 3;

// Suite flags of the extended record.
inline constexpr uint16_t kSuiteEnterprise = 0x0002;
inline constexpr uint16_t kSuiteDataCenter = 0x0080;
inline constexpr uint16_t kSuitePersonal = 0x0200;

struct OsVersionRecord {
    uint32_t platformId = kPlatformNone;
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    // On the 95/98/Me family the high 16 bits repeat major and minor version.
    uint32_t buildNumber = 0;
    std::string servicePack;  // "Service Pack 1" and the like

    // Set when the extended record was obtained; the five fields below are
    // meaningful only then.
    bool extended = false;
    uint16_t servicePackMajor = 0;
    uint16_t servicePackMinor = 0;
    uint16_t suiteMask = 0;
    uint8_t productType = 0;

    // Old NT systems without the extended record: the value "ProductType" of the
    // key SYSTEM\CurrentControlSet\Control\ProductOptions, absent when the key or
    // the value cannot be read.
    std::optional<std::string> registryProductType;

    // Linux: the distribution's name, the kernel release and the kernel's build
    // number (digits, possibly empty).
    std::string systemName;
    std::string kernelRelease;
    std::string kernelBuild;
};
