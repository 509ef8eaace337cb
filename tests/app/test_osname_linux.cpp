// The Linux version record: os-release parsing, the kernel's build number, and
// the five texts from injected files and uname values.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "model/os_name.h"
#include "model/os_release.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// One parse case: a label, the os-release text, the key looked up and its expected value.
struct ParseCase {
    const char* what;
    const char* text;
    const char* key;
    const char* value;  // nullptr: the key is absent
};

TEST(OsRelease, ParsesShellStyleAssignments)
{
    // clang-format off
    const ParseCase cases[] = {
        {"double quotes",       "NAME=\"Debian GNU/Linux\"\n",          "NAME", "Debian GNU/Linux"},
        {"single quotes",       "NAME='Arch Linux'\n",                  "NAME", "Arch Linux"},
        {"unquoted",            "NAME=Fedora\n",                        "NAME", "Fedora"},
        {"no final newline",    "NAME=Fedora",                          "NAME", "Fedora"},
        {"CRLF line ends",      "NAME=\"Alpine\"\r\nID=alpine\r\n",     "NAME", "Alpine"},
        {"escapes in quotes",   "NAME=\"say \\\"hi\\\" \\$5 \\\\ \\`x\\`\"\n",
                                                                        "NAME", "say \"hi\" $5 \\ `x`"},
        {"other backslash kept","NAME=\"a\\b\"\n",                      "NAME", "a\\b"},
        {"single quote literal","NAME='a\\\"b'\n",                      "NAME", "a\\\"b"},
        {"joined pieces",       "NAME=\"Foo\"'Bar'Baz\n",               "NAME", "FooBarBaz"},
        {"unquoted escape",     "NAME=Foo\\ Bar\n",                     "NAME", "Foo Bar"},
        {"blank ends unquoted", "NAME=Foo # note\n",                    "NAME", "Foo"},
        {"empty value",         "NAME=\n",                              "NAME", ""},
        {"unterminated quote",  "NAME=\"Open end\n",                    "NAME", "Open end"},
        {"leading blanks",      "   NAME=Void\n",                       "NAME", "Void"},
        {"later one wins",      "NAME=First\nNAME=Second\n",            "NAME", "Second"},
        {"comment skipped",     "# NAME=Hidden\n",                      "NAME", nullptr},
        {"no equals sign",      "NAME Fedora\n",                        "NAME", nullptr},
        {"blank before equals", "NAME =Fedora\n",                       "NAME", nullptr},
        {"digit first",         "1NAME=x\n",                            "1NAME", nullptr},
        {"dash in key",         "MY-NAME=x\n",                          "MY-NAME", nullptr},
        {"underscore key",      "VERSION_ID=\"12\"\n",                  "VERSION_ID", "12"},
    };
    // clang-format on
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Comments, lines without =, a blank before =, a key starting with a digit and a key
        // containing a dash all add nothing. Underscores are allowed in keys, leading blanks are
        // skipped, and a repeated key keeps its last value.
        const std::map<std::string, std::string> values = ParseOsRelease(c.text);
        const auto it = values.find(c.key);
        // nullptr rows check that the key is absent, which differs from the empty value that NAME=
        // gives.
        if (c.value == nullptr) {
            EXPECT_EQ(it, values.end());
        } else {
            ASSERT_NE(it, values.end());
            EXPECT_EQ(it->second, c.value);
        }
    }
}

TEST(OsRelease, EmptyKeyLineIsSkipped)
{
    // A line starting with = has no key and blank lines hold nothing, so the map stays empty.
    EXPECT_TRUE(ParseOsRelease("=value\n\n\n").empty());
}

struct NameCase {
    std::map<std::string, std::string> values;
    const char* name;
};

TEST(OsRelease, NameFallsBackFromPrettyNameToNameToLinux)
{
    // clang-format off
    const NameCase cases[] = {
        {{{"PRETTY_NAME", "Debian GNU/Linux 12 (bookworm)"}, {"NAME", "Debian GNU/Linux"}},
                                                        "Debian GNU/Linux 12 (bookworm)"},
        {{{"PRETTY_NAME", ""}, {"NAME", "Gentoo"}},     "Gentoo"},
        {{{"NAME", "Gentoo"}},                          "Gentoo"},
        {{{"NAME", ""}},                                "Linux"},
        {{{"ID", "debian"}},                            "Linux"},
        {{},                                            "Linux"},
    };
    // clang-format on
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty PRETTY_NAME or NAME counts as missing, and ID alone is not used, so those cases
        // end at Linux.
        EXPECT_EQ(SystemNameFromOsRelease(c.values), c.name);
    }
}

struct BuildCase {
    const char* unameVersion;
    const char* build;
};

