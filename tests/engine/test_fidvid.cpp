// Reading and changing the AMD K7/K8 frequency and voltage identifiers, against
// the simulated controller.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "corvane/sysinfo.h"
#include "cpu_context.h"
#include "engine_env.h"
#include "fidvid.h"
#include "platform/fidvid_sim.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/register_words.h"

namespace {

constexpr uint32_t kControl = 0xC0010041;
constexpr uint32_t kStatus = 0xC0010042;
constexpr int kCpu = 2;  // the third processor is selected

struct Rig {
    // By default the driver status is 1 with an open handle; a handle of 0 or kInvalidDriverHandle
    // gives a rig without a driver. clockStepNs goes to FakeClock, and with the default 0 the
    // clock never moves, which the standing-still test relies on.
    Rig(int kind, uint64_t status, intptr_t handle = kOpenDriverHandle, int64_t clockStepNs = 0)
        : sim(kind, status), clock(clockStepNs), driver{1, handle}
    {
        // The fake port sends register accesses to the simulated controller. sim is declared
        // before port, so it is built before, and destroyed after, the port that points at it.
        port.fidVid = &sim;
        port.pinning = FakePort::Pinning::kAnySet;
        ctx.Reset(4);
        // selectedCpu and fidVidKind are set after Reset, so they replace whatever Reset leaves
        // there. A test may still change fidVidKind later to try kinds the simulator was not built
        // for.
        ctx.selectedCpu = kCpu;
        ctx.fidVidKind = kind;
    }

    // Counts write accesses to any register in the port's log; reads are not counted.
    int Writes() const
    {
        int n = 0;
        for (const MsrAccess& a : port.log) n += a.write ? 1 : 0;
        return n;
    }
    // Counts only reads of the status register: one per poll step, plus any refresh reads that
    // share the log.
    int StatusReads() const
    {
        int n = 0;
        for (const MsrAccess& a : port.log) n += !a.write && a.index == kStatus ? 1 : 0;
        return n;
    }

