// The refresh ids through the whole engine (clock re-measured, multiplier decoded
// again, LongRun leaves read again), and detection when the register driver
// cannot be had.
#include <gtest/gtest.h>

#include <string>

#include "corvane/sysinfo.h"
#include "support/dump_text.h"
#include "support/engine_rig.h"
#include "support/register_words.h"

namespace {

// Pentium M 1.60GHz running at 16 x 99.75 MHz.
Chip Banias()
{
    return {.signature = 0x695,
            .leaf2Eax = 0x02B3B001,
            .leaf2Edx = 0x2C04307C,
            .maxExtLeaf = 0x80000004,
            .brand = "Intel(R) Pentium(R) M processor 1.60GHz",
            .tscHz = 1596e6,
            .msrs = {{0x2A, PowerOn(16, 0)}}};
}

// Pentium III at 933 MHz (7 x 133) whose register 0x17 marks a mobile part.
Chip MobileCoppermine()
{
    return {.signature = 0x686,
            .leaf1Ebx = 0x02,
            .leaf2Eax = 0x03020101,
            .leaf2Edx = 0x0C040882,
            .tscHz = 933e6,
            .msrs = {{0x2A, PowerOn(9, 1)}, {0x17, Words(0, 1u << 18)}}};
}

TEST(ClockRefresh, SpeedStepDownShowsOnlyAfterTheRefreshIds)
{
    EngineRig rig(Banias().Dump(), FakeClock::ExactRate());
    rig.Select(0);
    ASSERT_EQ(rig.String(SI_CLOCK), "1596.00");
    ASSERT_EQ(rig.String(SI_MULTIPLIER), "16.00");

    // The processor drops to 6 x 99.75 MHz: new ratio in 0x2A, the counter slows down.
    rig.port().WriteMsr(0x2A, PowerOn(6, 0));
    EXPECT_EQ(rig.String(SI_MULTIPLIER), "16.00");  // a snapshot until asked again

    // 0x102B decodes the registers again but does not measure.
    EXPECT_EQ(rig.String(SI_MULTIPLIER_REFRESH), "6.00");
    EXPECT_EQ(rig.String(SI_MULTIPLIER), "6.00");
    EXPECT_EQ(rig.Word(SI_MSR_EAX1), PowerOn(6, 0));
    EXPECT_EQ(rig.String(SI_CLOCK), "1596.00");
    EXPECT_EQ(rig.String(SI_SYSTEM_CLOCK), "266.00");  // old clock / new multiplier

    rig.port().tscScale = 0.375;
    EXPECT_EQ(rig.String(SI_CLOCK), "1596.00");  // 0x1020 does not measure

    // 0x102A measures and decodes: 598.5 MHz / 6 = 99.75 MHz, rated 16 x 100 MHz.
    EXPECT_EQ(rig.String(SI_CLOCK_REFRESH), "598.50");
    EXPECT_EQ(rig.String(SI_CLOCK), "598.50");
    EXPECT_EQ(rig.String(SI_MULTIPLIER), "6.00");
    EXPECT_EQ(rig.String(SI_SYSTEM_CLOCK), "99.75");
    EXPECT_EQ(rig.String(SI_SYSTEM_BUS), "399.00");
    EXPECT_EQ(rig.String(SI_ORG_MULTIPLIER), "16.00");
    EXPECT_EQ(rig.String(SI_ORG_SYSTEM_CLOCK), "100.00");
    EXPECT_EQ(rig.String(SI_ORG_CLOCK), "1600.00");
    EXPECT_EQ(rig.String(SI_OVER_CLOCK), "-62.59");
    EXPECT_EQ(rig.Text(SI_OVER_CLOCK), "");

    // GetText of the refresh id measures as well.
    rig.port().tscScale = 1.0;
    EXPECT_EQ(rig.Text(SI_CLOCK_REFRESH), "1596.00");
    EXPECT_EQ(rig.String(SI_SYSTEM_CLOCK), "266.00");
}

TEST(ClockRefresh, WithoutTimeStampCounterKeepsTheClockButDecodesAgain)
{
    DumpText d;
    d.Vendor("GenuineIntel", 2).Leaf(1, 0x686, 0x02, 0, 1u << 5);  // registers, no counter
    d.Leaf(2, 0x03020101, 0, 0, 0x0C040882).Msr(0x2A, PowerOn(9, 1)).TscHz(933e6);
    EngineRig rig(d.str(), FakeClock::ExactRate());
    rig.Select(0);
    EXPECT_EQ(rig.String(SI_CLOCK), "-1.00");
    EXPECT_EQ(rig.String(SI_MULTIPLIER), "7.00");

    // A new power-on ratio (Coppermine[10] = 8.0) is read and decoded again. This line
    // decodes only the original multiplier; the current one keeps its first value.
    rig.port().WriteMsr(0x2A, PowerOn(10, 1));
    EXPECT_EQ(rig.String(SI_CLOCK_REFRESH), "-1.00");
    EXPECT_EQ(rig.Text(SI_CLOCK_REFRESH), "");
    EXPECT_EQ(rig.Word(SI_MSR_EAX1), PowerOn(10, 1));
    EXPECT_EQ(rig.String(SI_ORG_MULTIPLIER), "8.00");
}

TEST(LongRunRefresh, ReadsTheTransmetaLeavesAgain)
{
    const Chip crusoe{.vendor = "GenuineTMx86",
                      .signature = 0x543,
                      .maxExtLeaf = 0x80000004,
                      .brand = "Transmeta(tm) Crusoe(tm) Processor TM5800",
                      .tscHz = 999e6,
                      .extraLeaves = {{0x80860000, 0x80860007, 0, 0, 0},
                                      {0x80860001, 0, 0x01020304, 1000, 0},
                                      {0x80860002, 0, 0x04020100, 20030312, 0},
                                      {0x80860007, 667, 1300, 100, 50}}};
    EngineRig rig(crusoe.Dump(), FakeClock::ExactRate());
    rig.Select(0);
    EXPECT_EQ(rig.String(SI_LONGRUN_CLOCK), "667");
    EXPECT_EQ(rig.String(SI_TM_NOMINAL_CLOCK), "1000");
    EXPECT_EQ(rig.String(SI_TM_HARDWARE_VERSION), "1.2-3.4");
    EXPECT_EQ(rig.String(SI_TM_SOFTWARE_VERSION), "4.2.1-0-20030312");

    // LongRun steps down; the values are a snapshot until 0x1068 is asked.
    rig.port().leaves[{0x80860007, 0}] = {300, 1100, 30, 80};
    EXPECT_EQ(rig.Integer(SI_LONGRUN_CLOCK), 667);

    int out = 55;
    EXPECT_EQ(rig.sysInfo().GetInteger(SI_LONGRUN_REFRESH, &out), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(rig.String(SI_LONGRUN_CLOCK), "300");
    EXPECT_EQ(rig.Integer(SI_LONGRUN_CLOCK), 300);
    EXPECT_EQ(rig.String(SI_LONGRUN_VOLTAGE), "1100");
    EXPECT_EQ(rig.String(SI_LONGRUN_PERFORMANCE), "30");
    EXPECT_EQ(rig.String(SI_LONGRUN_GATE_DELAY), "80");
    EXPECT_EQ(rig.String(SI_TM_NOMINAL_CLOCK), "1000");
    // The measured clock and its comparison with the nominal one stay as detected.
    EXPECT_EQ(rig.String(SI_CLOCK), "999.00");
    EXPECT_EQ(rig.String(SI_ORG_CLOCK), "1000.00");
    EXPECT_EQ(rig.String(SI_OVER_CLOCK), "-0.10");
}

// What a detection without register access shows: the clock is measured, the L2
// speed set, everything taken from a register stays unknown.
void ExpectNoRegisterValues(EngineRig& rig)
{
    int status = -1;
    EXPECT_EQ(rig.sysInfo().GetInteger(SI_DRIVER_STATUS, &status), 0);
    EXPECT_EQ(status, 0);
    for (uint32_t id : {SI_MSR_EAX1, SI_MSR_EDX1, SI_MSR_EAX2, SI_MSR_EDX2})
        EXPECT_EQ(rig.Integer(id), 0) << std::hex << id;
    EXPECT_EQ(rig.String(SI_CLOCK), "933.00");
    for (uint32_t id : {SI_SYSTEM_CLOCK, SI_SYSTEM_BUS, SI_MULTIPLIER, SI_ORG_CLOCK,
                        SI_ORG_SYSTEM_CLOCK, SI_ORG_SYSTEM_BUS, SI_ORG_MULTIPLIER}) {
        EXPECT_EQ(rig.String(id), "-1.00") << std::hex << id;
        EXPECT_EQ(rig.Text(id), "") << std::hex << id;
    }
    EXPECT_EQ(rig.String(SI_OVER_CLOCK), "-100.00");
    EXPECT_EQ(rig.String(SI_L2_SPEED_TEXT), "Full");
    EXPECT_EQ(rig.String(SI_L2_SPEED_RATIO), "1.00");
    // platformId was never read, so the mobile part is named as the desktop one.
    EXPECT_EQ(rig.String(SI_FULL_NAME), "Pentium III (Coppermine)");
    EXPECT_EQ(rig.String(SI_PLATFORM), "Socket 370");
}

TEST(NoDriver, DeviceThatNeverOpensGivesZeroWordsAndUnknownMultipliers)
{
    EngineRig rig(MobileCoppermine().Dump(), FakeClock::ExactRate());
    rig.port().msrOpens = false;
    rig.Select(0);
    EXPECT_EQ(rig.port().opens, 16);
    EXPECT_EQ(rig.clock().yields(), 16);
    ExpectNoRegisterValues(rig);
    EXPECT_EQ(rig.String(SI_MULTIPLIER_REFRESH), "-1.00");

    // The failed load is remembered: the next detection neither tries again nor
    // recovers the status.
    rig.Select(0);
    EXPECT_EQ(rig.port().opens, 16);
    ExpectNoRegisterValues(rig);
}

TEST(NoDriver, HandleLeftInvalidByAnEarlierLoadIsNotRetried)
{
    EngineRig rig(MobileCoppermine().Dump(), FakeClock::ExactRate());
    rig.driver().driverStatus = 0;
    rig.driver().driverHandle = kInvalidDriverHandle;
    rig.Select(0);
    EXPECT_EQ(rig.port().opens, 0);  // the device would open, but is not asked
    ExpectNoRegisterValues(rig);
}

TEST(NoDriver, TheSameProcessorWithItsDriverForComparison)
{
    EngineRig rig(MobileCoppermine().Dump(), FakeClock::ExactRate());
    rig.Select(0);
    EXPECT_EQ(rig.port().opens, 1);
    EXPECT_EQ(rig.Integer(SI_DRIVER_STATUS), 1);
    EXPECT_EQ(rig.String(SI_MULTIPLIER), "7.00");
    EXPECT_EQ(rig.String(SI_FULL_NAME), "Mobile Pentium III (Coppermine)");
}

}  // namespace
