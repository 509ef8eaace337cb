// Transmeta LongRun reader: versions, name string, nominal clock and LongRun state.
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "cpu_context.h"
#include "longrun.h"
#include "platform/cpu_dump.h"
#include "support/fake_port.h"

namespace {

// A Transmeta processor whose leaves the test sets; leaves not set answer zeros.
FakePort TransmetaPort()
{
    FakePort port;
    port.processorLevel = 5;
    port.msrOpens = false;
    return port;
}

// Lays `text` into leaves 0x80860003-0x80860006 (64 bytes, zero padded).
void PutName(FakePort& port, const std::string& text)
{
    // The array starts zeroed, so text shorter than 64 bytes is padded with zeros. Longer text is
    // cut at 64 bytes and then has no terminating zero.
    char bytes[64] = {};
    std::memcpy(bytes, text.data(), text.size() < 64 ? text.size() : 64);
    for (uint32_t i = 0; i < 4; ++i) {
        uint32_t r[4];
        for (int k = 0; k < 4; ++k) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes + 16 * i + 4 * k);
            // The bytes are packed with the lowest address in the low byte, so "  Tr" becomes
            // 0x72542020. p[3] is widened first because the promoted int would overflow when a
            // byte of 0x80 or more is shifted left by 24.
            r[k] = p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24);
        }
        // Leaf 0x80860003+i holds bytes 16i through 16i+15, four per register, in the order the
        // braces give.
        port.leaves[0x80860003 + i] = {r[0], r[1], r[2], r[3]};
    }
}

// A processor whose highest Transmeta leaf is `highest` but which answers every
// leaf of the range, so that reading a leaf past it would show.
FakePort FullPort(uint32_t highest)
{
    FakePort port = TransmetaPort();
    // The first register is the highest leaf that the reader honours. Every leaf up to 0x80860007
    // is answered regardless, so the LeavesAsked check can catch a read beyond `highest`.
    port.leaves[0x80860000] = {highest, 0x6E617254, 0x55504361, 0x74656D73};
    // The second register 0x01020304 becomes "1.2-3.4", and the third, 1000, becomes
    // longRunValues[1].
    port.leaves[0x80860001] = {0x00000543, 0x01020304, 1000, 0};
    // The second register 0x04020100 gives "4.2.1-0", to which the build number in the third
    // register is appended.
    port.leaves[0x80860002] = {0, 0x04020100, 20030312, 0};
    PutName(port, "  Transmeta Crusoe");
    // These four registers fill longRunValues 0, 2, 3 and 4 in order; slot 1 comes from leaf
    // 0x80860001.
    port.leaves[0x80860007] = {667, 1300, 100, 50};
    return port;
}

CpuContext FreshContext()
{
    CpuContext ctx{};
    ctx.Reset(1);
    ctx.vendorCode = 3;
    return ctx;
}

// The name gives "Transmeta Crusoe" because the two leading blanks written by FullPort are
// stripped.
TEST(LongRunRead, AllLeaves)
{
    FakePort port = FullPort(0x80860007);
    CpuContext ctx = FreshContext();
    ReadLongRun(ctx, port);
    EXPECT_STREQ(ctx.tmHardwareVersion, "1.2-3.4");
    EXPECT_STREQ(ctx.tmSoftwareVersion, "4.2.1-0-20030312");
    EXPECT_STREQ(ctx.tmNameString, "Transmeta Crusoe");
    EXPECT_EQ(ctx.longRunValues[0], 667);
    EXPECT_EQ(ctx.longRunValues[1], 1000);
    EXPECT_EQ(ctx.longRunValues[2], 1300);
    EXPECT_EQ(ctx.longRunValues[3], 100);
    EXPECT_EQ(ctx.longRunValues[4], 50);
}

struct HighestLeafCase {
    const char* name;
    uint32_t highest;
    bool versions, nameString, state;
};

// clang-format off
constexpr HighestLeafCase kHighestLeafCases[] = {
    {"NoAnswer",          0x00000000, false, false, false},
    {"OtherRange",        0x80000008, false, false, false},
    {"OnlyBaseLeaf",      0x80860000, false, false, false},
    {"BelowVersions",     0x80860001, false, false, false},
    {"Versions",          0x80860002, true,  false, false},
    {"NameIncomplete",    0x80860005, true,  false, false},
    {"Name",              0x80860006, true,  true,  false},
    {"State",             0x80860007, true,  true,  true},
    {"BeyondState",       0x80860010, true,  true,  true},
    {"AllOnes",           0xFFFFFFFF, true,  true,  true},
};
// clang-format on