    SimulatedFidVid sim;
    FakePort port;
    FakeClock clock;
    DriverState driver;
    // Declared after port, clock and driver, so those members already exist when env binds them.
    EngineEnv env{port, clock, driver};
    CpuContext ctx{};
};

// The six codes and six texts that a refresh writes into the context: current, start and maximum
// for both FID and VID.
struct Snapshot {
    int curFid, startFid, maxFid, curVid, startVid, maxVid;
    std::string curMul, startMul, maxMul, curVolt, startVolt, maxVolt;
};

Snapshot Take(const CpuContext& c)
{
    return {c.curFid,
            c.startFid,
            c.maxFid,
            c.curVid,
            c.startVid,
            c.maxVid,
            c.curMultiplierText,
            c.startMultiplierText,
            c.maxMultiplierText,
            c.curVoltageText,
            c.startVoltageText,
            c.maxVoltageText};
}

void ExpectSnapshot(const Snapshot& want, const CpuContext& c)
{
    EXPECT_EQ(want.curFid, c.curFid);
    EXPECT_EQ(want.startFid, c.startFid);
    EXPECT_EQ(want.maxFid, c.maxFid);
    EXPECT_EQ(want.curVid, c.curVid);
    EXPECT_EQ(want.startVid, c.startVid);
    EXPECT_EQ(want.maxVid, c.maxVid);
    EXPECT_EQ(want.curMul, c.curMultiplierText);
    EXPECT_EQ(want.startMul, c.startMultiplierText);
    EXPECT_EQ(want.maxMul, c.maxMultiplierText);
    EXPECT_EQ(want.curVolt, c.curVoltageText);
    EXPECT_EQ(want.startVolt, c.startVoltageText);
    EXPECT_EQ(want.maxVolt, c.maxVoltageText);
}

// What a freshly built Rig's context holds. Refresh and change must leave it like this for the
// other kinds tried below.
const Snapshot kUntouched = {0, 0, 0, 0, 0, 0, "", "", "", "", "", ""};

// ---------------------------------------------------------------------------
// Refresh

struct RefreshCase {
    const char* name;
    int kind;
    // The status words. In the low word, bits 0-5, 8-13 and 16-21 hold the current, start and
    // maximum FID; in the high word, bits 0-4, 8-12 and 16-20 hold the VIDs. K8 gives 4 + FID/2
    // (10 gives 9.0) and 1.550 - 0.025 x VID (2 gives 1.500). K7 uses a table, with 11.0 and 2.000
    // for code 0, and keeps only five FID bits.
    uint32_t lo, hi;
    Snapshot want;
};

// clang-format off
const RefreshCase kRefreshCases[] = {
    {"K8Example",           8, 0x000A0A08, 0x00020202,
        { 8, 10, 10,  2,  2,  2, "8.0",  "9.0",  "9.0",  "1.500", "1.500", "1.500"}},
    {"K7Example",           7, 0x00130C0C, 0x00170D03,
        {12, 12, 19,  3, 13, 23, "9.0",  "9.0",  "20.0", "1.850", "1.350", "1.100"}},
    // K7 FID field is five bits: bit 5 of each field is not part of it.
    {"K7FiveBitFids",       7, 0x003F3F3F, 0x001F1F1F,
        {31, 31, 31, 31, 31, 31, "24.0", "24.0", "24.0", "0.000", "0.000", "0.000"}},
    {"K8SixBitFids",        8, 0x003F3F3F, 0x001F1F1F,
        {63, 63, 63, 31, 31, 31, "35.5", "35.5", "35.5", "0.775", "0.775", "0.775"}},
    {"K7UpperFidCodes",     7, 0x00121110, 0x000F100E,
        {16, 17, 18, 14, 16, 15, "3.0",  "19.0", "4.0",  "1.300", "1.275", "0.000"}},
    {"K8LowCodes",          8, 0x00020100, 0x00010000,
        { 0,  1,  2,  0,  0,  1, "4.0",  "4.5",  "5.0",  "1.550", "1.550", "1.525"}},
    // The pending bit and bits outside the fields do not leak into them.
    {"K8PendingAndJunkBits",8, 0xFFC0C0C6, 0xFFE0E0E4,
        { 6,  0,  0,  4,  0,  0, "7.0",  "4.0",  "4.0",  "1.450", "1.550", "1.550"}},
    {"K7PendingAndJunkBits",7, 0xFFE0E0E6, 0xFFE0E0E4,
        { 6,  0,  0,  4,  0,  0, "6.0",  "11.0", "11.0", "1.800", "2.000", "2.000"}},
};
// clang-format on

TEST(FidVidRefresh, DecodesStatusRegister)
{
    for (const RefreshCase& c : kRefreshCases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.kind, Words(c.lo, c.hi));
        RefreshFidVid(rig.ctx, rig.env);
        ExpectSnapshot(c.want, rig.ctx);
        // Exactly one access, a read of the status register, so a refresh never reads or writes
        // the control register.
        ASSERT_EQ(1u, rig.port.log.size());
        EXPECT_FALSE(rig.port.log[0].write);
        EXPECT_EQ(kStatus, rig.port.log[0].index);
        // A refresh reads wherever the thread runs: no pinning.
        EXPECT_TRUE(rig.port.pinCpus.empty());
        EXPECT_EQ(-1, rig.port.log[0].pinnedCpu);
    }
}

