// corvane-query --prometheus and --ansible-facts run as a user would, over the fixture
// dumps (known figures) and every shared dump (each read back whole by a strict reader).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/prometheus_text.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using prometheus_text::Exposition;
using prometheus_text::ReadExposition;

// These paths come from build definitions. kSharedDumps may be missing, and the tests that use it
// then skip, or fail under CI.
const std::string kQuery = std::string(KESTRIX_BIN_DIR) + "/corvane-query";
const std::string kFixtures = std::string(KESTRIX_FIXTURES_DIR) + "/dumps/";
const fs::path kSharedDumps = KESTRIX_SHARED_DUMPS_DIR;

struct QueryRun {
    // Stays -1 when popen fails or the child did not exit normally.
    int status = -1;
    std::string out;
};

// corvane-query with `args` (paths without quotes), its standard output; standard error
// is left out.
QueryRun Query(const std::string& args)
{
    QueryRun run;
    // The command line goes through the shell, so the arguments split on spaces and paths must
    // hold no spaces or quotes. Standard error is discarded, so only standard output is compared.
    FILE* pipe = ::popen((kQuery + " " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    // pclose gives the shell's wait status. Only a normal exit yields its code, and a death by
    // signal becomes -1.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ReadAll(const std::string& path)
{
    // Read in binary so the file compares byte for byte with the text that was printed.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using Labels = std::map<std::string, std::string>;

// One fixture dump with the info labels and figures its Prometheus text must carry. family, model
// and stepping are label strings, all empty for the dump without CPUID.
struct FixtureRow {
    const char* file;
    const char* vendor;
    const char* name;
    const char* codeName;
    const char* family;
    const char* model;
    const char* stepping;
    double clockHz;  // NaN: no series
    double l1DataBytes;
    double l2Bytes;
};

// Marks a figure whose series the output must not have. Same matches NaN only with NaN, so such a
// row expects Value to give NaN.
const double kNone = std::nan("");

// clang-format off
const FixtureRow kFixtureRows[] = {
    {"golden-pentium4-northwood.txt",   "GenuineIntel", "Intel Pentium 4 HT",         "Northwood",  "15", "2",  "9", 2400e6, 8192,  524288},
    {"golden-pentium3-coppermine.txt",  "GenuineIntel", "Intel Pentium III",          "Coppermine", "6",  "8",  "3", 933e6,  16384, 262144},
    {"golden-athlon-xp.txt",            "AuthenticAMD", "AMD Athlon XP",              "Barton",     "6",  "10", "0", 2167e6, 65536, 524288},
    {"golden-transmeta-crusoe.txt",     "GenuineTMx86", "Transmeta Crusoe TM5800",    "",           "5",  "4",  "3", 999e6,  65536, 524288},
    {"unknown-vendor-genuineiotel.txt", "GenuineIotel", "Intel Core i7-4770 CPU",     "",           "6",  "60", "3", kNone,  32768, 262144},
    {"zhaoxin-kx6000-shanghai.txt",     "  Shanghai  ", "Zhaoxin KaiXian KX-U6780A",  "LuJiaZui",   "7",  "59", "1", kNone,  32768, 4194304},
    {"fleet-escapes.txt",               "GenuineIotel", "Odd \"Q\" C:\\x\\ CPU",      "",           "6",  "60", "3", kNone,  32768, 262144},
    {"golden-no-cpuid.txt",             "",             "",                           "",           "",   "",   "",  kNone,  kNone, kNone},
};
// clang-format on

bool Same(double got, double want)
{
    // NaN never equals itself under ==, so wanted NaNs are checked with isnan. Any other figure
    // must match exactly, such as 2400e6 hertz.
    return std::isnan(want) ? std::isnan(got) : got == want;
}

TEST(QueryFleet, PrometheusTextOfEachFixtureDump)
{
    for (const FixtureRow& row : kFixtureRows) {
        SCOPED_TRACE(row.file);
        const QueryRun run = Query("--prometheus --cpu-dump " + kFixtures + row.file);
        ASSERT_EQ(run.status, 0);
        const Exposition e = ReadExposition(run.out);
        ASSERT_TRUE(e.errors.empty()) << ::testing::PrintToString(e.errors);
        ASSERT_EQ(e.metrics.count("kestrix_cpu_info"), 1u);
        const Labels& info = e.metrics.at("kestrix_cpu_info")[0].labels;
        // All seven labels must match exactly, with no extra ones. microcode stays empty because a
        // dump records none.
        EXPECT_EQ(info, (Labels{{"vendor", row.vendor},
                                {"name", row.name},
                                {"code_name", row.codeName},
                                {"family", row.family},
                                {"model", row.model},
                                {"stepping", row.stepping},
                                {"microcode", ""}}));
        EXPECT_PRED2(Same, e.Value("kestrix_cpu_clock_hertz"), row.clockHz);
        EXPECT_PRED2(Same,
                     e.Value("kestrix_cpu_cache_size_bytes", {{"level", "1"}, {"type", "data"}}),
                     row.l1DataBytes);
        EXPECT_PRED2(Same,
                     e.Value("kestrix_cpu_cache_size_bytes", {{"level", "2"}, {"type", "unified"}}),
                     row.l2Bytes);
        // A dump has no microcode, no kernel and, in these, no leaf 0x16.
        EXPECT_EQ(e.metrics.count("kestrix_cpu_base_clock_hertz"), 0u);
        // No series may carry a zero or negative value.
        for (const auto& [name, series] : e.metrics)
            for (const auto& s : series) EXPECT_GT(s.value, 0) << name;
    }
}

TEST(QueryFleet, OutputFileHoldsWhatIsPrinted)
{
    TempFolder folder;
    // Checked before any path inside the folder is built.
    ASSERT_TRUE(folder.ok());
    const std::string dump = kFixtures + "golden-pentium4-northwood.txt";
    for (const char* option : {"--prometheus", "--ansible-facts"}) {
        SCOPED_TRACE(option);
        const std::string file = folder.Path("kestrix.out");
        const QueryRun printed = Query(std::string(option) + " --cpu-dump " + dump);
        // The same option is run twice, printed and written. The file must equal the printed text
        // while nothing reaches standard output.
        const QueryRun written =
            Query(std::string(option) + " --cpu-dump " + dump + " --output " + file);
        ASSERT_EQ(printed.status, 0);
        ASSERT_EQ(written.status, 0);
        EXPECT_EQ(written.out, "");
        EXPECT_EQ(ReadAll(file), printed.out);
        // Keeps two empty outputs from passing as equal.
        EXPECT_FALSE(printed.out.empty());
    }
    // A folder that is not there: status 4, the old file (none) left as it was.
    const QueryRun failed = Query("--prometheus --cpu-dump " + dump + " --output " +
                                  folder.Path("missing/kestrix.prom"));
    // Status 4 for the output error, and the missing folder is not created on the way.
    EXPECT_EQ(failed.status, 4);
    EXPECT_FALSE(fs::exists(folder.Path("missing")));
}

TEST(QueryFleet, AnsibleFactsOfAFixtureDump)
{
    const QueryRun run = Query("--ansible-facts --cpu-dump " + kFixtures + "golden-athlon-xp.txt");
    ASSERT_EQ(run.status, 0);
    // Each fragment includes its newlines and indent, so a value also proves its nesting: two
    // spaces at the top level, four or six inside nested objects.
    for (const char* expected :
         {"\n  \"vendor\": \"AuthenticAMD\",\n", "\n  \"family\": 6,\n", "\n  \"model\": 10,\n",
          "\n  \"code_name\": \"Barton\",\n", "\n    \"current_mhz\": 2167,\n",
          "\n      \"size_bytes\": 65536,\n", "\n    \"threads\": 1,\n"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\nin\n" << run.out;
}

bool InCi()
{
    // Only the exact value "true" counts. When the variable is unset or has any other value,
    // missing shared dumps lead to a skip.
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

// Every shared dump's text reads back whole: no processor known to the program makes a
// file that node_exporter would refuse (a series twice, a bad escape).
TEST(QueryFleet, EverySharedDumpMakesAReadableText)
{
    std::vector<fs::path> files;
    if (fs::is_directory(kSharedDumps)) {
        // Takes .txt files from the shared folder and from its "extra" subfolder, one level each,
        // with no deeper search.
        for (const auto& sub : {kSharedDumps, kSharedDumps / "extra"}) {
            if (!fs::is_directory(sub)) continue;
            for (const auto& e : fs::directory_iterator(sub))
                if (e.path().extension() == ".txt") files.push_back(e.path());
        }
    }
    if (files.empty()) {
        // FAIL returns from the test, so the skip is reached only outside CI.
        if (InCi()) FAIL() << "no shared dumps at " << kSharedDumps;
        GTEST_SKIP() << "no shared dumps at " << kSharedDumps;
    }
    // Sorted so the dumps run, and any failures are reported, in a fixed order.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const QueryRun run = Query("--prometheus --cpu-dump " + file.string());
        // A failed run stops the loop here, since no text is left to read back.
        ASSERT_EQ(run.status, 0);
        const Exposition e = ReadExposition(run.out);
        EXPECT_TRUE(e.errors.empty()) << ::testing::PrintToString(e.errors);
        EXPECT_EQ(e.metrics.count("kestrix_cpu_info"), 1u);
    }
}

// The counts of machines with many processors (from the shared dumps).
TEST(QueryFleet, CountsOfSharedDumpsWithManyProcessors)
{
    struct Row {
        const char* file;
        // Kept as doubles so they compare directly with the values read back from the text.
        double logical, packages, cores, threads;
    };
    // clang-format off
    const Row rows[] = {
        {"amd-800F11-k17-zen.txt",      16, 1, 8, 16},
        {"intel-0673-p3-tanner.txt",     8, 8, 8,  8},
    };
    // clang-format on
    if (!fs::is_directory(kSharedDumps)) {
        if (InCi()) FAIL() << "no shared dumps at " << kSharedDumps;
        GTEST_SKIP() << "no shared dumps at " << kSharedDumps;
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const QueryRun run = Query("--prometheus --cpu-dump " + (kSharedDumps / row.file).string());
        ASSERT_EQ(run.status, 0);
        const Exposition e = ReadExposition(run.out);
        ASSERT_TRUE(e.errors.empty()) << ::testing::PrintToString(e.errors);
        EXPECT_EQ(e.Value("kestrix_cpu_logical_processors"), row.logical);
        EXPECT_EQ(e.Value("kestrix_cpu_packages"), row.packages);
        EXPECT_EQ(e.Value("kestrix_cpu_cores"), row.cores);
        EXPECT_EQ(e.Value("kestrix_cpu_threads"), row.threads);
    }
    // Zen's level 3: one per core complex of four cores (eight threads), two in all.
    const QueryRun zen =
        Query("--prometheus --cpu-dump " + (kSharedDumps / "amd-800F11-k17-zen.txt").string());
    const Exposition e = ReadExposition(zen.out);
    // One level 3 cache of 8388608 bytes shared by 8 threads. With 16 logical processors that
    // gives 16 / 8 = 2 instances.
    EXPECT_EQ(e.Value("kestrix_cpu_cache_size_bytes", {{"level", "3"}, {"shared_by", "8"}}),
              8388608);
    EXPECT_EQ(e.Value("kestrix_cpu_cache_instances", {{"level", "3"}}), 2);
}

}  // namespace
