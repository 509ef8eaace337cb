// The replay processor port: a parsed dump served as the machine's processors.
#include <gtest/gtest.h>

#include <string>

#include "platform/cpu_dump.h"
#include "platform/fidvid_sim.h"
#include "platform/processor_port.h"
#include "platform/replay_port.h"
#include "support/dump_text.h"
#include "support/fake_clock.h"

namespace {

// The processors of a 32-bit mask (bit n = processor n).
CpuSet Mask(uint32_t bits)
{
    // The set starts empty and each set bit n adds processor n, so 0b110 gives {1, 2}; bits naming
    // processors the dump lacks are added all the same and left for the port to judge.
    CpuSet set;
    for (int n = 0; n < 32; ++n)
        if (bits >> n & 1) set.Add(n);
    return set;
}

// A failed parse records a test failure with the parser's message but still returns the dump, so
// the test goes on and its later checks show what went wrong.
CpuDump Parse(const std::string& text)
{
    CpuDump dump;
    DumpError error;
    EXPECT_TRUE(ParseCpuDump(text, "replay", &dump, &error)) << error.Text();
    return dump;
}

// Three processors: a K7, a K8 and one without CPUID.
CpuDump ThreeProcessors()
{
    // Processor 0 alone holds leaf 0 from Vendor, plus leaf 1 with family 6 and leaf 4 only at
    // sub-leaf 1; processor 1 holds leaf 1 with family 15; processor 2 has no leaf lines.
    return Parse(DumpText()
                     .Cpu()
                     .Vendor("AuthenticAMD", 1)
                     .Leaf(1, 0x662, 0, 0, 0x0383FBFF)
                     .Leaf(4, 0x11, 0x22, 0x33, 0x44, 1)
                     .Cpu()
                     .Leaf(1, 0xF4A, 0x00000800, 0, 0x078BFBFF)
                     .Cpu()
                     .str());
}

// The port picks the lowest member of the mask that the dump has: 0b1001 lands on 0 because bit 3
// names no processor, while 0b1000 and bit 31 name only absent processors, so nothing is pinned.
TEST(ReplayPort, AffinitySelectsLowestProcessorOfMask)
{
    struct Case {
        uint32_t mask;
        bool pinned;
        int current;  // after the call; the port starts on processor 1
    };
    // clang-format off
    const Case cases[] = {
        {0b001,       true,  0},
        {0b010,       true,  1},
        {0b100,       true,  2},
        {0b110,       true,  1},
        {0b1001,      true,  0},
        {0b1000,      false, 1},
        {0,           false, 1},
        {0x80000000u, false, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        FakeClock clock;
        ReplayProcessorPort port(ThreeProcessors(), clock);
        SavedAffinity first;
        // Pinning to processor 1 first makes each restore visible: restoring `saved` must land on
        // 1, and restoring `first` must land on 0, where a new port starts.
        ASSERT_TRUE(port.SetThreadAffinity(Mask(0b010), &first));
        SavedAffinity saved;
        // Preset to true so that a failed pin is seen clearing it.
        saved.valid = true;
        EXPECT_EQ(port.SetThreadAffinity(Mask(c.mask), &saved), c.pinned);
        EXPECT_EQ(saved.valid, c.pinned);
        EXPECT_EQ(port.current(), c.current);
        // An invalid `saved` leaves the port where it is; a valid one returns it to processor 1.
        // Either way the port ends on 1.
        port.RestoreThreadAffinity(saved);
        EXPECT_EQ(port.current(), 1);
        port.RestoreThreadAffinity(first);
        EXPECT_EQ(port.current(), 0);
    }
}

// Guards nest: each one gives back the processor its construction found, so the inner one returns
// to 2 and the outer one returns to 0.
TEST(ReplayPort, AffinityGuardGivesProcessorBack)
{
    FakeClock clock;
    ReplayProcessorPort port(ThreeProcessors(), clock);
    {
        AffinityGuard guard(port, 2);
        EXPECT_TRUE(guard.pinned());
        EXPECT_EQ(port.current(), 2);
        {
            AffinityGuard inner(port, 1);
            EXPECT_EQ(port.current(), 1);
        }
        EXPECT_EQ(port.current(), 2);
    }
    EXPECT_EQ(port.current(), 0);
}

// All cases share one port and each pin selects the section that is read. A leaf or sub-leaf that
// was not dumped reads as all-zero registers and never falls back to another sub-leaf: leaf 4
// sub-leaf 0 is zero though sub-leaf 1 is dumped.
TEST(ReplayPort, CpuidServesSelectedSectionAndZerosElsewhere)
{
    FakeClock clock;
    ReplayProcessorPort port(ThreeProcessors(), clock);
    struct Case {
        uint32_t mask;
        uint32_t leaf;
        uint32_t subleaf;
        CpuidRegs regs;
    };
    // clang-format off
    const Case cases[] = {
        {0b001, 1,          0, {0x662, 0, 0, 0x0383FBFF}},
        {0b001, 4,          1, {0x11, 0x22, 0x33, 0x44}},
        {0b001, 4,          0, {}},                          // sub-leaf not dumped
        {0b001, 0x80000008, 0, {}},                          // leaf not dumped
        {0b010, 1,          0, {0xF4A, 0x800, 0, 0x078BFBFF}},
        {0b010, 0,          0, {}},                          // only in processor 0
        {0b100, 1,          0, {}},                          // no CPUID at all
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " " << std::hex << c.leaf << " " << c.subleaf);
        SavedAffinity saved;
        ASSERT_TRUE(port.SetThreadAffinity(Mask(c.mask), &saved));
        EXPECT_EQ(port.Cpuid(c.leaf, c.subleaf), c.regs);
    }
}

// A section counts as having CPUID if it holds any leaf line; processor 1 has no leaf 0 and still
// counts.
TEST(ReplayPort, SectionWithoutLeavesHasNoCpuid)
{
    FakeClock clock;
    ReplayProcessorPort port(ThreeProcessors(), clock);
    const bool expected[] = {true, true, false};
    for (int n = 0; n < 3; ++n) {
        SavedAffinity saved;
        ASSERT_TRUE(port.SetThreadAffinity(Mask(1u << n), &saved));
        EXPECT_EQ(port.HasCpuidInstruction(), expected[n]) << n;
    }
}

TEST(ReplayPort, SystemInformation)
{
    FakeClock clock;
    ReplayProcessorPort port(ThreeProcessors(), clock);
    SavedAffinity saved;
    // Processor 1 would give 15, so the 6 expected below proves the level comes from processor 0
    // (EAX 0x662) and not from the pinned one.
    ASSERT_TRUE(port.SetThreadAffinity(Mask(0b010), &saved));  // the level is the boot processor's
    EXPECT_EQ(port.ProcessorCount(), 3);
    EXPECT_EQ(port.ProcessorArchitecture(), 0);
    EXPECT_EQ(port.ProcessorLevel(), 6);
}

// The level is bits 11-8 of leaf 1 EAX, without the extended family: 0x800F11 gives 0xF, so 15. A
// first section without leaf 1 gives 0, even when a later section (NoCpuid's second) holds one.
TEST(ReplayPort, ProcessorLevelIsBaseFamily)
{
    struct Case {
        const char* name;
        std::string text;
        int level;
    };
    // clang-format off
    const Case cases[] = {
        {"486",          DumpText().Leaf(1, 0x480, 0, 0, 0x3).str(),        4},
        {"Pentium4",     DumpText().Leaf(1, 0xF29, 0, 0, 0).str(),          15},
        {"Zen",          DumpText().Leaf(1, 0x800F11, 0, 0, 0).str(),       15},
        {"NoLeafOne",    DumpText().Leaf(0, 0, 0, 0, 0).str(),              0},
        {"NoCpuid",      DumpText().Cpu().Cpu().Leaf(1, 0x662, 0, 0, 0).str(), 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        ReplayProcessorPort port(Parse(c.text), clock);
        EXPECT_EQ(port.ProcessorLevel(), c.level);
    }
}

TEST(ReplayPort, EmptyDumpIsOneProcessorWithoutCpuid)
{
    FakeClock clock;
    // An empty dump still serves one processor, and a read of an MSR that was not dumped succeeds
    // with zero, overwriting the caller's 1.
    ReplayProcessorPort port(CpuDump{}, clock);
    EXPECT_EQ(port.ProcessorCount(), 1);
    EXPECT_FALSE(port.HasCpuidInstruction());
    EXPECT_EQ(port.ProcessorLevel(), 0);
    uint64_t value = 1;
    EXPECT_TRUE(port.ReadMsr(0x10, &value));
    EXPECT_EQ(value, 0u);
}

// Counter ticks the dump's rate gives after `ns` nanoseconds: floor(hz * ns / 10^9) without
// overflow, from whole seconds and the remainder of each factor (every product below 10^18).
uint64_t ExpectedTicks(uint64_t hz, uint64_t ns)
{
    // Example: hz 933e6 and ns 3e6 give seconds 0, rest 3e6, hzHigh 0 and hzLow 933e6, so 933e6 *
    // 3e6 / 1e9 = 2,799,000. For 1e12 Hz the product hz * seconds wraps modulo 2^64, as the port's
    // counter does.
    constexpr uint64_t kGiga = 1000000000u;
    const uint64_t seconds = ns / kGiga, rest = ns % kGiga;
    const uint64_t hzHigh = hz / kGiga, hzLow = hz % kGiga;
    return hz * seconds + hzHigh * rest + hzLow * rest / kGiga;
}

TEST(ReplayPort, SimulatedTscFollowsClock)
{
    struct Case {
        uint64_t hz;
        int64_t ns;
    };
    // clang-format off
    const Case cases[] = {
        {933000000,     1000000000},
        {933000000,     3000000},
        {1000000000,    123456789},
        {5000000000,    1000000000000000},     // eleven days: past 2^64 in hz * ns
        {1000000000000, 9000000000000000000},  // past 2^64 ticks: wraps
        {1,             999999999},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz after " << c.ns << " ns");
        FakeClock clock;
        ReplayProcessorPort port(Parse(DumpText().Cpu().TscHz(static_cast<double>(c.hz)).str()),
                                 clock);
        // The counter reads 0 when the port is built and then counts only the fake clock's
        // advance; 1 Hz after 999,999,999 ns still floors to 0.
        EXPECT_EQ(port.ReadTsc(), 0u);
        clock.Advance(c.ns);
        EXPECT_EQ(port.ReadTsc(), ExpectedTicks(c.hz, static_cast<uint64_t>(c.ns)));
    }
}

TEST(ReplayPort, TscRateBelongsToSelectedProcessor)
{
    FakeClock clock;
    // The rate is the selected processor's, applied to the whole time since the start: 2 s at 500
    // MHz is 1e9 ticks, and after switching, the same 2 s at 2 GHz is 4e9, not a continuation of
    // the first count.
    ReplayProcessorPort port(Parse(DumpText().Cpu().TscHz(500e6).Cpu().TscHz(2e9).str()), clock);
    clock.Advance(2000000000);  // two seconds
    EXPECT_EQ(port.ReadTsc(), 1000000000u);
    SavedAffinity saved;
    ASSERT_TRUE(port.SetThreadAffinity(Mask(0b10), &saved));
    EXPECT_EQ(port.ReadTsc(), 4000000000u);
}

TEST(ReplayPort, TscWithoutRateIsNotReadableAndNeverTheHosts)
{
    // A replay never measures the host: a section without tsc-hz has no counter, one
    // with a rate counts at it, whatever the other sections hold.
    FakeClock clock;
    ReplayProcessorPort port(
        Parse(DumpText().Cpu().Leaf(0, 1, 0, 0, 0).Cpu().Leaf(0, 1, 0, 0, 0).TscHz(1e9).str()),
        clock);
    clock.Advance(3000000000);  // three seconds
    // Processor 0 has leaves but no tsc-hz line, so its counter stays at zero however much time
    // passes.
    EXPECT_FALSE(port.TscReadable());
    EXPECT_EQ(port.ReadTsc(), 0u);
    EXPECT_EQ(port.ReadTsc(), 0u);
    SavedAffinity saved;
    ASSERT_TRUE(port.SetThreadAffinity(Mask(0b10), &saved));
    EXPECT_TRUE(port.TscReadable());
    EXPECT_EQ(port.ReadTsc(), 3000000000u);
}

// Writes land in the selected processor's own table ahead of the dumped values. Processor 1 sees
// neither processor 0's write nor its dumped 0x2A, and reads of unknown registers succeed with 0.
// Closing the device keeps the writes, so processor 0 still reads 0xFEE00900.
TEST(ReplayPort, MsrReadsDumpAndKeepsWritesPerProcessor)
{
    FakeClock clock;
    ReplayProcessorPort port(
        Parse(
            DumpText().Cpu().Msr(0x2A, 0x0000000122334455ull).Cpu().Leaf(1, 0x686, 0, 0, 0).str()),
        clock);
    EXPECT_TRUE(port.OpenMsrDevice());
    uint64_t value = 0;
    EXPECT_TRUE(port.ReadMsr(0x2A, &value));
    EXPECT_EQ(value, 0x0000000122334455ull);
    EXPECT_TRUE(port.WriteMsr(0x2A, 0xAABBCCDD00112233ull));
    EXPECT_TRUE(port.WriteMsr(0x1B, 0xFEE00900ull));
    EXPECT_TRUE(port.ReadMsr(0x2A, &value));
    EXPECT_EQ(value, 0xAABBCCDD00112233ull);
    EXPECT_TRUE(port.ReadMsr(0x1B, &value));
    EXPECT_EQ(value, 0xFEE00900ull);

    SavedAffinity saved;
    ASSERT_TRUE(port.SetThreadAffinity(Mask(0b10), &saved));
    value = 7;
    EXPECT_TRUE(port.ReadMsr(0x2A, &value));  // not dumped for this processor
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(port.ReadMsr(0x1B, &value));
    EXPECT_EQ(value, 0u);
    port.RestoreThreadAffinity(saved);
    port.CloseMsrDevice();
    EXPECT_TRUE(port.ReadMsr(0x1B, &value));
    EXPECT_EQ(value, 0xFEE00900ull);
}

// K8 status: current FID 0x0A (bits 5-0), start FID 0x0A, maximum FID 0x0E; VID 0x06.
constexpr uint64_t kK8Status = 0x000E0606000E0A0Aull;

TEST(ReplayPort, FidVidControllerAnswersBeforeDumpedRegisters)
{
    FakeClock clock;
    ReplayProcessorPort port(
        Parse(DumpText().Cpu().FidVid(8).Msr(SimulatedFidVid::kStatusIndex, kK8Status).str()),
        clock);
    uint64_t status = 0;
    ASSERT_TRUE(port.ReadMsr(SimulatedFidVid::kStatusIndex, &status));
    EXPECT_EQ(status, kK8Status);

    // Ask for FID 0x0C with the same VID and start the change.
    ASSERT_TRUE(port.WriteMsr(SimulatedFidVid::kControlIndex, 0x0C | 0x06 << 8 | 1u << 16));
    bool settled = false;
    // The change may stay pending for some reads, so the status is polled up to 20 times until the
    // pending bit clears; the new FID is then in bits 5-0 and the VID in bits 36-32.
    for (int reads = 0; reads < 20 && !settled; ++reads) {
        ASSERT_TRUE(port.ReadMsr(SimulatedFidVid::kStatusIndex, &status));
        settled = (status & SimulatedFidVid::kPendingBit) == 0;
    }
    ASSERT_TRUE(settled);
    EXPECT_EQ(status & 0x3F, 0x0Cu);
    EXPECT_EQ(status >> 32 & 0x1F, 0x06u);
}

TEST(ReplayPort, ControlRegisterIsPlainWithoutController)
{
    FakeClock clock;
    ReplayProcessorPort port(
        Parse(DumpText().Cpu().Msr(SimulatedFidVid::kStatusIndex, kK8Status).str()), clock);
    // With no FidVid line, control is an ordinary register: it reads back as written, and status
    // keeps its dumped value.
    ASSERT_TRUE(port.WriteMsr(SimulatedFidVid::kControlIndex, 0x1060C));
    uint64_t value = 0;
    ASSERT_TRUE(port.ReadMsr(SimulatedFidVid::kStatusIndex, &value));
    EXPECT_EQ(value, kK8Status);  // nothing simulates a change
    ASSERT_TRUE(port.ReadMsr(SimulatedFidVid::kControlIndex, &value));
    EXPECT_EQ(value, 0x1060Cu);
}

}  // namespace