// Without a usable handle nothing is read, yet the fields are still decoded as if the status word
// were zero. That gives 4.0 and 1.550 for K8, and 11.0 and 2.000 for K7.
TEST(FidVidRefresh, WithoutDriverReadsZeroWords)
{
    struct Case {
        int kind;
        intptr_t handle;
        Snapshot want;
    };
    // clang-format off
    const Case cases[] = {
        {8, 0,                    {0, 0, 0, 0, 0, 0, "4.0",  "4.0",  "4.0",  "1.550", "1.550", "1.550"}},
        {8, kInvalidDriverHandle, {0, 0, 0, 0, 0, 0, "4.0",  "4.0",  "4.0",  "1.550", "1.550", "1.550"}},
        {7, kInvalidDriverHandle, {0, 0, 0, 0, 0, 0, "11.0", "11.0", "11.0", "2.000", "2.000", "2.000"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " handle " << c.handle);
        Rig rig(c.kind, Words(0x000A0A08, 0x00020202), c.handle);
        RefreshFidVid(rig.ctx, rig.env);
        ExpectSnapshot(c.want, rig.ctx);
        EXPECT_TRUE(rig.port.log.empty());
    }
}

TEST(FidVidRefresh, OtherKindsReadNothing)
{
    for (int kind : {0, 1, 6, 9, 12, 14}) {
        SCOPED_TRACE(kind);
        Rig rig(8, Words(0x000A0A08, 0x00020202));
        // The simulator stays kind 8 and would answer, so the empty log shows that the kind alone
        // stops the read.
        rig.ctx.fidVidKind = kind;
        RefreshFidVid(rig.ctx, rig.env);
        ExpectSnapshot(kUntouched, rig.ctx);
        EXPECT_TRUE(rig.port.log.empty());
    }
}

TEST(FidVidRefresh, OverwritesEarlierSnapshot)
{
    Rig rig(8, Words(0x000A0A08, 0x00020202));
    RefreshFidVid(rig.ctx, rig.env);
    // With no pending reads, the change's poll ends at its first status read.
    rig.sim.SetPendingReads(0);
    WriteFidVid(rig.ctx, rig.env, SI_FID_SET, 2);
    // A change alone leaves the snapshot as it was read.
    EXPECT_EQ(8, rig.ctx.curFid);
    EXPECT_STREQ("8.0", rig.ctx.curMultiplierText);
    // The second refresh takes the controller's new current FID 2, shown as 5.0, while start and
    // maximum stay as first read.
    RefreshFidVid(rig.ctx, rig.env);
    EXPECT_EQ(2, rig.ctx.curFid);
    EXPECT_STREQ("5.0", rig.ctx.curMultiplierText);
    EXPECT_EQ(10, rig.ctx.startFid);
    EXPECT_STREQ("9.0", rig.ctx.maxMultiplierText);
}

// ---------------------------------------------------------------------------
// Change

struct ChangeCase {
    const char* name;
    int kind;
    uint32_t id;
    int value;
    uint32_t controlLo;  // control register before the change
    // A FID goes into bits 0-5 and a VID into bits 8-12, and bit 16 is set; for example 0x0003FFFF
    // with FID 42 becomes 0x0003FFEA. For a K7 VID, bit 16 is cleared and bit 17 set instead, so
    // 0x00011F0C with VID 3 becomes 0x0002030C.
    uint32_t writtenLo;  // what the controller must receive
    // The high word before the change is always 0x12345678. The write replaces it with 22 for K8
    // VID changes, 100 for K7 VID changes and 2000 for FID changes.
    uint32_t writtenHi;
    // The simulated K8 controller applies both fields of the written word, so a VID change can
    // also move the FID (K8VidExample ends at FID 12). The K7 controller applies only a field
    // whose start bit is set: bit 16 for FID, bit 17 for VID.
    int curFid, curVid;  // after the change and a refresh
};

// Status before every change: current FID 8, start 10, max 12; VIDs 2, 1, 0.
constexpr uint32_t kStatusLo = 0x000C0A08;
constexpr uint32_t kStatusHi = 0x00000102;

// clang-format off
const ChangeCase kChangeCases[] = {
    {"K8VidExample",         8, SI_VID_SET,  6, 0x0000040C, 0x0001060C,   22, 12,  6},
    {"K7FidExample",         7, SI_FID_SET,  4, 0x00000C0C, 0x00010C04, 2000,  4,  2},
    {"K8Fid",                8, SI_FID_SET, 10, 0x0000040C, 0x0001040A, 2000, 10,  4},
    // K8 FIDs take all six bits; bits outside the FID field are kept.
    {"K8FidKeepsOtherBits",  8, SI_FID_SET, 42, 0x0003FFFF, 0x0003FFEA, 2000, 42, 31},
    {"K8VidKeepsOtherBits",  8, SI_VID_SET,  0, 0x0002FFFF, 0x0003E0FF,   22, 63,  0},
    // K7 VID: the FID start bit is cleared, the VID start bit set.
    {"K7VidClearsFidStart",  7, SI_VID_SET,  3, 0x00011F0C, 0x0002030C,  100,  8,  3},
    {"K7VidKeepsFidBits",    7, SI_VID_SET, 30, 0x0000003F, 0x00021E3F,  100,  8, 30},
    {"K7FidLast",            7, SI_FID_SET, 31, 0x00000000, 0x0001001F, 2000, 31,  2},
    {"K7FidLeavesVidStart",  7, SI_FID_SET,  0, 0x00020A3F, 0x00030A00, 2000,  0, 10},
};
// clang-format on

TEST(FidVidChange, WritesControlRegisterAndWaits)
{
    for (const ChangeCase& c : kChangeCases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.kind, Words(kStatusLo, kStatusHi));
        // The control register starts with a marked high word, so the expected value shows the
        // change replacing it rather than keeping it.
        rig.sim.SetControl(Words(c.controlLo, 0x12345678));
        WriteFidVid(rig.ctx, rig.env, c.id, c.value);

        EXPECT_EQ(1, rig.sim.writes());
        EXPECT_EQ(Words(c.writtenLo, c.writtenHi), rig.sim.control());

        // Read-modify-write of the control register, then the poll: three
        // pending reads and the one that shows the change done.
        ASSERT_EQ(6u, rig.port.log.size());
        EXPECT_FALSE(rig.port.log[0].write);
        EXPECT_EQ(kControl, rig.port.log[0].index);
        EXPECT_TRUE(rig.port.log[1].write);
        EXPECT_EQ(kControl, rig.port.log[1].index);
        for (size_t i = 2; i < 6; ++i) {
            EXPECT_FALSE(rig.port.log[i].write);
            EXPECT_EQ(kStatus, rig.port.log[i].index);
        }
        // The sixth access, the last status read, has the pending bit clear, and the poll stops
        // there.
        EXPECT_EQ(0u, static_cast<uint32_t>(rig.port.log[5].value) & 0x80000000u);

        // Every access ran pinned to the selected processor; the mask is restored.
        for (const MsrAccess& a : rig.port.log) EXPECT_EQ(kCpu, a.pinnedCpu);
        // One pin request covers the whole change and one restore undoes it, after which no
        // processor stays pinned.
        EXPECT_EQ(1u, rig.port.pinCpus.size());
        EXPECT_EQ(1, rig.port.restores);
        EXPECT_EQ(-1, rig.port.pinnedCpu());

        RefreshFidVid(rig.ctx, rig.env);
        EXPECT_EQ(c.curFid, rig.ctx.curFid);
        EXPECT_EQ(c.curVid, rig.ctx.curVid);
        // Start and maximum values come from the status word, and no change moves them.
        EXPECT_EQ(10, rig.ctx.startFid);
        EXPECT_EQ(12, rig.ctx.maxFid);
        EXPECT_EQ(1, rig.ctx.startVid);
        EXPECT_EQ(0, rig.ctx.maxVid);
    }
}

