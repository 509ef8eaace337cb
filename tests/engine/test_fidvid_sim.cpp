// The simulated K7/K8 frequency/voltage controller used for replayed processors.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/fidvid_sim.h"

namespace {

constexpr uint32_t kControl = 0xC0010041;
constexpr uint32_t kStatus = 0xC0010042;
// Bit 31 of the status low word, set while a written change has not yet settled.
constexpr uint32_t kPending = 0x80000000u;

uint64_t Words(uint32_t lo, uint32_t hi)
{
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

uint64_t ReadStatus(SimulatedFidVid& sim)
{
    // A marker value, so a read that reported success without filling v would show up.
    uint64_t v = 0xDEADBEEFDEADBEEFull;
    EXPECT_TRUE(sim.Read(kStatus, &v));
    return v;
}

// Indices next to the two registers are refused, both those one away and those differing only in
// high bits. A refused read leaves v untouched, and a refused write is not counted.
TEST(SimulatedFidVid, AnswersOnlyItsTwoRegisters)
{
    SimulatedFidVid sim(8, Words(0x000A0A08, 0x00020202));
    for (uint32_t index : {0x10u, 0x2Au, 0xC0010040u, 0xC0010043u, 0x00010041u, 0xC0010141u}) {
        SCOPED_TRACE(index);
        uint64_t v = 77;
        EXPECT_FALSE(sim.Read(index, &v));
        EXPECT_EQ(77u, v);
        EXPECT_FALSE(sim.Write(index, 0x10000));
    }
    uint64_t v = 0;
    EXPECT_TRUE(sim.Read(kControl, &v));
    EXPECT_TRUE(sim.Read(kStatus, &v));
    EXPECT_EQ(Words(0x000A0A08, 0x00020202), v);
    EXPECT_EQ(0, sim.writes());
}

// The FID comes from status bits 5-0: a K7 keeps five bits (0x2C becomes 12) and a K8 all six
// (44). The current VID from the status high word goes into control bits 15-8.
TEST(SimulatedFidVid, ControlStartsWithCurrentCodes)
{
    struct Case {
        int kind;
        uint32_t controlLo;
    };
    // Status: FID field 0x2C (K7 sees 12, K8 44), VID 3.
    const Case cases[] = {{7, 0x0000030C}, {8, 0x0000032C}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SimulatedFidVid sim(c.kind, Words(0x00130C2C, 0x00170D03));
        uint64_t v = 0;
        ASSERT_TRUE(sim.Read(kControl, &v));
        EXPECT_EQ(Words(c.controlLo, 0), v);
    }
}

struct ChangeCase {
    const char* name;
    int kind;
    uint32_t controlLo;
    bool starts;
    uint32_t settledLo, settledHi;
};

// Before: current FID 8, start 10, max 12; VIDs 2, 1, 0; junk in bits the
// fields do not cover must survive.
constexpr uint32_t kLo = 0x400C0A08;
// kLo holds FIDs 0x08, 0x0A and 0x0C in its low three bytes and kHi holds VIDs 2, 1 and 0, with
// bits 30 and 31 as junk. In the cases, a K7 starts an FID change with control bit 16 and a VID
// change with bit 17, and keeps only five FID bits (0x25 becomes 5). A K8 applies both codes on
// bit 16 and ignores bit 17.
constexpr uint32_t kHi = 0x80000102;

// clang-format off
const ChangeCase kChangeCases[] = {
    {"K7FidOnly",          7, 0x00010604, true,  0x400C0A04, 0x80000102},
    {"K7VidOnly",          7, 0x00020604, true,  0x400C0A08, 0x80000106},
    {"K7FidAndVid",        7, 0x00030604, true,  0x400C0A04, 0x80000106},
    {"K7FidIsFiveBits",    7, 0x00011F25, true,  0x400C0A05, 0x80000102},
    {"K8FidAndVid",        8, 0x00010625, true,  0x400C0A25, 0x80000106},
    {"K8SameCodes",        8, 0x00010208, true,  0x400C0A08, 0x80000102},
    {"K8IgnoresVidStart",  8, 0x00020625, false, 0x400C0A08, 0x80000102},
    {"K7NoStartBit",       7, 0x00000625, false, 0x400C0A08, 0x80000102},
    {"K8NoStartBit",       8, 0x00000625, false, 0x400C0A08, 0x80000102},
};
// clang-format on

TEST(SimulatedFidVid, ChangeShowsAfterThreePendingReads)
{
    for (const ChangeCase& c : kChangeCases) {
        SCOPED_TRACE(c.name);
        SimulatedFidVid sim(c.kind, Words(kLo, kHi));
        ASSERT_TRUE(sim.Write(kControl, Words(c.controlLo, 2000)));
        EXPECT_EQ(1, sim.writes());
        EXPECT_EQ(Words(c.controlLo, 2000), sim.control());
        uint64_t control = 0;
        ASSERT_TRUE(sim.Read(kControl, &control));
        EXPECT_EQ(Words(c.controlLo, 2000), control);

        // With the default count, the first three status reads after a starting write show the old
        // codes plus the pending bit.
        if (c.starts) {
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(Words(kLo | kPending, kHi), ReadStatus(sim));
            }
        }
        EXPECT_EQ(Words(c.settledLo, c.settledHi), ReadStatus(sim));
        EXPECT_EQ(Words(c.settledLo, c.settledHi), ReadStatus(sim));
        // Status reads are counted whether pending or not: 3 + 2 = 5 when a change starts, else 2.
        EXPECT_EQ(c.starts ? 5 : 2, sim.statusReads());
    }
}

TEST(SimulatedFidVid, PendingReadsAreConfigurable)
{
    // With 0 pending reads the first read is already settled. Control 0x0001000E on a K8 gives FID
    // 0x0E and VID 0, so the status becomes 0x400C0A0E and 0x80000100.
    for (int pending : {0, 1, 7}) {
        SCOPED_TRACE(pending);
        SimulatedFidVid sim(8, Words(kLo, kHi));
        sim.SetPendingReads(pending);
        sim.Write(kControl, Words(0x0001000E, 2000));
        for (int i = 0; i < pending; ++i) EXPECT_NE(0u, ReadStatus(sim) & kPending);
        EXPECT_EQ(Words(0x400C0A0E, 0x80000100), ReadStatus(sim));
    }
}

TEST(SimulatedFidVid, NeverSettlingControllerKeepsOldValuesPending)
{
    SimulatedFidVid sim(7, Words(kLo, kHi));
    // With kNeverSettles the old codes stay pending on every read and the new ones never reach the
    // status.
    sim.SetPendingReads(SimulatedFidVid::kNeverSettles);
    sim.Write(kControl, Words(0x00010004, 2000));
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Words(kLo | kPending, kHi), ReadStatus(sim));
}

