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

// Simulated time for a replayed processor: a replay never times anything on this
// machine, and never waits. Each tick-count reading moves time on by one millisecond,
// so a wait of n ms ends after n readings; the high-resolution counter reads the
// current instant without moving time, so counter and replayed time-stamp readings
// taken side by side see the same instant and a clock measurement gives exactly the
// dump's recorded rate. Time starts at one second (a replayed counter reads 0 at 0).
class ReplayClock final : public Clock {
public:
    uint32_t TickCount() override;
    int64_t PerformanceCounter() override;
    int64_t PerformanceFrequency() override;
    void Yield() override;

private:
    int64_t nowNs_ = 1000000000;
};
