#include "model/os_name.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

constexpr int kAny = -1;

// Windows 95/98/Me by minor version and the low 16 bits of the build number;
// rows are tried in order, first match wins.
struct Win9xRow {
    int minor;
    uint32_t buildFrom;  // inclusive range of the low 16 bits
    uint32_t buildTo;
    const char* name;
};

// clang-format off
constexpr std::array kWin9xNames = {
    //       minor  build from  to      name
    Win9xRow{ 0,       0,      999,    "Windows 95"},
    Win9xRow{ 0,    1214,   0xFFFF,    "Windows 95 OSR2.5"},
    Win9xRow{ 0,    1212,     1213,    "Windows 95 OSR2.1"},
    Win9xRow{ 0,    1111,     1111,    "Windows 95 OSR2"},
    Win9xRow{ 0,    1000,     1211,    "Windows 95"},
    Win9xRow{10,    1998,     1998,    "Windows 98"},
    Win9xRow{10,    2222,   0xFFFF,    "Windows 98 SE"},
    Win9xRow{10,    2000,     2221,    "Windows 98 SP1"},
    Win9xRow{10,       0,     1999,    "Windows 98"},
    Win9xRow{90,       0,   0xFFFF,    "Windows Me"},
    Win9xRow{kAny,     0,   0xFFFF,    "Windows 9x"},
};
// clang-format on

// Which numbers the NT name's format takes.
enum class NtArgs { kNone, kMinor, kMajorMinor };

struct NtNameRow {
    int major;
    int minor;
    const char* format;
    NtArgs args;
};

// clang-format off
constexpr std::array kNtNames = {
    //        major  minor  format                       arguments
    NtNameRow{3,     kAny,  "Windows NT3.%d",            NtArgs::kMinor},
    NtNameRow{4,     0,     "Windows NT4",               NtArgs::kNone},
    NtNameRow{4,     kAny,  "Windows NT%d.%d",           NtArgs::kMajorMinor},
    NtNameRow{5,     0,     "Windows 2000",              NtArgs::kNone},
    NtNameRow{5,     1,     "Windows XP",                NtArgs::kNone},
    NtNameRow{5,     2,     "Windows Server 2003",       NtArgs::kNone},
    NtNameRow{5,     kAny,  "Windows NT%d.%d",           NtArgs::kMajorMinor},
    NtNameRow{6,     0,     "Windows NT6.0 (Longhorn)",  NtArgs::kNone},
    NtNameRow{6,     kAny,  "Windows NT%d.%d",           NtArgs::kMajorMinor},
    NtNameRow{kAny,  kAny,  "Windows NT%d.%d",           NtArgs::kMajorMinor},
};
// clang-format on

// NT edition from the extended record: product type, a suite flag that must be
// set (0: none needed) and the major version; first match wins, no match gives
// no edition (domain controllers, unknown product types, workstations other
// than NT 4 and 5 without the personal suite).
struct EditionRow {
    int major;
    uint8_t productType;
    uint16_t suiteFlag;
    const char* edition;
};

// clang-format off
constexpr std::array kNtEditions = {
    //         major  product type          suite flag         edition
    EditionRow{kAny,  kProductWorkstation,  kSuitePersonal,    "Home"},
    EditionRow{5,     kProductWorkstation,  0,                 "Professional"},
    EditionRow{4,     kProductWorkstation,  0,                 "Workstation"},
    EditionRow{kAny,  kProductServer,       kSuiteDataCenter,  "DataCenter Server"},
    EditionRow{kAny,  kProductServer,       kSuiteEnterprise,  "Advanced Server"},
    EditionRow{kAny,  kProductServer,       0,                 "Server"},
};
// clang-format on

// NT edition from the registry's "ProductType" when only the short record was
// obtained; compared ignoring case.
struct RegistryEditionRow {
    const char* productType;
    const char* edition;
};

// clang-format off
constexpr std::array kRegistryEditions = {
    RegistryEditionRow{"WINNT",     "Workstation"},
    RegistryEditionRow{"LANMANNT",  "Server"},
    RegistryEditionRow{"SERVERNT",  "Advanced Server"},
};
// clang-format on

bool Matches(int column, uint32_t value)
{
    return column == kAny || static_cast<uint32_t>(column) == value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string VersionText(const OsVersionRecord& r)
{
    return std::to_string(r.majorVersion) + "." + std::to_string(r.minorVersion);
}

OsTexts NameWin9x(const OsVersionRecord& r)
{
    const uint32_t build = r.buildNumber & 0xFFFF;
    OsTexts texts;
    for (const Win9xRow& row : kWin9xNames) {
        if (Matches(row.minor, r.minorVersion) && build >= row.buildFrom && build <= row.buildTo) {
            texts.name = row.name;
            break;
        }
    }
    texts.version = VersionText(r);
    texts.build = std::to_string(build);
    return texts;
}

std::string NtName(uint32_t major, uint32_t minor)
{
    for (const NtNameRow& row : kNtNames) {
        if (!Matches(row.major, major) || !Matches(row.minor, minor)) continue;
        const int m = static_cast<int>(major);
        const int n = static_cast<int>(minor);
        char text[64];
        switch (row.args) {
            case NtArgs::kNone:
                return row.format;
            case NtArgs::kMinor:
                std::snprintf(text, sizeof text, row.format, n);
                break;
            case NtArgs::kMajorMinor:
                std::snprintf(text, sizeof text, row.format, m, n);
                break;
        }
        return text;
    }
    return {};
}

std::string NtEdition(const OsVersionRecord& r)
{
    // Windows Server 2003 carries no edition, whatever its suite flags.
    if (r.majorVersion == 5 && r.minorVersion == 2) return {};

    if (r.extended) {
        for (const EditionRow& row : kNtEditions) {
            if (Matches(row.major, r.majorVersion) && row.productType == r.productType &&
                (r.suiteMask & row.suiteFlag) == row.suiteFlag) {
                return row.edition;
            }
        }
        return {};
    }
    if (!r.registryProductType) return {};
    for (const RegistryEditionRow& row : kRegistryEditions) {
        if (EqualsIgnoringCase(*r.registryProductType, row.productType)) return row.edition;
    }
    return {};
}

OsTexts NameNt(const OsVersionRecord& r)
{
    OsTexts texts;
    texts.name = NtName(r.majorVersion, r.minorVersion);
    texts.edition = NtEdition(r);
    texts.servicePack = r.servicePack;
    texts.version = VersionText(r);
    texts.build = std::to_string(r.buildNumber);
    return texts;
}

}  // namespace

OsTexts NameOs(const OsVersionRecord& record)
{
    switch (record.platformId) {
        case kPlatformWin9x:
            return NameWin9x(record);
        case kPlatformNt:
            return NameNt(record);
        case kPlatformLinux:
            return {record.systemName, {}, {}, record.kernelRelease, record.kernelBuild};
        default:
            return {};
    }
}

OsTexts GetOsName()
{
    return GetOsName(OsSources{});
}

OsTexts GetOsName(const OsSources& sources)
{
    return NameOs(ReadLinuxVersion(sources));
}

std::string JoinOsLine(const OsTexts& texts)
{
    std::string line = texts.name;
    if (!texts.edition.empty()) line += " " + texts.edition;
    if (!texts.servicePack.empty()) line += " " + texts.servicePack;
    line += " [ " + texts.version + " Build " + texts.build + " ]";
    return line;
}
