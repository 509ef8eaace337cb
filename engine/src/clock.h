// Core clock measurement against the time-stamp counter.
#pragma once

#include <cstdint>

#include "cpu_context.h"
#include "engine_env.h"

// The time-stamp counter is read between two high-resolution counter readings (a
// pair); the instant of the time-stamp reading is the middle of the pair. A pair
// whose readings lie further apart than one counter read's cost plus this slack was
// interrupted (the thread preempted, an interrupt taken) and is read again, up to
// kClockPairAttempts times; then the tightest pair read counts.
inline constexpr int64_t kClockPairSlackNs = 2000;
inline constexpr int kClockPairAttempts = 64;

// One measurement on the calling thread; returns time-stamp ticks per second.
// Writes ctx.usedPerfCounter, reads ctx.variableClock.
long double MeasureClock(CpuContext& ctx, EngineEnv& env);
