/*
 * Measures each listed processor's effective clock in megahertz over one shared sleep, using perf
 * counters reached through the PerfCounters interface. For each processor it first tries the msr
 * source's aperf and mperf events, scaled by the time-stamp counter's rate. If that fails it uses
 * the hardware cycle counter divided by its running time, and a processor with neither gets a
 * reason instead. Counters are opened for all processors and their starting values read, then one
 * sleep of windowMs is taken, then Finish reads, computes and closes each one. KernelPerfCounters
 * supplies the real sysfs, procfs and perf_event_open calls, and the last overload uses it.
 */
#include "model/effective_clock.h"

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string_view>
#include <thread>

namespace {

// Method names stored on a clock; a clock that ends with a reason has its method cleared again.
constexpr char kTscRateMethod[] = "TSC rate";
constexpr char kCyclesMethod[] = "cycles counted";
// Holds one subfolder per event source, each with a type file and an events folder of named
// events.
constexpr char kEventSources[] = "/sys/bus/event_source/devices/";

// Returns the first line without its newline, or nullopt when the file cannot be opened or is
// empty.
std::optional<std::string> FirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    return line;
}

// "event=0x01" (other terms of the line are not used by the msr event source).
std::optional<uint64_t> EventConfig(std::string_view text)
{
    const size_t at = text.find("event=");
    if (at == std::string_view::npos) return std::nullopt;
    // Takes the text up to the next comma, or to the end when there is none, because substr clamps
    // the huge npos-based length: "event=0x01,umask=0x2" gives "0x01".
    const std::string value(text.substr(at + 6, text.find(',', at) - at - 6));
    try {
        size_t used = 0;
        // Base 0 accepts 0x hex, leading-zero octal and decimal; used counts the characters
        // parsed, so trailing text such as "0x1q" is refused.
        const uint64_t config = std::stoull(value, &used, 0);
        if (used != value.size()) return std::nullopt;
        return config;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Errors meaning the event or counter is absent here, as opposed to refused.
bool IsMissing(int error)
{
    return error == ENOENT || error == ENODEV || error == EOPNOTSUPP || error == EINVAL;
}

bool IsRefused(int error)
{
    return error == EACCES || error == EPERM;
}

// One processor's counters between opening and reading.
struct Slot {
    // Filled in step by step: method when a counter opens, then mhz or reason when it finishes.
    EffectiveClock clock;
    int first = -1;   // aperf, or the cycle counter
    int second = -1;  // mperf
    // Readings taken just before the sleep; Finish subtracts them from readings taken after it.
    PerfReading firstStart;
    PerfReading secondStart;
};

// Used when either method was refused permission; an unreadable sysctl still gives a message.
std::string RefusedReason(PerfCounters& counters)
{
    const std::optional<int> paranoid = counters.Paranoid();
    const std::string level = paranoid ? std::to_string(*paranoid) : std::string("unreadable");
    return "not permitted: kernel.perf_event_paranoid is " + level +
           "; counting a whole processor needs 0 or lower "
           "(sudo sysctl kernel.perf_event_paranoid=0) or root";
}

// Why neither method could open its counters on a processor.
std::string NoCounterReason(PerfCounters& counters, bool msrEvents, double tscMhz, int aperfError,
                            int cyclesError)
{
    // Permission problems come first, since lowering the sysctl or running as root may make both
    // methods work.
    if (IsRefused(aperfError) || IsRefused(cyclesError)) return RefusedReason(counters);
    // A cycle-counter error that is not an absence is reported as it stands, with its strerror
    // text.
    if (!IsMissing(cyclesError)) {
        return std::string("perf_event_open failed: ") + std::strerror(cyclesError);
    }
    std::string why = "no counter: ";
    if (!msrEvents) {
        why += "the kernel's msr event source has no aperf and mperf events";
    } else if (!(tscMhz > 0)) {
        why += "aperf and mperf need the time-stamp counter's rate, which is not known";
    } else {
        why += "aperf and mperf cannot be counted on this processor";
    }
    return why +
           " and there is no hardware cycle counter (a virtual machine without a virtual "
           "performance monitoring unit)";
}

// Example: start 2^64-10 and end 5 give 15.
uint64_t Delta(uint64_t start, uint64_t end)
{
    return end - start;  // the counters only grow; unsigned arithmetic survives a wrap
}

void Finish(PerfCounters& counters, Slot& slot, double tscMhz)
{
    EffectiveClock& c = slot.clock;
    PerfReading first;
    PerfReading second;
    // Short-circuits: mperf is read only if aperf was, and a cycles-only slot (second < 0) needs
    // just the first read.
    const bool read = counters.Read(slot.first, &first) &&
                      (slot.second < 0 || counters.Read(slot.second, &second));
    if (!read) {
        c.reason = "the counters could not be read";
    } else if (slot.second >= 0) {
        const uint64_t aperf = Delta(slot.firstStart.value, first.value);
        const uint64_t mperf = Delta(slot.secondStart.value, second.value);
        if (mperf == 0) {
            c.reason = "no cycles counted over the window (the processor stayed idle)";
        } else {
            // The ratio of actual to reference cycles scales the time-stamp counter's rate: 3000
            // MHz with aperf 1,400,000 and mperf 1,000,000 gives 4200 MHz.
            c.mhz = tscMhz * static_cast<double>(aperf) / static_cast<double>(mperf);
        }
    } else {
        const uint64_t cycles = Delta(slot.firstStart.value, first.value);
        // Uses the time the counter actually ran rather than the window, so time spent sharing the
        // counter with other events does not lower the result.
        const uint64_t running = Delta(slot.firstStart.runningNs, first.runningNs);
        if (running == 0) {
            c.reason = "the cycle counter never ran over the window (all counters were taken)";
        } else if (cycles == 0) {
            c.reason = "no cycles counted over the window (the processor stayed idle)";
        } else {
            // Cycles per nanosecond times 1000 is megahertz: 2,500,000,000 cycles over
            // 1,000,000,000 ns gives 2500.
            c.mhz = static_cast<double>(cycles) * 1000.0 / static_cast<double>(running);
        }
    }
    // Leaves a clock with either a method and mhz or a reason, never both.
    if (!c.reason.empty()) c.method.clear();
    // Descriptors are closed on every path, including failed reads.
    counters.Close(slot.first);
    if (slot.second >= 0) counters.Close(slot.second);
}

}  // namespace

std::optional<PerfEventSpec> KernelPerfCounters::FindEvent(const std::string& pmu,
                                                           const std::string& event)
{
    const std::string folder = kEventSources + pmu;
    const std::optional<std::string> type = FirstLine(folder + "/type");
    const std::optional<std::string> line = FirstLine(folder + "/events/" + event);
    if (!type || !line) return std::nullopt;
    const std::optional<uint64_t> config = EventConfig(*line);
    if (!config) return std::nullopt;
    try {
        // The type file holds the source's numeric type for perf_event_attr.type.
        return PerfEventSpec{static_cast<uint32_t>(std::stoul(*type)), *config};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<int> KernelPerfCounters::Paranoid()
{
    const std::optional<std::string> line = FirstLine("/proc/sys/kernel/perf_event_paranoid");
    if (!line) return std::nullopt;
    try {
        return std::stoi(*line);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int KernelPerfCounters::Open(const PerfEventSpec& spec, int cpu)
{
    perf_event_attr attr{};
    attr.size = sizeof attr;
    attr.type = spec.type;
    attr.config = spec.config;
    // With these two flags each read yields three words: the value, the time enabled and the time
    // running, in that order.
    attr.read_format = PERF_FORMAT_TOTAL_TIME_ENABLED | PERF_FORMAT_TOTAL_TIME_RUNNING;
    // A pid of -1 with a cpu counts every task on that processor, which is why RefusedReason asks
    // for perf_event_paranoid 0 or root.
    const long fd = ::syscall(SYS_perf_event_open, &attr, -1, cpu, -1, PERF_FLAG_FD_CLOEXEC);
    // Failures come back as negative errno, so callers tell them from descriptors by sign and
    // recover the code by negating.
    return fd < 0 ? -errno : static_cast<int>(fd);
}

bool KernelPerfCounters::Read(int fd, PerfReading* reading)
{
    uint64_t words[3] = {};
    // A short read counts as failure, and the reading is then left untouched.
    if (::read(fd, words, sizeof words) != static_cast<ssize_t>(sizeof words)) return false;
    *reading = {words[0], words[1], words[2]};
    return true;
}

void KernelPerfCounters::Close(int fd)
{
    ::close(fd);
}

void KernelPerfCounters::Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::vector<EffectiveClock> MeasureEffectiveClocks(PerfCounters& counters,
                                                   const std::vector<int>& cpus, double tscMhz,
                                                   int windowMs)
{
    const std::optional<PerfEventSpec> aperf = counters.FindEvent("msr", "aperf");
    const std::optional<PerfEventSpec> mperf = counters.FindEvent("msr", "mperf");
    // The ratio method needs both events.
    const bool msrEvents = aperf && mperf;

    std::vector<Slot> slots;
    for (int cpu : cpus) {
        Slot slot;
        slot.clock.cpu = cpu;
        // Stays ENOENT when the ratio method is not tried, so NoCounterReason treats it as absent.
        int aperfError = ENOENT;
        if (msrEvents && tscMhz > 0) {
            const int a = counters.Open(*aperf, cpu);
            // If aperf failed, m takes its error, so -m below is aperf's error code.
            const int m = a >= 0 ? counters.Open(*mperf, cpu) : a;
            if (a >= 0 && m >= 0) {
                slot.first = a;
                slot.second = m;
                slot.clock.method = kTscRateMethod;
            } else {
                // An aperf opened without its mperf partner is closed before falling back.
                if (a >= 0) counters.Close(a);
                aperfError = -m;
            }
        }
        // Falls back to the cycle counter when the ratio method was skipped or failed.
        if (slot.first < 0) {
            const int c = counters.Open(kCyclesEvent, cpu);
            if (c >= 0) {
                slot.first = c;
                slot.clock.method = kCyclesMethod;
            } else {
                slot.clock.reason = NoCounterReason(counters, msrEvents, tscMhz, aperfError, -c);
            }
        }
        slots.push_back(std::move(slot));
    }

    // All starting values are read before the single sleep, so every processor is measured over
    // about the same window.
    bool counting = false;
    for (Slot& slot : slots) {
        if (slot.first < 0) continue;
        counting = true;
        if (!counters.Read(slot.first, &slot.firstStart) ||
            (slot.second >= 0 && !counters.Read(slot.second, &slot.secondStart))) {
            slot.clock.reason = "the counters could not be read";
        }
    }
    // Sleeps only when at least one counter was opened; with none, the call returns without
    // waiting.
    if (counting) counters.Sleep(windowMs);

    std::vector<EffectiveClock> clocks;
    for (Slot& slot : slots) {
        if (slot.first >= 0) {
            if (slot.clock.reason.empty()) {
                Finish(counters, slot, tscMhz);
            } else {
                slot.clock.method.clear();
                counters.Close(slot.first);
                if (slot.second >= 0) counters.Close(slot.second);
            }
        }
        // One clock per requested cpu in input order, including those that got only a reason.
        clocks.push_back(std::move(slot.clock));
    }
    return clocks;
}

std::vector<EffectiveClock> MeasureEffectiveClocks(const std::vector<int>& cpus, double tscMhz,
                                                   int windowMs)
{
    KernelPerfCounters counters;
    return MeasureEffectiveClocks(counters, cpus, tscMhz, windowMs);
}
