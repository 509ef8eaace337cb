// The main window's controls that the refresh fills, by resource number.
#pragma once

#include <array>
#include <cstdint>

#include "resources/resource_ids.h"

// Every display text the refresh empties and fills (value boxes and the labels
// of the first cache row).
// clang-format off
inline constexpr std::array<int, 39> kDisplayControls = {
    // names, vendor, type
    IDC_CPU_NAME, IDC_PROCESS_RULE, IDC_CODE_NAME, IDC_PLATFORM, IDC_VENDOR_STRING, IDC_CPU_TYPE,
    IDC_NAME_STRING,
    // brand, APIC, count, logical
    IDC_BRAND_ID, IDC_APIC_ID, IDC_CPU_COUNT, IDC_LOGICAL_COUNT,
    // signature, extended signature
    IDC_FAMILY, IDC_MODEL, IDC_STEPPING, IDC_FAMILY_EX,
    IDC_EXT_FAMILY, IDC_EXT_MODEL, IDC_EXT_STEPPING, IDC_EXT_FAMILY_EX,
    // current clock, system clock, bus, multiplier, and their original values
    IDC_CLOCK, IDC_SYSTEM_CLOCK, IDC_SYSTEM_BUS, IDC_MULTIPLIER,
    IDC_ORIGINAL_CLOCK, IDC_ORIGINAL_SYSTEM_CLOCK, IDC_ORIGINAL_SYSTEM_BUS, IDC_ORIGINAL_MULTIPLIER,
    // over-clock, data rate, memory
    IDC_OVER_CLOCK, IDC_DATA_RATE, IDC_MEMORY,
    // first-level cache label, size, unit
    IDC_L1_LABEL, IDC_L1_SIZE, IDC_L1_UNIT,
    // caches, L2 speed and clock
    IDC_L1_DATA_CACHE, IDC_L2_CACHE, IDC_L3_CACHE, IDC_L2_SPEED, IDC_L2_CLOCK,
    // operating system
    IDC_OS,
};

// A feature label and the property that enables it, in the order they are read.
struct FeatureLabelRow {
    uint32_t property;
    int control;
};

inline constexpr std::array<FeatureLabelRow, 10> kFeatureLabels = {{
    // property label
    {0x1050, IDC_FEATURE_MMX},            // MMX
    {0x1051, IDC_FEATURE_MMX_EXT},        // MMX+
    {0x1052, IDC_FEATURE_SSE},            // SSE
    {0x1053, IDC_FEATURE_SSE2},           // SSE2
    {0x1059, IDC_FEATURE_SSE3},           // SSE3
    {0x1054, IDC_FEATURE_3DNOW},          // 3DNow!
    {0x1055, IDC_FEATURE_3DNOW_EXT},      // 3DNow!+
    {0x1056, IDC_FEATURE_HTT},            // HTT
    {0x1058, IDC_FEATURE_IA64},           // IA-64
    {0x1057, IDC_FEATURE_AMD64},          // AMD64
}};

// A value shown when the engine's text reads as a number above 0.
struct PositiveValueRow {
    uint32_t property;
    int control;
};

inline constexpr std::array<PositiveValueRow, 4> kCurrentValues = {{
    {0x1020, IDC_CLOCK},                  // internal clock
    {0x1022, IDC_SYSTEM_BUS},             // system bus
    {0x1021, IDC_SYSTEM_CLOCK},           // system clock
    {0x1023, IDC_MULTIPLIER},             // multiplier
}};

inline constexpr std::array<PositiveValueRow, 4> kOriginalValues = {{
    {0x1024, IDC_ORIGINAL_CLOCK},         // internal clock
    {0x1025, IDC_ORIGINAL_SYSTEM_CLOCK},  // system clock
    {0x1026, IDC_ORIGINAL_SYSTEM_BUS},    // system bus
    {0x1029, IDC_ORIGINAL_MULTIPLIER},    // multiplier
}};
// clang-format on
