// The two decoding steps of UpdateClockRatio, on register words already in the context.
#pragma once

#include <optional>
#include <string_view>

#include "cpu_context.h"

// Sets l2SpeedText and l2Ratio from the L2 size, the vendor line and, on Slot A
// Athlons, the L2 divider in msr2Lo. Leaves both as they are without an L2.
void DecodeL2Speed(CpuContext& ctx);

// Current and original multipliers, system clocks, buses and the original clock from
// msr1/msr2 and the measured clock. A multiplier the processor line does not decode
// keeps its value.
void DecodeMultiplier(CpuContext& ctx);

// The rated clock named in a Pentium M brand string, in hundreds of MHz: " 600" to
// " 900", then "1000"/"1.0" up to "3000"/"3.0". Empty when none is named.
std::optional<int> RatedMultiplierFromBrand(std::string_view brand);
