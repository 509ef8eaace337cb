// A synthetic machine with many logical processors: every processor a Xeon of the
// Pentium 4 family (the family whose APIC id the engine reports) whose initial APIC id
// (leaf 1 EBX bits 31-24) is its own number, so a test sees which processor answered.
// Up to 256 processors (an 8-bit APIC id).
#pragma once

#include <cstdint>
#include <string>

#include "support/dump_text.h"

inline std::string ManyProcessorsDump(int count)
{
    DumpText d;
    for (int n = 0; n < count; ++n) {
        d.Cpu();
        d.Vendor("GenuineIntel", 1);
        // Family F model 4 stepping 3; TSC, MSR, MMX, SSE, SSE2, HTT.
        d.Leaf(1, 0x00000F43, (static_cast<uint32_t>(n) << 24) | 0x00020800, 0, 0x178BFBFF);
    }
    return d.str();
}
