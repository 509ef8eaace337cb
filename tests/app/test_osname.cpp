// Naming of Windows version records, and the main window's operating-system line.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "model/os_name.h"

namespace {

// A 95/98/Me record: the build field repeats major and minor in its high bytes.
OsVersionRecord Win9x(uint32_t minor, uint32_t build)
{
    // Packs major 4 into the top byte, the minor into the next byte and the build into the low 16
    // bits. For example, minor 10 and build 2222 give 0x040A08AE. The build must stay within 16
    // bits so that the minor byte stays intact.
    OsVersionRecord r;
    r.platformId = kPlatformWin9x;
    r.majorVersion = 4;
    r.minorVersion = minor;
    r.buildNumber = (4u << 24) | (minor << 16) | build;
    return r;
}

// An NT record in its extended form.
OsVersionRecord NtEx(uint32_t major, uint32_t minor, uint32_t build, uint8_t productType,
                     uint16_t suiteMask, std::string servicePack = {})
{
    // Sets the extended form, so NameOs takes the edition from productType and suiteMask and
    // ignores registryProductType.
    OsVersionRecord r;
    r.platformId = kPlatformNt;
    r.majorVersion = major;
    r.minorVersion = minor;
    r.buildNumber = build;
    r.servicePack = std::move(servicePack);
    r.extended = true;
    r.productType = productType;
    r.suiteMask = suiteMask;
    return r;
}

// An NT record in its short form, with what the registry holds.
OsVersionRecord NtShort(uint32_t major, uint32_t minor, uint32_t build,
                        std::optional<std::string> registryProductType,
                        std::string servicePack = {})
{
    // Leaves the record in its short form, so the edition comes only from registryProductType;
    // std::nullopt is the case where nothing could be read.
    OsVersionRecord r;
    r.platformId = kPlatformNt;
    r.majorVersion = major;
    r.minorVersion = minor;
    r.buildNumber = build;
    r.servicePack = std::move(servicePack);
    r.registryProductType = std::move(registryProductType);
    return r;
}

// One row of the 9x table: the minor version and low build going in, and the name, version and
// build texts expected out.
struct Win9xCase {
    uint32_t minor;
    uint32_t build;
    const char* name;
    const char* version;
    const char* buildText;
};

// On 4.0, only build 1111 is OSR2, 1212 and 1213 are OSR2.1, 1214 and above are OSR2.5, and every
// other build is plain 95. On 4.10, builds below 2000 are 98, 2000 to 2221 are SP1, and 2222 and
// above are SE. 4.90 is Me at any build, and other minors give Windows 9x.
TEST(OsNameWin9x, EveryRowAndItsBoundaries)
{
    // clang-format off
    const Win9xCase cases[] = {
        { 0,     0, "Windows 95",        "4.0",  "0"},
        { 0,   950, "Windows 95",        "4.0",  "950"},
        { 0,   999, "Windows 95",        "4.0",  "999"},
        { 0,  1000, "Windows 95",        "4.0",  "1000"},
        { 0,  1110, "Windows 95",        "4.0",  "1110"},
        { 0,  1111, "Windows 95 OSR2",   "4.0",  "1111"},
        { 0,  1112, "Windows 95",        "4.0",  "1112"},
        { 0,  1211, "Windows 95",        "4.0",  "1211"},
        { 0,  1212, "Windows 95 OSR2.1", "4.0",  "1212"},
        { 0,  1213, "Windows 95 OSR2.1", "4.0",  "1213"},
        { 0,  1214, "Windows 95 OSR2.5", "4.0",  "1214"},
        { 0, 65535, "Windows 95 OSR2.5", "4.0",  "65535"},
        {10,     0, "Windows 98",        "4.10", "0"},
        {10,  1997, "Windows 98",        "4.10", "1997"},
        {10,  1998, "Windows 98",        "4.10", "1998"},
        {10,  1999, "Windows 98",        "4.10", "1999"},
        {10,  2000, "Windows 98 SP1",    "4.10", "2000"},
        {10,  2221, "Windows 98 SP1",    "4.10", "2221"},
        {10,  2222, "Windows 98 SE",     "4.10", "2222"},
        {10,  3000, "Windows 98 SE",     "4.10", "3000"},
        {90,  3000, "Windows Me",        "4.90", "3000"},
        {90,     0, "Windows Me",        "4.90", "0"},
        { 3,   950, "Windows 9x",        "4.3",  "950"},
        {20,  2222, "Windows 9x",        "4.20", "2222"},
    };
    // clang-format on
    for (const Win9xCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.minor) + " build " + std::to_string(c.build));
        // The build text comes from the low 16 bits only: Win9x(0, 1111) packs 0x04000457 and
        // shows 1111. The version keeps the minor as stored, so minor 10 shows as 4.10 and minor 3
        // as 4.3.
        const OsTexts t = NameOs(Win9x(c.minor, c.build));
        EXPECT_EQ(t.name, c.name);
        EXPECT_EQ(t.version, c.version);
        EXPECT_EQ(t.build, c.buildText);
        // No 9x case in the table yields an edition or a service pack.
        EXPECT_EQ(t.edition, "");
        EXPECT_EQ(t.servicePack, "");
    }
}

