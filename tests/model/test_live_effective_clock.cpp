// The effective clock: each method and each reason with simulated kernel counters, and on
// this machine the figure against `perf stat -e cycles` where the counters allow.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/effective_clock.h"

namespace {

constexpr PerfEventSpec kAperf{9, 1};
constexpr PerfEventSpec kMperf{9, 2};

// Kernel counters as a test sets them up: which events exist, what opening answers, and
// how far each counter moves per processor over the window.
class SimulatedCounters final : public PerfCounters {
public:
    bool msrEvents = true;
    std::optional<int> paranoid = 2;
    // errno an open answers by (type, config); absent: it opens.
    std::map<std::pair<uint32_t, uint64_t>, int> refusals;
    // Per processor and counter: how much the value and the running time grow.
    struct Growth {
        uint64_t value = 0;
        uint64_t runningNs = 0;
    };
    std::map<std::pair<int, uint64_t>, Growth> growth;  // (cpu, config)
    bool readFails = false;

    int sleeps = 0;
    int sleptMs = 0;
    int opened = 0;
    int closed = 0;
    int readsAfterSleep = 0;

    std::optional<PerfEventSpec> FindEvent(const std::string& pmu,
                                           const std::string& event) override
    {
        if (pmu != "msr" || !msrEvents) return std::nullopt;
        if (event == "aperf") return kAperf;
        if (event == "mperf") return kMperf;
        return std::nullopt;
    }
    std::optional<int> Paranoid() override { return paranoid; }
    int Open(const PerfEventSpec& spec, int cpu) override
    {
        const auto it = refusals.find({spec.type, spec.config});
        if (it != refusals.end()) return -it->second;
        fds_.push_back({cpu, spec.config});
        ++opened;
        return static_cast<int>(fds_.size()) + 2;
    }
    bool Read(int fd, PerfReading* reading) override
    {
        if (readFails) return false;
        const auto [cpu, config] = fds_.at(static_cast<size_t>(fd - 3));
        // Counters start at an arbitrary value; each advances once, over the window.
        reading->value = 1000;
        reading->enabledNs = reading->runningNs = 5000;
        if (sleeps > 0) {
            ++readsAfterSleep;
            const Growth g = growth[{cpu, config}];
            reading->value += g.value;
            reading->runningNs += g.runningNs;
            reading->enabledNs += g.runningNs;
        }
        return true;
    }
    void Close(int) override { ++closed; }
    void Sleep(int ms) override
    {
        ++sleeps;
        sleptMs += ms;
    }

private:
    std::vector<std::pair<int, uint64_t>> fds_;
};

TEST(EffectiveClock, AperfOverMperfTimesTheTscRate)
{
    SimulatedCounters k;
    k.growth[{0, 1}] = {4'500'000, 0};  // aperf
    k.growth[{0, 2}] = {3'000'000, 0};  // mperf
    k.growth[{1, 1}] = {1'000'000, 0};
    k.growth[{1, 2}] = {2'000'000, 0};
    const std::vector<EffectiveClock> clocks = MeasureEffectiveClocks(k, {0, 1}, 3000.0, 100);
    ASSERT_EQ(clocks.size(), 2u);
    EXPECT_EQ(clocks[0].cpu, 0);
    EXPECT_DOUBLE_EQ(clocks[0].mhz, 4500.0);
    EXPECT_EQ(clocks[0].method, "TSC rate");
    EXPECT_EQ(clocks[0].reason, "");
    EXPECT_EQ(clocks[1].cpu, 1);
    EXPECT_DOUBLE_EQ(clocks[1].mhz, 1500.0);
    // Every processor over the one window, every counter closed.
    EXPECT_EQ(k.sleeps, 1);
    EXPECT_EQ(k.sleptMs, 100);
    EXPECT_EQ(k.opened, 4);
    EXPECT_EQ(k.closed, 4);
}

TEST(EffectiveClock, CyclesPerRunningTimeWithoutAperfAndMperf)
{
    SimulatedCounters k;
    k.msrEvents = false;
    k.growth[{2, 0}] = {360'000'000, 100'000'000};  // 3.6 cycles per ns
    const std::vector<EffectiveClock> clocks = MeasureEffectiveClocks(k, {2}, 3000.0, 100);
    ASSERT_EQ(clocks.size(), 1u);
    EXPECT_DOUBLE_EQ(clocks[0].mhz, 3600.0);
    EXPECT_EQ(clocks[0].method, "cycles counted");
    EXPECT_EQ(k.sleeps, 1);
    EXPECT_EQ(k.closed, k.opened);
}

TEST(EffectiveClock, CyclesWhenTheTscRateIsNotKnown)
{
    SimulatedCounters k;
    k.growth[{0, 0}] = {200'000'000, 100'000'000};
    const std::vector<EffectiveClock> clocks = MeasureEffectiveClocks(k, {0}, -1, 100);
    ASSERT_EQ(clocks.size(), 1u);
    EXPECT_DOUBLE_EQ(clocks[0].mhz, 2000.0);
    EXPECT_EQ(clocks[0].method, "cycles counted");
}

// Each way the counters can be out of reach, and the reason the figure gives instead.
TEST(EffectiveClock, ReasonsWhenThereIsNoFigure)
{
    struct Case {
        const char* name;
        bool msrEvents;
        int aperfErrno;  // 0: opens
        int cyclesErrno;
        double tscMhz;
        const char* reason;
    };
    // clang-format off
    const Case cases[] = {
        {"virtual machine without a PMU", false, 0,      ENOENT, 3000,
         "no counter: the kernel's msr event source has no aperf and mperf events and there is "
         "no hardware cycle counter (a virtual machine without a virtual performance monitoring "
         "unit)"},
        {"no TSC rate, no cycles",         true,  0,      ENOENT, -1,
         "no counter: aperf and mperf need the time-stamp counter's rate, which is not known and "
         "there is no hardware cycle counter (a virtual machine without a virtual performance "
         "monitoring unit)"},
        {"aperf refused by the hypervisor", true, ENODEV, EOPNOTSUPP, 3000,
         "no counter: aperf and mperf cannot be counted on this processor and there is no "
         "hardware cycle counter (a virtual machine without a virtual performance monitoring "
         "unit)"},
        {"paranoid setting",               true,  EACCES, EACCES, 3000,
         "not permitted: kernel.perf_event_paranoid is 2; counting a whole processor needs 0 or "
         "lower (sudo sysctl kernel.perf_event_paranoid=0) or root"},
        {"paranoid, no msr events",        false, 0,      EPERM,  3000,
         "not permitted: kernel.perf_event_paranoid is 2; counting a whole processor needs 0 or "
         "lower (sudo sysctl kernel.perf_event_paranoid=0) or root"},
        {"another failure",                false, 0,      EMFILE, 3000,
         "perf_event_open failed: Too many open files"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SimulatedCounters k;
        k.msrEvents = c.msrEvents;
        if (c.aperfErrno) k.refusals[{kAperf.type, kAperf.config}] = c.aperfErrno;
        k.refusals[{kCyclesEvent.type, kCyclesEvent.config}] = c.cyclesErrno;
        const std::vector<EffectiveClock> clocks = MeasureEffectiveClocks(k, {0, 1}, c.tscMhz, 100);
        ASSERT_EQ(clocks.size(), 2u) << c.name;
        for (const EffectiveClock& clock : clocks) {
            EXPECT_EQ(clock.mhz, -1) << c.name;
            EXPECT_EQ(clock.method, "") << c.name;
            EXPECT_EQ(clock.reason, c.reason) << c.name;
        }
        // Nothing to count: no window is waited for, and nothing is left open.
        EXPECT_EQ(k.sleeps, 0) << c.name;
        EXPECT_EQ(k.closed, k.opened) << c.name;
    }
}

TEST(EffectiveClock, ParanoidValueThatCannotBeReadIsSaid)
{
    SimulatedCounters k;
    k.msrEvents = false;
    k.paranoid = std::nullopt;
    k.refusals[{kCyclesEvent.type, kCyclesEvent.config}] = EACCES;
    const std::vector<EffectiveClock> clocks = MeasureEffectiveClocks(k, {0}, 3000, 100);
    ASSERT_EQ(clocks.size(), 1u);
    EXPECT_NE(clocks[0].reason.find("kernel.perf_event_paranoid is unreadable"), std::string::npos)
        << clocks[0].reason;
}

TEST(EffectiveClock, IdleOrUnreadableCountersGiveReasons)
{
    {
        SimulatedCounters k;  // mperf did not move: the processor was idle all along
        const std::vector<EffectiveClock> clocks = MeasureEffectiveClocks(k, {0}, 3000, 100);
        ASSERT_EQ(clocks.size(), 1u);
        EXPECT_EQ(clocks[0].mhz, -1);
        EXPECT_EQ(clocks[0].reason,
                  "no cycles counted over the window (the processor stayed idle)");
        EXPECT_EQ(clocks[0].method, "");
    }
    {
        SimulatedCounters k;  // the cycle counter never got onto the processor
        k.msrEvents = false;
        k.growth[{0, 0}] = {0, 0};
        const std::vector<EffectiveClock> clocks = MeasureEffectiveClocks(k, {0}, 3000, 100);
        EXPECT_EQ(clocks[0].reason,
                  "the cycle counter never ran over the window (all counters were taken)");
    }
    {
        SimulatedCounters k;
        k.readFails = true;
        const std::vector<EffectiveClock> clocks = MeasureEffectiveClocks(k, {0, 1}, 3000, 100);
        for (const EffectiveClock& clock : clocks) {
            EXPECT_EQ(clock.reason, "the counters could not be read");
            EXPECT_EQ(clock.mhz, -1);
        }
        EXPECT_EQ(k.closed, k.opened);
    }
}

}  // namespace
