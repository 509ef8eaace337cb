// The clock each core actually ran at over a measurement window, counted by the
// kernel's performance counters (perf_event_open), beside the time-stamp counter's rate.
#pragma once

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
