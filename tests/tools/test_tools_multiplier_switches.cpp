// The /F and /V start-up switches on replayed K7 and K8 processors: which changes
// reach the engine, in which order, what the simulated controller ends up with, and
// when the multiplier command is enabled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_tools_multiplier_rig.h"
#include "tools/multiplier_switches.h"

namespace {

using namespace multiplier_test;

constexpr SetCall Fid(int value)
{
    return {SI_FID_SET, value};
}
constexpr SetCall Vid(int value)
{
    return {SI_VID_SET, value};
}

// K8 at FID 10 (9.0), start 10, maximum 12; all VIDs 2.
constexpr uint32_t kK8AtFid10Lo = 0x000C0A0A;
// K8 at FID 8, start 10, maximum 42 (x25.0).
constexpr uint32_t kK8Max42Lo = 0x002A0A08;

struct SwitchCase {
    const char* name;
    int kind;
    uint32_t statusLo, statusHi;
    int f, v;
    std::vector<SetCall> calls;
    int fidAfter, vidAfter;  // current codes read back afterwards
};

// clang-format off
const SwitchCase kCases[] = {
    // K7 at FID 12 (9.0), VID 12.
    {"K7FidEqualToCurrent",         7, kK7Lo,        kK7Hi,  12, -1, {},                 12, 12},
    {"K7NoSwitches",                7, kK7Lo,        kK7Hi,  -1, -1, {},                 12, 12},
    {"K7Vid15HasNoVoltage",         7, kK7Lo,        kK7Hi,  -1, 15, {},                 12, 12},
    {"K7Vid31OutOfRange",           7, kK7Lo,        kK7Hi,  -1, 31, {},                 12, 12},
    {"K7VidEqualToCurrent",         7, kK7Lo,        kK7Hi,  -1, 12, {},                 12, 12},
    {"K7LowerMultiplierFidFirst",   7, kK7Lo,        kK7Hi,   4, 13, {Fid(4), Vid(13)},   4, 13},
    {"K7HigherMultiplierVidFirst",  7, kK7Lo,        kK7Hi,   0, 10, {Vid(10), Fid(0)},   0, 10},
    {"K7Fid16Is3Point0FidFirst",    7, kK7Lo,        kK7Hi,  16, 20, {Fid(16), Vid(20)}, 16, 20},
    {"K7Fid17Is19Point0VidFirst",   7, kK7Lo,        kK7Hi,  17,  9, {Vid(9), Fid(17)},  17,  9},
    {"K7Fid19IsTheMaximum",         7, kK7Lo,        kK7Hi,  19, -1, {Fid(19)},          19, 12},
    {"K7Fid23AboveTheMaximum",      7, kK7Lo,        kK7Hi,  23, -1, {},                 12, 12},
    {"K7Vid8AboveTheMaximum",       7, kK7Lo,        kK7Hi,  -1,  8, {},                 12, 12},
    {"K7Fid32OutOfRange",           7, kK7Lo,        kK7Hi,  32, 10, {Vid(10)},          12, 10},
    {"K7FidOnlyLower",              7, kK7Lo,        kK7Hi,   8, -1, {Fid(8)},            8, 12},
    // K8 at FID 8, VID 2.
    {"K8Fid40AboveTheMaximum",      8, kK8Lo,        kK8Hi,  40,  4, {Vid(4)},            8,  4},
    {"K8Vid30IsTheLowest",          8, kK8Lo,        kK8Hi,  -1, 30, {Vid(30)},           8, 30},
    {"K8Vid31NotInTheList",         8, kK8Lo,        kK8Hi,  -1, 31, {},                  8,  2},
    {"K8Vid1AboveTheMaximum",       8, kK8Lo,        kK8Hi,  -1,  1, {},                  8,  2},
    {"K8Vid32OutOfRange",           8, kK8Lo,        kK8Hi,  -1, 32, {},                  8,  2},
    {"K8FidEqualToCurrent",         8, kK8Lo,        kK8Hi,   8,  6, {Vid(6)},            8,  6},
    // K8 at FID 10.
    {"K8LowerFidFirst",             8, kK8AtFid10Lo, kK8Hi,   8,  4, {Fid(8), Vid(4)},    8,  4},
    {"K8HigherVidFirst",            8, kK8AtFid10Lo, kK8Hi,  12,  4, {Vid(4), Fid(12)},  12,  4},
    {"K8LowerFidSameVid",           8, kK8AtFid10Lo, kK8Hi,   0,  2, {Fid(0)},            0,  2},
    {"K8HigherFidNoVid",            8, kK8AtFid10Lo, kK8Hi,  12, -1, {Fid(12)},          12,  2},
    {"K8Fid13AboveTheMaximum",      8, kK8AtFid10Lo, kK8Hi,  13, -1, {},                 10,  2},
    // K8 whose maximum is x25.0: every code of the list up to FID 42 is taken.
    {"K8Fid32IsX20",                8, kK8Max42Lo,   kK8Hi,  32, -1, {Fid(32)},          32,  2},
    {"K8Fid42IsX25",                8, kK8Max42Lo,   kK8Hi,  42,  3, {Vid(3), Fid(42)},  42,  3},
    {"K8Fid43NotInTheList",         8, kK8Max42Lo,   kK8Hi,  43, -1, {},                  8,  2},
};
// clang-format on

class CommandLineFidVid : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(CommandLineFidVid, ChangesInOrder)
{
    const SwitchCase& c = GetParam();
    EngineRig replay(c.kind == 7 ? K7Dump(c.statusLo, c.statusHi) : K8Dump(c.statusLo, c.statusHi));
    replay.Select(0);
    ASSERT_EQ(replay.Integer(SI_FIDVID_KIND), c.kind);
    RecordingSysInfo engine(replay.engine());

