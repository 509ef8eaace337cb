// Multipliers of the processors past the old tables, from their registers: Intel's
// platform-information register 0xCE and performance-status register 0x198, AMD's
// P-state registers. The naming of current processors sets the ratio classes
// (corvane::RatioClass IntelModern, AmdPState, IntelNehalem).
#pragma once

#include <cstdint>
#include <optional>

#include "cpu_context.h"
#include "engine_env.h"

// In a register row, the register the processor runs at now among AMD's P-state
// registers: the P-state status register 0xC0010063 names it (0xC0010064 + n).
inline constexpr uint32_t kCurrentPStateRegister = 0xC0010063;

// The register index to read for a register row's index: kCurrentPStateRegister is
// looked up through the status register; any other index is itself.
uint32_t ResolveRatioRegister(EngineEnv& env, uint32_t index);

struct ModernMultipliers {
    std::optional<double> current;
    std::optional<double> original;
    int busIndex;
};

// Intel (msr1 = 0xCE, msr2 = 0x198): original = maximum non-turbo ratio, 0xCE bits
// 15-8; current = 0x198 bits 15-8 (bits 7-0 on Nehalem and Westmere, which keep the
// ratio in the low byte). AMD (msr1 = P0, msr2 = the current P-state): each the
// register's core clock over the 100 MHz reference. A zero or disabled field gives
// no value.
ModernMultipliers DecodeModernMultipliers(const CpuContext& ctx);

// Core clock of an AMD P-state register, MHz, by family; empty when the P-state is
// disabled, the encoding reserved, or the family's register has no clock of its own.
std::optional<double> AmdPStateClockMhz(int displayFamily, uint32_t lo, uint32_t hi);

// After DecodeMultiplier on these classes: the measured clock is the rate of the
// invariant time-stamp counter, which runs at the rated multiplier whatever the
// current one, so the current system clock and bus come from the original multiplier.
void SettleModernSystemClock(CpuContext& ctx);
