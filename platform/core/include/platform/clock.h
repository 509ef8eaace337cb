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

// A clock that moves only when told to, or by a fixed step per reading.
class FakeClock final : public Clock {
public:
    // Every TickCount() or PerformanceCounter() reading advances time by
    // `stepNs` nanoseconds (0: time stands still until Advance).
    explicit FakeClock(int64_t stepNs = 0) : stepNs_(stepNs) {}
    void Advance(int64_t ns) { nowNs_ += ns; }
    void SetStep(int64_t stepNs) { stepNs_ = stepNs; }
    int64_t NowNs() const { return nowNs_; }
    // Skews the tick count against the performance counter by this many ms.
    void SetTickOffsetMs(int64_t ms) { tickOffsetMs_ = ms; }

    uint32_t TickCount() override
    {
        int64_t ms = nowNs_ / 1000000 + tickOffsetMs_;
        nowNs_ += stepNs_;
        return static_cast<uint32_t>(ms);
    }
    int64_t PerformanceCounter() override
    {
        int64_t v = nowNs_;
        nowNs_ += stepNs_;
        return v;
    }
    int64_t PerformanceFrequency() override { return 1000000000; }
    void Yield() override { ++yields_; }
    int yields() const { return yields_; }

private:
    int64_t nowNs_ = 0;
    int64_t stepNs_ = 0;
    int64_t tickOffsetMs_ = 0;
    int yields_ = 0;
};