    EXPECT_TRUE(ApplyCommandLineFidVid(&engine, c.f, c.v));
    EXPECT_EQ(engine.sets, c.calls);

    // The controller holds what was asked; the engine reads it back.
    int unused = 0;
    replay.engine().GetInteger(SI_FIDVID_READ, &unused);
    EXPECT_EQ(replay.Integer(SI_FID_CURRENT), c.fidAfter);
    EXPECT_EQ(replay.Integer(SI_VID_CURRENT), c.vidAfter);
}

INSTANTIATE_TEST_SUITE_P(Switches, CommandLineFidVid, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The last register write tells which step ran last: the stop-grant count is 2000
// for an FID change, 22 for a K8 and 100 for a K7 voltage change.
TEST(CommandLineFidVidRegisters, LastWriteIsTheSecondStep)
{
    struct Case {
        const char* name;
        int kind;
        uint32_t statusLo;
        uint32_t statusHi;
        int f, v;
        uint64_t control;
    };
    // clang-format off
    const Case cases[] = {
        // K8 at FID 10, VID 2: control starts as 0x020A.
        {"K8FidThenVid", 8, kK8AtFid10Lo, kK8Hi,  8, 4, Words(0x00010408, 22)},
        {"K8VidThenFid", 8, kK8AtFid10Lo, kK8Hi, 12, 4, Words(0x0001040C, 2000)},
        // K7 at FID 12, VID 12: control starts as 0x0C0C. An FID change keeps bit 17
        // of a voltage change before it.
        {"K7FidThenVid", 7, kK7Lo,        kK7Hi,  4, 13, Words(0x00020D04, 100)},
        {"K7VidThenFid", 7, kK7Lo,        kK7Hi,  0, 10, Words(0x00030A00, 2000)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig replay(c.kind == 7 ? K7Dump(c.statusLo, c.statusHi)
                                     : K8Dump(c.statusLo, c.statusHi));
        replay.Select(0);
        EXPECT_TRUE(ApplyCommandLineFidVid(&replay.engine(), c.f, c.v));
        uint64_t control = 0;
        ASSERT_TRUE(replay.port().ReadMsr(kControl, &control));
        EXPECT_EQ(control, c.control);
    }
}

TEST(CommandLineFidVidMenu, EnabledOnlyWithControlAndDriver)
{
    struct Case {
        const char* name;
        std::string dump;
        bool driverReady;
        bool enabled;
    };
    const Case cases[] = {
        {"K7", K7Dump(kK7Lo, kK7Hi), true, true},
        {"K8", K8Dump(kK8Lo, kK8Hi), true, true},
        {"K7WithoutDriver", K7Dump(kK7Lo, kK7Hi), false, false},
        {"K8WithoutDriver", K8Dump(kK8Lo, kK8Hi), false, false},
        {"DesktopAthlonXp", K7Dump(kK7Lo, kK7Hi, false), true, false},
        {"PentiumIII", IntelDump(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig replay(c.dump);
        replay.Select(0);
        if (!c.driverReady) replay.driver().driverStatus = 0;
        RecordingSysInfo engine(replay.engine());

        EXPECT_EQ(FidVidMenuEnabled(&engine), c.enabled);
        // Enabled whether or not anything changes; nothing is asked of a processor
        // without control or without the driver, whatever the switches say.
        EXPECT_EQ(ApplyCommandLineFidVid(&engine, -1, -1), c.enabled);
        EXPECT_EQ(ApplyCommandLineFidVid(&engine, 4, 13), c.enabled);
        if (!c.enabled) {
            EXPECT_TRUE(engine.sets.empty());
        }
    }
}

TEST(CommandLineFidVidMenu, NoEngine)
{
    EXPECT_FALSE(FidVidMenuEnabled(nullptr));
    EXPECT_FALSE(ApplyCommandLineFidVid(nullptr, 4, 2));
}

}  // namespace
