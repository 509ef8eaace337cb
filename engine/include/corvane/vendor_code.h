// The vendor code the engine answers for GetInteger SI_VENDOR_CODE, by the 12 characters
// of CPUID leaf 0. The property answer stays an int; this names its values.
#pragma once

namespace corvane {

enum class VendorCode : int {
    Unknown = 0,
    Intel = 1,      // "GenuineIntel"
    Amd = 2,        // "AuthenticAMD"
    Transmeta = 3,  // "GenuineTMx86"
    Cyrix = 4,      // "CyrixInstead"
    Centaur = 5,    // "CentaurHauls": IDT, VIA, and Zhaoxin parts that report it
    Umc = 7,        // "UMC UMC UMC " (6 is unused)
    Rise = 8,       // "RiseRiseRise"
    NexGen = 9,     // "NexGenDriven"
    Compaq = 10,    // "Compaq FX32!"
    Nsc = 11,       // "Geode By NSC", "Geode by NSC"
    Zhaoxin = 12,   // "  Shanghai  "
    Hygon = 13,     // "HygonGenuine"
};

constexpr int ToInt(VendorCode v)
{
    return static_cast<int>(v);
}

// A vendor code held as the int the engine answers compares with the names directly.
constexpr bool operator==(int code, VendorCode v)
{
    return code == ToInt(v);
}

}  // namespace corvane
