// Start-up of the Kestrix program: time from the process's start to the first
// painted main window (offscreen, every identification field in it) and to the window
// painted with the measured clock, each also as a ratio to the 500 ms measurement
// window; the resident size once the window is shown with its values, and the peak.
// Each run is a fresh copy of the program and its engine in a temporary folder.
//
//   bench_startup [runs] [program folder]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The clock measurement's window: the figures are also given as ratios to it.
constexpr double kMeasureWindowMs = 500.0;

// Times are in milliseconds from just before the spawn. windowKib is the value the program prints.
// peakKib is wait4's maximum resident size, which Linux gives in KiB.
struct Sample {
    double paintMs = 0;  // first paint
    double clockMs = 0;  // painted with the clock filled in
    long windowKib = 0;  // resident then
    long peakKib = 0;
};

struct Case {
    const char* name;
    const char* dumpText;  // null: this machine's processor
};

// A Pentium 4 Northwood, replayed: leaves, the multiplier register and a 2.4 GHz counter.
constexpr char kNorthwoodDump[] =
    "CPU 0:\n"
    "   0x00000000 0x00: eax=0x00000002 ebx=0x756e6547 ecx=0x6c65746e edx=0x49656e69\n"
    "   0x00000001 0x00: eax=0x00000f29 ebx=0x00020809 ecx=0x00000000 edx=0x16800030\n"
    "   0x00000002 0x00: eax=0x665b5001 ebx=0x00000000 ecx=0x00000000 edx=0x007b7040\n"
    "   msr 0x0000002c: lo=0x0c02000c hi=0x00000000\n"
    "   tsc-hz: 2400000000\n";

// Wall-clock nanoseconds. RunOnce subtracts this from the stamps the program prints, so those
// stamps are treated as nanoseconds on the same clock.
long long NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Passes on the parent's environment, but drops display, Qt platform, dump and every XDG_
// variable. It then points the program offscreen, asks it to report its first paint, and puts its
// runtime, config and cache folders inside the temporary folder, so no user settings or cache
// carry into a run.
std::vector<std::string> Environment(const fs::path& folder, const char* dumpPath)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // An entry without '=' makes find return npos, so the whole entry is taken as the name.
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
            name == "KESTRIX_CPU_DUMP" || name.rfind("XDG_", 0) == 0) {
            continue;
        }
        env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("KESTRIX_BENCH_FIRST_PAINT=1");
    env.push_back("XDG_RUNTIME_DIR=" + (folder / "run").string());
    env.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
    env.push_back("XDG_CACHE_HOME=" + (folder / "cache").string());
    if (dumpPath) env.push_back(std::string("KESTRIX_CPU_DUMP=") + dumpPath);
    return env;
}

