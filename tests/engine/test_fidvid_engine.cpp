// FID/VID through the whole engine on replayed K7 and K8 processors with a simulated
// frequency/voltage controller: a change written with SetInteger shows after the
// refresh id, on the processor the change was meant for.
#include <gtest/gtest.h>

#include <string>

#include "corvane/sysinfo.h"
#include "platform/processor_port.h"
#include "support/dump_text.h"
#include "support/engine_rig.h"
#include "support/register_words.h"

namespace {

constexpr uint32_t kControl = 0xC0010041;
constexpr uint32_t kStatus = 0xC0010042;

// Athlon 64 with FID/VID control at 1600 MHz; the rated multiplier 9.0 comes from
// register 0xC0010015 (code 10).
Chip K8(uint32_t statusLo, uint32_t statusHi)
{
    return {.vendor = "AuthenticAMD",
            .signature = 0xF48,
            .maxExtLeaf = 0x80000008,
            .ext1Ebx = 0x100,
            .l2Ecx = 0x04008140,
            .powerEdx = 0x6,
            .tscHz = 1600e6,
            .msrs = {{0xC0010015, 0x0A000000}, {kStatus, Words(statusLo, statusHi)}},
            .fidVid = 8};
}

// Mobile Athlon XP-M (Thoroughbred) at 900 MHz.
Chip K7(uint32_t statusLo, uint32_t statusHi)
{
    return {.vendor = "AuthenticAMD",
            .signature = 0x681,
            .maxExtLeaf = 0x80000007,
            .l2Ecx = 0x01008140,
            .powerEdx = 0x6,
            .tscHz = 900e6,
            .msrs = {{0xC0010015, 0x0A000010}, {kStatus, Words(statusLo, statusHi)}},
            .fidVid = 7};
}

struct Snapshot {
    int fid[3];  // current, start, maximum
    const char* multiplier[3];
    int vid[3];
    const char* voltage[3];
};

void ExpectSnapshot(EngineRig& rig, const Snapshot& s)
{
    const uint32_t fidIds[] = {SI_FID_CURRENT, SI_FID_START, SI_FID_MAX};
    const uint32_t multiplierIds[] = {SI_MULTIPLIER_CURRENT_TEXT, SI_MULTIPLIER_START_TEXT,
                                      SI_MULTIPLIER_MAX_TEXT};
    const uint32_t vidIds[] = {SI_VID_CURRENT, SI_VID_START, SI_VID_MAX};
    const uint32_t voltageIds[] = {SI_VOLTAGE_CURRENT_TEXT, SI_VOLTAGE_START_TEXT,
                                   SI_VOLTAGE_MAX_TEXT};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i == 0 ? "current" : i == 1 ? "start" : "maximum");
        EXPECT_EQ(rig.Integer(fidIds[i]), s.fid[i]);
        EXPECT_EQ(rig.String(multiplierIds[i]), s.multiplier[i]);
        EXPECT_EQ(rig.Text(multiplierIds[i]), s.multiplier[i]);
        EXPECT_EQ(rig.Integer(vidIds[i]), s.vid[i]);
        EXPECT_EQ(rig.String(voltageIds[i]), s.voltage[i]);
    }
}

void Refresh(EngineRig& rig)
{
    int out = 77;
    EXPECT_EQ(rig.sysInfo().GetInteger(SI_FIDVID_READ, &out), 0);
    EXPECT_EQ(out, 77);  // the refresh leaves the caller's integer alone
}

