// The main window's controls that the refresh fills, by resource number.
#pragma once

#include <array>
#include <cstdint>

// Every display text the refresh empties and fills (value boxes and the labels
// of the first cache row).
// clang-format off
inline constexpr std::array<int, 39> kDisplayControls = {
    1401, 1083, 1428, 1426, 1414, 1475, 1402,   // names, vendor, type
    1412, 1413, 1444, 1461,                     // brand, APIC, count, logical
    1415, 1419, 1421, 1423,                     // signature
    1416, 1420, 1422, 1424,                     // extended signature
    1403, 1405, 1407, 1409,                     // current clock, system clock, bus, multiplier
    1400, 1404, 1406, 1408,                     // their original values
    1411, 1410, 1456,                           // over-clock, data rate, memory
    1417, 1418, 1439,                           // first-level cache label, size, unit
    1429, 1430, 1431, 1432, 1433,               // caches, L2 speed and clock
    1070,                                       // operating system
};

// A feature label and the property that enables it, in the order they are read.
struct FeatureLabelRow {
    uint32_t property;
    int control;
};

inline constexpr std::array<FeatureLabelRow, 10> kFeatureLabels = {{
    // property  label
    {0x1050,     1464},  // MMX
    {0x1051,     1469},  // MMX+
    {0x1052,     1465},  // SSE
    {0x1053,     1466},  // SSE2
    {0x1059,     1474},  // SSE3
    {0x1054,     1467},  // 3DNow!
    {0x1055,     1468},  // 3DNow!+
    {0x1056,     1470},  // HTT
    {0x1058,     1472},  // IA-64
    {0x1057,     1471},  // AMD64
}};

// A value shown when the engine's text reads as a number above 0.
struct PositiveValueRow {
    uint32_t property;
    int control;
};

inline constexpr std::array<PositiveValueRow, 4> kCurrentValues = {{
    {0x1020, 1403},  // internal clock
    {0x1022, 1407},  // system bus
    {0x1021, 1405},  // system clock
    {0x1023, 1409},  // multiplier
}};

inline constexpr std::array<PositiveValueRow, 4> kOriginalValues = {{
    {0x1024, 1400},  // internal clock
    {0x1025, 1404},  // system clock
    {0x1026, 1406},  // system bus
    {0x1029, 1408},  // multiplier
}};
// clang-format on
