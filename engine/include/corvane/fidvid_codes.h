// AMD K7/K8 frequency (FID) and voltage (VID) identifier codes: what a code in the
// frequency/voltage status and control registers stands for. The K7 rows come from
// AMD's mobile K7 FID and VID code tables; the K8 codes follow a formula. The engine
// decodes the registers with these codes and the multiplier dialog offers them.
// Plain data: no engine internals, no Qt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace corvane {

// Kind of frequency/voltage control (GetInteger SI_FIDVID_KIND): none, K7 or K8.
inline constexpr int kFidVidNone = 0;
inline constexpr int kFidVidK7 = 7;
inline constexpr int kFidVidK8 = 8;

struct K7FidCode {
    uint32_t fid;
    double multiplier;
};

struct K7VidCode {
    uint32_t vid;
    int millivolts;  // 0: the code has no voltage
};

// clang-format off
// {FID, multiplier}
inline constexpr std::array<K7FidCode, 32> kK7FidCodes = {{
    { 0, 11.0},
    { 1, 11.5},
    { 2, 12.0},
    { 3, 12.5},
    { 4,  5.0},
    { 5,  5.5},
    { 6,  6.0},
    { 7,  6.5},
    { 8,  7.0},
    { 9,  7.5},
    {10,  8.0},
    {11,  8.5},
    {12,  9.0},
    {13,  9.5},
    {14, 10.0},
    {15, 10.5},
    {16,  3.0},
    {17, 19.0},
    {18,  4.0},
    {19, 20.0},
    {20, 13.0},
    {21, 13.5},
    {22, 14.0},
    {23, 21.0},
    {24, 15.0},
    {25, 22.0},
    {26, 16.0},
    {27, 16.5},
    {28, 17.0},
    {29, 18.0},
    {30, 23.0},
    {31, 24.0},
}};

// {VID, millivolts}
inline constexpr std::array<K7VidCode, 32> kK7VidCodes = {{
    { 0, 2000},
    { 1, 1950},
    { 2, 1900},
    { 3, 1850},
    { 4, 1800},
    { 5, 1750},
    { 6, 1700},
    { 7, 1650},
    { 8, 1600},
    { 9, 1550},
    {10, 1500},
    {11, 1450},
    {12, 1400},
    {13, 1350},
    {14, 1300},
    {15,    0},  // no voltage
    {16, 1275},
    {17, 1250},
    {18, 1225},
    {19, 1200},
    {20, 1175},
    {21, 1150},
    {22, 1125},
    {23, 1100},
    {24, 1075},
    {25, 1050},
    {26, 1025},
    {27, 1000},
    {28,  975},
    {29,  950},
    {30,  925},
    {31,    0},  // no voltage
}};

// Desktop K7 multiplier code (register 0xC0010015 bits 27-24, plus 16 with bit 19):
// the FID codes, except that codes 16 and 18 read x25.0 and x26.0 there.
struct K7DesktopException {
    uint32_t code;
    double multiplier;
};
inline constexpr std::array<K7DesktopException, 2> kK7DesktopExceptions = {{
    {16, 25.0},
    {18, 26.0},
}};
// clang-format on

// The tables are indexed by code, so every row must sit at its own index.
constexpr bool K7CodesInOrder()
{
    for (size_t i = 0; i < kK7FidCodes.size(); ++i) {
        if (kK7FidCodes[i].fid != i || kK7VidCodes[i].vid != i) return false;
    }
    return true;
}
static_assert(K7CodesInOrder(), "K7 FID and VID rows must sit at their code");

// Multiplier of a K7 FID; 0.0 for a code outside the table.
constexpr double K7FidMultiplier(uint32_t fid)
{
    return fid < kK7FidCodes.size() ? kK7FidCodes[fid].multiplier : 0.0;
}

// Millivolts of a K7 VID; 0 for the codes without a voltage and outside the table.
constexpr int K7VidMillivolts(uint32_t vid)
{
    return vid < kK7VidCodes.size() ? kK7VidCodes[vid].millivolts : 0;
}

// Multipliers of the desktop K7 codes 0-31, indexed by code.
constexpr std::array<double, 32> K7DesktopMultipliers()
{
    std::array<double, 32> all{};
    for (size_t i = 0; i < all.size(); ++i) all[i] = kK7FidCodes[i].multiplier;
    for (const K7DesktopException& e : kK7DesktopExceptions) all[e.code] = e.multiplier;
    return all;
}

// K8: FID n is x(4.0 + n/2), VID n is 1.550 V - n x 25 mV. The multiplier dialog
// offers FIDs 0-42 (x4.0 to x25.0) and VIDs 0-30 (1.550 V to 0.800 V); K7 VID 31 has
// no voltage and is not offered either.
inline constexpr int kK8FidChoices = 43;
inline constexpr int kK8VidChoices = 31;
inline constexpr int kK7FidChoices = 32;
inline constexpr int kK7VidChoices = 31;
inline constexpr int kK8FirstMillivolts = 1550;
inline constexpr int kK8StepMillivolts = 25;

constexpr double K8FidMultiplier(uint32_t fid)
{
    return fid * 0.5 + 4.0;
}

constexpr double K8VidVolts(uint32_t vid)
{
    return 1.55 - vid * 0.025;
}

// The K8 voltage in whole millivolts (may be negative past VID 62).
constexpr int K8VidMillivolts(int vid)
{
    return kK8FirstMillivolts - vid * kK8StepMillivolts;
}

}  // namespace corvane
