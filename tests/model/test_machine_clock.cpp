// The effective clock on this machine: the kernel's counters through the real seam, and the
// figure against `perf stat -e cycles` where the counters allow (otherwise the reason).
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <x86intrin.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/effective_clock.h"
#include "support/command_output.h"

namespace {

// Keeps processor `cpu` busy until destroyed.
class BusyLoop {
public:
    explicit BusyLoop(int cpu)
        : thread_([this, cpu] {
              cpu_set_t set;
              CPU_ZERO(&set);
              CPU_SET(cpu, &set);
              pthread_setaffinity_np(pthread_self(), sizeof set, &set);
              volatile uint64_t sink = 0;
              while (!stop_.load(std::memory_order_relaxed)) sink = sink + 1;
          })
    {
    }
    ~BusyLoop()
    {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The time-stamp counter's rate in MHz, against the steady clock.
double TscMhz()
{
    const auto t0 = std::chrono::steady_clock::now();
    const uint64_t c0 = __rdtsc();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const uint64_t c1 = __rdtsc();
    const auto t1 = std::chrono::steady_clock::now();
    return static_cast<double>(c1 - c0) /
           static_cast<double>(
               std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0).count());
}

// The kernel's own counters answer through the real seam: the msr event source's
// time-stamp counter (present wherever the source is, even in a virtual machine) grows.
TEST(EffectiveClockOnThisMachine, KernelCountersCountWhereTheKernelOffersThem)
{
    KernelPerfCounters kernel;
    const std::optional<PerfEventSpec> tsc = kernel.FindEvent("msr", "tsc");
    if (!tsc) GTEST_SKIP() << "the kernel has no msr event source with a tsc event";
    const int fd = kernel.Open(*tsc, 0);
    if (fd < 0) GTEST_SKIP() << "perf_event_open refused: " << std::strerror(-fd);
    PerfReading first;
    PerfReading second;
    ASSERT_TRUE(kernel.Read(fd, &first));
    kernel.Sleep(20);
    ASSERT_TRUE(kernel.Read(fd, &second));
    kernel.Close(fd);
    EXPECT_GT(second.value, first.value);
    EXPECT_GT(second.enabledNs, first.enabledNs);
    EXPECT_FALSE(kernel.FindEvent("msr", "no-such-event").has_value());
    EXPECT_FALSE(kernel.FindEvent("no-such-source", "tsc").has_value());
    EXPECT_TRUE(kernel.Paranoid().has_value());
}

TEST(EffectiveClockOnThisMachine, BusyProcessorAgreesWithPerfStat)
{
    const int cpu = 0;
    const double tsc = TscMhz();
    BusyLoop busy(cpu);
    const std::vector<EffectiveClock> ours = MeasureEffectiveClocks({cpu}, tsc, 500);
    ASSERT_EQ(ours.size(), 1u);
    if (ours[0].mhz <= 0) GTEST_SKIP() << "no effective clock here: " << ours[0].reason;
    EXPECT_TRUE(ours[0].method == "TSC rate" || ours[0].method == "cycles counted");

    // perf's own count of the same busy processor: cycles over its task clock.
    const std::optional<std::string> perf =
        CommandOutput("perf stat -x, -e cycles -C " + std::to_string(cpu) + " -- sleep 0.5", true);
    if (!perf) GTEST_SKIP() << "perf stat does not run here (package linux-perf)";
    // -x, lines: value, unit, event, running time (ns), running percent, ...
    double cycles = -1;
    double runningNs = -1;
    std::stringstream lines(*perf);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::stringstream in(line);
        std::string field;
        while (std::getline(in, field, ',')) fields.push_back(field);
        if (fields.size() < 4 || fields[2].find("cycles") == std::string::npos) continue;
        try {
            cycles = std::stod(fields[0]);
            runningNs = std::stod(fields[3]);
        } catch (const std::exception&) {
            cycles = -1;  // "<not supported>" or "<not counted>"
        }
    }
    if (cycles <= 0 || runningNs <= 0) GTEST_SKIP() << "perf counts no cycles here: " << *perf;
    const double perfMhz = cycles * 1000.0 / runningNs;
    EXPECT_NEAR(ours[0].mhz, perfMhz, perfMhz * 0.05)
        << "method " << ours[0].method << "; perf stat said: " << *perf;
}

}  // namespace