TEST(SimulatedFidVid, SecondChangeWhilePendingBuildsOnTheFirst)
{
    SimulatedFidVid sim(7, Words(kLo, kHi));
    sim.Write(kControl, Words(0x00010004, 2000));  // FID 4
    EXPECT_NE(0u, ReadStatus(sim) & kPending);
    // Writing during a pending change restarts the count at three reads. FID 4 from the first
    // write survives even though this write sets only bit 17.
    sim.Write(kControl, Words(0x00020904, 100));  // VID 9
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Words(kLo | kPending, kHi), ReadStatus(sim));
    EXPECT_EQ(Words(0x400C0A04, 0x80000109), ReadStatus(sim));
}

TEST(SimulatedFidVid, StatusWritesAreDropped)
{
    // A status write reports success but changes nothing and does not count in writes().
    SimulatedFidVid sim(8, Words(kLo, kHi));
    EXPECT_TRUE(sim.Write(kStatus, Words(0, 0)));
    EXPECT_EQ(Words(kLo, kHi), ReadStatus(sim));
    EXPECT_EQ(0, sim.writes());
}

TEST(SimulatedFidVid, DumpedPendingBitClearsWithTheNextChange)
{
    // A pending bit already in the dump stays set until a change is written. Here that change
    // settles at once because the pending count is 0, giving FID 2 and keeping VID 2.
    SimulatedFidVid sim(8, Words(kLo | kPending, kHi));
    EXPECT_EQ(Words(kLo | kPending, kHi), ReadStatus(sim));
    sim.SetPendingReads(0);
    sim.Write(kControl, Words(0x00010202, 22));
    EXPECT_EQ(Words(0x400C0A02, 0x80000102), ReadStatus(sim));
}

}  // namespace
