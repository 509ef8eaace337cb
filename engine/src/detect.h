// The detection sequence: fills one CpuContext for one logical processor.
#pragma once

#include <cstdint>

#include "cpu_context.h"
#include "engine_env.h"

// The whole detection; with `measureClock` false it ends after the first naming, and
// FinishDetect does the rest later.
void Detect(CpuContext& ctx, EngineEnv& env, uint32_t affinityMask, bool measureClock = true);
// The clock measurement on the detected processor, the ratio registers and the naming
// that uses them: what Detect leaves out without `measureClock`.
void FinishDetect(CpuContext& ctx, EngineEnv& env);

// Steps of Detect, exposed for tests.
int HasCpuid(CpuContext& ctx, EngineEnv& env);
void ReadCpuid(CpuContext& ctx, EngineEnv& env);
void ReadNameString(CpuContext& ctx, EngineEnv& env);
void NameProcessor(CpuContext& ctx);
