// Timers that move on by a fixed step at every reading, so a detection's waits end
// after a known number of readings and never on the host's time (fuzzing, timed
// identification in the benchmarks).
#pragma once

#include <cstdint>

#include "platform/clock.h"

class StepClock final : public Clock {
public:
    explicit StepClock(int64_t stepNs) : stepNs_(stepNs) {}

    uint32_t TickCount() override { return static_cast<uint32_t>(Step() / 1000000); }
    int64_t PerformanceCounter() override { return Step(); }
    int64_t PerformanceFrequency() override { return 1000000000; }
    void Yield() override {}

private:
    int64_t Step()
    {
        const int64_t now = nowNs_;
        nowNs_ += stepNs_;
        return now;
    }
    int64_t stepNs_;
    int64_t nowNs_ = 0;
};
