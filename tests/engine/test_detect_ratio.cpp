// Whole detections over replayed processors with simulated registers and counter
// rate, one or more for every processor line the multiplier decoding knows, read
// back through the SysInfo operations: names after both naming passes, clocks,
// multipliers, bus, L2 speed, over-clock and the raw register words.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "corvane/sysinfo.h"
#include "support/dump_text.h"
#include "support/engine_rig.h"
#include "support/register_words.h"

namespace {

struct Expected {
    const char* fullName;
    const char* name;
    const char* codeName;
    const char* cpuName;
    const char* platform;
    const char* processRule;
    // GetString of 0x1020 to 0x1029: clock, system clock, system bus, multiplier,
    // original clock, original system clock, original system bus, L2 ratio,
    // over-clock, original multiplier.
    std::array<const char*, 10> reals;
    const char* l2Speed;
    // 0x1040, 0x1048, 0x1041, 0x1049: first register low and high, second low and high.
    std::array<uint32_t, 4> words;
};

struct LineCase {
    const char* label;
    Chip chip;
    Expected expected;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.label;
}

// P6 leaf 2: L1 data 16 KB (0x0C), L1 instruction 16 KB (0x08), then the L2 byte.
constexpr uint32_t kP6Leaf2Eax = 0x03020101;
constexpr uint32_t P6Leaf2Edx(uint32_t l2Descriptor)
{
    return 0x0C040800 | l2Descriptor;
}
// Pentium 4 leaf 2: trace cache, L1 data 8 KB, no L3 (0x40), then the L2 byte.
constexpr uint32_t kP4Leaf2Eax = 0x665B5001;
constexpr uint32_t P4Leaf2Edx(uint32_t l2Descriptor)
{
    return 0x00007040 | l2Descriptor << 16;
}
// Pentium M leaf 2: L1 data and instruction 32 KB, then the L2 byte.
constexpr uint32_t kPmLeaf2Eax = 0x02B3B001;
constexpr uint32_t PmLeaf2Edx(uint32_t l2Descriptor)
{
    return 0x2C043000 | l2Descriptor;
}

// Leaf 0x80000006 ECX: size in KB in bits 31-16, 16 ways (code 8), 64-byte lines.
constexpr uint32_t L2Ecx(uint32_t kb)
{
    return kb << 16 | 0x8140;
}
// VIA C3 from model 7 on: 64 KB in bits 31-24.
constexpr uint32_t kViaL2Ecx = 0x40004120;

constexpr uint32_t kFidVidBits = 0x6;  // leaf 0x80000007 EDX bits 1 and 2

// Expected values are worked out by hand from the decoding rules: the table entry
// the register field selects, the nominal bus of the bus index (66.66666, 133.33333,
// 100, 166.66666, 200 MHz), the data rate factor, and clock / multiplier.
// clang-format off
const std::vector<LineCase>& Cases()
{
    static const std::vector<LineCase> cases = {
    // Intel P6 (class 1): P6 table, bus code from the register, Slot 1 half-speed L2.
    {"PentiumIIIKatmaiOverclockedTenPercent",
     {.signature = 0x672, .leaf2Eax = kP6Leaf2Eax, .leaf2Edx = P6Leaf2Edx(0x43), .tscHz = 605e6,
      .msrs = {{0x2A, Words(PowerOn(4, 2), 0x3)}}},
     {"Pentium III (Katmai)", "Pentium III", "Katmai", "Intel Pentium III", "Slot 1", "0.25",
      {"605.00", "110.00", "110.00", "5.50", "550.00", "100.00", "100.00", "0.50", "10.00", "5.50"},
      "1/2", {PowerOn(4, 2), 0x3, 0, 0}}},
    {"CeleronMendocinoOn66BusRunAt450",
     {.signature = 0x665, .leaf2Eax = kP6Leaf2Eax, .leaf2Edx = P6Leaf2Edx(0x41), .tscHz = 450e6,
      .msrs = {{0x2A, PowerOn(6, 0)}}},
     {"Celeron (Mendocino)", "Celeron", "Mendocino", "Intel Celeron", "Socket 370", "0.25",
      {"450.00", "100.00", "100.00", "4.50", "300.00", "66.67", "66.67", "1.00", "50.00", "4.50"},
      "Full", {PowerOn(6, 0), 0, 0, 0}}},
    // Coppermine (class 3) at 933.0 MHz; platformId from bits 52-50 of register 0x17
    // decides the name only on the second naming pass.
    {"PentiumIIICoppermine",
     {.signature = 0x686, .leaf1Ebx = 0x02, .leaf2Eax = kP6Leaf2Eax, .leaf2Edx = P6Leaf2Edx(0x82),
      .tscHz = 933e6, .msrs = {{0x2A, PowerOn(9, 1)}, {0x17, Words(0x1F00, 4u << 18)}}},
     {"Pentium III (Coppermine)", "Pentium III", "Coppermine", "Intel Pentium III", "Socket 370", "0.18",
      {"933.00", "133.29", "133.29", "7.00", "933.33", "133.33", "133.33", "1.00", "-0.04", "7.00"},
      "Full", {PowerOn(9, 1), 0, 0x1F00, 4u << 18}}},
    {"MobilePentiumIIICoppermineFromOddPlatformId",
     {.signature = 0x686, .leaf1Ebx = 0x02, .leaf2Eax = kP6Leaf2Eax, .leaf2Edx = P6Leaf2Edx(0x82),
      .tscHz = 933e6, .msrs = {{0x2A, PowerOn(9, 1)}, {0x17, Words(0, 1u << 18)}}},
     {"Mobile Pentium III (Coppermine)", "Mobile Pentium III", "Coppermine", "Intel Mobile Pentium III",
      "Mobile Module", "0.18",
      {"933.00", "133.29", "133.29", "7.00", "933.33", "133.33", "133.33", "1.00", "-0.04", "7.00"},
      "Full", {PowerOn(9, 1), 0, 0, 1u << 18}}},
    // Tualatin (class 4): bit 27 extends the code, Tualatin[31] = 10.5.
    {"PentiumIIISTualatin",
     {.signature = 0x6B1, .leaf1Ebx = 0x04, .leaf2Eax = kP6Leaf2Eax, .leaf2Edx = P6Leaf2Edx(0x83),
      .tscHz = 1400e6, .msrs = {{0x2A, PowerOn(15, 1, true)}}},
     {"Pentium III-S (Tualatin)", "Pentium III-S", "Tualatin", "Intel Pentium III-S", "Socket 370", "0.13",
      {"1400.00", "133.33", "133.33", "10.50", "1400.00", "133.33", "133.33", "1.00", "0.00", "10.50"},
      "Full", {PowerOn(15, 1, true), 0, 0, 0}}},
    // Willamette (class 5): Willamette[bits 11-8], 100 MHz, quad data rate; 0x2C is read
    // into the second pair but not used.
    {"Pentium4Willamette",
     {.signature = 0xF12, .leaf1Ebx = 0x08, .leaf2Eax = kP4Leaf2Eax, .leaf2Edx = P4Leaf2Edx(0x7A),
      .tscHz = 1795.5e6, .msrs = {{0x2A, 0x200}, {0x2C, Words(0x12000000, 0x5)}}},
     {"Pentium 4 (Willamette)", "Pentium 4", "Willamette", "Intel Pentium 4", "Socket 478", "0.18",
      {"1795.50", "99.75", "399.00", "18.00", "1800.00", "100.00", "400.00", "1.00", "-0.25", "18.00"},
      "Full", {0x200, 0, 0x12000000, 0x5}}},
    // Northwood (class 6): both multipliers and the bus code from register 0x2C. Brand 15
    // on a 133 MHz bus is renamed on the second pass; on a 100 MHz bus it keeps the
    // first pass's name.
    {"MobilePentium4NorthwoodOn133Bus",
     {.signature = 0xF29, .leaf1Ebx = 0x0F, .leaf2Eax = kP4Leaf2Eax, .leaf2Edx = P4Leaf2Edx(0x7B),
      .tscHz = 1600e6, .msrs = {{0x2A, 0x00040000}, {0x2C, 0x1201000C}}},
     {"Mobile Pentium 4 (Northwood)", "Mobile Pentium 4", "Northwood", "Intel Mobile Pentium 4",
      "Mobile Module", "0.13",
      {"1600.00", "133.33", "533.33", "12.00", "2400.00", "133.33", "533.33", "1.00", "-33.33", "18.00"},
      "Full", {0x00040000, 0, 0x1201000C, 0}}},
    {"MobilePentium4MNorthwoodOn100Bus",
     {.signature = 0xF29, .leaf1Ebx = 0x0F, .leaf2Eax = kP4Leaf2Eax, .leaf2Edx = P4Leaf2Edx(0x7B),
      .tscHz = 1200e6, .msrs = {{0x2A, 0x00040000}, {0x2C, 0x1200000C}}},
     {"Mobile Pentium 4-M (Northwood)", "Mobile Pentium 4-M", "Northwood", "Intel Mobile Pentium 4-M",
      "Mobile Module", "0.13",
      {"1200.00", "100.00", "400.00", "12.00", "1800.00", "100.00", "400.00", "1.00", "-33.33", "18.00"},
      "Full", {0x00040000, 0, 0x1200000C, 0}}},
    // Pentium M (class 7): current from bits 26-22, original from the brand string's
    // rated clock ("1.6" of 1.60GHz; "2.0" of 2.00GHz), bus from clock / current.
    {"PentiumMBanias",
     {.signature = 0x695, .leaf2Eax = kPmLeaf2Eax, .leaf2Edx = PmLeaf2Edx(0x7C),
      .maxExtLeaf = 0x80000004, .brand = "Intel(R) Pentium(R) M processor 1.60GHz", .tscHz = 1596e6,
      .msrs = {{0x2A, PowerOn(16, 0)}, {0x17, Words(0, 0x00120000)}}},
     {"Pentium M (Banias)", "Pentium M", "Banias", "Intel Pentium M", "Mobile Module", "0.13",
      {"1596.00", "99.75", "399.00", "16.00", "1600.00", "100.00", "400.00", "1.00", "-0.25", "16.00"},
      "Full", {PowerOn(16, 0), 0, 0, 0x00120000}}},
    // 0x8E is a byte no leaf 2 descriptor uses (0x7D, used here before, is the 2 MB L2).
    {"PentiumMDothanAtLowestSpeedStepWithUnlistedL2",
     {.signature = 0x6C6, .leaf2Eax = kPmLeaf2Eax, .leaf2Edx = PmLeaf2Edx(0x8E),
      .maxExtLeaf = 0x80000004, .brand = "Intel(R) Pentium(R) M processor 2.00GHz", .tscHz = 600e6,
      .msrs = {{0x2A, PowerOn(6, 0)}}},
     {"Pentium M (Dothan)", "Pentium M", "Dothan", "Intel Pentium M", "Mobile Module", "0.09",
      {"600.00", "100.00", "400.00", "6.00", "2000.00", "100.00", "400.00", "-1.00", "-70.00", "20.00"},
      "", {PowerOn(6, 0), 0, 0, 0}}},
    // K6-2 (class 10): K6[bits 3-0] with no known bus, so no original clock and no
    // over-clock; the K6-2+ (model 13) has its own table and a 100 MHz bus.
    {"K62WithoutKnownBus",
     {.vendor = "AuthenticAMD", .signature = 0x58C, .maxExtLeaf = 0x80000005, .tscHz = 500e6,
      .msrs = {{0xC0000087, 0x1}}},
     {"K6-2 (K6-3D)", "K6-2", "K6-3D", "AMD K6-2", "Socket 7", "0.25",
      {"500.00", "100.00", "100.00", "5.00", "0.00", "0.00", "0.00", "-1.00", "-100.00", "5.00"},
      "", {0x1, 0, 0, 0}}},
    {"K62Plus",
     {.vendor = "AuthenticAMD", .signature = 0x5D4, .maxExtLeaf = 0x80000006, .l2Ecx = L2Ecx(128),
      .tscHz = 551.1e6, .msrs = {{0xC0000087, 0x3}}},
     {"K6-2+", "K6-2+", "", "AMD K6-2+", "Socket 7 / Mobile", "0.18",
      {"551.10", "100.20", "100.20", "5.50", "550.00", "100.00", "100.00", "1.00", "0.20", "5.50"},
      "Full", {0x3, 0, 0, 0}}},
    // K7 desktop (class 11): K7[bits 27-24, +16 with bit 19], double data rate.
    {"AthlonK75WithTwoFifthsL2",
     {.vendor = "AuthenticAMD", .signature = 0x621, .maxExtLeaf = 0x80000006, .l2Ecx = L2Ecx(512),
      .tscHz = 701.4e6, .msrs = {{0xC0010015, 0x08000000}, {0xC0010011, 0x10}}},
     {"Athlon (K75)", "Athlon", "K75", "AMD Athlon", "Slot A", "0.18",
      {"701.40", "100.20", "200.40", "7.00", "700.00", "100.00", "200.00", "0.40", "0.20", "7.00"},
      "2/5", {0x08000000, 0, 0x10, 0}}},
    {"AthlonThunderbirdModel4Code4Is14",
     {.vendor = "AuthenticAMD", .signature = 0x642, .maxExtLeaf = 0x80000006, .l2Ecx = L2Ecx(256),
      .tscHz = 1402.8e6, .msrs = {{0xC0010015, 0x04000000}}},
     {"Athlon (Thunderbird)", "Athlon", "Thunderbird", "AMD Athlon", "Slot A / Socket A", "0.18",
      {"1402.80", "100.20", "200.40", "14.00", "1400.00", "100.00", "200.00", "1.00", "0.20", "14.00"},
      "Full", {0x04000000, 0, 0, 0}}},
    {"AthlonXPBartonOn166Bus",
     {.vendor = "AuthenticAMD", .signature = 0x6A0, .maxExtLeaf = 0x80000006, .l2Ecx = L2Ecx(512),
      .brand = "AMD Athlon(tm) XP 3000+", .tscHz = 2167e6, .msrs = {{0xC0010015, 0x04080000}}},
     {"Athlon XP (Barton)", "Athlon XP", "Barton", "AMD Athlon XP", "Socket A", "0.13",
      {"2167.00", "166.69", "333.38", "13.00", "2166.67", "166.67", "333.33", "1.00", "0.02", "13.00"},
      "Full", {0x04080000, 0, 0, 0}}},
    // Mobile K7 (class 12): current and maximum FID of the status register 0xC0010042
    // through the K7 FID table (12 = 9.0, 19 = 20.0); start FID 9.0 is not 6.0: 100 MHz.
    {"MobileAthlonXPMThoroughbred",
     {.vendor = "AuthenticAMD", .signature = 0x681, .maxExtLeaf = 0x80000007, .l2Ecx = L2Ecx(256),
      .powerEdx = kFidVidBits, .brand = "mobile AMD Athlon(tm) XP-M 2000+", .tscHz = 900e6,
      .msrs = {{0xC0010015, 0x0A000010}, {0xC0010042, Words(0x00130C0C, 0x00090C0C)}},
      .fidVid = 7},
     {"Mobile Athlon XP-M (Thoroughbred)", "Mobile Athlon XP-M", "Thoroughbred",
      "AMD Mobile Athlon XP-M", "Socket A", "0.13",
      {"900.00", "100.00", "200.00", "9.00", "2000.00", "100.00", "200.00", "1.00", "-55.00", "20.00"},
      "Full", {0x0A000010, 0, 0x00130C0C, 0x00090C0C}}},
    // K8 (classes 13 and 14): code x 0.5 + 4, 200 MHz, no data rate factor.
    {"Athlon64ClawHammer",
     {.vendor = "AuthenticAMD", .signature = 0xF48, .maxExtLeaf = 0x80000008, .ext1Ebx = 0x100,
      .l2Ecx = L2Ecx(1024), .tscHz = 1809e6, .msrs = {{0xC0010015, 0x0A000000}}},
     {"Athlon 64 (ClawHammer)", "Athlon 64", "ClawHammer", "AMD Athlon 64", "Socket 754", "0.13",
      {"1809.00", "201.00", "0.00", "9.00", "1800.00", "200.00", "0.00", "1.00", "0.50", "9.00"},
      "Full", {0x0A000000, 0, 0, 0}}},
    {"Athlon64WithFidVidControl",
     {.vendor = "AuthenticAMD", .signature = 0xF48, .maxExtLeaf = 0x80000008, .ext1Ebx = 0x100,
      .l2Ecx = L2Ecx(1024), .powerEdx = kFidVidBits, .tscHz = 1791e6,
      .msrs = {{0xC0010015, 0x0A000000}, {0xC0010042, Words(0x000A0A0A, 0x00020202)}},
      .fidVid = 8},
     {"Athlon 64 (ClawHammer)", "Athlon 64", "ClawHammer", "AMD Athlon 64", "Socket 754", "0.13",
      {"1791.00", "199.00", "0.00", "9.00", "1800.00", "200.00", "0.00", "1.00", "-0.50", "9.00"},
      "Full", {0x0A000000, 0, 0x000A0A0A, 0x00020202}}},
    // The mobile K8 brand without FID/VID control has class 14 but no status register:
    // its current multiplier is the rated one, not the 4.0 of a zero FID field.
    {"MobileAthlon64WithoutFidVidControl",
     {.vendor = "AuthenticAMD", .signature = 0xFC0, .maxExtLeaf = 0x80000008, .ext1Ebx = 0x200,
      .l2Ecx = L2Ecx(512), .tscHz = 1791e6, .msrs = {{0xC0010015, 0x0A000000}}},
     {"Mobile Athlon 64 (ClawHammer)", "Mobile Athlon 64", "ClawHammer", "AMD Mobile Athlon 64",
      "Socket 754", "0.09",
      {"1791.00", "199.00", "0.00", "9.00", "1800.00", "200.00", "0.00", "1.00", "-0.50", "9.00"},
      "Full", {0x0A000000, 0, 0, 0}}},
    // VIA (classes 20, 21, 23) and Cyrix III (class 22): the power-on register and the
    // bus code, the vendor name becomes VIA.
    {"ViaC3Samuel2",
     {.vendor = "CentaurHauls", .signature = 0x673, .maxExtLeaf = 0x80000006, .l2Ecx = kViaL2Ecx,
      .tscHz = 800e6, .msrs = {{0x2A, PowerOn(11, 1)}}},
     {"C3 (Samuel 2)", "C3", "Samuel 2", "VIA C3", "Socket 370", "0.15",
      {"800.00", "133.33", "133.33", "6.00", "800.00", "133.33", "133.33", "1.00", "0.00", "6.00"},
      "Full", {PowerOn(11, 1), 0, 0, 0}}},
    {"ViaC3Ezra",
     {.vendor = "CentaurHauls", .signature = 0x678, .maxExtLeaf = 0x80000006, .l2Ecx = kViaL2Ecx,
      .tscHz = 866e6, .msrs = {{0x2A, PowerOn(15, 1)}}},
     {"C3 (Ezra)", "C3", "Ezra", "VIA C3", "Socket 370", "0.13",
      {"866.00", "133.23", "133.23", "6.50", "866.67", "133.33", "133.33", "1.00", "-0.08", "6.50"},
      "Full", {PowerOn(15, 1), 0, 0, 0}}},
    {"ViaC3EzraT",
     {.vendor = "CentaurHauls", .signature = 0x681, .maxExtLeaf = 0x80000006, .l2Ecx = kViaL2Ecx,
      .tscHz = 1000e6, .msrs = {{0x2A, PowerOn(13, 1)}}},
     {"C3 (Ezra-T)", "C3", "Ezra-T", "VIA C3", "Socket 370", "0.13",
      {"1000.00", "133.33", "133.33", "7.50", "1000.00", "133.33", "133.33", "1.00", "0.00", "7.50"},
      "Full", {PowerOn(13, 1), 0, 0, 0}}},
    {"CyrixIIISamuelWithoutL2",
     {.vendor = "CentaurHauls", .signature = 0x662, .maxExtLeaf = 0x80000006, .l2Ecx = 0,
      .tscHz = 600e6, .msrs = {{0x2A, PowerOn(6, 1)}}},
     {"Cyrix III (Samuel)", "Cyrix III", "Samuel", "VIA Cyrix III", "Socket 370", "0.18",
      {"600.00", "133.33", "133.33", "4.50", "600.00", "133.33", "133.33", "-1.00", "0.00", "4.50"},
      "", {PowerOn(6, 1), 0, 0, 0}}},
    {"CyrixIIIJoshuaWithCodeOfNoMultiplier",
     {.vendor = "CyrixInstead", .signature = 0x651, .tscHz = 500e6, .msrs = {{0x2A, PowerOn(1, 1)}}},
     {"Cyrix III (Joshua)", "Cyrix III", "Joshua", "VIA Cyrix III", "Socket 370", "0.18",
      {"500.00", "-1.00", "-1.00", "-1.00", "-1.00", "-1.00", "-1.00", "-1.00", "-100.00", "-1.00"},
      "", {PowerOn(1, 1), 0, 0, 0}}},
    {"ViaC3NehemiahExtendedCode",
     {.vendor = "CentaurHauls", .signature = 0x698, .maxExtLeaf = 0x80000006, .l2Ecx = kViaL2Ecx,
      .tscHz = 1396.5e6, .msrs = {{0x2A, PowerOn(7, 1, true)}}},
     {"C3 (Nehemiah)", "C3", "Nehemiah", "VIA C3", "Socket 370", "0.13",
      {"1396.50", "133.00", "133.00", "10.50", "1400.00", "133.33", "133.33", "1.00", "-0.25", "10.50"},
      "Full", {PowerOn(7, 1, true), 0, 0, 0}}},
    // Transmeta: no register is read; the LongRun nominal clock is the original clock.
    {"TransmetaCrusoeAgainstNominalClock",
     {.vendor = "GenuineTMx86", .signature = 0x543, .maxExtLeaf = 0x80000006, .l2Ecx = L2Ecx(512),
      .brand = "Transmeta(tm) Crusoe(tm) Processor TM5800", .tscHz = 999e6,
      .extraLeaves = {{0x80860000, 0x80860007, 0, 0, 0}, {0x80860001, 0, 0x01020304, 1000, 0},
                      {0x80860002, 0, 0x04020100, 20030312, 0}, {0x80860007, 667, 1300, 100, 50}}},
     {"Crusoe TM5800", "Crusoe TM5800", "", "Transmeta Crusoe TM5800", "Mobile Module", "0.13",
      {"999.00", "-1.00", "-1.00", "-1.00", "1000.00", "-1.00", "-1.00", "1.00", "-0.10", "-1.00"},
      "Full", {0, 0, 0, 0}}},
    };
    return cases;
}
// clang-format on

class ProcessorLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ProcessorLine, DetectionThroughTheInterface)
{
    const LineCase& c = GetParam();
    EngineRig rig(c.chip.Dump(), FakeClock::ExactRate());
    ASSERT_TRUE(rig.parsed());
    rig.Select(0);
    const Expected& e = c.expected;

