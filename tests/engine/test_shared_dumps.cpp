// Every shared dump of a real processor loads and identifies; a selection of them
// is checked against the naming tables. Skips when the dumps folder is absent.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corvane/sysinfo.h"
#include "support/engine_rig.h"

namespace {

namespace fs = std::filesystem;

// The folder comes from KESTRIX_SHARED_DUMPS_DIR at build time; each test checks for it and skips
// when it is not a directory.
const fs::path kDumps = KESTRIX_SHARED_DUMPS_DIR;

// Collects only the .txt files directly inside the folder, not in subfolders; an absent folder
// gives an empty list, which callers turn into a skip.
std::vector<fs::path> DumpFiles()
{
    std::vector<fs::path> files;
    if (!fs::is_directory(kDumps)) return files;
    for (const auto& e : fs::directory_iterator(kDumps))
        if (e.path().extension() == ".txt" && e.path().filename() != "SOURCES.md")
            files.push_back(e.path());
    // Sorting by path keeps the order of failures and of the child processes the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SharedDumps, EveryDumpIdentifiesConsistently)
{
    const auto files = DumpFiles();
    if (files.empty()) GTEST_SKIP() << "no shared dumps at " << kDumps;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        auto r = EngineRig::FromFile(file.string());
        ASSERT_TRUE(r->parsed());
        const int count = r->port().ProcessorCount();
        ASSERT_GE(count, 1);
        // At most the first 32 processors of a dump are checked, however many the port reports.
        for (int cpu = 0; cpu < count && cpu < 32; ++cpu) {
            r->Select(cpu);
            ASSERT_NE(r->engine().context(), nullptr);
            const std::string full = r->String(SI_FULL_NAME);
            const std::string name = r->String(SI_NAME);
            const std::string code = r->String(SI_CODE_NAME);
            const std::string vendor = r->String(SI_VENDOR_NAME);
            // The CPU name is vendor and name joined by one space, or simply concatenated when
            // either is empty, so it never starts or ends with a space: "Intel" and "Pentium III"
            // give "Intel Pentium III", while "" and "486DX4" give "486DX4".
            EXPECT_EQ(r->String(SI_CPU_NAME),
                      vendor.empty() || name.empty() ? vendor + name : vendor + " " + name);
            // A code name, when there is one, follows the name in parentheses: "Pentium III" and
            // "Katmai" must give "Pentium III (Katmai)". Without a code name the full name is not
            // checked here.
            if (!code.empty()) {
                EXPECT_EQ(full, name + " (" + code + ")");
            }
            // The vendor string must be twelve characters, the length CPUID leaf 0 returns in
            // three four-byte registers.
            EXPECT_EQ(r->String(SI_VENDOR_STRING).size(), 12u);
            EXPECT_GE(r->Integer(SI_FAMILY), 4);
        }
    }
}

// One hand-checked row; file is the dump's name without ".txt".
struct Expected {
    const char* file;
    const char* fullName;
    const char* platform;
    const char* processRule;
    const char* cpuName;
};

// Names as the tables give them for these signatures, brand ids and caches
// (checked by hand); the dump's file name is not what decides.
// clang-format off
const Expected kExpected[] = {
    {"intel-0480-486",             "486DX4",                   "",                  "",     "Intel 486DX4"},
    {"intel-0651-p2-covington",    "Celeron (Covinton)",       "Slot 1",            "0.25", "Intel Celeron"},
    {"intel-0673-p3-tanner",       "Pentium III (Katmai)",     "Slot 1",            "0.25", "Intel Pentium III"},
    {"intel-0683-p3-coppermine",   "Pentium III (Coppermine)", "Socket 370",        "0.18", "Intel Pentium III"},
    // Model 13 and NetBurst model 4 have no row in the old table; they are named by the
    // table of the processors between the tables (Intel's Pentium M on 90 nm and Celeron D
    // datasheets: model 4 with Intel 64 is the LGA775 Celeron D 3x1/3x6).
    {"intel-06D8-pm-dothan",       "Pentium M (Dothan)",       "",                  "0.09", "Intel Pentium M"},
    {"intel-0F29-p4-northwood",    "Pentium 4 HT (Northwood)", "Socket 478",        "0.13", "Intel Pentium 4 HT"},
    {"intel-0F41-p4-prescott",     "Celeron D (Prescott-256K)", "LGA775",           "0.09", "Intel Celeron D"},
    {"intel-106E5-lynnfield",      "Core i7 860 (Lynnfield)",  "LGA1156",           "0.045", "Intel Core i7 860"},
    {"amd-0580-k6-chomper",        "K6-2 (K6-3D)",             "Socket 7",          "0.25", "AMD K6-2"},
    {"amd-0644-k7-thunderbird",    "Athlon (Thunderbird)",     "Slot A / Socket A", "0.18", "AMD Athlon"},
    {"amd-06A0-k7-barton",         "Athlon XP (Barton)",       "Socket A",          "0.13", "AMD Athlon XP"},
    {"amd-0F4A-k8-clawhammer",     "Athlon 64 (ClawHammer)",   "Socket 754",        "0.13", "AMD Athlon 64"},
    {"amd-800F11-k17-zen",         "Ryzen 7 1800X Eight-Core (Summit Ridge)", "Socket AM4", "0.014", "AMD Ryzen 7 1800X Eight-Core"},
    {"transmeta-0543-crusoe",      "Crusoe TM5800",            "Mobile Module",     "0.13", "Transmeta Crusoe TM5800"},
    {"centaur-0698-c5p-nehemiah",  "C3 (Nehemiah)",            "Socket 370",        "0.13", "VIA C3"},
    {"cyrix-0600-mii",             "6x86MX (M II)",            "Socket 7",          "0.35", "Cyrix 6x86MX"},
    {"nsc-0551-geode-gx2",         "Geode",                    "",                  "",     "NSC Geode"},
};
// clang-format on

TEST(SharedDumps, SelectedProcessorsAgainstTheTables)
{
    // Skips only when the folder is absent; once it exists, each listed dump must be in it.
    if (!fs::is_directory(kDumps)) GTEST_SKIP() << "no shared dumps at " << kDumps;
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.file);
        const fs::path file = kDumps / (std::string(e.file) + ".txt");
        if (!fs::exists(file)) {
            // A missing dump fails only its own row, and the loop goes on to the rest.
            ADD_FAILURE() << "missing dump " << file;
            continue;
        }
        auto r = EngineRig::FromFile(file.string());
        // Only processor 0 is compared against the row.
        r->Select(0);
        EXPECT_EQ(r->String(SI_FULL_NAME), e.fullName);
        EXPECT_EQ(r->String(SI_PLATFORM), e.platform);
        EXPECT_EQ(r->String(SI_PROCESS_RULE), e.processRule);
        EXPECT_EQ(r->String(SI_CPU_NAME), e.cpuName);
    }
}

