// Multipliers, system clocks, original clock, over-clock and L2 speed decoded from the
// model-specific registers of each processor line.
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ratio.h"
#include "support/context_rig.h"
#include "support/register_words.h"

namespace {

// Register values built from the bit positions each line uses.
uint64_t Willamette(uint32_t ratioCode)
{
    // Puts the ratio code at bit 8 and up. The shift happens in 32 bits before the result widens,
    // which is enough for the small codes used here: 15 gives 0xF00.
    return ratioCode << 8;
}
uint64_t NorthwoodFrequency(uint32_t original, uint32_t busCode, uint32_t current)
{
    // Packs the original ratio from bit 24, the bus code from bit 16 and the current ratio from
    // bit 0, so (20, 1, 20) gives 0x14010014. Each value must fit its field or it spills into the
    // next one.
    return (original << 24) | (busCode << 16) | current;
}
// Register 0xC0010015 with a few unrelated bits set, as a real one has.
uint64_t K7Hwcr(uint32_t code, bool high)
{
    // The code goes to bit 24 and `high` sets bit 19 beside it, so (4, true) gives 0x04081010. The
    // 0x1010 bits check that the decode looks past the low bits.
    return (code << 24) | (high ? 1u << 19 : 0u) | 0x1010u;
}
uint64_t K7FidVidStatus(uint32_t current, uint32_t start, uint32_t maximum)
{
    // Maximum FID goes from bit 16, start FID from bit 8 and current FID in the low byte, so (6,
    // 6, 20) gives 0x140606.
    return (maximum << 16) | (start << 8) | current;
}
uint64_t K8Hwcr(uint32_t fid)
{
    // Widens before shifting, so the FID lands at bit 24 of a 64-bit value: 14 gives 0x0E000000.
    // The case that ORs in 0xC0000000 checks that bits 30 and 31 do not join the FID.
    return uint64_t{fid} << 24;
}

using Registers = std::vector<std::pair<uint32_t, uint64_t>>;

// The figures as GetText shows them.
struct Figures {
    // Each field is the two-decimal text a case expects. "-1.00" marks a figure the decode left
    // unknown, and "0.00" one it set to zero.
    const char* current;
    const char* original;
    const char* curSystemClock;
    const char* origSystemClock;
    const char* origClock;
};

// The measured clock, the register file and the detected values the decode reads.
struct Setup {
    // Brace-initialised by position: clock, registers, then l2Cache, busRateFactor, cpuType and
    // fidVidControl. A case that stops early keeps the defaults below.
    double clockMhz;
    Registers registers;
    int l2Cache = 256;
    // With factor 1 the bus figures equal the system clock figures. The rows with 4 give a bus
    // four times the clock, e.g. 99.75 and 399.00.
    int busRateFactor = 1;
    int cpuType = 0;
    // Non-zero lets the K8 decode take the current multiplier from 0xC0010042. The mobile K8 row
    // with 0 runs at its original multiplier even though that register holds a lower FID.
    int fidVidControl = 0;
};

// One row of a table run by RunDecodeCases; the label names a failing row through SCOPED_TRACE.
struct DecodeCase {
    const char* label;
    CpuId id;
    Setup setup;
    Figures want;
};

// Applies the setup to the rig's context and register port, then runs the decode once. The fields
// and registers must be in place before UpdateClockRatio reads them.
void Decode(ContextRig& rig, const Setup& s)
{
    rig.ctx.clockMhz = s.clockMhz;
    rig.ctx.l2Cache = s.l2Cache;
    rig.ctx.busRateFactor = s.busRateFactor;
    rig.ctx.cpuType = s.cpuType;
    rig.ctx.fidVidControl = s.fidVidControl;
    // Adds or overwrites entries in the rig's register store. Registers not listed keep what the
    // rig already holds, and a repeated index keeps the last value.
    for (const auto& [index, value] : s.registers) rig.port.registers[index] = value;
    UpdateClockRatio(rig.ctx, rig.env);
}

// Compares five figures through their text. Bus figures, overclock percentage and L2 results are
// not checked here, so cases that need them use their own tests.
void ExpectFigures(const CpuContext& ctx, const Figures& want)
{
    EXPECT_EQ(Text(ctx.curMultiplier), want.current);
    EXPECT_EQ(Text(ctx.origMultiplier), want.original);
    EXPECT_EQ(Text(ctx.curSystemClock), want.curSystemClock);
    EXPECT_EQ(Text(ctx.origSystemClock), want.origSystemClock);
    EXPECT_EQ(Text(ctx.origClock), want.origClock);
}

// Expected when no multiplier is decoded: every figure, current and original, stays at -1.
constexpr Figures kUnknown = {"-1.00", "-1.00", "-1.00", "-1.00", "-1.00"};

// clang-format off
const DecodeCase kIntelCases[] = {
    {"PentiumIIKlamath300", {kIntel, 6, 3, 3, 1},
     {300.0, {{0x2A, PowerOn(6, 0)}}},
     {"4.50", "4.50", "66.67", "66.67", "300.00"}},
    {"PentiumIIOverDriveHasNoBusCode", {kIntel, 6, 3, 2, 1},
     {333.0, {{0x2A, PowerOn(0, 1)}}, 512, 1, /*cpuType*/ 1},
     {"5.00", "5.00", "66.60", "0.00", "0.00"}},
    {"PentiumProHasNoBusCode", {kIntel, 6, 1, 9, 1},
     {200.0, {{0x2A, PowerOn(1, 0)}}},
     {"3.00", "3.00", "66.67", "0.00", "0.00"}},
    {"PentiumIIIKatmai500", {kIntel, 6, 7, 3, 1},
     {500.0, {{0x2A, PowerOn(0, 2)}}},
     {"5.00", "5.00", "100.00", "100.00", "500.00"}},
    {"CoppermineStepping3Extended", {kIntel, 6, 8, 3, 3},
     {1466.0, {{0x2A, PowerOn(1, 1, true)}}},
     {"11.00", "11.00", "133.27", "133.33", "1466.67"}},
    {"CoppermineStepping1IgnoresBit27", {kIntel, 6, 8, 1, 3},
     {400.0, {{0x2A, PowerOn(1, 1, true)}}},
     {"3.00", "3.00", "133.33", "133.33", "400.00"}},
    {"CascadesExtended", {kIntel, 6, 10, 1, 3},
     {900.0, {{0x2A, PowerOn(0, 2, true)}}},
     {"9.00", "9.00", "100.00", "100.00", "900.00"}},
    {"TualatinPentiumIIIS1400", {kIntel, 6, 11, 1, 4},
     {1400.0, {{0x2A, PowerOn(15, 1, true)}}},
     {"10.50", "10.50", "133.33", "133.33", "1400.00"}},
    {"TualatinCeleron1200", {kIntel, 6, 11, 1, 4},
     {1200.0, {{0x2A, PowerOn(2, 2, true)}}},
     {"12.00", "12.00", "100.00", "100.00", "1200.00"}},
    {"TualatinWithoutBit27", {kIntel, 6, 11, 1, 4},
     {700.0, {{0x2A, PowerOn(2, 2)}}},
     {"3.50", "3.50", "200.00", "100.00", "350.00"}},
    {"Willamette1500IgnoresBusCode", {kIntel, 15, 1, 2, 5, 0},
     {1500.0, {{0x2A, Willamette(15) | PowerOn(0, 1)}, {0x2C, 0}}, 256, 4},
     {"15.00", "15.00", "100.00", "100.00", "1500.00"}},
    {"Willamette1700", {kIntel, 15, 1, 2, 5, 0},
     {1700.0, {{0x2A, Willamette(1)}}, 256, 4},
     {"17.00", "17.00", "100.00", "100.00", "1700.00"}},
    {"Northwood2660", {kIntel, 15, 2, 9, 6, 0},
     {2666.0, {{0x2A, PowerOn(0, 0)}, {0x2C, NorthwoodFrequency(20, 1, 20)}}, 512, 4},
     {"20.00", "20.00", "133.30", "133.33", "2666.67"}},
    {"MobileNorthwoodThrottled", {kIntel, 15, 2, 7, 6, 0},
     {1200.0, {{0x2A, PowerOn(0, 0)}, {0x2C, NorthwoodFrequency(20, 0, 12)}}, 512, 4},
     {"12.00", "20.00", "100.00", "100.00", "2000.00"}},
    {"IntelWithoutClassDecodesNothing", {kIntel, 6, 13, 6, 0},
     {1600.0, {{0x2A, PowerOn(9, 1)}}},
     kUnknown},
};

// The current system clock is the measured clock over the current multiplier, e.g. 800 / 6 =
// 133.33 in the first mobile row. The original clock is the original multiplier times the nominal
// bus: 13 × 133.33 = 1733.33. Rows whose nominal bus is unknown show 0.00 for both original
// figures. Each K8 row fits FID / 2 + 4: status 2 gives 5.00 against 11.00 from FID 14.
const DecodeCase kAmdCases[] = {
    {"K62BusUnknown", {kAmd, 5, 8, 12, 10},
     {300.0, {{0xC0000087, 13}}},
     {"3.00", "3.00", "100.00", "0.00", "0.00"}},
    {"K6IIIUsesK6Table", {kAmd, 5, 9, 1, 10},
     {250.0, {{0xC0000087, 4}}},
     {"2.50", "2.50", "100.00", "0.00", "0.00"}},
    {"K62PlusUsesItsTable", {kAmd, 5, 13, 4, 10},
     {550.0, {{0xC0000087, 13}}},
     {"5.50", "5.50", "100.00", "100.00", "550.00"}},
    {"K62PlusCode4", {kAmd, 5, 13, 4, 10},
     {200.0, {{0xC0000087, 4}}},
     {"2.00", "2.00", "100.00", "100.00", "200.00"}},
    {"MobileAthlonXPM", {kAmd, 6, 8, 1, 12},
     {800.0, {{0xC0010015, 1}, {0xC0010042, K7FidVidStatus(6, 6, 20)}}, 256, 2, 0, 1},
     {"6.00", "13.00", "133.33", "133.33", "1733.33"}},
    {"MobileAthlonXPMStartFid13Gives100", {kAmd, 6, 8, 1, 12},
     {600.0, {{0xC0010015, 1}, {0xC0010042, K7FidVidStatus(6, 20, 20)}}, 256, 2, 0, 1},
     {"6.00", "13.00", "100.00", "100.00", "1300.00"}},
    {"MobilePalominoAlways100", {kAmd, 6, 6, 2, 12},
     {600.0, {{0xC0010015, 1}, {0xC0010042, K7FidVidStatus(6, 6, 24)}}, 256, 2, 0, 1},
     {"6.00", "15.00", "100.00", "100.00", "1500.00"}},
    {"MobileK7Fid16Is3", {kAmd, 6, 8, 1, 12},
     {300.0, {{0xC0010015, 1}, {0xC0010042, K7FidVidStatus(16, 6, 18)}}, 256, 2, 0, 1},
     {"3.00", "4.00", "100.00", "133.33", "533.33"}},
    {"K8IgnoresBitsAbove29", {kAmd, 15, 4, 8, 13},
     {2200.0, {{0xC0010015, K8Hwcr(14) | 0xC0000000u}}, 1024, 0},
     {"11.00", "11.00", "200.00", "200.00", "2200.00"}},
    {"Athlon64CoolNQuietIdle", {kAmd, 15, 4, 8, 14},
     {1000.0, {{0xC0010015, K8Hwcr(14)}, {0xC0010042, 2}}, 1024, 0, 0, 1},
     {"5.00", "11.00", "200.00", "200.00", "2200.00"}},
    {"MobileAthlon64WithoutFidVidRunsAtOriginal", {kAmd, 15, 12, 0, 14},
     {1800.0, {{0xC0010015, K8Hwcr(10)}, {0xC0010042, 2}}, 512, 0, 0, 0},
     {"9.00", "9.00", "200.00", "200.00", "1800.00"}},
    {"AmdWithoutClassDecodesNothing", {kAmd, 6, 5, 0, 0},
     {1000.0, {{0xC0010015, K7Hwcr(4, false)}}, 256, 2},
     kUnknown},
};

// WinChip3RatioThirds shows 2.33, yet its system clock is 233 / (7/3) = 99.86, not 233 / 2.33 =
// 100.00. So the stored multiplier keeps the exact third and only its text is rounded. Samuel2
// gives 534 / 8 = 66.75 against a nominal 66.67 × 8 = 533.33.
const DecodeCase kViaCases[] = {
    {"Samuel2", {kIdt, 6, 7, 3, 20},
     {534.0, {{0x2A, PowerOn(10, 0)}}, 64},
     {"8.00", "8.00", "66.75", "66.67", "533.33"}},
    {"Samuel2CodeWithoutMultiplier", {kIdt, 6, 7, 3, 20},
     {534.0, {{0x2A, PowerOn(1, 0)}}, 64},
     kUnknown},
    {"EzraExtended", {kIdt, 6, 7, 8, 21},
     {1466.0, {{0x2A, PowerOn(1, 1, true)}}, 64},
     {"11.00", "11.00", "133.27", "133.33", "1466.67"}},
    {"EzraTCodeWithoutMultiplier", {kIdt, 6, 8, 1, 21},
     {1000.0, {{0x2A, PowerOn(0, 1, true)}}, 64},
     kUnknown},
    {"CyrixIIIJoshua", {kCyrix, 6, 5, 1, 22},
     {800.0, {{0x2A, PowerOn(11, 1)}}},
     {"6.00", "6.00", "133.33", "133.33", "800.00"}},
    {"CyrixIIICodeWithoutMultiplier", {kCyrix, 6, 5, 1, 22},
     {800.0, {{0x2A, PowerOn(3, 1)}}},
     kUnknown},
    {"NehemiahExtended", {kIdt, 6, 9, 8, 23},
     {1400.0, {{0x2A, PowerOn(7, 1, true)}}, 64},
     {"10.50", "10.50", "133.33", "133.33", "1400.00"}},
    {"WinChip3Ratio", {kIdt, 5, 9, 1, 0},
     {233.0, {{0x10A, 0x100}, {0x147, 5u << 23}}, 0},
     {"3.50", "3.50", "66.57", "0.00", "0.00"}},
    {"WinChip3RatioThirds", {kIdt, 5, 9, 1, 0},
     {233.0, {{0x10A, 1}, {0x147, 5u << 23}}, 0},
     {"2.33", "2.33", "99.86", "0.00", "0.00"}},
    {"WinChip3RatioBelowHalf", {kIdt, 5, 9, 1, 0},
     {233.0, {{0x10A, 3}, {0x147, 0}}, 0},
     kUnknown},
    {"WinChip2Stepping7Ratio", {kIdt, 5, 8, 7, 0},
     {200.0, {{0x10A, 0x100}, {0x147, 4u << 23}}, 0},
     {"3.00", "3.00", "66.67", "0.00", "0.00"}},
    {"WinChip2Stepping5", {kIdt, 5, 8, 5, 0},
     {240.0, {{0x10A, 2}, {0x147, 4u << 23}}, 0},
     {"4.00", "4.00", "60.00", "0.00", "0.00"}},
};

// Thunderbird, Palomino, Morgan, Thoroughbred, Barton: the bus follows model, L2,
// stepping and the system clock the multiplier implies.
struct K7Case {
    const char* label;
    int model;
    int stepping;
    int l2Cache;
    // K7Hwcr places this at bit 24 of register 0xC0010015.
    uint32_t code;
    // The Morgan row with code 4 and bit 19 set decodes 13.00. The Thunderbird rows with code 4
    // and no bit 19 decode 14.00.
    bool high;
    double clockMhz;
    const char* original;
    const char* origSystemClock;
    const char* origClock;
};

const K7Case kK7Cases[] = {
    {"AthlonSlotA600",            1,  2, 512, 6,  false, 600.0,  "6.00",  "100.00", "600.00"},
    {"PalominoAlways133",         6,  2, 256, 1,  false, 1533.0, "11.50", "133.33", "1533.33"},
    {"MorganHighCode",            7,  1, 64,  4,  true,  1300.0, "13.00", "100.00", "1300.00"},
    {"Thoroughbred166",           8,  1, 256, 3,  false, 2083.0, "12.50", "166.67", "2083.33"},
    {"ThoroughbredSlowBus",       8,  1, 256, 3,  false, 1666.0, "12.50", "133.33", "1666.67"},
    {"ThoroughbredStepping0",     8,  0, 256, 3,  false, 2083.0, "12.50", "133.33", "1666.67"},
    {"ApplebredL2_64",            8,  1, 64,  3,  false, 2083.0, "12.50", "133.33", "1666.67"},
    {"ThoroughbredBelow12_5",     8,  1, 256, 2,  false, 2000.0, "12.00", "133.33", "1600.00"},
    {"Barton166",                 10, 0, 512, 0,  false, 1833.0, "11.00", "166.67", "1833.33"},
    {"Barton200",                 10, 0, 512, 0,  false, 2200.0, "11.00", "200.00", "2200.00"},
    {"ThortonL2_256",             10, 0, 256, 0,  false, 2200.0, "11.00", "133.33", "1466.67"},
    {"ThunderbirdCode4Is14",      4,  2, 256, 4,  false, 1400.0, "14.00", "100.00", "1400.00"},
    {"ThunderbirdCode3Is13",      4,  2, 256, 3,  false, 1300.0, "13.00", "100.00", "1300.00"},
    {"Thunderbird11Is100",        4,  2, 256, 0,  false, 1466.0, "11.00", "100.00", "1100.00"},
    {"Thunderbird10_5Is133",      4,  2, 256, 15, false, 1300.0, "10.50", "133.33", "1400.00"},
    {"Thunderbird9_5Is100",       4,  2, 256, 13, false, 1266.0, "9.50",  "100.00", "950.00"},
    {"Thunderbird8Is100",         4,  2, 256, 10, false, 1066.0, "8.00",  "100.00", "800.00"},
    {"Thunderbird7_5At950Is133",  4,  2, 256, 9,  false, 950.0,  "7.50",  "133.33", "1000.00"},
    {"Thunderbird7_5At949Is100",  4,  2, 256, 9,  false, 949.0,  "7.50",  "100.00", "750.00"},
};

// Register 0x2C bits 18-16 choose the bus; codes 4 to 7 keep the power-on code (66 MHz
// here). The nominal clocks are whole numbers of 0.00001 MHz.
const std::pair<uint32_t, double> kNorthwoodBusCodes[] = {
    {0, 100.0},    {1, 133.33333}, {2, 200.0},    {3, 166.66666},
    {4, 66.66666}, {5, 66.66666},  {6, 66.66666}, {7, 66.66666},
};

// The brand is written into nameString; original is the expected original multiplier text.
struct BrandCase {
    const char* brand;
    const char* original;
};

// The cases read as the rated MHz over 100, whole part only: 1.06GHz gives 10.00 and 2.26GHz gives
// 22.00, and MHz forms work alike. 3.00GHz still decodes, while 3.20GHz and a brand with no clock
// give -1.00.
const BrandCase kBrandCases[] = {
    {"Intel(R) Pentium(R) M processor 1.60GHz", "16.00"},
    {"Intel(R) Pentium(R) M processor 1.30GHz", "13.00"},
    {"Intel(R) Pentium(R) M processor 1.06GHz", "10.00"},
    {"Intel(R) Pentium(R) M processor 1.10GHz", "11.00"},
    {"Intel(R) Pentium(R) M processor 1300MHz", "13.00"},
    {"Intel(R) Pentium(R) M processor 900MHz",  "9.00"},
    {"Intel(R) Celeron(R) M processor 600MHz",  "6.00"},
    {"Intel(R) Pentium(R) M processor 2.00GHz", "20.00"},
    {"Intel(R) Pentium(R) M processor 2.26GHz", "22.00"},
    {"Intel(R) Pentium(R) M processor 3.00GHz", "30.00"},
    {"Intel(R) Pentium(R) M processor 3.20GHz", "-1.00"},
    {"Intel(R) Pentium(R) M processor",         "-1.00"},
    {"",                                        "-1.00"},
};

// Carries the CpuId, L2 size, the half-speed flag and the divider word, with the expected text and
// ratio.
struct L2Case {
    const char* label;
    CpuId id;
    int l2Cache;
    int halfSpeedL2;
    uint32_t l2Divider;  // low word of register 0xC0010011
    const char* text;
    const char* ratio;
};

// On these Slot A rows, bits 5-4 of the divider word choose the fraction: 0 is half, 1 two fifths,
// 2 a third, while 3 leaves the text empty and the ratio -1.00. The 0xFFC8 row sets bits around
// that field to show only those two bits count. Model 4 reads Full whatever the code, halfSpeedL2
// only halves kIntel parts, and an L2 size of 0 or -1 leaves the result unknown.
const L2Case kL2Cases[] = {
    {"SlotAHalf",             {kAmd, 6, 1, 2, 11},      512, 0, 0 << 4,            "1/2",  "0.50"},
    {"SlotATwoFifths",        {kAmd, 6, 2, 1, 11},      512, 0, 1 << 4,            "2/5",  "0.40"},
    {"SlotAThird",            {kAmd, 6, 2, 1, 11},      512, 0, 2 << 4,            "1/3",  "0.33"},
    {"SlotACode3Unchanged",   {kAmd, 6, 2, 1, 11},      512, 0, 3 << 4,            "",     "-1.00"},
    {"SlotANeighbourBits",    {kAmd, 6, 0, 1, 11},      512, 0, (1 << 4) | 0xFFC8, "2/5",  "0.40"},
    {"SocketAFull",           {kAmd, 6, 4, 2, 11},      256, 0, 2 << 4,            "Full", "1.00"},
    {"KlamathHalf",           {kIntel, 6, 3, 3, 1},     512, 1, 0,                 "1/2",  "0.50"},
    {"CoppermineFull",        {kIntel, 6, 8, 6, 3},     256, 0, 0,                 "Full", "1.00"},
    {"HalfSpeedOnlyForIntel", {kIdt, 6, 9, 8, 23},      64,  1, 0,                 "Full", "1.00"},
    {"IntelWithoutL2",        {kIntel, 6, 3, 3, 1},     0,   1, 0,                 "",     "-1.00"},
    {"SlotAWithoutL2",        {kAmd, 6, 2, 1, 11},      0,   0, 1 << 4,            "",     "-1.00"},
    {"SlotAL2Unknown",        {kAmd, 6, 2, 1, 11},      -1,  0, 1 << 4,            "",     "-1.00"},
    {"TransmetaWithoutL2",    {kTransmeta, 5, 4, 3, 0}, 0,   0, 0,                 "",     "-1.00"},
};
// clang-format on

void RunDecodeCases(const DecodeCase* begin, const DecodeCase* end)
{
    // Each row gets a fresh rig, so no context or register state leaks from one case to the next.
    for (const DecodeCase* c = begin; c != end; ++c) {
        // Adds the row label to any failure raised inside this iteration.
        SCOPED_TRACE(c->label);
        ContextRig rig(c->id);
        Decode(rig, c->setup);
        ExpectFigures(rig.ctx, c->want);
    }
}

// The three tables share one loop; a failing row reports its label.
TEST(RatioDecode, IntelLines)
{
    RunDecodeCases(std::begin(kIntelCases), std::end(kIntelCases));
}
TEST(RatioDecode, AmdLines)
{
    RunDecodeCases(std::begin(kAmdCases), std::end(kAmdCases));
}
TEST(RatioDecode, CyrixIdtViaLines)
{
    RunDecodeCases(std::begin(kViaCases), std::end(kViaCases));
}

TEST(RatioDecode, PentiumIIICoppermine933)
{
    ContextRig rig({kIntel, 6, 8, 6, 3});
    Decode(rig, {933.0, {{0x2A, PowerOn(9, 1)}}});
    EXPECT_EQ(rig.ctx.curMultiplier, 7.0);
    EXPECT_EQ(rig.ctx.origMultiplier, 7.0);
    EXPECT_EQ(Text(rig.ctx.curSystemClock), "133.29");
    EXPECT_EQ(Text(rig.ctx.curSystemBus), "133.29");
    EXPECT_EQ(Text(rig.ctx.origSystemClock), "133.33");
    EXPECT_EQ(Text(rig.ctx.origSystemBus), "133.33");
    EXPECT_EQ(Text(rig.ctx.origClock), "933.33");
    EXPECT_EQ(Text(rig.ctx.overclockPercent), "-0.04");
    EXPECT_STREQ(rig.ctx.l2SpeedText, "Full");
}

// Status word 0x4A keeps FID 10 once bit 6 is masked, giving 10 / 2 + 4 = 9 for both multipliers.
// With busRateFactor 0 both bus figures are 0, and 1800 against 9 × 200 is no overclock.
TEST(RatioDecode, Athlon64)
{
    ContextRig rig({kAmd, 15, 4, 8, 14});
    // Bit 6 of the status word lies outside the current FID.
    Decode(rig, {1800.0, {{0xC0010015, K8Hwcr(10)}, {0xC0010042, 0x40 | 10}}, 1024, 0, 0, 1});
    EXPECT_EQ(rig.ctx.curMultiplier, 9.0);
    EXPECT_EQ(rig.ctx.origMultiplier, 9.0);
    EXPECT_DOUBLE_EQ(rig.ctx.origSystemClock, 200.0);
    EXPECT_DOUBLE_EQ(rig.ctx.curSystemClock, 200.0);
    EXPECT_DOUBLE_EQ(rig.ctx.origClock, 1800.0);
    EXPECT_EQ(rig.ctx.curSystemBus, 0.0);  // K8 bus rate not known
    EXPECT_EQ(rig.ctx.origSystemBus, 0.0);
    EXPECT_NEAR(rig.ctx.overclockPercent, 0.0, 1e-9);
}

// 1596 / 16 = 99.75 MHz, times 4 = 399.00 bus. The brand's 1.60GHz gives 16 × 100 = 1600 original,
// so (1596 - 1600) / 1600 = -0.25 percent. Register 0x17 is supplied as 0.
TEST(RatioDecode, PentiumM1600)
{
    ContextRig rig({kIntel, 6, 9, 5, 7});
    SetText(rig.ctx.nameString, "Intel(R) Pentium(R) M processor 1.60GHz");
    Decode(rig, {1596.0, {{0x2A, PowerOn(16, 0)}, {0x17, 0}}, 1024, 4});
    EXPECT_EQ(rig.ctx.curMultiplier, 16.0);
    EXPECT_EQ(rig.ctx.origMultiplier, 16.0);
    EXPECT_EQ(Text(rig.ctx.curSystemClock), "99.75");
    EXPECT_EQ(Text(rig.ctx.curSystemBus), "399.00");
    EXPECT_DOUBLE_EQ(rig.ctx.origSystemClock, 100.0);
    EXPECT_DOUBLE_EQ(rig.ctx.origSystemBus, 400.0);
    EXPECT_DOUBLE_EQ(rig.ctx.origClock, 1600.0);
    EXPECT_EQ(Text(rig.ctx.overclockPercent), "-0.25");
}

TEST(RatioDecode, PentiumMBusFromSystemClockAndFiveBitRatio)
{
    struct Case {
        uint32_t current;  // five bits from bit 22
        double clockMhz;
        const char* origSystemClock;
    };
    // clang-format off
    const Case cases[] = {
        {13, 1729.0, "133.33"},   // 133.0
        {10, 1266.4, "133.33"},   // 126.64
        {10, 1266.3, "100.00"},   // 126.63
        {20, 2000.0, "100.00"},   // bit 26 belongs to the ratio
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clockMhz);
        ContextRig rig({kIntel, 6, 9, 5, 7});
        SetText(rig.ctx.nameString, "Intel(R) Pentium(R) M processor 2.00GHz");
        Decode(rig, {c.clockMhz, {{0x2A, PowerOn(c.current, 0)}}, 1024, 4});
        EXPECT_EQ(rig.ctx.curMultiplier, c.current);
        EXPECT_EQ(Text(rig.ctx.origSystemClock), c.origSystemClock);
    }
}

