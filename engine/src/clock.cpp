#include "clock.h"

#include <cstdint>
#include <limits>

#include "platform/clock.h"
#include "platform/processor_port.h"

namespace {

constexpr uint32_t kWindowMs = 500;
constexpr uint32_t kPreloadMs = 500;
constexpr double kToleranceSeconds = 0.05;
constexpr double kSecondsPerTick = 0.001;

// Busy-waits until the tick count is `ms` past `start`. The difference is unsigned
// 32-bit, so a wrap of the tick count inside the wait is harmless.
void SpinUntilTicksPast(Clock& clock, uint32_t start, uint32_t ms)
{
    while (static_cast<uint32_t>(clock.TickCount() - start) < ms) {
    }
}

}  // namespace

long double MeasureClock(CpuContext& ctx, EngineEnv& env)
{
    Clock& clock = env.clock;

    const uint32_t t0 = clock.TickCount();
    // A processor that slows down while idle is first brought up to speed.
    if (ctx.variableClock) SpinUntilTicksPast(clock, t0, kPreloadMs);

    const int64_t a = clock.PerformanceCounter();
    const int64_t b = clock.PerformanceCounter();
    const uint64_t tsc0 = env.port.ReadTsc();
    const uint32_t t1 = clock.TickCount();
    SpinUntilTicksPast(clock, t1, kWindowMs);
    const uint32_t t2 = clock.TickCount();
    const uint64_t tsc1 = env.port.ReadTsc();
    const int64_t c = clock.PerformanceCounter();
    const int64_t f = clock.PerformanceFrequency();

    // (C - B) - (B - A): the second term takes out the cost of one counter read.
    // Unsigned arithmetic keeps odd counter values from overflowing.
    const auto p = static_cast<int64_t>(static_cast<uint64_t>(c) - 2 * static_cast<uint64_t>(b) +
                                        static_cast<uint64_t>(a));
    // A counter without a frequency cannot time the window: NaN fails the agreement test.
    const double qpcSeconds = f != 0 ? static_cast<double>(static_cast<long double>(p) / f)
                                     : std::numeric_limits<double>::quiet_NaN();
    const double tickSeconds = static_cast<uint32_t>(t2 - t1) * kSecondsPerTick;

    double seconds = tickSeconds;
    ctx.usedPerfCounter = 0;
    if (tickSeconds - kToleranceSeconds < qpcSeconds &&
        qpcSeconds < tickSeconds + kToleranceSeconds) {
        seconds = qpcSeconds;
        ctx.usedPerfCounter = 1;
    }
    return static_cast<long double>(static_cast<int64_t>(tsc1 - tsc0)) / seconds;
}
