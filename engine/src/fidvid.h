// AMD K7/K8 frequency (FID) and voltage (VID) identifiers.
#pragma once

#include <cstdint>

#include "cpu_context.h"
#include "engine_env.h"

// GetInteger 0x1200: reads the status register, fills the six ids and texts.
void RefreshFidVid(CpuContext& ctx, EngineEnv& env);
// SetInteger: acts on 0x1217 (FID) and 0x1227 (VID) only.
void WriteFidVid(CpuContext& ctx, EngineEnv& env, uint32_t id, int value);
