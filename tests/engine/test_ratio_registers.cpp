// Which model-specific registers the multiplier decoding reads, where their words land,
// the platform id, and what happens without registers.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ratio.h"
#include "support/context_rig.h"
#include "support/register_words.h"

namespace {

// Marks an empty slot in a case; index 0 is never among the registers a case expects to be read.
constexpr uint32_t kNoRead = 0;

// Every register answers a value that names it, so the words show where they came from.
uint32_t LowWordOf(uint32_t index)
{
    // XOR tags the index into the low word, so 0x2A reads back as 0x1100002A and 0xC0010015 as
    // 0xD1010015. A word in the context therefore shows which register filled it.
    return 0x11000000u ^ index;
}
uint32_t HighWordOf(uint32_t index)
{
    // The same tag with another prefix, so the two words of one register never match: 0x2A gives
    // 0x2200002A.
    return 0x22000000u ^ index;
}

// first and second are the register indices expected in read order; they also name the registers
// whose words should land in the msr1 and msr2 slots.
struct SelectionCase {
    const char* label;
    CpuId id;
    // Copied into ctx.fidVidControl; for the K8 rows it decides whether 0xC0010042 is read second.
    int fidVidControl;
    uint32_t first;
    uint32_t second;
};

// clang-format off
const SelectionCase kSelectionCases[] = {
    {"CoppermineReadsPlatformRegister",   {kIntel, 6, 8, 3, 3},       0, 0x2A,       0x17},
    {"BaniasReadsPlatformRegister",       {kIntel, 6, 9, 5, 7},       0, 0x2A,       0x17},
    {"DothanModel12ReadsPlatformRegister",{kIntel, 6, 12, 1, 7},      0, 0x2A,       0x17},
    {"KatmaiReadsPowerOnOnly",            {kIntel, 6, 7, 3, 1},       0, 0x2A,       kNoRead},
    {"IntelFamily6Model13PowerOnOnly",    {kIntel, 6, 13, 6, 0},      0, 0x2A,       kNoRead},
    {"Samuel2PowerOnOnly",                {kIdt, 6, 7, 3, 20},        0, 0x2A,       kNoRead},
    {"EzraTPowerOnOnly",                  {kIdt, 6, 8, 1, 21},        0, 0x2A,       kNoRead},
    {"CyrixIIIJoshuaPowerOnOnly",         {kCyrix, 6, 5, 1, 22},      0, 0x2A,       kNoRead},
    {"NehemiahNotPlatformRegister",       {kIdt, 6, 9, 8, 23},        0, 0x2A,       kNoRead},
    {"Pentium4PowerOnAndFrequencyId",     {kIntel, 15, 2, 9, 6, 0},   0, 0x2A,       0x2C},
    {"ItaniumFamilyExReadsNothing",       {kIntel, 15, 0, 7, 0, 1},   0, kNoRead,    kNoRead},
    {"K8WithFidVidReadsStatus",           {kAmd, 15, 4, 8, 14},       1, 0xC0010015, 0xC0010042},
    {"K8WithoutFidVidReadsHwcrOnly",      {kAmd, 15, 4, 8, 13},       0, 0xC0010015, kNoRead},
    {"K62",                               {kAmd, 5, 8, 12, 10},       0, 0xC0000087, kNoRead},
    {"K62Plus",                           {kAmd, 5, 13, 4, 10},       0, 0xC0000087, kNoRead},
    {"K6Model7ReadsNothing",              {kAmd, 5, 7, 0, 0},         0, kNoRead,    kNoRead},
    {"AthlonSlotAReadsL2Divider",         {kAmd, 6, 1, 2, 11},        0, 0xC0010015, 0xC0010011},
    {"AthlonK75L2DividerBeforeFidVid",    {kAmd, 6, 2, 1, 11},        1, 0xC0010015, 0xC0010011},
    {"MobilePalominoReadsFidVidStatus",   {kAmd, 6, 6, 2, 12},        1, 0xC0010015, 0xC0010042},
    {"ThunderbirdReadsHwcrOnly",          {kAmd, 6, 4, 2, 11},        0, 0xC0010015, kNoRead},
    {"AmdFamily4ReadsNothing",            {kAmd, 4, 8, 4, 0},         0, kNoRead,    kNoRead},
    {"WinChip3",                          {kIdt, 5, 9, 1, 0},         0, 0x10A,      0x147},
    {"WinChip2Stepping7",                 {kIdt, 5, 8, 7, 0},         0, 0x10A,      0x147},
    {"WinChip2Stepping9",                 {kIdt, 5, 8, 9, 0},         0, 0x10A,      0x147},
    {"WinChip2Stepping6",                 {kIdt, 5, 8, 6, 0},         0, 0x10A,      kNoRead},
    {"WinChip2Stepping10",                {kIdt, 5, 8, 10, 0},        0, 0x10A,      kNoRead},
    {"IdtFamily5Model10",                 {kIdt, 5, 10, 0, 0},        0, 0x10A,      kNoRead},
    {"WinChipC6ReadsNothing",             {kIdt, 5, 4, 0, 0},         0, kNoRead,    kNoRead},
    {"CyrixGeodeReadsNothing",            {kCyrix, 5, 9, 0, 0},       0, kNoRead,    kNoRead},
    {"Cyrix6x86MXReadsNothing",           {kCyrix, 6, 0, 0, 0},       0, kNoRead,    kNoRead},
    {"TransmetaReadsNothing",             {kTransmeta, 5, 4, 3, 0},   0, kNoRead,    kNoRead},
    {"IntelPentiumReadsNothing",          {kIntel, 5, 2, 12, 0},      0, kNoRead,    kNoRead},
};
// clang-format on

TEST(RatioRegisters, EachProcessorLineReadsItsRegisters)
{
    // A fresh rig per row. The K7 model 2 row with fidVidControl 1 reads 0xC0010011 second and
    // never 0xC0010042, while the mobile model 6 row does read 0xC0010042.
    for (const SelectionCase& c : kSelectionCases) {
        SCOPED_TRACE(c.label);
        ContextRig rig(c.id);
        rig.ctx.fidVidControl = c.fidVidControl;
        // All nine registers any line reads are filled, so which words appear depends only on the
        // read selection and never on a missing register.
        for (uint32_t index : {0x17u, 0x2Au, 0x2Cu, 0x10Au, 0x147u, 0xC0000087u, 0xC0010011u,
                               0xC0010015u, 0xC0010042u}) {
            rig.port.registers[index] = (uint64_t{HighWordOf(index)} << 32) | LowWordOf(index);
        }

        // The decode returns 0 for every row, including lines that read nothing.
        EXPECT_EQ(UpdateClockRatio(rig.ctx, rig.env), 0);

        std::vector<uint32_t> expected;
        if (c.first != kNoRead) expected.push_back(c.first);
        if (c.second != kNoRead) expected.push_back(c.second);
        // Order counts: the expected list keeps the first register ahead of the second.
        EXPECT_EQ(rig.port.ReadIndices(), expected);
        // Words map by slot: the first read fills msr1Lo and msr1Hi, the second fills msr2Lo and
        // msr2Hi, and a slot with no read stays 0.
        EXPECT_EQ(rig.ctx.msr1Lo, c.first != kNoRead ? LowWordOf(c.first) : 0u);
        EXPECT_EQ(rig.ctx.msr1Hi, c.first != kNoRead ? HighWordOf(c.first) : 0u);
        EXPECT_EQ(rig.ctx.msr2Lo, c.second != kNoRead ? LowWordOf(c.second) : 0u);
        EXPECT_EQ(rig.ctx.msr2Hi, c.second != kNoRead ? HighWordOf(c.second) : 0u);
    }
}

// model is the only varying CpuId part; register17 is the raw 64-bit value stored at 0x17.
struct PlatformIdCase {
    const char* label;
    int model;
    uint64_t register17;
    int platformId;
};

// clang-format off
const PlatformIdCase kPlatformIdCases[] = {
    {"Coppermine5",                     8, uint64_t{5} << 50,                              5},
    {"Coppermine7",                     8, uint64_t{7} << 50,                              7},
    {"CoppermineNeighbourBitsIgnored",  8, (uint64_t{1} << 53) | (uint64_t{2} << 50) |
                                           (uint64_t{1} << 49) | 0xFFFFFFFFu,              2},
    {"CoppermineZero",                  8, 0x12345678u,                                    0},
    {"BaniasKeepsZero",                 9, uint64_t{5} << 50,                              0},
};
// clang-format on

TEST(RatioRegisters, PlatformIdFromBits52To50OfRegister17OnModel8)
{
    for (const PlatformIdCase& c : kPlatformIdCases) {
        SCOPED_TRACE(c.label);
        // Stepping is fixed at 6, and the last CpuId field follows the model: 3 for model 8, 7
        // otherwise.
        ContextRig rig({kIntel, 6, c.model, 6, c.model == 8 ? 3 : 7});
        rig.port.registers[0x2A] = PowerOn(9, 1);
        // Bits 52-50 give the id. The neighbour row sets bits 53, 49 and the whole low word around
        // a field of 2 and still reads 2. A value with only low bits gives 0, and model 9 keeps 0
        // even with 5 in the field.
        rig.port.registers[0x17] = c.register17;
        UpdateClockRatio(rig.ctx, rig.env);
        EXPECT_EQ(rig.ctx.platformId, c.platformId);
    }
}

TEST(RatioRegisters, NoDriverLeavesEverythingButL2Unknown)
{
    // Both a zero handle and kInvalidDriverHandle count as no driver.
    for (intptr_t handle : {intptr_t{0}, kInvalidDriverHandle}) {
        SCOPED_TRACE(handle);
        ContextRig rig({kIntel, 6, 8, 6, 3});
        rig.driver.driverHandle = handle;
        rig.ctx.l2Cache = 256;
        rig.ctx.busRateFactor = 1;
        rig.ctx.clockMhz = 933.0;
        rig.port.registers[0x2A] = PowerOn(9, 1);
        rig.port.registers[0x17] = uint64_t{5} << 50;

        // Nothing is read, so the words and platform id stay 0, every clock figure is -1 and the
        // overclock is -100. The L2 result still follows l2Cache and the model, giving Full and
        // 1.0.
        UpdateClockRatio(rig.ctx, rig.env);

        EXPECT_EQ(rig.ctx.msr1Lo, 0u);
        EXPECT_EQ(rig.ctx.msr2Hi, 0u);
        EXPECT_EQ(rig.ctx.platformId, 0);
        EXPECT_EQ(rig.ctx.curMultiplier, -1.0);
        EXPECT_EQ(rig.ctx.origMultiplier, -1.0);
        EXPECT_EQ(rig.ctx.curSystemClock, -1.0);
        EXPECT_EQ(rig.ctx.curSystemBus, -1.0);
        EXPECT_EQ(rig.ctx.origSystemClock, -1.0);
        EXPECT_EQ(rig.ctx.origSystemBus, -1.0);
        EXPECT_EQ(rig.ctx.origClock, -1.0);
        EXPECT_EQ(rig.ctx.overclockPercent, -100.0);
        EXPECT_STREQ(rig.ctx.l2SpeedText, "Full");
        EXPECT_EQ(rig.ctx.l2Ratio, 1.0);
    }
}

TEST(RatioRegisters, FailedReadGivesZeroWordsAndNoDecode)
{
    // The driver is open but the processor answers no register.
    ContextRig rig({kAmd, 15, 4, 8, 13});
    rig.ctx.clockMhz = 2200.0;
    rig.ctx.busRateFactor = 0;
    UpdateClockRatio(rig.ctx, rig.env);
    EXPECT_EQ(rig.port.ReadIndices(), std::vector<uint32_t>{0xC0010015u});
    EXPECT_EQ(rig.ctx.msr1Lo, 0u);
    EXPECT_EQ(rig.ctx.curMultiplier, -1.0);
    EXPECT_EQ(rig.ctx.origSystemClock, -1.0);
    EXPECT_EQ(rig.ctx.overclockPercent, -100.0);
}

TEST(RatioRegisters, WithoutModelSpecificRegistersNothingRuns)
{
    ContextRig rig({kIntel, 6, 8, 6, 3});
    // With hasMsr at 0 the decode reads nothing and returns 0. Even the L2 result stays unknown,
    // unlike the no-driver case where it reads Full.
    rig.ctx.hasMsr = 0;
    rig.ctx.l2Cache = 256;
    rig.ctx.clockMhz = 933.0;
    rig.port.registers[0x2A] = PowerOn(9, 1);

    EXPECT_EQ(UpdateClockRatio(rig.ctx, rig.env), 0);

    EXPECT_TRUE(rig.port.ReadIndices().empty());
    EXPECT_STREQ(rig.ctx.l2SpeedText, "");
    EXPECT_EQ(rig.ctx.l2Ratio, -1.0);
    EXPECT_EQ(rig.ctx.curMultiplier, -1.0);
    EXPECT_EQ(rig.ctx.overclockPercent, -100.0);
}

}  // namespace