// The build is the run of digits directly after a # that is followed by a digit. #101-Ubuntu gives
// 101, while # 5 and #SMP give nothing. In #abc #7 the first # is passed over and 7 is found. Text
// without any # gives the empty build.
TEST(KernelBuild, DigitsOfTheHashNumber)
{
    // clang-format off
    const BuildCase cases[] = {
        {"#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)",  "1"},
        {"#101-Ubuntu SMP Tue Nov 14 13:30:08 UTC 2023",         "101"},
        {"#1 SMP PREEMPT_DYNAMIC Thu, 02 May 2024 17:49:46 +0000", "1"},
        {"#42",                                                  "42"},
        {"SMP PREEMPT x86_64",                                   ""},
        {"",                                                     ""},
        {"#SMP Mon Jan 1",                                       ""},
        {"# 5 SMP",                                              ""},
        {"#abc #7 SMP",                                          "7"},
    };
    // clang-format on
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.unameVersion);
        EXPECT_EQ(KernelBuildNumber(c.unameVersion), c.build);
    }
}

// Release and version are passed in rather than read from the host, so the results stay fixed.
const UnameValues kDebianUname{"6.1.0-18-amd64",
                               "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)"};

TEST(LinuxVersion, FiveTextsFromOsReleaseAndUname)
{
    TempFolder dir("osname");
    ASSERT_TRUE(dir.ok());
    const std::string file = dir.Write("os-release",
                                       "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                       "NAME=\"Debian GNU/Linux\"\n"
                                       "VERSION_ID=\"12\"\n"
                                       "ID=debian\n");
    // The name comes from PRETTY_NAME, the version from the release text and the build 1 from #1,
    // so the joined line ends in Build 1.
    const OsTexts t = GetOsName(OsSources{{file}, kDebianUname});
    EXPECT_EQ(t.name, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(t.edition, "");
    EXPECT_EQ(t.servicePack, "");
    EXPECT_EQ(t.version, "6.1.0-18-amd64");
    EXPECT_EQ(t.build, "1");
    EXPECT_EQ(JoinOsLine(t), "Debian GNU/Linux 12 (bookworm) [ 6.1.0-18-amd64 Build 1 ]");
}

TEST(LinuxVersion, RecordCarriesKernelNumbers)
{
    // An empty file list still yields a record: 6 and 1 come from the leading numbers of
    // 6.1.0-18-amd64, the build from #1, and the name falls back to Linux.
    const OsVersionRecord r = ReadLinuxVersion(OsSources{{}, kDebianUname});
    EXPECT_EQ(r.platformId, kPlatformLinux);
    EXPECT_EQ(r.majorVersion, 6u);
    EXPECT_EQ(r.minorVersion, 1u);
    EXPECT_EQ(r.buildNumber, 1u);
    EXPECT_EQ(r.systemName, "Linux");
}

TEST(LinuxVersion, FirstReadableOsReleaseFileWins)
{
    TempFolder dir("osname");
    ASSERT_TRUE(dir.ok());
    const std::string missing = dir.Path("missing");
    const std::string folder = dir.Path("folder");
    // The folder exists but cannot be read as a file, so it is passed over like a missing path.
    fs::create_directory(folder);
    const std::string usrLib = dir.Write("usr-lib", "NAME=\"Fallback OS\"\n");
    const std::string empty = dir.Write("empty", "");

    // A missing file and a folder are skipped.
    EXPECT_EQ(GetOsName(OsSources{{missing, folder, usrLib}, kDebianUname}).name, "Fallback OS");
    // A readable file without names stops the search: the name is "Linux".
    EXPECT_EQ(GetOsName(OsSources{{empty, usrLib}, kDebianUname}).name, "Linux");
    // Nothing readable at all.
    EXPECT_EQ(GetOsName(OsSources{{missing}, kDebianUname}).name, "Linux");
    // An empty list behaves like a list of missing files.
    EXPECT_EQ(GetOsName(OsSources{{}, kDebianUname}).name, "Linux");
}

TEST(LinuxVersion, KernelWithoutBuildNumberLeavesBuildEmpty)
{
    TempFolder dir("osname");
    ASSERT_TRUE(dir.ok());
    const std::string file = dir.Write("os-release", "NAME=Gentoo\n");
    // A version text without # leaves the build empty, while the bracket still prints Build with
    // nothing after it.
    const OsTexts t = GetOsName(OsSources{{file}, UnameValues{"6.8.0", "SMP PREEMPT"}});
    EXPECT_EQ(t.build, "");
    EXPECT_EQ(JoinOsLine(t), "Gentoo [ 6.8.0 Build  ]");
}

TEST(LinuxVersion, RunningSystemReportsItsKernelRelease)
{
    utsname u{};
    // This test reads the host. It only ties GetOsName's version and build to uname's release and
    // version, and asks for some non-empty name.
    ASSERT_EQ(uname(&u), 0);
    const OsTexts t = GetOsName();
    EXPECT_FALSE(t.name.empty());
    EXPECT_EQ(t.version, u.release);
    EXPECT_EQ(t.build, KernelBuildNumber(u.version));
    EXPECT_EQ(t.edition, "");
    EXPECT_EQ(t.servicePack, "");
}

}  // namespace
