// System timers, behind an interface so tests can drive time.
#pragma once

#include <cstdint>

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps at 2^32.
    virtual uint32_t TickCount() = 0;
    // High-resolution counter and its frequency in counts per second.
    virtual int64_t PerformanceCounter() = 0;
    virtual int64_t PerformanceFrequency() = 0;
    // Gives up the rest of the time slice.
    virtual void Yield() = 0;
};

// CLOCK_MONOTONIC milliseconds, CLOCK_MONOTONIC_RAW nanoseconds (frequency 1e9).
class RealClock final : public Clock {
public:
    uint32_t TickCount() override;
    int64_t PerformanceCounter() override;
    int64_t PerformanceFrequency() override;
    void Yield() override;
};
