// Register field helpers.
#pragma once

#include <cstdint>

constexpr uint32_t bit(uint32_t value, unsigned n)
{
    return (value >> n) & 1u;
}

constexpr uint32_t bits(uint32_t value, unsigned hi, unsigned lo)
{
    const unsigned width = hi - lo + 1;
    const uint32_t mask = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
    return (value >> lo) & mask;
}

constexpr uint64_t bits64(uint64_t value, unsigned hi, unsigned lo)
{
    const unsigned width = hi - lo + 1;
    const uint64_t mask = width >= 64 ? ~0ull : ((1ull << width) - 1ull);
    return (value >> lo) & mask;
}