TEST(OsNameWin9x, Windows98SecondEditionUsesLowBitsOfBuildField)
{
    OsVersionRecord r;
    r.platformId = kPlatformWin9x;
    r.majorVersion = 4;
    r.minorVersion = 10;
    r.buildNumber = 0x040A08AE;  // 4, 10, 2222
    const OsTexts t = NameOs(r);
    EXPECT_EQ(t.name, "Windows 98 SE");
    EXPECT_EQ(t.version, "4.10");
    EXPECT_EQ(t.build, "2222");
    // JoinOsLine drops the empty edition and service pack, leaving a single space before the
    // bracket.
    EXPECT_EQ(JoinOsLine(t), "Windows 98 SE [ 4.10 Build 2222 ]");
}

TEST(OsNameWin9x, IgnoresServicePackTextAndProductFields)
{
    // 95 OSR2 puts " B" into the service-pack text; the family shows none.
    OsVersionRecord r = Win9x(0, 1111);
    r.servicePack = " B";
    // A workstation with the personal flag gives Home on NT 5.1, but here the 9x platform shows no
    // edition even in the extended form.
    r.extended = true;
    r.productType = kProductWorkstation;
    r.suiteMask = kSuitePersonal;
    const OsTexts t = NameOs(r);
    EXPECT_EQ(t.name, "Windows 95 OSR2");
    EXPECT_EQ(t.edition, "");
    EXPECT_EQ(t.servicePack, "");
}

// One NT row: a label for the trace, a record built by NtEx or NtShort, and the five texts
// expected.
struct NtCase {
    const char* what;
    OsVersionRecord record;
    const char* name;
    const char* edition;
    const char* servicePack;
    const char* version;
    const char* build;
};