TEST(LongRunRead, HighestLeafDecidesWhatIsRead)
{
    // A group of leaves is read only when `highest` reaches its last leaf: 0x80860002 for the
    // versions, 0x80860006 for the name and 0x80860007 for the state. 0x80860005 reads none of the
    // name. Values below the range, such as 0x80000008, read nothing, and 0xFFFFFFFF reads no
    // further than 0x80860007. Texts that were not read stay empty and values stay -1.
    for (const HighestLeafCase& c : kHighestLeafCases) {
        SCOPED_TRACE(c.name);
        FakePort port = FullPort(c.highest);
        CpuContext ctx = FreshContext();
        ReadLongRun(ctx, port);

        EXPECT_STREQ(ctx.tmHardwareVersion, c.versions ? "1.2-3.4" : "");
        EXPECT_STREQ(ctx.tmSoftwareVersion, c.versions ? "4.2.1-0-20030312" : "");
        EXPECT_EQ(ctx.longRunValues[1], c.versions ? 1000 : -1);
        EXPECT_STREQ(ctx.tmNameString, c.nameString ? "Transmeta Crusoe" : "");
        EXPECT_EQ(ctx.longRunValues[0], c.state ? 667 : -1);
        EXPECT_EQ(ctx.longRunValues[2], c.state ? 1300 : -1);
        EXPECT_EQ(ctx.longRunValues[3], c.state ? 100 : -1);
        EXPECT_EQ(ctx.longRunValues[4], c.state ? 50 : -1);

        std::set<uint32_t> expected{0x80860000};
        if (c.versions) expected.insert({0x80860001, 0x80860002});
        if (c.nameString) expected.insert({0x80860003, 0x80860004, 0x80860005, 0x80860006});
        if (c.state) expected.insert(0x80860007);
        // The base leaf is always asked, even when it answers zeros. Comparing sets shows that no
        // leaf past `highest` and none past 0x80860007 is ever asked.
        EXPECT_EQ(port.LeavesAsked(), expected);
    }
}

struct VersionCase {
    uint32_t hardwareWord;
    const char* hardware;
    uint32_t softwareWord;
    uint32_t softwareBuild;
    const char* software;
};

// clang-format off
constexpr VersionCase kVersionCases[] = {
    {0x01020304, "1.2-3.4",         0x04020100, 20030312,   "4.2.1-0-20030312"},
    {0x01050002, "1.5-0.2",         0x0404030A, 184,        "4.4.3-10-184"},
    {0x00000000, "0.0-0.0",         0x00000000, 0,          "0.0.0-0-0"},
    {0xFFFFFFFF, "255.255-255.255", 0xFFFFFFFF, 0xFFFFFFFF, "255.255.255-255--1"},
    {0x20000001, "32.0-0.1",        0x06000401, 0x80000000, "6.0.4-1--2147483648"},
};
// clang-format on

TEST(LongRunRead, VersionTexts)
{
    // The hardware text is byte3.byte2-byte1.byte0, and the software text is
    // byte3.byte2.byte1-byte0-build. The build is printed as a signed value, so 0xFFFFFFFF gives
    // "-1" (hence "255--1") and 0x80000000 gives "-2147483648". The word 0x20000001 prints
    // normally as "32.0-0.1".
    for (const VersionCase& c : kVersionCases) {
        SCOPED_TRACE(c.hardware);
        FakePort port = FullPort(0x80860002);
        port.leaves[0x80860001].ebx = c.hardwareWord;
        port.leaves[0x80860002] = {0, c.softwareWord, c.softwareBuild, 0};
        CpuContext ctx = FreshContext();
        ReadLongRun(ctx, port);
        EXPECT_STREQ(ctx.tmHardwareVersion, c.hardware);
        EXPECT_STREQ(ctx.tmSoftwareVersion, c.software);
    }
}

// Only the exact word 0x20000000 skips the hardware text, and the skip does not clear it.
TEST(LongRunRead, HardwareWord20000000LeavesTheTextAlone)
{
    FakePort port = FullPort(0x80860007);
    port.leaves[0x80860001].ebx = 0x20000000;
    CpuContext ctx = FreshContext();
    ReadLongRun(ctx, port);
    EXPECT_STREQ(ctx.tmHardwareVersion, "");
    // The rest of the leaf and the other leaves are still read.
    EXPECT_EQ(ctx.longRunValues[1], 1000);
    EXPECT_STREQ(ctx.tmSoftwareVersion, "4.2.1-0-20030312");

    // A refresh that meets the word keeps the text of the previous read.
    FakePort first = FullPort(0x80860007);
    ReadLongRun(ctx, first);
    ASSERT_STREQ(ctx.tmHardwareVersion, "1.2-3.4");
    ReadLongRun(ctx, port);
    EXPECT_STREQ(ctx.tmHardwareVersion, "1.2-3.4");
}

struct NameCase {
    const char* name;
    std::string bytes;
    std::string expected;
};

