// Multiplier tables of the processor lines and the nominal system clocks.
// A multiplier table is indexed by the register field its decoder names; an entry of
// 0.0 is a code with no known multiplier.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "corvane/fidvid_codes.h"

template <size_t A, size_t B>
constexpr std::array<double, A + B> JoinMultipliers(const std::array<double, A>& low,
                                                    const std::array<double, B>& high)
{
    std::array<double, A + B> all{};
    for (size_t i = 0; i < A; ++i) all[i] = low[i];
    for (size_t i = 0; i < B; ++i) all[A + i] = high[i];
    return all;
}

// clang-format off

// Pentium Pro, Pentium II, Celeron, Pentium III Katmai/Tanner: register 0x2A bits 25-22.
inline constexpr std::array<double, 16> kP6Multipliers = {
    5.0,  3.0,  4.0,  2.0,  5.5,  3.5,  4.5,  2.5,     //  0- 7
    3.5,  7.0,  8.0,  6.0,  2.0,  7.5,  1.5,  6.5,     //  8-15
};

// Coppermine, Cascades: bits 25-22, plus 16 with bit 27.
inline constexpr std::array<double, 32> kCoppermineMultipliers = JoinMultipliers(
    kP6Multipliers, std::array<double, 16>{
    9.0, 11.0, 12.0,  2.0,  9.5, 11.5,  8.5,  2.5,     // 16-23
    3.5,  7.0,  8.0, 10.0,  2.0,  7.5,  1.5, 10.5,     // 24-31
});

// Tualatin: bits 25-22, plus 16 with bit 27.
inline constexpr std::array<double, 32> kTualatinMultipliers = {
   12.0,  3.5,  3.5,  4.0,  5.5,  3.5, 11.5,  3.5,     //  0- 7
   16.0,  7.0,  8.0,  6.0,  4.0,  7.5,  3.5,  6.5,     //  8-15
    9.0, 11.0, 12.0,  3.5,  9.5,  3.5,  8.5,  3.5,     // 16-23
    3.5,  3.5, 13.0, 10.0, 14.0,  3.5, 15.0, 10.5,     // 24-31
};

// Willamette, Foster: register 0x2A bits 11-8.
inline constexpr std::array<double, 16> kWillametteMultipliers = {
   16.0, 17.0, 18.0, 19.0, 20.0, 21.0, 22.0, 23.0,     //  0- 7
   24.0, 25.0, 26.0, 27.0, 12.0, 13.0, 14.0, 15.0,     //  8-15
};

// K6-2, K6-III: register 0xC0000087 bits 3-0.
inline constexpr std::array<double, 16> kK6Multipliers = {
    4.5,  5.0,  4.0,  5.5,  2.5,  3.0,  6.0,  3.5,     //  0- 7
    4.5,  5.0,  4.0,  5.5,  2.0,  3.0,  6.0,  3.5,     //  8-15
};

// K6-2+, K6-III+: register 0xC0000087 bits 3-0.
inline constexpr std::array<double, 16> kK6PlusMultipliers = {
    4.5,  5.0,  4.0,  5.5,  2.0,  3.0,  6.0,  3.5,     //  0- 7
   11.0, 11.5, 12.0, 12.5,  5.0,  5.5,  6.0,  6.5,     //  8-15
};

// K7 desktop: register 0xC0010015 bits 27-24, plus 16 with bit 19 (corvane/fidvid_codes.h).
inline constexpr std::array<double, 32> kK7Multipliers = corvane::K7DesktopMultipliers();

// VIA C3 Samuel 2: register 0x2A bits 25-22.
inline constexpr std::array<double, 16> kSamuel2Multipliers = {
    5.0,  0.0,  4.0, 10.0,  5.5,  3.5,  4.5, 11.0,     //  0- 7
    9.0,  7.0,  8.0,  6.0, 12.0,  7.5, 13.0,  6.5,     //  8-15
};

// VIA C3 Ezra, Ezra-T, Nehemiah: bits 25-22, plus 16 with bit 27.
inline constexpr std::array<double, 32> kEzraMultipliers = {
    5.0,  3.0,  4.0, 10.0,  5.5,  3.5,  4.5,  9.5,     //  0- 7
    9.0,  7.0,  8.0,  6.0, 12.0,  7.5,  8.5,  6.5,     //  8-15
    0.0, 11.0, 12.0,  0.0, 13.5, 11.5, 12.5, 10.5,     // 16-23
   13.0, 15.0, 16.0, 14.0,  0.0, 15.5,  0.0, 14.5,     // 24-31
};

// Cyrix III Joshua, Samuel: register 0x2A bits 25-22.
inline constexpr std::array<double, 16> kCyrixIIIMultipliers = {
    5.0,  0.0,  4.0,  0.0,  5.5,  3.5,  4.5,  0.0,     //  0- 7
    0.0,  7.0,  8.0,  6.0,  0.0,  7.5,  0.0,  6.5,     //  8-15
};

// Bus index: the nominal system clock in units of 0.00001 MHz.
inline constexpr int kBus66 = 0;
inline constexpr int kBus133 = 1;
inline constexpr int kBus100 = 2;
inline constexpr int kBus166 = 3;
inline constexpr int kBus200 = 4;
inline constexpr int kBusUnknown = 7;

inline constexpr std::array<uint32_t, 8> kNominalBusUnits = {
    6666666,    // 0: 66.66666 MHz
    13333333,   // 1: 133.33333 MHz
    10000000,   // 2: 100.0 MHz
    16666666,   // 3: 166.66666 MHz
    20000000,   // 4: 200.0 MHz
    0, 0, 0,    // 5-7: not known
};

// clang-format on

// Nominal system clock of a bus index (0-7), MHz; 0.0 when the bus is not known.
constexpr double NominalSystemClock(int busIndex)
{
    return kNominalBusUnits[static_cast<size_t>(busIndex) & 7u] * 0.00001;
}