    EXPECT_EQ(rig.String(SI_FULL_NAME), e.fullName);
    EXPECT_EQ(rig.String(SI_NAME), e.name);
    EXPECT_EQ(rig.String(SI_CODE_NAME), e.codeName);
    EXPECT_EQ(rig.String(SI_CPU_NAME), e.cpuName);
    EXPECT_EQ(rig.String(SI_PLATFORM), e.platform);
    EXPECT_EQ(rig.String(SI_PROCESS_RULE), e.processRule);

    for (uint32_t i = 0; i < e.reals.size(); ++i) {
        const uint32_t id = SI_CLOCK + i;
        SCOPED_TRACE(testing::Message() << "property 0x" << std::hex << id);
        const std::string expected = e.reals[i];
        EXPECT_EQ(rig.String(id), expected);
        // GetText shows what is negative as an empty text.
        EXPECT_EQ(rig.Text(id), expected[0] == '-' ? "" : expected);
    }
    EXPECT_EQ(rig.String(SI_L2_SPEED_TEXT), e.l2Speed);
    EXPECT_EQ(rig.Text(SI_L2_SPEED_TEXT), e.l2Speed);

    EXPECT_EQ(rig.Word(SI_MSR_EAX1), e.words[0]);
    EXPECT_EQ(rig.Word(SI_MSR_EDX1), e.words[1]);
    EXPECT_EQ(rig.Word(SI_MSR_EAX2), e.words[2]);
    EXPECT_EQ(rig.Word(SI_MSR_EDX2), e.words[3]);
    EXPECT_EQ(rig.Integer(SI_DRIVER_STATUS), 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, ProcessorLine, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return std::string(p.param.label); });

// A detection without registers or counter rate: nothing of the clock part is known.
TEST(DetectRatio, ProcessorWithoutTimeStampCounterOrRegistersKeepsClocksUnknown)
{
    DumpText d;
    d.Vendor("GenuineIntel", 2)
        .Leaf(1, 0x686, 0, 0, 0)
        .Leaf(2, kP6Leaf2Eax, 0, 0, P6Leaf2Edx(0x82));
    d.Msr(0x2A, PowerOn(9, 1)).TscHz(933e6);
    EngineRig rig(d.str(), FakeClock::ExactRate());
    rig.Select(0);
    EXPECT_EQ(rig.String(SI_FULL_NAME), "Pentium III (Coppermine)");
    for (uint32_t id = SI_CLOCK; id <= SI_ORG_MULTIPLIER; ++id) {
        SCOPED_TRACE(testing::Message() << "property 0x" << std::hex << id);
        EXPECT_EQ(rig.String(id), id == SI_OVER_CLOCK ? "-100.00" : "-1.00");
        EXPECT_EQ(rig.Text(id), "");
    }
    EXPECT_EQ(rig.String(SI_L2_SPEED_TEXT), "");
    EXPECT_EQ(rig.Word(SI_MSR_EAX1), 0u);
}

}  // namespace