// Names: 4.0 shows as NT4, while versions without a name keep their minor, as in NT3.51, NT4.1,
// NT5.3 and NT10.0. 5.0, 5.1 and 5.2 have their own names, and 6.0 adds (Longhorn).
TEST(OsNameNt, NamesAndEditions)
{
    // Editions in the table: a workstation is Workstation on NT 4 and Professional on 5.0, 5.1 and
    // 5.3. The personal flag turns it into Home on 5.1 and 6.0. Otherwise 6.0 and 10.0 give
    // nothing. A server is Server, Advanced Server with the enterprise flag, or DataCenter Server
    // with the datacenter flag. 5.2, a domain controller and product type 0 give no edition. The
    // suite bits 0x0010 and 0x0100 change nothing.
    const uint8_t ws = kProductWorkstation;
    const uint8_t dc = kProductDomainController;
    const uint8_t srv = kProductServer;
    // clang-format off
    const NtCase cases[] = {
        {"NT 3.51 server",         NtEx(3, 51, 1057, srv, 0),
            "Windows NT3.51",           "Server",            "",  "3.51", "1057"},
        {"NT 3.1 short, no key",   NtShort(3, 1, 528, std::nullopt),
            "Windows NT3.1",            "",                  "",  "3.1",  "528"},
        {"NT 4 SP6 workstation",   NtEx(4, 0, 1381, ws, 0, "Service Pack 6"),
            "Windows NT4",              "Workstation",       "Service Pack 6", "4.0", "1381"},
        {"NT 4 SP6 server",        NtEx(4, 0, 1381, srv, 0, "Service Pack 6"),
            "Windows NT4",              "Server",            "Service Pack 6", "4.0", "1381"},
        {"NT 4.1",                 NtEx(4, 1, 1400, ws, 0),
            "Windows NT4.1",            "Workstation",       "",  "4.1",  "1400"},
        {"2000 Professional",      NtEx(5, 0, 2195, ws, 0),
            "Windows 2000",             "Professional",      "",  "5.0",  "2195"},
        {"2000 Server",            NtEx(5, 0, 2195, srv, 0x0010),
            "Windows 2000",             "Server",            "",  "5.0",  "2195"},
        {"2000 Advanced Server",   NtEx(5, 0, 2195, srv, kSuiteEnterprise),
            "Windows 2000",             "Advanced Server",   "",  "5.0",  "2195"},
        {"2000 Datacenter",        NtEx(5, 0, 2195, srv, kSuiteDataCenter | kSuiteEnterprise),
            "Windows 2000",             "DataCenter Server", "",  "5.0",  "2195"},
        {"2000 domain controller", NtEx(5, 0, 2195, dc, kSuiteEnterprise),
            "Windows 2000",             "",                  "",  "5.0",  "2195"},
        {"unknown product type",   NtEx(5, 0, 2195, 0, kSuitePersonal),
            "Windows 2000",             "",                  "",  "5.0",  "2195"},
        {"XP Professional SP1",    NtEx(5, 1, 2600, ws, 0x0100, "Service Pack 1"),
            "Windows XP",               "Professional",      "Service Pack 1", "5.1", "2600"},
        {"XP Home",                NtEx(5, 1, 2600, ws, kSuitePersonal | 0x0100),
            "Windows XP",               "Home",              "",  "5.1",  "2600"},
        {"server, personal flag", NtEx(5, 1, 2600, srv, kSuitePersonal),
            "Windows XP",               "Server",            "",  "5.1",  "2600"},
        {"Server 2003 enterprise", NtEx(5, 2, 3790, srv, kSuiteEnterprise),
            "Windows Server 2003",      "",                  "",  "5.2",  "3790"},
        {"Server 2003 datacenter", NtEx(5, 2, 3790, srv, kSuiteDataCenter),
            "Windows Server 2003",      "",                  "",  "5.2",  "3790"},
        {"Server 2003 personal",   NtEx(5, 2, 3790, ws, kSuitePersonal),
            "Windows Server 2003",      "",                  "",  "5.2",  "3790"},
        {"Server 2003 short",      NtShort(5, 2, 3790, "ServerNT"),
            "Windows Server 2003",      "",                  "",  "5.2",  "3790"},
        {"5.3 server",             NtEx(5, 3, 4000, srv, 0),
            "Windows NT5.3",            "Server",            "",  "5.3",  "4000"},
        {"5.3 workstation",        NtEx(5, 3, 4000, ws, 0),
            "Windows NT5.3",            "Professional",      "",  "5.3",  "4000"},
        {"6.0 workstation",        NtEx(6, 0, 5048, ws, 0),
            "Windows NT6.0 (Longhorn)", "",                  "",  "6.0",  "5048"},
        {"6.0 personal",           NtEx(6, 0, 5048, ws, kSuitePersonal),
            "Windows NT6.0 (Longhorn)", "Home",              "",  "6.0",  "5048"},
        {"6.1 server",             NtEx(6, 1, 7600, srv, kSuiteEnterprise),
            "Windows NT6.1",            "Advanced Server",   "",  "6.1",  "7600"},
        {"10.0 workstation",       NtEx(10, 0, 19045, ws, 0),
            "Windows NT10.0",           "",                  "",  "10.0", "19045"},
        {"whole build number",     NtEx(5, 1, 70000, ws, 0),
            "Windows XP",               "Professional",      "",  "5.1",  "70000"},
    };
    // clang-format on
    for (const NtCase& c : cases) {
        SCOPED_TRACE(c.what);
        const OsTexts t = NameOs(c.record);
        EXPECT_EQ(t.name, c.name);
        EXPECT_EQ(t.edition, c.edition);
        EXPECT_EQ(t.servicePack, c.servicePack);
        // The version text always shows the minor, so the name NT4 pairs with version 4.0. The
        // build text is the whole number, 70000 included, unlike the 16-bit 9x field.
        EXPECT_EQ(t.version, c.version);
        EXPECT_EQ(t.build, c.build);
    }
}

// A registry product type, or nullopt when none was read, and the edition it should give.
struct RegistryCase {
    std::optional<std::string> productType;
    const char* edition;
};

TEST(OsNameNt, ShortRecordReadsEditionFromRegistryIgnoringCase)
{
    // clang-format off
    const RegistryCase cases[] = {
        {"WinNT",        "Workstation"},
        {"WINNT",        "Workstation"},
        {"winnt",        "Workstation"},
        {"LanmanNT",     "Server"},
        {"LANMANNT",     "Server"},
        {"ServerNT",     "Advanced Server"},
        {"servernt",     "Advanced Server"},
        {"Terminal",     ""},
        {"WINNT ",       ""},
        {"",             ""},
        {std::nullopt,   ""},
    };
    // clang-format on
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(c.productType ? "\"" + *c.productType + "\"" : std::string("unreadable"));
        // Matching ignores case but not spacing: WINNT with a trailing blank, Terminal and the
        // empty text all give no edition. LanmanNT gives Server and ServerNT gives Advanced
        // Server.
        const OsTexts t = NameOs(NtShort(4, 0, 1381, c.productType, "Service Pack 5"));
        EXPECT_EQ(t.name, "Windows NT4");
        EXPECT_EQ(t.edition, c.edition);
        // The service-pack text passes through unchanged, whatever the product type.
        EXPECT_EQ(t.servicePack, "Service Pack 5");
    }
}