// Every brand runs at code 12, so the current multiplier stays 12 and only the original multiplier
// follows the brand text.
TEST(RatioDecode, PentiumMRatedClockFromBrandString)
{
    for (const BrandCase& c : kBrandCases) {
        SCOPED_TRACE(c.brand);
        ContextRig rig({kIntel, 6, 9, 5, 7});
        SetText(rig.ctx.nameString, c.brand);
        Decode(rig, {1596.0, {{0x2A, PowerOn(12, 0)}}, 1024, 4});
        EXPECT_EQ(Text(rig.ctx.origMultiplier), c.original);
        EXPECT_EQ(rig.ctx.curMultiplier, 12.0);
    }
}

// With no rated clock in the brand, the original multiplier and clock stay negative and the
// overclock reads -100. The current clock still follows 1200 / 12 = 100.
TEST(RatioDecode, PentiumMWithoutRatedClockHasNoOriginalClock)
{
    ContextRig rig({kIntel, 6, 9, 5, 7});
    SetText(rig.ctx.nameString, "Genuine Intel(R) CPU");
    Decode(rig, {1200.0, {{0x2A, PowerOn(12, 0)}}, 1024, 4});
    EXPECT_EQ(rig.ctx.origMultiplier, -1.0);
    EXPECT_LT(rig.ctx.origClock, 0.0);
    EXPECT_EQ(rig.ctx.overclockPercent, -100.0);
    EXPECT_EQ(Text(rig.ctx.curSystemClock), "100.00");
}

