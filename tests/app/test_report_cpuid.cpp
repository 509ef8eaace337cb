// The CPUID dump's three leaf ranges and their limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/report_cpuid.h"
#include "support/fake_port.h"

namespace {

// Answers the three maximum leaves with the given values and every other leaf
// with its own number in EAX; records what was asked.
struct FakeSource {
    // EAX answered for leaf 0, read by the dump as the highest standard leaf.
    uint32_t standardMax = 0;
    uint32_t extendedMax = 0;
    uint32_t transmetaMax = 0;
    // Every cpuid call in the order made, the three maximum queries included, so tests can count
    // calls.
    std::vector<uint32_t> leaves;
    // Subleaf of each call, kept parallel to leaves.
    std::vector<uint32_t> subleaves;

    // The cpuid function captures this, so the FakeSource must outlive every dump made with the
    // returned source. With present false the dump makes no call at all.
    ReportCpuid Source(bool present = true)
    {
        ReportCpuid s;
        s.present = present;
        s.cpuid = [this](uint32_t leaf, uint32_t subleaf) {
            leaves.push_back(leaf);
            subleaves.push_back(subleaf);
            // EAX starts as the leaf number, so each dumped line shows which leaf answered; EBX,
            // ECX and EDX are fixed patterns.
            CpuidRegs r{leaf, 0xBBBBBBBB, 0xCCCCCCCC, 0xDDDDDDDD};
            if (leaf == 0) r.eax = standardMax;
            if (leaf == 0x80000000) r.eax = extendedMax;
            if (leaf == 0x80860000) r.eax = transmetaMax;
            return r;
        };
        return s;
    }
};

// The two header lines that CpuidDumpText writes first, and the only output when no leaf is
// dumped.
const std::string kHeader =
    "       CPUID    : EAX      EBX      ECX      EDX\n"
    "       ----------------------------------------------\n";

std::string Dump(const ReportCpuid& source)
{
    return CpuidDumpText(source);
}

// The leaf numbers of the dump's lines, read back from their first column.
std::vector<uint32_t> DumpedLeaves(const std::string& dump)
{
    std::vector<uint32_t> out;
    // Starts right after the header; each line after it must end with "\n".
    size_t pos = kHeader.size();
    while (pos < dump.size()) {
        const size_t end = dump.find('\n', pos);
        // The leaf is the eight hex digits after the seven leading blanks, so "       80000001 :
        // ..." gives 0x80000001.
        out.push_back(static_cast<uint32_t>(std::stoul(dump.substr(pos + 7, 8), nullptr, 16)));
        pos = end + 1;
    }
    return out;
}

// The lines for leaf 0, 0x80000000 and 0x80860000 show the maximum in EAX, because the dump asks
// those leaves again for their own lines. Every other line shows its own leaf number.
TEST(ReportCpuid, LinesShowLeafAndFourRegisters)
{
    FakeSource fake;
    fake.standardMax = 1;
    fake.extendedMax = 0x80000001;
    fake.transmetaMax = 0x80860001;
    const std::string expected = kHeader +
                                 "       00000000 : 00000001 BBBBBBBB CCCCCCCC DDDDDDDD\n"
                                 "       00000001 : 00000001 BBBBBBBB CCCCCCCC DDDDDDDD\n"
                                 "       80000000 : 80000001 BBBBBBBB CCCCCCCC DDDDDDDD\n"
                                 "       80000001 : 80000001 BBBBBBBB CCCCCCCC DDDDDDDD\n"
                                 "       80860000 : 80860001 BBBBBBBB CCCCCCCC DDDDDDDD\n"
                                 "       80860001 : 80860001 BBBBBBBB CCCCCCCC DDDDDDDD\n";
    EXPECT_EQ(Dump(fake.Source()), expected);
}

// In every case the standard range starts at leaf 0 and runs up to its maximum. The extended range
// is dumped only when its maximum is above 0x80000000, so a maximum equal to that base adds no
// line. The 0x80860000 range is dumped when its maximum is at least its base, so a maximum equal
// to the base adds one line.
TEST(ReportCpuid, RangesFollowTheirMaximumLeaves)
{
    struct Case {
        const char* what;
        uint32_t standardMax, extendedMax, transmetaMax;
        std::vector<uint32_t> leaves;
    };
    // clang-format off
    const Case cases[] = {
        {"standard only, maximum 0",   0, 0,          0,          {0}},
        {"standard 0..2",              2, 0,          0,          {0, 1, 2}},
        {"extended max is the base",   1, 0x80000000, 0,          {0, 1}},
        {"extended max base + 1",      1, 0x80000001, 0,          {0, 1, 0x80000000, 0x80000001}},
        {"extended below the base",    1, 0x00000002, 0,          {0, 1}},
        {"transmeta below its base",   0, 0,          0x80000004, {0}},
        {"transmeta just below base",  0, 0,          0x8085FFFF, {0}},
        {"transmeta exactly its base", 0, 0,          0x80860000, {0, 0x80860000}},
        {"transmeta 0..2",             0, 0,          0x80860002,
                                       {0, 0x80860000, 0x80860001, 0x80860002}},
        {"transmeta below 0x80000000", 0, 0,          0x7FFFFFFF, {0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSource fake;
        fake.standardMax = c.standardMax;
        fake.extendedMax = c.extendedMax;
        fake.transmetaMax = c.transmetaMax;
        EXPECT_EQ(DumpedLeaves(Dump(fake.Source())), c.leaves);
    }
}

// Each range is cut to 256 leaves from its base, so all-ones maximums give 768 lines; the last
// leaf of each range is 0x000000FF, 0x800000FF and 0x808600FF.
TEST(ReportCpuid, AbsurdMaximumsAreBoundedAt256LeavesEach)
{
    FakeSource fake;
    fake.standardMax = 0xFFFFFFFF;
    fake.extendedMax = 0xFFFFFFFF;
    fake.transmetaMax = 0xFFFFFFFF;
    const std::vector<uint32_t> leaves = DumpedLeaves(Dump(fake.Source()));
    ASSERT_EQ(leaves.size(), 3u * 256u);
    EXPECT_EQ(leaves[0], 0x00000000u);
    EXPECT_EQ(leaves[255], 0x000000FFu);
    EXPECT_EQ(leaves[256], 0x80000000u);
    EXPECT_EQ(leaves[511], 0x800000FFu);
    EXPECT_EQ(leaves[512], 0x80860000u);
    EXPECT_EQ(leaves[767], 0x808600FFu);
    // Three maximum queries plus one call per line: nothing runs on.
    EXPECT_EQ(fake.leaves.size(), 3u + 768u);
}

// A standard maximum of 0x80000005 is capped at leaves 0 to 0xFF and adds no extended leaves; with
// extendedMax 0, no extended line follows.
TEST(ReportCpuid, StandardMaximumInTheExtendedRangeDoesNotRunOn)
{
    FakeSource fake;
    fake.standardMax = 0x80000005;
    const std::vector<uint32_t> leaves = DumpedLeaves(Dump(fake.Source()));
    ASSERT_EQ(leaves.size(), 256u);
    EXPECT_EQ(leaves.back(), 0xFFu);
}

// With present false even the maximum queries are skipped, leaving only the header.
TEST(ReportCpuid, WithoutCpuidOnlyTheHeaderRemains)
{
    FakeSource fake;
    fake.standardMax = 5;
    EXPECT_EQ(Dump(fake.Source(false)), kHeader);
    EXPECT_TRUE(fake.leaves.empty());
}

// Subleaf zero is asked on all calls, the maximum queries included.
TEST(ReportCpuid, EveryLeafIsAskedWithSubleafZero)
{
    FakeSource fake;
    fake.standardMax = 4;
    fake.extendedMax = 0x80000004;
    fake.transmetaMax = 0x80860003;
    Dump(fake.Source());
    ASSERT_FALSE(fake.subleaves.empty());
    for (uint32_t s : fake.subleaves) EXPECT_EQ(s, 0u);
}

// A port with two standard leaves and no extended ones.
FakePort TwoLeafPort(bool hasCpuid)
{
    // Leaf 0's EAX of 1 makes leaf 1 the highest standard leaf, so the dump has exactly two lines.
    FakePort port;
    port.hasCpuid = hasCpuid;
    port.leaves[0] = {1, 0x756E6547, 0x6C65746E, 0x49656E69};
    port.leaves[1] = {0x00000673, 0, 0, 0x0383FBFF};
    port.msrOpens = false;
    return port;
}

// ReportCpuidFromPort passes the port's register values through unchanged, asks only subleaf zero
// and makes no pin attempt. A port without CPUID gives the header alone.
TEST(ReportCpuid, SourceOverAPortRunsUnpinnedOnSubleafZero)
{
    FakePort port = TwoLeafPort(true);
    const std::string expected = kHeader +
                                 "       00000000 : 00000001 756E6547 6C65746E 49656E69\n"
                                 "       00000001 : 00000673 00000000 00000000 0383FBFF\n";
    EXPECT_EQ(Dump(ReportCpuidFromPort(port)), expected);
    EXPECT_EQ(port.CallsWithNonZeroSubleaf(), 0);
    EXPECT_EQ(port.pinAttempts, 0);

    FakePort without = TwoLeafPort(false);
    EXPECT_EQ(Dump(ReportCpuidFromPort(without)), kHeader);
}

}  // namespace
