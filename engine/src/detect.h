// The detection sequence: fills one CpuContext for one logical processor.
#pragma once

#include <cstdint>

#include "cpu_context.h"
#include "engine_env.h"

void Detect(CpuContext& ctx, EngineEnv& env, uint32_t affinityMask);

// Steps of Detect, exposed for tests.
int HasCpuid(CpuContext& ctx, EngineEnv& env);
void ReadCpuid(CpuContext& ctx, EngineEnv& env);
void ReadNameString(CpuContext& ctx, EngineEnv& env);
void NameProcessor(CpuContext& ctx);
