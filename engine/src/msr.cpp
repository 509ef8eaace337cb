#include "msr.h"

#include "platform/processor_port.h"

bool IsNtPlatform() { return true; }

int ReadMsr(EngineEnv& env, uint32_t index, uint32_t* lo, uint32_t* hi)
{
    uint64_t value = 0;
    const bool ok = env.driver.driverHandle == kOpenDriverHandle && env.port.ReadMsr(index, &value);
    if (!ok) value = 0;
    *lo = static_cast<uint32_t>(value);
    *hi = static_cast<uint32_t>(value >> 32);
    return ok ? 1 : 0;
}

int WriteMsr(EngineEnv& env, uint32_t index, uint32_t lo, uint32_t hi)
{
    if (env.driver.driverHandle != kOpenDriverHandle) return 0;
    return env.port.WriteMsr(index, (static_cast<uint64_t>(hi) << 32) | lo) ? 1 : 0;
}

int LoadDriver(EngineEnv& env, const char*, const char*)
{
    if (env.port.OpenMsrDevice()) {
        env.driver.driverHandle = kOpenDriverHandle;
        return 1;
    }
    env.driver.driverHandle = kInvalidDriverHandle;
    return 0;
}

int RemoveDriverService(EngineEnv& env, const char*)
{
    if (env.driver.driverHandle == kOpenDriverHandle) env.port.CloseMsrDevice();
    env.driver.driverHandle = 0;
    return 1;
}