// corvane-query --json=ids succeeds on every dump. Runs the processes a few at a
// time, since each measures the clock for half a second.
TEST(SharedDumps, CorvaneQueryJsonOnEveryDump)
{
    const auto files = DumpFiles();
    if (files.empty()) GTEST_SKIP() << "no shared dumps at " << kDumps;
    const std::string query = std::string(KESTRIX_BIN_DIR) + "/corvane-query";
    // Runs as many children at once as there are online processors, but at least two; a sysconf
    // error of -1 is also lifted to 2.
    const size_t parallel = std::max(2L, sysconf(_SC_NPROCESSORS_ONLN));
    struct Child {
        pid_t pid;
        fs::path file;
        fs::path out;
    };
    std::vector<Child> running;
    // The pid in the folder name keeps concurrent test runs from sharing output files; the folder
    // is removed at the end.
    const fs::path outDir =
        fs::temp_directory_path() / ("shared-dumps-" + std::to_string(getpid()));
    fs::create_directories(outDir);
    // Waits for one child and fails unless it exited normally with status 0, so the child's own
    // codes 99 (no output file) and 127 (exec failed) both fail here. The output must then open
    // with "{\n", contain the quoted "0x1001" and end with "}\n".
    auto reap = [&](const Child& c) {
        int status = 0;
        waitpid(c.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.file;
        std::ifstream in(c.out);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text.rfind("{\n", 0), 0u) << c.file;
        EXPECT_NE(text.find("\"0x1001\""), std::string::npos) << c.file;
        // For output shorter than two characters the whole text is compared, which cannot equal
        // "}\n".
        EXPECT_EQ(text.substr(text.size() >= 2 ? text.size() - 2 : 0), "}\n") << c.file;
    };
    for (const fs::path& file : files) {
        // When the pool is full, the oldest child is waited for, even if a later one has already
        // ended.
        if (running.size() >= parallel) {
            reap(running.front());
            running.erase(running.begin());
        }
        const fs::path out = outDir / (file.stem().string() + ".json");
        const pid_t pid = fork();
        // In the child, descriptor 1 is pointed at the output file before exec, so the query's
        // standard output lands in that file.
        if (pid == 0) {
            FILE* f = std::fopen(out.c_str(), "w");
            if (!f) _exit(99);
            dup2(fileno(f), 1);
            execl(query.c_str(), query.c_str(), "--json=ids", "--cpu-dump", file.c_str(), nullptr);
            // Reached only when execl fails; _exit leaves the parent's stdio buffers and exit
            // handlers, copied by fork, untouched.
            _exit(127);
        }
        running.push_back({pid, file, out});
    }
    // Children still running are reaped in the order they started.
    for (Child& c : running) reap(c);
    fs::remove_all(outDir);
}

}  // namespace
