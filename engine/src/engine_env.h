// What every engine operation that touches the hardware is handed: the
// processor port, the timers, and the module-wide driver state.
#pragma once

#include <cstdint>

class ProcessorPort;
class Clock;

// Module-wide register-driver state, shared by every engine object of a process.
struct DriverState {
    int driverStatus = 1;
    // 0: no load attempted; kInvalidDriverHandle: the last load failed;
    // kOpenDriverHandle: the register device is open.
    intptr_t driverHandle = 0;
};

inline constexpr intptr_t kInvalidDriverHandle = -1;
inline constexpr intptr_t kOpenDriverHandle = 1;

struct EngineEnv {
    ProcessorPort& port;
    Clock& clock;
    DriverState& driver;
};
