// The Real Time Clock's measurement without a window: the counters it samples, the
// samples it keeps for the whole run, and what one timer tick computes.
#pragma once

#include <cstdint>
#include <optional>

class Clock;
class ProcessorPort;

// The processor's time-stamp counter.
class TimeStampCounter {
public:
    virtual ~TimeStampCounter() = default;
    virtual uint64_t ReadTimeStamp() = 0;
    // False when there is no counter to read (a replayed processor without a
    // recorded rate): nothing is measured then.
    virtual bool Readable() { return true; }
};

// RDTSC on this machine (the high-resolution counter where there is none).
class HostTimeStampCounter final : public TimeStampCounter {
public:
    uint64_t ReadTimeStamp() override;
};

// The counter of a processor port (a replayed processor runs at its dump's rate).
class PortTimeStampCounter final : public TimeStampCounter {
public:
    explicit PortTimeStampCounter(ProcessorPort& port) : m_port(port) {}
    uint64_t ReadTimeStamp() override;
    bool Readable() override;

private:
    ProcessorPort& m_port;
};

// Samples and main-window visibility shared by every opening of the window in a run.
struct RtcRunState {
    bool firstSamplePending = true;
    int64_t previousCount = 0;   // high-resolution counter
    uint64_t previousStamp = 0;  // time-stamp counter
    uint32_t previousTick = 0;   // millisecond tick count
    bool mainWindowShown = true;
};

// The run's own state, used unless a caller hands in another.
RtcRunState& RtcRunWideState();

// Everything the window measures with.
struct RtcSources {
    Clock& clock;
    TimeStampCounter& counter;
    RtcRunState& state;
};

// This machine's tick count, counters and the run-wide state.
RtcSources DefaultRtcSources();

inline constexpr int kRtcNoLoad = 0;
inline constexpr int kRtcDefaultInterval = 1000;  // ms
inline constexpr uint32_t kRtcLoadPeriod = 100;   // ms of load before a With Load sample

// The elapsed time of a sample: the counter's time when it lies strictly within one
// tenth of the interval of the tick count's time, otherwise the tick count's.
double RtcElapsedSeconds(double counterSeconds, double tickSeconds, int intervalMs);

class RtcMeter {
public:
    explicit RtcMeter(const RtcSources& sources) : m_sources(sources) {}

    // One timer tick. Method 0 (No Load) measures from the previous sample; any other
    // method takes a fresh sample, loads the processor for kRtcLoadPeriod ms and
    // measures over that. Returns the clock in MHz, or nothing when there is no
    // measurement: the run's first No Load tick only samples, an elapsed time that
    // is not above 0 gives no clock, and a counter that cannot be read gives none.
    std::optional<double> Tick(int method, int intervalMs);

private:
    void Sample();
    void Load();
    std::optional<double> Measure(int intervalMs);

    RtcSources m_sources;
};