TEST(FidVidEngine, K8ChangesShowAfterTheRefresh)
{
    EngineRig rig(K8(0x000A0A08, 0x00020202).Dump(), FakeClock::ExactRate());
    rig.Select(0);
    EXPECT_EQ(rig.Integer(SI_FIDVID_KIND), 8);
    // Nothing is read before the first refresh.
    ExpectSnapshot(rig, {{0, 0, 0}, {"", "", ""}, {0, 0, 0}, {"", "", ""}});

    Refresh(rig);
    ExpectSnapshot(rig,
                   {{8, 10, 10}, {"8.0", "9.0", "9.0"}, {2, 2, 2}, {"1.500", "1.500", "1.500"}});

    // FID 2 (5.0): new FID in bits 5-0, bit 16 starts it, stop-grant count 2000.
    EXPECT_EQ(rig.Set(SI_FID_SET, 2), 0);
    EXPECT_EQ(rig.Register(kControl), Words(0x00010202, 2000));
    EXPECT_EQ(rig.Integer(SI_FID_CURRENT), 8);  // a change does not refresh
    Refresh(rig);
    ExpectSnapshot(rig,
                   {{2, 10, 10}, {"5.0", "9.0", "9.0"}, {2, 2, 2}, {"1.500", "1.500", "1.500"}});

    // VID 6 (1.400 V): the new FID bits stay as the control register held them.
    EXPECT_EQ(rig.Set(SI_VID_SET, 6), 0);
    EXPECT_EQ(rig.Register(kControl), Words(0x00010602, 22));
    Refresh(rig);
    ExpectSnapshot(rig,
                   {{2, 10, 10}, {"5.0", "9.0", "9.0"}, {6, 2, 2}, {"1.400", "1.500", "1.500"}});
}

TEST(FidVidEngine, K7ChangesShowAfterTheRefreshAndVoltagelessVidsAreRefused)
{
    EngineRig rig(K7(0x00130C0C, 0x00090C0C).Dump(), FakeClock::ExactRate());
    rig.Select(0);
    EXPECT_EQ(rig.Integer(SI_FIDVID_KIND), 7);
    Refresh(rig);
    ExpectSnapshot(
        rig, {{12, 12, 19}, {"9.0", "9.0", "20.0"}, {12, 12, 9}, {"1.400", "1.400", "1.550"}});

    // FID 4 with a control word of 0x0C0C: 0x00010C04 and 2000 are written.
    EXPECT_EQ(rig.Set(SI_FID_SET, 4), 0);
    EXPECT_EQ(rig.Register(kControl), Words(0x00010C04, 2000));
    Refresh(rig);
    ExpectSnapshot(rig,
                   {{4, 12, 19}, {"5.0", "9.0", "20.0"}, {12, 12, 9}, {"1.400", "1.400", "1.550"}});

    // VIDs 15 and 31 have no voltage on the K7: nothing is written.
    for (int vid : {15, 31}) {
        EXPECT_EQ(rig.Set(SI_VID_SET, vid), 0);
        EXPECT_EQ(rig.Register(kControl), Words(0x00010C04, 2000)) << vid;
    }

    // VID 13: bit 16 cleared, bit 17 starts the voltage change, stop-grant count 100.
    EXPECT_EQ(rig.Set(SI_VID_SET, 13), 0);
    EXPECT_EQ(rig.Register(kControl), Words(0x00020D04, 100));
    Refresh(rig);
    ExpectSnapshot(rig,
                   {{4, 12, 19}, {"5.0", "9.0", "20.0"}, {13, 12, 9}, {"1.350", "1.400", "1.550"}});
}

TEST(FidVidEngine, MultiplierRefreshAfterAnFidChangeAndClockRefreshAfterIt)
{
    EngineRig rig(K8(0x000A0A08, 0x00020202).Dump(), FakeClock::ExactRate());
    rig.Select(0);
    EXPECT_EQ(rig.String(SI_MULTIPLIER), "8.00");
    EXPECT_EQ(rig.String(SI_ORG_MULTIPLIER), "9.00");
    EXPECT_EQ(rig.String(SI_SYSTEM_CLOCK), "200.00");

    EXPECT_EQ(rig.Set(SI_FID_SET, 2), 0);
    EXPECT_EQ(rig.String(SI_MULTIPLIER), "8.00");
    EXPECT_EQ(rig.String(SI_MULTIPLIER_REFRESH), "5.00");
    EXPECT_EQ(rig.Word(SI_MSR_EAX2), 0x000A0A02u);
    EXPECT_EQ(rig.String(SI_ORG_MULTIPLIER), "9.00");
    EXPECT_EQ(rig.String(SI_CLOCK), "1600.00");        // not measured again
    EXPECT_EQ(rig.String(SI_SYSTEM_CLOCK), "320.00");  // old clock / new multiplier

    // The core now runs at 5 x 200 MHz; the clock refresh measures it.
    rig.port().tscScale = 0.625;
    EXPECT_EQ(rig.String(SI_CLOCK_REFRESH), "1000.00");
    EXPECT_EQ(rig.String(SI_MULTIPLIER), "5.00");
    EXPECT_EQ(rig.String(SI_SYSTEM_CLOCK), "200.00");
    EXPECT_EQ(rig.String(SI_ORG_CLOCK), "1800.00");
    EXPECT_EQ(rig.String(SI_OVER_CLOCK), "-44.44");
}

