// The clock each core actually ran at over a measurement window, counted by the
// kernel's performance counters (perf_event_open), beside the time-stamp counter's rate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct EffectiveClock {
    int cpu = -1;
    double mhz = -1;     // -1 when not counted; `reason` says why
    std::string method;  // "TSC rate" (aperf/mperf) or "cycles counted"
    std::string reason;  // why there is no figure
};

// Counts on each processor of `cpus` for `windowMs` milliseconds. `tscMhz` is the
// time-stamp counter's rate, used by the aperf/mperf method.
std::vector<EffectiveClock> MeasureEffectiveClocks(const std::vector<int>& cpus, double tscMhz,
                                                   int windowMs);

// ---- the kernel's counters, behind a small interface for tests --------------------------

// One counter as perf_event_attr names it: its type and config.
struct PerfEventSpec {
    uint32_t type = 0;
    uint64_t config = 0;
};

// A counter's value with the times it was enabled and running, in nanoseconds.
struct PerfReading {
    uint64_t value = 0;
    uint64_t enabledNs = 0;
    uint64_t runningNs = 0;
};

class PerfCounters {
public:
    virtual ~PerfCounters() = default;
    // Event `event` of the kernel's event source `pmu` (/sys/bus/event_source/devices);
    // nullopt when the source or the event is not there.
    virtual std::optional<PerfEventSpec> FindEvent(const std::string& pmu,
                                                   const std::string& event) = 0;
    // kernel.perf_event_paranoid; nullopt when it cannot be read.
    virtual std::optional<int> Paranoid() = 0;
    // Opens a counter of every task on processor `cpu`: a descriptor, or -errno.
    virtual int Open(const PerfEventSpec& spec, int cpu) = 0;
    virtual bool Read(int fd, PerfReading* reading) = 0;
    virtual void Close(int fd) = 0;
    virtual void Sleep(int ms) = 0;
};

// The kernel's own counters: perf_event_open(2) and sysfs.
class KernelPerfCounters final : public PerfCounters {
public:
    std::optional<PerfEventSpec> FindEvent(const std::string& pmu,
                                           const std::string& event) override;
    std::optional<int> Paranoid() override;
    int Open(const PerfEventSpec& spec, int cpu) override;
    bool Read(int fd, PerfReading* reading) override;
    void Close(int fd) override;
    void Sleep(int ms) override;
};

// The hardware cycle counter (PERF_TYPE_HARDWARE, PERF_COUNT_HW_CPU_CYCLES).
inline constexpr PerfEventSpec kCyclesEvent{0, 0};

// Opens every counter first, sleeps once, then reads them all: every processor is counted
// over the same window.
std::vector<EffectiveClock> MeasureEffectiveClocks(PerfCounters& counters,
                                                   const std::vector<int>& cpus, double tscMhz,
                                                   int windowMs);
