// The ratio class: which register decoding gives a processor's multiplier and system
// clock. The naming tables set it, the decoders read it. Held as an int in the engine's
// context; this names its values.
#pragma once

namespace corvane {

enum class RatioClass : int {
    None = 0,        // no register decoding
    P6 = 1,          // Pentium Pro, II, Celeron, III Katmai/Tanner: register 0x2A
    Coppermine = 3,  // Coppermine, Cascades
    Tualatin = 4,
    Willamette = 5,  // Willamette, Foster
    Northwood = 6,   // NetBurst from Northwood: registers 0x2A and 0x2C
    PentiumM = 7,    // Banias, Dothan
    K6 = 10,         // K6-2, K6-III and their + versions
    K7 = 11,         // desktop K7
    MobileK7 = 12,   // K7 with FID/VID control
    K8 = 13,
    K8FidVid = 14,      // K8 with FID/VID control
    Samuel2 = 20,       // VIA C3 Samuel 2
    Ezra = 21,          // VIA C3 Ezra, Ezra-T
    CyrixIII = 22,      // Cyrix III Joshua, Samuel
    Nehemiah = 23,      // VIA C3 Nehemiah
    IntelModern = 30,   // registers 0xCE and 0x198, 100 MHz base clock
    AmdPState = 31,     // P-state registers 0xC0010063/0xC0010064+
    IntelNehalem = 32,  // as IntelModern, 133.33 MHz base clock
};

constexpr int ToInt(RatioClass r)
{
    return static_cast<int>(r);
}

// A ratio class held as an int compares with the names directly.
constexpr bool operator==(int ratioClass, RatioClass r)
{
    return ratioClass == ToInt(r);
}

// The classes of the processors past the old tables (ratio_modern.cpp decodes them).
constexpr bool IsModernRatioClass(int ratioClass)
{
    return ratioClass >= ToInt(RatioClass::IntelModern) &&
           ratioClass <= ToInt(RatioClass::IntelNehalem);
}

}  // namespace corvane
