// The detection sequence: fills one CpuContext for one logical processor.
#pragma once

#include <cstdint>

#include "cpu_context.h"
#include "engine_env.h"

// What detection does when the thread cannot be pinned to the selected processor.
enum class PinFailure {
    DetectUnpinned,  // run where the thread is (the select ids 0x1100-0x111F)
    Refuse,          // detect nothing (the select by number)
};

// Detection on logical processor `cpu`. False when it was refused: the context is
// then reset, every value unknown.
// With `measureClock` false it ends after the first naming, and FinishDetect does the
// rest later.
bool Detect(CpuContext& ctx, EngineEnv& env, int cpu, PinFailure onPinFailure,
            bool measureClock = true);
// The clock measurement on the detected processor, the ratio registers and the naming
// that uses them: what Detect leaves out without `measureClock`.
void FinishDetect(CpuContext& ctx, EngineEnv& env);

// Steps of Detect, exposed for tests.
int HasCpuid(CpuContext& ctx, EngineEnv& env);
void ReadCpuid(CpuContext& ctx, EngineEnv& env);
void ReadNameString(CpuContext& ctx, EngineEnv& env);
void NameProcessor(CpuContext& ctx);