// A preset original multiplier survives when the decode has nothing to replace it: 15 × 100 = 1500
// original clock and (1200 - 1500) / 1500 = -20 percent.
TEST(RatioDecode, RedecodeKeepsOriginalMultiplierNoBranchSets)
{
    ContextRig rig({kIntel, 6, 9, 5, 7});
    SetText(rig.ctx.nameString, "Genuine Intel(R) CPU");
    rig.ctx.origMultiplier = 15.0;  // from an earlier decode
    Decode(rig, {1200.0, {{0x2A, PowerOn(12, 0)}}, 1024, 4});
    EXPECT_EQ(rig.ctx.origMultiplier, 15.0);
    EXPECT_EQ(Text(rig.ctx.origClock), "1500.00");
    EXPECT_EQ(Text(rig.ctx.overclockPercent), "-20.00");
}

// The second pass writes the register and clock straight into the rig and calls UpdateClockRatio,
// so every other field from the first decode stays. Then 2000 / 20 = 100, and an original of 20 ×
// 100 gives 0 percent.
TEST(RatioDecode, RedecodeFollowsChangedRegisters)
{
    ContextRig rig({kIntel, 15, 2, 7, 6, 0});
    Decode(rig, {1200.0, {{0x2A, PowerOn(0, 0)}, {0x2C, NorthwoodFrequency(20, 0, 12)}}, 512, 4});
    EXPECT_EQ(rig.ctx.curMultiplier, 12.0);

    rig.port.registers[0x2C] = NorthwoodFrequency(20, 0, 20);
    rig.ctx.clockMhz = 2000.0;
    UpdateClockRatio(rig.ctx, rig.env);
    EXPECT_EQ(rig.ctx.curMultiplier, 20.0);
    EXPECT_EQ(rig.ctx.curSystemClock, 100.0);
    EXPECT_NEAR(rig.ctx.overclockPercent, 0.0, 1e-9);
}