TEST(OsNameNt, ShortRecordIgnoresItsProductFields)
{
    // Without the extended form only the registry counts.
    OsVersionRecord r = NtShort(5, 0, 2195, std::nullopt);
    // In the extended form, a server with the enterprise flag gives Advanced Server; on a short
    // record it gives nothing until a registry value is set.
    r.productType = kProductServer;
    r.suiteMask = kSuiteEnterprise;
    EXPECT_EQ(NameOs(r).edition, "");
    r.registryProductType = "WinNT";
    EXPECT_EQ(NameOs(r).edition, "Workstation");
}

TEST(OsNameNt, ExtendedRecordIgnoresRegistry)
{
    OsVersionRecord r = NtEx(4, 0, 1381, kProductWorkstation, 0);
    // On a short record LanmanNT would give Server, but the extended form keeps Workstation.
    r.registryProductType = "LanmanNT";
    EXPECT_EQ(NameOs(r).edition, "Workstation");
}

TEST(OsName, UnknownPlatformGivesFiveEmptyTexts)
{
    // Platforms other than 9x, NT and Linux, here kPlatformNone, 3 and 7, clear every text even
    // though a full NT record lies underneath.
    for (uint32_t platform : {kPlatformNone, 3u, 7u}) {
        SCOPED_TRACE(platform);
        OsVersionRecord r = NtEx(5, 1, 2600, kProductWorkstation, 0, "Service Pack 2");
        r.platformId = platform;
        const OsTexts t = NameOs(r);
        EXPECT_EQ(t.name, "");
        EXPECT_EQ(t.edition, "");
        EXPECT_EQ(t.servicePack, "");
        EXPECT_EQ(t.version, "");
        EXPECT_EQ(t.build, "");
    }
}

TEST(OsName, LinuxRecordGivesItsOwnTexts)
{
    OsVersionRecord r;
    r.platformId = kPlatformLinux;
    r.majorVersion = 6;
    r.minorVersion = 1;
    // A Linux record takes its name from systemName, its version from kernelRelease and its build
    // from kernelBuild. Its servicePack and version numbers are not shown.
    r.servicePack = "ignored";
    r.systemName = "Debian GNU/Linux 12 (bookworm)";
    r.kernelRelease = "6.1.0-18-amd64";
    r.kernelBuild = "1";
    const OsTexts t = NameOs(r);
    EXPECT_EQ(t.name, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(t.edition, "");
    EXPECT_EQ(t.servicePack, "");
    EXPECT_EQ(t.version, "6.1.0-18-amd64");
    EXPECT_EQ(t.build, "1");
}

struct LineCase {
    OsTexts texts;
    const char* line;
};

// JoinOsLine writes the name, then the edition and the service pack, each after a space and only
// when not empty, then " [ version Build build ]", which is always added. Empty version or build
// texts therefore leave double spaces, down to " [  Build  ]".
TEST(OsLine, JoinsOnlyTheTextsThatAreThere)
{
    // clang-format off
    const LineCase cases[] = {
        {{"Windows XP", "Professional", "Service Pack 1", "5.1", "2600"},
            "Windows XP Professional Service Pack 1 [ 5.1 Build 2600 ]"},
        {{"Windows NT4", "", "Service Pack 5", "4.0", "1381"},
            "Windows NT4 Service Pack 5 [ 4.0 Build 1381 ]"},
        {{"Windows 2000", "Advanced Server", "", "5.0", "2195"},
            "Windows 2000 Advanced Server [ 5.0 Build 2195 ]"},
        {{"Windows 98 SE", "", "", "4.10", "2222"},
            "Windows 98 SE [ 4.10 Build 2222 ]"},
        {{"Debian GNU/Linux 12 (bookworm)", "", "", "6.1.0-18-amd64", ""},
            "Debian GNU/Linux 12 (bookworm) [ 6.1.0-18-amd64 Build  ]"},
        {{"", "", "", "", ""},
            " [  Build  ]"},
    };
    // clang-format on
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(JoinOsLine(c.texts), c.line);
    }
}

TEST(OsLine, WindowsXpProfessionalServicePack1FromItsRecord)
{
    const OsTexts t = NameOs(NtEx(5, 1, 2600, kProductWorkstation, 0, "Service Pack 1"));
    EXPECT_EQ(JoinOsLine(t), "Windows XP Professional Service Pack 1 [ 5.1 Build 2600 ]");
}

TEST(OsLine, NoVersionInformationLeavesOnlyTheFixedPieces)
{
    // A default record names nothing, so the line holds only the fixed pieces.
    EXPECT_EQ(JoinOsLine(NameOs(OsVersionRecord{})), " [  Build  ]");
}

}  // namespace
