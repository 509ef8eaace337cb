// Clock measurement on this machine: a number of detections with the real processor
// port and the real timers; the measured clock against the kernel's "cpu MHz" of the
// same processor and against the kernel's own calibration of the time-stamp counter
// (in parts per million), and how long a detection takes beyond its measuring window.
// Reported as a small table, never asserted.
//
//   bench_clock [processor] [detections]      (defaults: 0 and 50)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "corvane/sysinfo.h"
#include "engine.h"
#include "platform/clock.h"
#include "platform/real_port.h"

namespace {

constexpr double kWindowMs = 500.0;   // the measuring window
constexpr double kPreloadMs = 500.0;  // before it, for processors that slow down when idle

// "cpu MHz" of processor `cpu` in /proc/cpuinfo; negative when there is none.
double KernelMhz(int cpu)
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    int current = -1;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(0, line.find_last_not_of(" \t", colon - 1) + 1);
        const char* value = line.c_str() + colon + 1;
        if (key == "processor") current = std::atoi(value);
        if (key == "cpu MHz" && current == cpu) return std::atof(value);
    }
    return -1.0;
}

// The kernel's calibration of the time-stamp counter, in MHz, and where it was read:
// the boot log's "tsc: Refined TSC clocksource calibration: X MHz" (else its "tsc:
// Detected X MHz processor"), through dmesg or journalctl, or a tsc_freq_khz file where
// the kernel exposes one. Negative when none is readable.
double KernelTscMhz(std::string* source)
{
    const char* logs[] = {"dmesg 2>/dev/null", "journalctl -k -b --no-pager 2>/dev/null"};
    for (const char* command : logs) {
        FILE* pipe = ::popen(command, "r");
        if (!pipe) continue;
        double refined = -1, detected = -1;
        char line[1024];
        while (std::fgets(line, sizeof line, pipe)) {
            const std::string text = line;
            for (const auto& [key, value] :
                 {std::pair<const char*, double*>{"Refined TSC clocksource calibration: ",
                                                  &refined},
                  std::pair<const char*, double*>{"tsc: Detected ", &detected}}) {
                const size_t at = text.find(key);
                if (at != std::string::npos)
                    *value = std::atof(text.c_str() + at + std::strlen(key));
            }
        }
        ::pclose(pipe);
        if (refined > 0 || detected > 0) {
            *source = std::string(refined > 0 ? "refined calibration" : "detected at boot") + " (" +
                      std::string(command).substr(0, std::string(command).find(' ')) + ")";
            return refined > 0 ? refined : detected;
        }
    }
    for (const char* file : {"/sys/devices/system/cpu/cpu0/tsc_freq_khz",
                             "/sys/devices/system/clocksource/clocksource0/tsc_freq_khz"}) {
        std::ifstream in(file);
        double khz = 0;
        if (in >> khz && khz > 0) {
            *source = file;
            return khz / 1000.0;
        }
    }
    return -1.0;
}

struct Spread {
    double median = 0, min = 0, max = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

void Row(const char* label, const Spread& s, const char* format)
{
    std::printf("%-34s", label);
    for (double v : {s.median, s.min, s.max}) std::printf(format, v);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    const int cpu = argc > 1 ? std::atoi(argv[1]) : 0;
    const int detections = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    if (cpu < 0 || cpu > 31) {
        std::fprintf(stderr, "processor must be 0..31\n");
        return 2;
    }

    RealProcessorPort port;
    RealClock clock;
    DriverState driver;
    Engine engine(port, clock, driver);

    std::vector<double> measured, kernel, errorPercent, wallMsAll, beyondMs;
    int perfCounterUsed = 0;
    bool preloaded = false;
    char text[256];
    for (int i = 0; i < detections; ++i) {
        int out = 0;
        const auto start = std::chrono::steady_clock::now();
        engine.GetInteger(SI_SELECT_CPU + static_cast<uint32_t>(cpu), &out);
        const auto end = std::chrono::steady_clock::now();
        const double kernelMhz = KernelMhz(cpu);

        const CpuContext* ctx = engine.context();
        if (ctx == nullptr || ctx->clockMhz <= 0) {
            std::fprintf(stderr, "no clock measured (no time-stamp counter?)\n");
            return 1;
        }
        preloaded = ctx->variableClock != 0;
        perfCounterUsed += ctx->usedPerfCounter;
        const double window = kWindowMs + (preloaded ? kPreloadMs : 0.0);
        const double wallMs = std::chrono::duration<double, std::milli>(end - start).count();
        measured.push_back(ctx->clockMhz);
        wallMsAll.push_back(wallMs);
        beyondMs.push_back(wallMs - window);
        if (kernelMhz > 0) {
            kernel.push_back(kernelMhz);
            errorPercent.push_back((ctx->clockMhz - kernelMhz) / kernelMhz * 100.0);
        }
    }

    engine.GetString(SI_NAME_STRING, text);
    std::string brand = text;
    brand.erase(brand.find_last_not_of(' ') + 1);
    std::printf("processor %d: %s\n", cpu, brand.empty() ? "(no brand string)" : brand.c_str());
    int status = 0;
    engine.GetInteger(SI_DRIVER_STATUS, &status);
    std::printf(
        "%d detections, window %.0f ms%s, timed by the performance counter %d times, "
        "register driver %s\n\n",
        detections, kWindowMs, preloaded ? " after a 500 ms pre-load" : "", perfCounterUsed,
        status ? "loaded" : "not loaded");

    std::printf("%-34s%12s%12s%12s\n", "", "median", "min", "max");
    Row("measured clock (MHz)", SpreadOf(measured), "%12.2f");
    if (kernel.empty()) {
        std::printf("%-34s%12s\n", "/proc/cpuinfo cpu MHz", "n/a");
    } else {
        Row("/proc/cpuinfo cpu MHz", SpreadOf(kernel), "%12.2f");
        Row("error against cpuinfo (%)", SpreadOf(errorPercent), "%+12.4f");
    }
    std::string tscSource;
    const double tscMhz = KernelTscMhz(&tscSource);
    if (tscMhz > 0) {
        std::vector<double> ppm;
        int within = 0;
        for (double m : measured) {
            ppm.push_back((m - tscMhz) / tscMhz * 1e6);
            within += std::fabs(ppm.back()) <= 5.0 ? 1 : 0;
        }
        Row("kernel's TSC figure (MHz)", Spread{tscMhz, tscMhz, tscMhz}, "%12.3f");
        Row("error against it (ppm)", SpreadOf(ppm), "%+12.2f");
        std::printf("%-34s%12s  %d of %d runs, kernel figure: %s\n", "within 5 ppm", "", within,
                    detections, tscSource.c_str());
    } else {
        std::printf("%-34s%12s\n", "kernel's TSC figure", "not readable");
    }
    Row("wall time of a detection (ms)", SpreadOf(wallMsAll), "%12.2f");
    // The window ends on a whole tick-count millisecond, so it can be up to 1 ms short.
    Row(preloaded ? "beyond 1000 ms pre-load+window (ms)" : "beyond the 500 ms window (ms)",
        SpreadOf(beyondMs), "%+12.2f");
    return 0;
}
