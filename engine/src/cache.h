// Cache decoders: Intel leaf 2 descriptors and the extended leaves of the other vendors.
#pragma once

#include <cstdint>

#include "cpu_context.h"
#include "platform/cpuid_regs.h"

// Decodes the descriptors of one execution of leaf 2.
void DecodeLeaf2(CpuContext& ctx, const CpuidRegs& leaf2);
// Applies one leaf 2 descriptor byte, then rewrites the detail texts.
void ApplyDescriptor(CpuContext& ctx, uint8_t descriptor);
// Decodes leaf 0x80000005 and, when ctx.maxExtLeaf >= 0x80000006, leaf 0x80000006.
void DecodeExtendedCache(CpuContext& ctx, const CpuidRegs& leaf80000005,
                         const CpuidRegs& leaf80000006);
