// FID -> multiplier and VID -> core voltage of AMD K7/K8 frequency/voltage control.
// Rows from the AMD mobile K7 and K8 identifier tables; the K8 codes follow a formula.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct K7FidRow {
    uint32_t fid;
    double multiplier;
};

struct K7VidRow {
    uint32_t vid;
    int millivolts;  // 0: the code has no voltage
};

// clang-format off
// {FID, multiplier}
inline constexpr std::array<K7FidRow, 32> kK7FidTable = {{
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
inline constexpr std::array<K7VidRow, 32> kK7VidTable = {{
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
// clang-format on

// The tables are indexed by code, so every row must sit at its own index.
constexpr bool K7FidRowsInOrder()
{
    for (size_t i = 0; i < kK7FidTable.size(); ++i) {
        if (kK7FidTable[i].fid != i) return false;
    }
    return true;
}

constexpr bool K7VidRowsInOrder()
{
    for (size_t i = 0; i < kK7VidTable.size(); ++i) {
        if (kK7VidTable[i].vid != i) return false;
    }
    return true;
}

static_assert(K7FidRowsInOrder(), "K7 FID rows must be in FID order");
static_assert(K7VidRowsInOrder(), "K7 VID rows must be in VID order");

// Multiplier of a K7 FID; 0.0 for a code outside the table.
constexpr double K7FidMultiplier(uint32_t fid)
{
    return fid < kK7FidTable.size() ? kK7FidTable[fid].multiplier : 0.0;
}

// Millivolts of a K7 VID; 0 for the codes without a voltage and outside the table.
constexpr int K7VidMillivolts(uint32_t vid)
{
    return vid < kK7VidTable.size() ? kK7VidTable[vid].millivolts : 0;
}

constexpr double K8FidMultiplier(uint32_t fid)
{
    return fid * 0.5 + 4.0;
}

constexpr double K8VidVolts(uint32_t vid)
{
    return 1.55 - vid * 0.025;
}
