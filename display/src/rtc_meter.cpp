/*
 * Measures the processor clock in MHz by dividing how far the time-stamp counter advanced by the
 * elapsed seconds between two samples. Sample records a baseline of performance counter, time
 * stamp and tick count in one run-wide RtcRunState. Measure reads all three again, computes the
 * rate and stores the new readings as the next baseline. Tick chooses between two modes: one
 * measures across the gap between successive calls, and the other samples, keeps the processor
 * busy for kRtcLoadPeriod ticks and then measures.
 */
#include "display/rtc_meter.h"

#include <limits>

#include "platform/clock.h"
#include "platform/processor_port.h"

#if defined(__i386__) || defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace {

// Run-wide: the samples outlive every window, as the measurement expects.
RtcRunState g_rtcRunState;
RealClock g_rtcClock;
HostTimeStampCounter g_rtcCounter;

}  // namespace

uint64_t HostTimeStampCounter::ReadTimeStamp()
{
#if defined(__i386__) || defined(__x86_64__)
    return __rdtsc();
#else
    // Without the x86 intrinsic, the performance counter is read instead, so the result reflects
    // that counter's rate rather than the processor clock.
    return static_cast<uint64_t>(g_rtcClock.PerformanceCounter());
#endif
}

uint64_t PortTimeStampCounter::ReadTimeStamp()
{
    return m_port.ReadTsc();
}

bool PortTimeStampCounter::Readable()
{
    return m_port.TscReadable();
}

RtcRunState& RtcRunWideState()
{
    return g_rtcRunState;
}

RtcSources DefaultRtcSources()
{
    return RtcSources{g_rtcClock, g_rtcCounter, g_rtcRunState};
}

// Keeps the finer counter time only when it lies within intervalMs x 0.1 ms of the tick time. For
// 1000 ms the window is ±0.1 s: 1.05 against 1.0 gives 1.05, while 1.2 gives 1.0. A NaN counter
// time fails both comparisons and yields the tick time.
double RtcElapsedSeconds(double counterSeconds, double tickSeconds, int intervalMs)
{
    const double tolerance = intervalMs * 0.0001;
    if (counterSeconds > tickSeconds - tolerance && counterSeconds < tickSeconds + tolerance) {
        return counterSeconds;
    }
    return tickSeconds;
}

std::optional<double> RtcMeter::Tick(int method, int intervalMs)
{
    RtcRunState& state = m_sources.state;
    if (!m_sources.counter.Readable()) return std::nullopt;
    if (method == kRtcNoLoad) {
        // The first no-load call only sets the baseline and returns nothing; every later call
        // measures from the previous call's readings.
        if (state.firstSamplePending) {
            Sample();
            state.firstSamplePending = false;
            return std::nullopt;
        }
    } else {
        Sample();
        Load();
    }
    return Measure(intervalMs);
}

void RtcMeter::Sample()
{
    RtcRunState& state = m_sources.state;
    state.previousCount = m_sources.clock.PerformanceCounter();
    state.previousStamp = m_sources.counter.ReadTimeStamp();
    state.previousTick = m_sources.clock.TickCount();
}

void RtcMeter::Load()
{
    Clock& clock = m_sources.clock;
    const uint32_t start = clock.TickCount();
    uint32_t tick = start;
    // Unsigned subtraction keeps the wait correct when the 32-bit tick count wraps around.
    while (static_cast<uint32_t>(tick - start) < kRtcLoadPeriod) {
        clock.Yield();
        tick = clock.TickCount();
    }
}

std::optional<double> RtcMeter::Measure(int intervalMs)
{
    RtcRunState& state = m_sources.state;
    Clock& clock = m_sources.clock;
    const uint32_t tick = clock.TickCount();
    const uint64_t stamp = m_sources.counter.ReadTimeStamp();
    const int64_t count = clock.PerformanceCounter();
    const int64_t frequency = clock.PerformanceFrequency();

    // Without a counter frequency there is no counter time (NaN): the tick count's
    // time is taken.
    double counterSeconds = std::numeric_limits<double>::quiet_NaN();
    if (frequency > 0) {
        counterSeconds =
            static_cast<double>(count - state.previousCount) / static_cast<double>(frequency);
    }
    // Tick counts are milliseconds, and the uint32_t cast keeps a wrapped difference positive.
    const double tickSeconds = static_cast<uint32_t>(tick - state.previousTick) * 0.001;
    const double elapsed = RtcElapsedSeconds(counterSeconds, tickSeconds, intervalMs);

    std::optional<double> clockMhz;
    if (elapsed > 0) {
        // For example, 2,000,000,000 stamps over 1.0 s gives 2000 MHz. A zero or negative elapsed
        // time gives no value.
        clockMhz = static_cast<double>(stamp - state.previousStamp) / elapsed * 0.000001;
    }
    // The baseline is replaced even when no rate was produced, so the next measurement starts from
    // here.
    state.previousTick = tick;
    state.previousStamp = stamp;
    state.previousCount = count;
    return clockMhz;
}