TEST(FidVidEngine, TheSelectedProcessorIsTheOneChanged)
{
    DumpText d;
    K8(0x000A0A08, 0x00020202).AppendTo(d);
    K8(0x000A0A08, 0x00020202).AppendTo(d);
    EngineRig rig(d.str(), FakeClock::ExactRate());
    EXPECT_EQ(rig.Integer(SI_CPU_COUNT), -1);  // no context before the first select

    rig.Select(1);
    EXPECT_EQ(rig.Integer(SI_CPU_COUNT), 2);
    EXPECT_EQ(rig.Set(SI_FID_SET, 2), 0);
    EXPECT_EQ(rig.replayPort().current(), 0);  // the caller's processor given back

    // The refresh reads the processor the calling thread runs on.
    Refresh(rig);
    EXPECT_EQ(rig.Integer(SI_FID_CURRENT), 8);
    {
        AffinityGuard onSecond(rig.port(), 1);
        Refresh(rig);
        EXPECT_EQ(rig.Integer(SI_FID_CURRENT), 2);
        EXPECT_EQ(rig.String(SI_MULTIPLIER_CURRENT_TEXT), "5.0");
    }

    // A detection pins itself: each processor shows its own status register.
    rig.Select(0);
    EXPECT_EQ(rig.Word(SI_MSR_EAX2), 0x000A0A08u);
    EXPECT_EQ(rig.String(SI_MULTIPLIER), "8.00");
    rig.Select(1);
    EXPECT_EQ(rig.Word(SI_MSR_EAX2), 0x000A0A02u);
    EXPECT_EQ(rig.String(SI_MULTIPLIER), "5.00");
}

TEST(FidVidEngine, WithoutDriverRefreshReadsZeroWordsAndChangesReachNothing)
{
    struct Case {
        const char* label;
        Chip chip;
        uint64_t status;
        Snapshot zero;
    };
    const Case cases[] = {
        {"K8",
         K8(0x000A0A08, 0x00020202),
         Words(0x000A0A08, 0x00020202),
         {{0, 0, 0}, {"4.0", "4.0", "4.0"}, {0, 0, 0}, {"1.550", "1.550", "1.550"}}},
        {"K7",
         K7(0x00130C0C, 0x00090C0C),
         Words(0x00130C0C, 0x00090C0C),
         {{0, 0, 0}, {"11.0", "11.0", "11.0"}, {0, 0, 0}, {"2.000", "2.000", "2.000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EngineRig rig(c.chip.Dump(), FakeClock::ExactRate());
        rig.port().msrOpens = false;
        rig.Select(0);
        EXPECT_EQ(rig.Integer(SI_DRIVER_STATUS), 0);
        EXPECT_EQ(rig.String(SI_MULTIPLIER), "-1.00");
        Refresh(rig);
        ExpectSnapshot(rig, c.zero);

        EXPECT_EQ(rig.Set(SI_FID_SET, 2), 0);
        EXPECT_EQ(rig.Set(SI_VID_SET, 6), 0);
        EXPECT_EQ(rig.Register(kStatus), c.status);  // the processor was never told
    }
}

}  // namespace