// Leading blanks are removed, while inner and trailing blanks are kept. The name ends at the first
// zero byte. A name filling all 64 bytes with no zero still yields 64 characters.
const NameCase kNameCases[] = {
    {"TwoLeadingBlanks", "  Transmeta(tm) Crusoe", "Transmeta(tm) Crusoe"},
    {"NoBlanks", "Crusoe", "Crusoe"},
    {"InnerAndTrailingBlanksKept", " A  B ", "A  B "},
    {"OnlyBlanks", "      ", ""},
    {"Empty", "", ""},
    {"EndsAtFirstZero", std::string("Efficeon\0junk", 13), "Efficeon"},
    {"AllSixtyFourBytes", std::string(64, 'x'), std::string(64, 'x')},
    {"BlanksThenSixty", std::string(4, ' ') + std::string(60, 'y'), std::string(60, 'y')},
};

TEST(LongRunRead, NameString)
{
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.name);
        FakePort port = FullPort(0x80860006);
        PutName(port, c.bytes);
        CpuContext ctx = FreshContext();
        // The text is made stale first, so the rows that expect an empty name show that a read
        // overwrites it.
        SetText(ctx.tmNameString, "stale");
        ReadLongRun(ctx, port);
        EXPECT_EQ(std::string(ctx.tmNameString), c.expected);
    }
}

TEST(LongRunRead, NameKeptWhenTheRangeIsTooShort)
{
    // Highest leaf 0x80860005 is one short of the name range. The earlier name must survive,
    // because the name is neither read nor cleared.
    FakePort port = FullPort(0x80860005);
    CpuContext ctx = FreshContext();
    SetText(ctx.tmNameString, "earlier");
    ReadLongRun(ctx, port);
    EXPECT_STREQ(ctx.tmNameString, "earlier");
}

TEST(LongRunRead, ValuesAreSigned)
{
    // Each register is stored as a 32-bit two's complement int: 0xFFFFFFFF becomes -1, 0x80000000
    // becomes INT_MIN and 0xFFFFFFFE becomes -2.
    FakePort port = FullPort(0x80860007);
    port.leaves[0x80860001].ecx = 0x80000000;
    port.leaves[0x80860007] = {0xFFFFFFFF, 0x7FFFFFFF, 0, 0xFFFFFFFE};
    CpuContext ctx = FreshContext();
    ReadLongRun(ctx, port);
    EXPECT_EQ(ctx.longRunValues[0], -1);
    EXPECT_EQ(ctx.longRunValues[1], INT_MIN);
    EXPECT_EQ(ctx.longRunValues[2], INT_MAX);
    EXPECT_EQ(ctx.longRunValues[3], 0);
    EXPECT_EQ(ctx.longRunValues[4], -2);
}

TEST(LongRunRead, RefreshReplacesTheState)
{
    FakePort port = FullPort(0x80860007);
    CpuContext ctx = FreshContext();
    ReadLongRun(ctx, port);
    // Only leaf 0x80860007 changes. Each later read overwrites the state values in place, with no
    // averaging or keeping of the first read.
    port.leaves[0x80860007] = {300, 900, 45, 120};
    ReadLongRun(ctx, port);
    EXPECT_EQ(ctx.longRunValues[0], 300);
    EXPECT_EQ(ctx.longRunValues[2], 900);
    EXPECT_EQ(ctx.longRunValues[3], 45);
    EXPECT_EQ(ctx.longRunValues[4], 120);
}

TEST(LongRunRead, CrusoeDump)
{
    const std::filesystem::path file =
        std::filesystem::path(KESTRIX_SHARED_DUMPS_DIR) / "transmeta-0543-crusoe.txt";
    // A missing dump file skips the test instead of failing it.
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no shared dumps";
    CpuDump dump;
    DumpError error;
    ASSERT_TRUE(LoadCpuDump(file.string(), &dump, &error)) << error.Text();
    FakePort port = TransmetaPort();
    // Only the first processor's subleaf-0 entries are copied, keyed by leaf number; other
    // subleaves are ignored.
    for (const auto& [key, regs] : dump.processors.front().leaves) {
        if (key.second == 0) port.leaves[key.first] = regs;
    }
    CpuContext ctx = FreshContext();
    ReadLongRun(ctx, port);
    EXPECT_STREQ(ctx.tmHardwareVersion, "1.5-0.2");
    EXPECT_STREQ(ctx.tmSoftwareVersion, "4.4.3-10-184");
    EXPECT_STREQ(ctx.tmNameString, "20030618 15:27 official release 4.4.3#1");
    EXPECT_EQ(ctx.longRunValues[0], 1000);
    EXPECT_EQ(ctx.longRunValues[1], 1000);
    EXPECT_EQ(ctx.longRunValues[2], 1400);
    EXPECT_EQ(ctx.longRunValues[3], 100);
    EXPECT_EQ(ctx.longRunValues[4], 18635);
}

}  // namespace
