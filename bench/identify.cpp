// Time per identification from a dump: a whole detection (without the clock
// window, which replayed dumps without a counter rate skip by a stepping clock) and
// the reading of every property, as the program does after a select request.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corvane/sysinfo.h"
#include "engine.h"
#include "platform/cpu_dump.h"
#include "platform/replay_port.h"
#include "step_clock.h"

namespace {

namespace fs = std::filesystem;

// Collects every ".txt" dump in the shared dump folder; when the folder does not exist, the list
// is empty and no benchmark is registered.
std::vector<fs::path> Dumps()
{
    std::vector<fs::path> out;
    const fs::path dir = KESTRIX_SHARED_DUMPS_DIR;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".txt") out.push_back(e.path());
    // Directory iteration has no set order, so sorting keeps the benchmarks' registration order
    // the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// The dump is loaded once, outside the timed loop. When it fails to load, the benchmark is skipped
// and shows the loader's error text.
void Identify(benchmark::State& state, const fs::path& file)
{
    CpuDump dump;
    DumpError error;
    if (!LoadCpuDump(file.string(), &dump, &error)) {
        state.SkipWithError(error.Text().c_str());
        return;
    }
    StepClock clock(100000000);  // 100 ms a reading
    ReplayProcessorPort port(dump, clock);
    DriverState driver;
    Engine engine(port, clock, driver);
    char buffer[256];
    for (auto _ : state) {
        int out = 0;
        // Selecting the processor comes first, so the reads that follow are of the processor just
        // detected.
        engine.GetInteger(SI_SELECT_CPU, &out);
        engine.GetString(SI_FULL_NAME, buffer);
        benchmark::DoNotOptimize(buffer);
        // Each pass reads every id from 0x1000 to 0x12FF both as a string and as an integer. The
        // two refresh ids and the whole select range are left out, so the pass does not select the
        // processor again.
        for (uint32_t id = 0x1000; id < 0x1300; ++id) {
            if (id == SI_CLOCK_REFRESH || id == SI_MULTIPLIER_REFRESH) continue;
            if (id >= SI_SELECT_CPU && id <= SI_SELECT_CPU_LAST) continue;
            engine.GetString(id, buffer);
            engine.GetInteger(id, &out);
        }
    }
}

// Times only the parsing. A fresh dump and error object each iteration make every pass parse into
// empty state.
void ParseDump(benchmark::State& state, const fs::path& file)
{
    for (auto _ : state) {
        CpuDump dump;
        DumpError error;
        benchmark::DoNotOptimize(LoadCpuDump(file.string(), &dump, &error));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const auto dumps = Dumps();
    const char* picks[] = {"intel-0683-p3-coppermine", "intel-0F29-p4-northwood",
                           "amd-06A0-k7-barton",       "amd-0F4A-k8-clawhammer",
                           "transmeta-0543-crusoe",    "amd-800F11-k17-zen"};
    // Only dumps whose stem matches one of the six picks are measured, and each match gets both an
    // "identify/" and a "parse/" benchmark. A pick with no dump file is silently left out.
    for (const fs::path& d : dumps)
        for (const char* p : picks)
            if (d.stem() == p) {
                benchmark::RegisterBenchmark(("identify/" + d.stem().string()).c_str(), Identify,
                                             d);
                benchmark::RegisterBenchmark(("parse/" + d.stem().string()).c_str(), ParseDump, d);
            }
    // The replay benchmark's pair (bench/replay.sh): one processor against 256.
    const fs::path extra = fs::path(KESTRIX_SHARED_DUMPS_DIR) / "extra";
    // These two are only parsed, and only when the file exists in the "extra" folder.
    for (const char* p : {"amd-870F10-k17-matisse-2", "amd-A00F11-k19-milan-2"}) {
        const fs::path d = extra / (std::string(p) + ".txt");
        if (fs::is_regular_file(d))
            benchmark::RegisterBenchmark(("parse/" + d.stem().string()).c_str(), ParseDump, d);
    }
    // Initialize runs after registration, so command-line filters and options apply to the names
    // registered above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