TEST(FidVidChange, PollEndsWhenPendingBitClears)
{
    // pending is the number of status reads that still show the change in progress. Each one adds
    // a read before the read that ends the poll.
    for (int pending : {0, 1, 3, 25}) {
        SCOPED_TRACE(pending);
        Rig rig(8, Words(kStatusLo, kStatusHi));
        rig.sim.SetPendingReads(pending);
        WriteFidVid(rig.ctx, rig.env, SI_FID_SET, 14);
        EXPECT_EQ(pending + 1, rig.StatusReads());
        EXPECT_EQ(0u, static_cast<uint32_t>(rig.port.log.back().value) & 0x80000000u);
        EXPECT_EQ(1, rig.port.restores);
    }
}

TEST(FidVidChange, PendingBitThatNeverClearsGivesUpAfterAboutASecond)
{
    struct Case {
        const char* name;
        int64_t startNs;
    };
    const Case cases[] = {
        {"FromZero", 0},
        // The millisecond tick wraps at 2^32 during the poll.
        {"AcrossTickWrap", (int64_t{1} << 32) * 1000000 - 400 * int64_t{1000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(7, Words(0x00130C0C, 0x00170D03), kOpenDriverHandle, 1000000);  // 1 ms a reading
        // The second case starts 400 ms before the 32-bit millisecond tick wraps, so the
        // one-second limit has to hold across the wrap.
        rig.clock.Advance(c.startNs);
        RefreshFidVid(rig.ctx, rig.env);
        const Snapshot before = Take(rig.ctx);

        rig.sim.SetPendingReads(SimulatedFidVid::kNeverSettles);
        const int64_t t0 = rig.clock.NowNs();
        WriteFidVid(rig.ctx, rig.env, SI_FID_SET, 4);
        const int64_t elapsedMs = (rig.clock.NowNs() - t0) / 1000000;

        EXPECT_GE(elapsedMs, 1000);
        EXPECT_LE(elapsedMs, 1100);
        EXPECT_GT(rig.StatusReads(), 1);
        EXPECT_EQ(1, rig.port.restores);
        EXPECT_EQ(-1, rig.port.pinnedCpu());
        // A change that timed out leaves the context exactly as the earlier refresh left it.
        ExpectSnapshot(before, rig.ctx);

        // The controller still reports the old values.
        RefreshFidVid(rig.ctx, rig.env);
        ExpectSnapshot(before, rig.ctx);
    }
}

TEST(FidVidChange, PendingBitThatNeverClearsEndsEvenWhenTimeStandsStill)
{
    Rig rig(8, Words(kStatusLo, kStatusHi));  // the clock never moves
    rig.sim.SetPendingReads(SimulatedFidVid::kNeverSettles);
    WriteFidVid(rig.ctx, rig.env, SI_VID_SET, 4);
    // With time frozen, the poll still stops after a bounded number of status reads, here more
    // than 1000. So the limit does not rest on the clock alone.
    EXPECT_GT(rig.StatusReads(), 1000);
    EXPECT_EQ(1, rig.port.restores);
}

TEST(FidVidChange, K7VidWithoutVoltageIsRefused)
{
    for (int vid : {15, 31}) {
        SCOPED_TRACE(vid);
        Rig rig(7, Words(kStatusLo, kStatusHi));
        // K7 VIDs 15 and 31 decode to 0.000 in the refresh cases. Such a change is refused before
        // any pinning or register access.
        WriteFidVid(rig.ctx, rig.env, SI_VID_SET, vid);
        EXPECT_TRUE(rig.port.log.empty());
        EXPECT_EQ(0, rig.sim.writes());
        EXPECT_TRUE(rig.port.pinCpus.empty());
    }
}

TEST(FidVidChange, K8AcceptsVidFifteenAndThirtyOne)
{
    for (int vid : {15, 31}) {
        SCOPED_TRACE(vid);
        Rig rig(8, Words(kStatusLo, kStatusHi));
        rig.sim.SetControl(Words(0x00000008, 0));
        WriteFidVid(rig.ctx, rig.env, SI_VID_SET, vid);
        // K8 decodes these codes to 1.175 and 0.775, so nothing is refused. The VID lands in bits
        // 8-12, bit 16 is set, and the high word becomes 22.
        EXPECT_EQ(Words(0x00010008u | (static_cast<uint32_t>(vid) << 8), 22), rig.sim.control());
    }
}

TEST(FidVidChange, OtherIdsAreIgnored)
{
    const uint32_t ids[] = {SI_FIDVID_READ, SI_FIDVID_KIND, SI_FID_CURRENT,  SI_MULTIPLIER_MAX_TEXT,
                            0x1218,         0x1220,         SI_VID_CURRENT,  SI_VOLTAGE_MAX_TEXT,
                            0x1228,         0x1234,         0x1000,          0x1FFE,
                            0x0217,         0x11217,        0x1227 + 0x10000};
    for (int kind : {7, 8}) {
        for (uint32_t id : ids) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " id 0x" << std::hex << id);
            Rig rig(kind, Words(kStatusLo, kStatusHi));
            RefreshFidVid(rig.ctx, rig.env);
            const Snapshot before = Take(rig.ctx);
            // The log is cleared after the refresh read, so only the accesses made by the write
            // call are checked.
            rig.port.log.clear();
            WriteFidVid(rig.ctx, rig.env, id, 4);
            EXPECT_TRUE(rig.port.log.empty());
            EXPECT_TRUE(rig.port.pinCpus.empty());
            ExpectSnapshot(before, rig.ctx);
        }
    }
}