// Code 1 has no multiplier, so the decode sets both multipliers and the original clock to -1 and
// the overclock to -100. It leaves all four preset clock figures untouched.
TEST(RatioDecode, MultiplierBelowHalfLeavesClocksAsTheyWere)
{
    ContextRig rig({kIdt, 6, 7, 3, 20});
    // Clocks of an earlier decode.
    rig.ctx.curSystemClock = 66.75;
    rig.ctx.curSystemBus = 66.75;
    rig.ctx.origSystemClock = 66.0;
    rig.ctx.origSystemBus = 66.0;
    Decode(rig, {534.0, {{0x2A, PowerOn(1, 0)}}, 64});  // a code with no known multiplier
    EXPECT_EQ(rig.ctx.curMultiplier, -1.0);
    EXPECT_EQ(rig.ctx.origMultiplier, -1.0);
    EXPECT_EQ(rig.ctx.curSystemClock, 66.75);
    EXPECT_EQ(rig.ctx.curSystemBus, 66.75);
    EXPECT_EQ(rig.ctx.origSystemClock, 66.0);
    EXPECT_EQ(rig.ctx.origSystemBus, 66.0);
    EXPECT_EQ(rig.ctx.origClock, -1.0);
    EXPECT_EQ(rig.ctx.overclockPercent, -100.0);
}