// One run; false when the program did not report its first paint.
bool RunOnce(const fs::path& program, const std::vector<std::string>& envText, Sample* sample)
{
    // The pointers point into envText and programText, which must stay alive until posix_spawn has
    // returned.
    std::vector<char*> env;
    env.reserve(envText.size() + 1);
    for (const std::string& e : envText) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    const std::string programText = program.string();
    char* argv[] = {const_cast<char*>(programText.c_str()), nullptr};

    // The child's stdout becomes the pipe's write end, it closes the read end, and its stderr goes
    // to /dev/null.
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // Taken before the spawn, so the figures include process creation and loading.
    const long long start = NowNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end at once. If it still held a writer, read would never see end
    // of file.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buffer[256];
    ssize_t n;
    // Reads until end of file, that is, until the child closes its stdout or exits.
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 gives both the exit status and this child's resource usage, including the peak
    // resident size.
    wait4(pid, &status, 0, &usage);

    // Finds the first "key " in the output and parses the decimal number after it. It returns -1
    // when the key is absent.
    const auto value = [&text](const std::string& key) -> long long {
        const size_t at = text.find(key + " ");
        return at == std::string::npos ? -1 : std::atoll(text.c_str() + at + key.size() + 1);
    };
    const long long painted = value("first-paint");
    const long long filled = value("clock-filled");
    // A run counts only when both stamps were printed and the program exited normally with status
    // 0.
    if (painted < 0 || filled < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    // For example, with start at 1,000,000,000 ns and first-paint at 1,180,000,000 ns, paintMs is
    // 180.0.
    sample->paintMs = static_cast<double>(painted - start) / 1e6;
    sample->clockMs = static_cast<double>(filled - start) / 1e6;
    sample->windowKib = static_cast<long>(value("window-rss-kib"));
    sample->peakKib = usage.ru_maxrss;
    return true;
}

// Sorts a copy. For example, {3,1,2} gives 2, and {4,1,3,2} gives (2+3)/2 = 2.5. main calls it
// only once the vectors are non-empty.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // At least one run, even when the argument is not a number (atoi gives 0); ten by default. The
    // program folder defaults to this benchmark's own folder.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const fs::path built =
        argc > 2 ? fs::path(argv[2]) : fs::canonical("/proc/self/exe").parent_path();

    // mkdtemp replaces the X's in place, giving each benchmark run a new, empty folder.
    char pattern[] = "/tmp/kestrix-startup-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path folder = pattern;
    for (const char* sub : {"bin", "config", "cache"}) fs::create_directories(folder / sub);
    fs::create_directories(folder / "run");
    // Owner-only permissions, as an XDG runtime folder requires.
    fs::permissions(folder / "run", fs::perms::owner_all, fs::perm_options::replace);
    std::error_code error;
    // Copying stops at the first failure, because the same error_code is checked before each copy.
    // Any failure removes the folder and exits with 1.
    for (const char* file : {"Kestrix", "libkestrix-window.so", "libCorvane.so"}) {
        if (!error) fs::copy_file(built / file, folder / "bin" / file, error);
    }
    if (error) {
        std::fprintf(stderr,
                     "bench_startup: Kestrix, libkestrix-window.so and libCorvane.so not found "
                     "in %s\n",
                     built.c_str());
        fs::remove_all(folder);
        return 1;
    }
    const fs::path dump = folder / "northwood.txt";
    // The replayed case points the program at this file through KESTRIX_CPU_DUMP.
    std::ofstream(dump) << kNorthwoodDump;

    const Case cases[] = {{"this machine", nullptr}, {"replayed Pentium 4", kNorthwoodDump}};
    std::printf("Medians of %d runs; ratios to the %.0f ms measurement window.\n", runs,
                kMeasureWindowMs);
    std::printf("%-20s %5s %11s %6s %11s %6s %11s %10s\n", "processor", "runs", "paint (ms)",
                "ratio", "clock (ms)", "ratio", "window KiB", "peak KiB");
    for (const Case& c : cases) {
        const auto env = Environment(folder, c.dumpText ? dump.c_str() : nullptr);
        std::vector<double> paint, clock, window;
        long peak = 0;
        int failed = 0;
        // Failed runs are counted but left out of the medians.
        for (int i = 0; i < runs; ++i) {
            Sample s;
            if (!RunOnce(folder / "bin" / "Kestrix", env, &s)) {
                ++failed;
                continue;
            }
            paint.push_back(s.paintMs);
            clock.push_back(s.clockMs);
            window.push_back(static_cast<double>(s.windowKib));
            // The peak is the largest of all runs, not a median.
            peak = std::max(peak, s.peakKib);
        }
        // When every run failed, only "failed" is printed for the case.
        if (paint.empty()) {
            std::printf("%-20s %5d %11s\n", c.name, runs, "failed");
            continue;
        }
        const double p = Median(paint);
        const double k = Median(clock);
        // The runs column counts the successful runs. The ratios divide by 500 ms; for example, a
        // 250 ms paint prints 0.50.
        std::printf("%-20s %5zu %11.1f %6.2f %11.1f %6.2f %11.0f %10ld%s\n", c.name, paint.size(),
                    p, p / kMeasureWindowMs, k, k / kMeasureWindowMs, Median(window), peak,
                    failed ? " (some runs failed)" : "");
    }
    // Removes the copies, the dump and the XDG folders of every run.
    fs::remove_all(folder);
    return 0;
}
