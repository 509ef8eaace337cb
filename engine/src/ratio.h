// Multiplier, bus clock and over-clock from the model-specific registers.
#pragma once

#include "cpu_context.h"
#include "engine_env.h"

// Reads the registers, sets the L2 ratio, decodes multipliers and clocks and
// computes the over-clock. Returns 0.
int UpdateClockRatio(CpuContext& ctx, EngineEnv& env);