// busRateFactor 2 and the last CpuId field 11 are fixed. Only model, stepping, L2, code, bit 19
// and clock vary, and current and original multipliers must match because only one register is
// given.
TEST(RatioDecode, K7BusRules)
{
    for (const K7Case& c : kK7Cases) {
        SCOPED_TRACE(c.label);
        ContextRig rig({kAmd, 6, c.model, c.stepping, 11});
        Decode(rig, {c.clockMhz, {{0xC0010015, K7Hwcr(c.code, c.high)}}, c.l2Cache, 2});
        EXPECT_EQ(Text(rig.ctx.origMultiplier), c.original);
        EXPECT_EQ(Text(rig.ctx.curMultiplier), c.original);
        EXPECT_EQ(Text(rig.ctx.origSystemClock), c.origSystemClock);
        EXPECT_EQ(Text(rig.ctx.origClock), c.origClock);
    }
}

// With busRateFactor 2 each bus figure is twice the system clock: 1400 / 14 = 100 gives a current
// bus of 200, as does the nominal 100.
TEST(RatioDecode, ThunderbirdModel4)
{
    ContextRig rig({kAmd, 6, 4, 2, 11});
    Decode(rig, {1400.0, {{0xC0010015, K7Hwcr(4, false)}}, 256, 2});
    EXPECT_EQ(rig.ctx.origMultiplier, 14.0);
    EXPECT_EQ(rig.ctx.curMultiplier, 14.0);
    EXPECT_DOUBLE_EQ(rig.ctx.origSystemClock, 100.0);
    EXPECT_DOUBLE_EQ(rig.ctx.origSystemBus, 200.0);
    EXPECT_DOUBLE_EQ(rig.ctx.origClock, 1400.0);
    EXPECT_DOUBLE_EQ(rig.ctx.curSystemBus, 200.0);
}

