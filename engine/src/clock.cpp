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

// A time-stamp reading between two counter readings. Differences are taken in
// unsigned arithmetic, so odd counter values cannot overflow.
struct Pair {
    int64_t before = 0;
    uint64_t tsc = 0;
    int64_t after = 0;

    uint64_t Width() const { return static_cast<uint64_t>(after) - static_cast<uint64_t>(before); }
};

Pair ReadPair(Clock& clock, ProcessorPort& port)
{
    Pair p;
    p.before = clock.PerformanceCounter();
    p.tsc = port.ReadTsc();
    p.after = clock.PerformanceCounter();
    return p;
}

// Reads pairs until one is no wider than `tight` counts; after kClockPairAttempts the
// tightest one read.
Pair TightPair(Clock& clock, ProcessorPort& port, uint64_t tight)
{
    Pair best = ReadPair(clock, port);
    for (int attempt = 1; attempt < kClockPairAttempts && best.Width() > tight; ++attempt) {
        const Pair p = ReadPair(clock, port);
        if (p.Width() < best.Width()) best = p;
    }
    return best;
}

}  // namespace

long double MeasureClock(CpuContext& ctx, EngineEnv& env)
{
    Clock& clock = env.clock;
    const int64_t f = clock.PerformanceFrequency();

    const uint32_t t0 = clock.TickCount();
    // A processor that slows down while idle is first brought up to speed.
    if (ctx.variableClock) SpinUntilTicksPast(clock, t0, kPreloadMs);

    // Two readings in a row give the cost of one; a pair is tight when it is at most
    // that cost and the slack wide.
    const int64_t a = clock.PerformanceCounter();
    const int64_t b = clock.PerformanceCounter();
    const uint64_t readCost = static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
    const uint64_t slack =
        f > 0 ? static_cast<uint64_t>(static_cast<long double>(f) * kClockPairSlackNs / 1e9L) : 0;
    const uint64_t tight = readCost > std::numeric_limits<uint64_t>::max() - slack
                               ? std::numeric_limits<uint64_t>::max()
                               : readCost + slack;

    const Pair start = TightPair(clock, env.port, tight);
    const uint32_t t1 = clock.TickCount();
    SpinUntilTicksPast(clock, t1, kWindowMs);
    const uint32_t t2 = clock.TickCount();
    const Pair end = TightPair(clock, env.port, tight);

    // From the middle of the first pair to the middle of the second, in half counts
    // kept exact in long double.
    const auto twice = static_cast<int64_t>(
        (static_cast<uint64_t>(end.before) - static_cast<uint64_t>(start.before)) +
        (static_cast<uint64_t>(end.after) - static_cast<uint64_t>(start.after)));
    // A counter without a frequency cannot time the window: NaN fails the agreement test.
    const double qpcSeconds = f != 0 ? static_cast<double>(static_cast<long double>(twice) / 2 / f)
                                     : std::numeric_limits<double>::quiet_NaN();
    const double tickSeconds = static_cast<uint32_t>(t2 - t1) * kSecondsPerTick;

    double seconds = tickSeconds;
    ctx.usedPerfCounter = 0;
    if (tickSeconds - kToleranceSeconds < qpcSeconds &&
        qpcSeconds < tickSeconds + kToleranceSeconds) {
        seconds = qpcSeconds;
        ctx.usedPerfCounter = 1;
    }
    return static_cast<long double>(static_cast<int64_t>(end.tsc - start.tsc)) / seconds;
}
