// The timers of the tests: time moves only when the test says so, or by a fixed
// step per reading; or every reading comes from a script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/clock.h"

class FakeClock final : public Clock {
public:
    // Every TickCount() or PerformanceCounter() reading advances time by
    // `stepNs` nanoseconds (0: time stands still until Advance).
    explicit FakeClock(int64_t stepNs = 0) : tickStepNs_(stepNs), counterStepNs_(stepNs) {}

    // The tick count moves 1 ms per reading and the high-resolution counter is read
    // without time passing, from one second on (a replayed counter reads 0 at time
    // 0). Counter and time-stamp readings taken side by side see the same instant,
    // so a clock measurement gives exactly a replayed processor's rate however many
    // readings it takes.
    static FakeClock ExactRate()
    {
        FakeClock clock;
        clock.SetSteps(1000000, 0);
        clock.Advance(1000000000);
        return clock;
    }

    void Advance(int64_t ns) { nowNs_ += ns; }
    void SetStep(int64_t stepNs) { SetSteps(stepNs, stepNs); }
    // Separate steps for a tick-count reading and a counter reading.
    void SetSteps(int64_t tickStepNs, int64_t counterStepNs)
    {
        tickStepNs_ = tickStepNs;
        counterStepNs_ = counterStepNs;
    }
    int64_t NowNs() const { return nowNs_; }
    // Skews the tick count against the performance counter by this many ms.
    void SetTickOffsetMs(int64_t ms) { tickOffsetMs_ = ms; }
    // A counter that runs `scale` times faster than the frequency it states.
    void SetCounterScale(int64_t scale) { counterScale_ = scale; }
    void SetFrequency(int64_t frequency) { frequency_ = frequency; }

    // Readings from scripts instead of the time, one value per reading. Once the
    // tick script runs out every further reading moves 1000 ms on, so no wait can
    // hang; once the counter script runs out the counter reads 0.
    void ScriptTicks(std::vector<uint32_t> ticks) { tickScript_ = std::move(ticks); }
    void ScriptCounters(std::vector<int64_t> counters) { counterScript_ = std::move(counters); }
    // Whether every scripted reading was taken, and none beyond.
    bool AllRead() const
    {
        return overrun_ == 0 && nextTick_ == tickScript_.size() &&
               nextCounter_ == counterScript_.size();
    }

    uint32_t TickCount() override
    {
        if (!tickScript_.empty()) {
            if (nextTick_ < tickScript_.size()) return tickScript_[nextTick_++];
            ++overrun_;
            return tickScript_.back() + 1000u * overrun_;
        }
        const int64_t ms = nowNs_ / 1000000 + tickOffsetMs_;
        nowNs_ += tickStepNs_;
        return static_cast<uint32_t>(ms);
    }
    int64_t PerformanceCounter() override
    {
        if (!counterScript_.empty())
            return nextCounter_ < counterScript_.size() ? counterScript_[nextCounter_++] : 0;
        const int64_t v = nowNs_ * counterScale_;
        nowNs_ += counterStepNs_;
        return v;
    }
    int64_t PerformanceFrequency() override { return frequency_; }
    void Yield() override { ++yields_; }
    int yields() const { return yields_; }

private:
    int64_t nowNs_ = 0;
    int64_t tickStepNs_ = 0;
    int64_t counterStepNs_ = 0;
    int64_t tickOffsetMs_ = 0;
    int64_t counterScale_ = 1;
    int64_t frequency_ = 1000000000;
    int yields_ = 0;

    std::vector<uint32_t> tickScript_;
    std::vector<int64_t> counterScript_;
    std::size_t nextTick_ = 0;
    std::size_t nextCounter_ = 0;
    uint32_t overrun_ = 0;
};
