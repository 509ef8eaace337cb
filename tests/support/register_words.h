// Values of model-specific registers as tests write them.
#pragma once

#include <cstdint>

// A register from its low and high 32-bit words.
constexpr uint64_t Words(uint32_t lo, uint32_t hi)
{
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

// Intel register 0x2A (and the VIA power-on register): ratio code in bits 25-22,
// its extension in bit 27, the bus code in bits 19-18.
constexpr uint32_t PowerOn(uint32_t ratioCode, uint32_t busCode, bool extended = false)
{
    return (ratioCode << 22) | (busCode << 18) | (extended ? 1u << 27 : 0u);
}
