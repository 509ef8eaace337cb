// Core clock measurement against the time-stamp counter.
#pragma once

#include "cpu_context.h"
#include "engine_env.h"

// One measurement on the calling thread; returns time-stamp ticks per second.
// Writes ctx.usedPerfCounter, reads ctx.variableClock.
long double MeasureClock(CpuContext& ctx, EngineEnv& env);