// The multiplier stays 15 while only the bus code in bits 18-16 varies.
TEST(RatioDecode, NorthwoodBusCodes)
{
    for (const auto& [code, origSystemClock] : kNorthwoodBusCodes) {
        SCOPED_TRACE(code);
        ContextRig rig({kIntel, 15, 2, 9, 6, 0});
        Decode(rig,
               {2000.0, {{0x2A, PowerOn(0, 0)}, {0x2C, NorthwoodFrequency(15, code, 15)}}, 512, 4});
        EXPECT_DOUBLE_EQ(rig.ctx.origSystemClock, origSystemClock);
    }
}

TEST(RatioOverclock, PercentOfOriginalClock)
{
    struct Case {
        const char* label;
        double clockMhz;
        const char* percent;
    };
    // clang-format off
    const Case cases[] = {
        {"Katmai500At550",  550.0, "10.00"},
        {"Katmai500At450",  450.0, "-10.00"},
        {"Katmai500At501",  501.0, "0.20"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ContextRig rig({kIntel, 6, 7, 3, 1});
        Decode(rig, {c.clockMhz, {{0x2A, PowerOn(0, 2)}}, 512});
        EXPECT_EQ(Text(rig.ctx.overclockPercent), c.percent);
    }
}

// This K6-2 row has no nominal bus, so the original clock is 0 and the overclock stays at -100.
TEST(RatioOverclock, NotComputedWithoutNominalBus)
{
    ContextRig rig({kAmd, 5, 8, 12, 10});
    Decode(rig, {300.0, {{0xC0000087, 13}}, 0});
    EXPECT_EQ(rig.ctx.origClock, 0.0);
    EXPECT_EQ(rig.ctx.overclockPercent, -100.0);
}

// The nominal clock comes from longRunValues[1] and no register is read. 660 against 600 is +10
// percent, while -1 leaves origClock at -1.00 and the overclock at -100, and the current
// multiplier stays -1.
TEST(RatioOverclock, TransmetaAgainstLongRunNominalClock)
{
    struct Case {
        int nominal;
        const char* origClock;
        const char* percent;
    };
    const Case cases[] = {{600, "600.00", "10.00"}, {-1, "-1.00", "-100.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nominal);
        ContextRig rig({kTransmeta, 6, 0, 3, 0});
        rig.ctx.longRunValues[1] = c.nominal;
        Decode(rig, {660.0, {}, 512});
        EXPECT_TRUE(rig.port.ReadIndices().empty());
        EXPECT_EQ(Text(rig.ctx.origClock), c.origClock);
        EXPECT_EQ(Text(rig.ctx.overclockPercent), c.percent);
        EXPECT_EQ(rig.ctx.curMultiplier, -1.0);
    }
}

// Only the L2 inputs are set before calling UpdateClockRatio; the clock and other registers keep
// the rig's values.
TEST(RatioL2Speed, TextAndRatio)
{
    for (const L2Case& c : kL2Cases) {
        SCOPED_TRACE(c.label);
        ContextRig rig(c.id);
        rig.ctx.l2Cache = c.l2Cache;
        rig.ctx.halfSpeedL2 = c.halfSpeedL2;
        rig.port.registers[0xC0010011] = c.l2Divider;
        UpdateClockRatio(rig.ctx, rig.env);
        EXPECT_STREQ(rig.ctx.l2SpeedText, c.text);
        EXPECT_EQ(Text(rig.ctx.l2Ratio), c.ratio);
    }
}

// The compare is exact, so the stored ratio is 0.33 itself, not 1/3; code that tests l2Ratio must
// use the rounded value.
TEST(RatioL2Speed, OneThirdIsTheRatio033)
{
    ContextRig rig({kAmd, 6, 2, 1, 11});
    rig.ctx.l2Cache = 512;
    rig.port.registers[0xC0010011] = 2 << 4;
    UpdateClockRatio(rig.ctx, rig.env);
    EXPECT_EQ(rig.ctx.l2Ratio, 0.33);
}

}  // namespace
