#include "platform/clock.h"

#include <sched.h>
#include <time.h>

uint32_t RealClock::TickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

int64_t RealClock::PerformanceCounter()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t RealClock::PerformanceFrequency()
{
    return 1000000000;
}

void RealClock::Yield()
{
    sched_yield();
}

uint32_t ReplayClock::TickCount()
{
    const auto ms = static_cast<uint32_t>(static_cast<uint64_t>(nowNs_ / 1000000));
    nowNs_ += 1000000;
    return ms;
}

int64_t ReplayClock::PerformanceCounter()
{
    return nowNs_;
}

int64_t ReplayClock::PerformanceFrequency()
{
    return 1000000000;
}

void ReplayClock::Yield() {}
