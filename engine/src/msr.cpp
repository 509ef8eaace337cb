#include "msr.h"

bool IsNtPlatform() { return true; }
int ReadMsr(EngineEnv&, uint32_t, uint32_t* lo, uint32_t* hi)
{
    *lo = 0;
    *hi = 0;
    return 0;
}
int WriteMsr(EngineEnv&, uint32_t, uint32_t, uint32_t) { return 0; }
int LoadDriver(EngineEnv&, const char*, const char*) { return 0; }
int RemoveDriverService(EngineEnv& env, const char*)
{
    env.driver.driverHandle = 0;
    return 0;
}
