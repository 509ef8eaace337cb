// Model-specific register access and the register driver.
#pragma once

#include <cstdint>

#include "engine_env.h"

bool IsNtPlatform();
// Reads one register of the processor the calling thread runs on. Without an open
// driver both words read 0. Returns 1 on success, else 0.
int ReadMsr(EngineEnv& env, uint32_t index, uint32_t* lo, uint32_t* hi);
int WriteMsr(EngineEnv& env, uint32_t index, uint32_t lo, uint32_t hi);
// One attempt to make register access available; 1 on success.
int LoadDriver(EngineEnv& env, const char* driverFile, const char* serviceName);
// Releases the driver and resets driverHandle to 0.
int RemoveDriverService(EngineEnv& env, const char* serviceName);

inline constexpr const char kDriverFile[] = "Corvane.sys";
inline constexpr const char kServiceName[] = "KestrixCorvane";
