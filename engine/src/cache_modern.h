// Caches of the processors past the old tables: the deterministic cache leaves (Intel
// leaf 4, AMD leaf 0x8000001D, one sub-leaf per cache) and, on AMD processors without
// leaf 0x8000001D, the L2 and L3 fields of leaf 0x80000006.
#pragma once

#include <cstdint>
#include <span>

#include "cpu_context.h"
#include "platform/cpuid_regs.h"

// Sub-leaves read at most: more than any processor lists; ends a runaway list.
inline constexpr uint32_t kMaxCacheSubleaves = 16;

// Cache type of one deterministic sub-leaf (EAX bits 4-0): 1 data, 2 instruction,
// 3 unified; 0 ends the list.
uint32_t DeterministicCacheType(const CpuidRegs& subleaf);

// Sizes, ways and line sizes of L1 instruction, L1 data, L2 and L3 from the sub-leaves
// of a deterministic cache leaf, up to the first of type 0. Without an L3 in the list
// the L3 size is 0. Returns false and changes nothing when the first sub-leaf reports
// no cache.
bool DecodeDeterministicCaches(CpuContext& ctx, std::span<const CpuidRegs> subleaves);

// AMD without leaf 0x8000001D, after DecodeExtendedCache: the L2 ways of ECX decoded
// to a number, and the L3 of EDX (size bits 31-18 in 512 KB, ways code bits 15-12,
// line size bits 7-0).
void DecodeAmdL2L3(CpuContext& ctx, const CpuidRegs& leaf80000006);