TEST(FidVidChange, KindZeroDoesNothing)
{
    for (int kind : {0, 6, 12, 14}) {
        for (uint32_t id : {SI_FID_SET, SI_VID_SET}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " id 0x" << std::hex << id);
            Rig rig(8, Words(kStatusLo, kStatusHi));
            // As in the refresh test, only the context's kind changes; the simulator stays kind 8.
            rig.ctx.fidVidKind = kind;
            WriteFidVid(rig.ctx, rig.env, id, 4);
            EXPECT_TRUE(rig.port.log.empty());
            EXPECT_TRUE(rig.port.pinCpus.empty());
            ExpectSnapshot(kUntouched, rig.ctx);
        }
    }
}

TEST(FidVidChange, CodesThatDoNotFitTheirFieldAreRefused)
{
    // For both kinds, FIDs outside 0-63 and VIDs outside 0-31 are refused before any access. This
    // holds even for K7, although a K7 refresh reads only five FID bits.
    struct Case {
        int kind;
        uint32_t id;
        int value;
    };
    // clang-format off
    const Case cases[] = {
        {8, SI_FID_SET, -1}, {8, SI_FID_SET, 64}, {7, SI_FID_SET, -1}, {7, SI_FID_SET, 64},
        {8, SI_VID_SET, -1}, {8, SI_VID_SET, 32}, {7, SI_VID_SET, -1}, {7, SI_VID_SET, 32},
        {8, SI_VID_SET, 0x100},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " id 0x" << std::hex << c.id
                                        << std::dec << " value " << c.value);
        Rig rig(c.kind, Words(kStatusLo, kStatusHi));
        WriteFidVid(rig.ctx, rig.env, c.id, c.value);
        EXPECT_TRUE(rig.port.log.empty());
        EXPECT_EQ(0, rig.sim.writes());
    }
}

TEST(FidVidChange, WithoutDriverWritesNothingAndPollEndsAtOnce)
{
    // A handle of 0 and kInvalidDriverHandle both count as having no driver.
    for (intptr_t handle : {intptr_t{0}, kInvalidDriverHandle}) {
        SCOPED_TRACE(handle);
        Rig rig(8, Words(kStatusLo, kStatusHi), handle);
        rig.sim.SetPendingReads(SimulatedFidVid::kNeverSettles);
        WriteFidVid(rig.ctx, rig.env, SI_FID_SET, 4);
        EXPECT_EQ(0, rig.sim.writes());
        EXPECT_EQ(0, rig.Writes());
        // The pin and restore still happen. Although the simulator never settles, the poll returns
        // at once, so without a driver the pending bit cannot keep it going.
        EXPECT_EQ(1, rig.port.restores);
    }
}

}  // namespace
