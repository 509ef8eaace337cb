// Naming of the remaining vendors with the machine's processor architecture and
// level given explicitly, as the system would report them (0 = x86, 1 = MIPS,
// 2 = Alpha, 3 = PowerPC). NameOtherVendor(ctx) is this with the x86 machine the
// engine runs on.
#pragma once

#include "cpu_context.h"

inline constexpr int kArchitectureX86 = 0;

void NameOtherVendor(CpuContext& ctx, int architecture, int level);  // naming_other.cpp
