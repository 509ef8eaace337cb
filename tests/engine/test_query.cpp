// corvane-query run as a user would: arguments, exit codes, dump files, JSON.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/many_processors.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program args...` with no shell, capturing both streams.
RunResult Execute(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {})
{
    const fs::path errFile = fs::temp_directory_path() / ("cq-err-" + std::to_string(getpid()));
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], 1);
        close(pipeFd[0]);
        FILE* err = std::fopen(errFile.c_str(), "w");
        if (err) dup2(fileno(err), 2);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFd[1]);
    RunResult run;
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = read(pipeFd[0], buf.data(), buf.size())) > 0) run.out.append(buf.data(), n);
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    fs::remove(errFile);
    return run;
}

// The number of the "string" member of one id in corvane-query's JSON.
double ClockOf(const std::string& json, const std::string& id)
{
    const std::string key = "\"" + id + "\": {\"string\": \"";
    const size_t at = json.find(key);
    if (at == std::string::npos) return -1.0;
    return std::stod(json.substr(at + key.size()));
}

const std::string kQuery = std::string(KESTRIX_BIN_DIR) + "/corvane-query";
const std::string kFixtures = std::string(KESTRIX_FIXTURES_DIR) + "/dumps/";

TEST(Query, ArgumentErrorsExitWithTwo)
{
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{"--cpu"},
                                                                               {"--cpu", "65536"},
                                                                               {"--cpu", "-1"},
                                                                               {"--cpu", "x"},
                                                                               {"--bogus"},
                                                                               {"--cpu-dump"},
                                                                               {"--json=names"},
                                                                               {"--output"},
                                                                               {"--output="}}) {
        const RunResult r = Execute(kQuery, args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("Usage:"), std::string::npos);
    }
    const RunResult help = Execute(kQuery, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--cpu-dump"), std::string::npos);
    // Every exit status the program ends with is named, the output error too.
    EXPECT_NE(
        help.out.find("4 the output\n(standard output or --output FILE) could not be written"),
        std::string::npos)
        << help.out;
}

TEST(Query, DumpErrorsNameFileAndLineAndExitWithThree)
{
    const RunResult missing = Execute(kQuery, {"--cpu-dump", kFixtures + "does-not-exist.txt"});
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.err.find("does-not-exist.txt"), std::string::npos);

    const RunResult broken = Execute(kQuery, {"--cpu-dump", kFixtures + "broken-line.txt"});
    EXPECT_EQ(broken.status, 3);
    EXPECT_NE(broken.err.find("broken-line.txt:3"), std::string::npos) << broken.err;
    EXPECT_EQ(broken.out, "");

    // The environment variable is honoured the same way.
    const RunResult env =
        Execute(kQuery, {}, {"KESTRIX_CPU_DUMP=" + kFixtures + "broken-line.txt"});
    EXPECT_EQ(env.status, 3);
}

TEST(Query, JsonOfAReplayedPentiumIII)
{
    const RunResult r =
        Execute(kQuery, {"--json=ids", "--cpu-dump", kFixtures + "pentium3-coppermine.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");  // the replayed driver always loads
    EXPECT_EQ(r.out.front(), '{');
    EXPECT_NE(r.out.find("\"0x0001\": {\"string\": \"31\", \"text\": \"\", \"rc\": 0}"),
              std::string::npos);
    EXPECT_NE(r.out.find("\"0x0010\": {\"integer\": 1, \"rc\": 1}"), std::string::npos);
    EXPECT_NE(
        r.out.find(
            "\"0x1003\": {\"string\": \"GenuineIntel\", \"text\": \"GenuineIntel\", \"rc\": 0}"),
        std::string::npos);
    EXPECT_NE(r.out.find("\"0x1031\": {\"integer\": 6, \"rc\": 0}"), std::string::npos);
    // Both forms where an id has both.
    EXPECT_NE(
        r.out.find(
            "\"0x1047\": {\"string\": \"FFFFFFFF\", \"text\": \"FFFFFFFF\", \"integer\": -1, \"rc\": 0}"),
        std::string::npos);
    // The clock from the dump's simulated counter rate (measured in real time, so
    // allow for the instants between the counter readings).
    EXPECT_NEAR(ClockOf(r.out, "0x1020"), 933.0, 5.0);
    // Refresh ids only on request.
    EXPECT_EQ(r.out.find("\"0x102A\""), std::string::npos);
    EXPECT_EQ(r.out.find("\"0x1200\""), std::string::npos);
    // Write-only ids never appear.
    EXPECT_EQ(r.out.find("\"0x1217\""), std::string::npos);

    const RunResult refresh = Execute(
        kQuery, {"--json=ids", "--refresh", "--cpu-dump=" + kFixtures + "pentium3-coppermine.txt"});
    ASSERT_EQ(refresh.status, 0);
    EXPECT_NEAR(ClockOf(refresh.out, "0x102A"), 933.0, 5.0);
    EXPECT_NE(refresh.out.find("\"0x1068\": {\"integer\": 0, \"rc\": 0}"), std::string::npos);
}

// How the name was found, in both forms: a vendor string one bit off "GenuineIntel"
// leaves the brand string to name the processor.
TEST(Query, NameSourceInTextAndJson)
{
    const std::string dump = kFixtures + "unknown-vendor-genuineiotel.txt";
    const RunResult json = Execute(kQuery, {"--json=ids", "--cpu-dump", dump});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(
        json.out.find(
            "\"0x10F0\": {\"string\": \"brand string\", \"text\": \"brand string\", \"rc\": 0}"),
        std::string::npos)
        << json.out;
    const RunResult text = Execute(kQuery, {"--cpu-dump", dump});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("0x10F0 SI_NAME_SOURCE               brand string\n"),
              std::string::npos)
        << text.out;
}

TEST(Query, TextOutputListsSymbols)
{
    const RunResult r =
        Execute(kQuery, {"--cpu-dump", kFixtures + "pentium3-coppermine.txt", "--cpu", "0"});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("0x1003 SI_VENDOR_STRING"), std::string::npos);
    EXPECT_NE(r.out.find("0x0002 engine date                  2003/11/22"), std::string::npos);
}

TEST(Query, MissingEngineLibraryExitsWithOne)
{
    const fs::path dir = fs::temp_directory_path() / ("cq-alone-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path copy = dir / "corvane-query";
    fs::copy_file(kQuery, copy, fs::copy_options::overwrite_existing);
    const RunResult r = Execute(copy.string(), {}, {"LD_LIBRARY_PATH=" + dir.string()});
    fs::remove_all(dir);
    if (r.status == 0) GTEST_SKIP() << "libCorvane.so is installed on the system search path";
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("libCorvane.so"), std::string::npos);
}

// A processor past the dump's last one is refused with the dump's count, never
// answered by processor 0 in its place; the processors it has are all answered.
TEST(Query, CpuPastTheDumpsLastProcessorExitsWithTwo)
{
    const fs::path dump = fs::temp_directory_path() / ("cq-two-" + std::to_string(getpid()));
    {
        std::ofstream out(dump);
        out << "CPU 0:\n   0x00000000 0x00: eax=0x00000001 ebx=0x756e6547 ecx=0x6c65746e edx=0x49656e69\n"
               "   0x00000001 0x00: eax=0x00000686 ebx=0x00000000 ecx=0x00000000 edx=0x00000000\n"
               "CPU 1:\n   0x00000000 0x00: eax=0x00000001 ebx=0x68747541 ecx=0x444d4163 edx=0x69746e65\n"
               "   0x00000001 0x00: eax=0x000006a0 ebx=0x00000000 ecx=0x00000000 edx=0x00000000\n";
    }
    struct Case {
        const char* cpu;
        int status;
        const char* answer;  // in the output, or in the message
    } cases[] = {
        {"0", 0, "GenuineIntel"},
        {"1", 0, "AuthenticAMD"},
        {"2", 2, "--cpu 2: the dump has 2 processors"},
        {"31", 2, "--cpu 31: the dump has 2 processors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpu);
        const RunResult r = Execute(kQuery, {"--cpu-dump", dump.string(), "--cpu", c.cpu});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE((c.status == 0 ? r.out : r.err).find(c.answer), std::string::npos) << r.err;
        if (c.status != 0) {
            EXPECT_EQ(r.out, "");
        }
    }
    fs::remove(dump);
}

// Processors past 31 of a 64-processor dump: the processor asked for answers, each
// with its own APIC id.
TEST(Query, CpuPastThirtyOneOfASixtyFourProcessorDump)
{
    const fs::path dump = fs::temp_directory_path() / ("cq-64-" + std::to_string(getpid()));
    {
        std::ofstream out(dump);
        out << ManyProcessorsDump(64);
    }
    struct Case {
        const char* cpu;
        int status;
        const char* answer;  // in the output, or in the message
    } cases[] = {
        {"32", 0, "0x1047 SI_APIC_ID                   20 (32)\n"},
        {"33", 0, "0x1047 SI_APIC_ID                   21 (33)\n"},
        {"63", 0, "0x1047 SI_APIC_ID                   3F (63)\n"},
        {"31", 0, "0x1047 SI_APIC_ID                   1F (31)\n"},
        {"64", 2, "--cpu 64: the dump has 64 processors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpu);
        const RunResult r = Execute(kQuery, {"--cpu-dump", dump.string(), "--cpu", c.cpu});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE((c.status == 0 ? r.out : r.err).find(c.answer), std::string::npos) << r.out;
    }
    const RunResult json = Execute(kQuery, {"--cpu-dump", dump.string(), "--cpu=40", "--json=ids"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"0x1047\": {\"string\": \"28\", \"text\": \"28\", \"integer\": 40"),
              std::string::npos)
        << json.out;
    // The named form says which processor it identifies and lists processor 40 by its
    // own APIC id.
    const RunResult named = Execute(kQuery, {"--cpu-dump", dump.string(), "--cpu=40", "--json"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("\n  \"processor\": 40,\n"), std::string::npos) << named.out;
    EXPECT_NE(named.out.find("\"cpu\": 40,\n      \"read\": true,\n      \"apic_id\": 40,"),
              std::string::npos);
    fs::remove(dump);
}

// A processor this machine does not have (or cannot run the program on) is said, with
// status 5 and nothing on standard output, whether the select ids or the select by
// number would reach it.
TEST(Query, ProcessorThisMachineCannotReadExitsWithFive)
{
    const long online = sysconf(_SC_NPROCESSORS_CONF);
    for (int cpu : {31, 4000}) {
        if (cpu < online) continue;  // this machine has it
        SCOPED_TRACE(cpu);
        const RunResult r = Execute(kQuery, {"--cpu", std::to_string(cpu)}, {"KESTRIX_CPU_DUMP="});
        EXPECT_EQ(r.status, 5) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("--cpu " + std::to_string(cpu) + ": processor " + std::to_string(cpu) +
                             " cannot be read"),
                  std::string::npos)
            << r.err;
    }
    const RunResult first = Execute(kQuery, {"--cpu", "0"}, {"KESTRIX_CPU_DUMP="});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("SI_VENDOR_STRING"), std::string::npos);
}

}  // namespace

namespace {

// The named JSON of the fixture processors: the signature decoded the way the kernel
// decodes it, the names, clocks and caches the main window shows, and a reason beside
// each empty value. Each expected line is the document's own line, indent stripped.
TEST(QueryNamedJson, IdentifiesTheFixtureProcessors)
{
    struct Case {
        const char* dump;
        std::vector<const char*> lines;
    } cases[] = {
        // Pentium 4 2.40C: 12 x 200 MHz, quad-pumped bus; L1 data 8 KB 4-way, L2 512 KB 8-way.
        {"golden-pentium4-northwood.txt",
         {"\"signature\": \"0x00000F29\",", "\"family\": 15,", "\"model\": 2,", "\"stepping\": 9,",
          "\"code_name\": \"Northwood\",", "\"platform\": \"Socket 478\",",
          "\"process\": \"0.13 um\",", "\"process_nm\": 130,", "\"current_mhz\": 2400,",
          "\"system_clock_mhz\": 200,", "\"system_bus_mhz\": 800,", "\"multiplier\": 12,",
          "\"size_bytes\": 8192,", "\"size_bytes\": 524288,", "\"ways\": 4,", "\"ways\": 8,",
          "\"line_size\": 64,"}},
        // Athlon XP (Barton): family 6 model 10, 13 x 166 MHz; L2 512 KB 16-way.
        {"golden-athlon-xp.txt",
         {"\"family\": 6,", "\"model\": 10,", "\"stepping\": 0,", "\"code_name\": \"Barton\",",
          "\"multiplier\": 13,", "\"original_system_clock_mhz\": 166.67,", "\"ways\": 16,",
          "\"3DNow!\","}},
        // Zhaoxin KX-6000: family 7, whose extended model counts (model 0x3B).
        {"zhaoxin-kx6000-shanghai.txt",
         {"\"vendor\": \"  Shanghai  \",", "\"family\": 7,", "\"model\": 59,",
          "\"code_name\": \"LuJiaZui\","}},
        // The recorded counter rate gives the clock; no register is recorded.
        {"pentium3-coppermine.txt",
         {"\"current_mhz\": 933,", "\"multiplier\": null,",
          "\"multiplier_reason\": \"not recorded in this dump\","}},
        // A processor without CPUID: nothing to decode, and why.
        {"golden-no-cpuid.txt",
         {"\"family\": null,", "\"family_reason\": \"this processor has no CPUID instruction\","}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dump);
        const RunResult r = Execute(kQuery, {"--json", "--cpu-dump", kFixtures + c.dump});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string lines;  // each line without its indent
        for (size_t at = 0; at < r.out.size();) {
            const size_t end = r.out.find('\n', at);
            const std::string line = r.out.substr(at, end - at);
            lines += line.substr(std::min(line.find_first_not_of(' '), line.size())) + "\n";
            at = end == std::string::npos ? r.out.size() : end + 1;
        }
        for (const char* line : c.lines)
            EXPECT_NE(lines.find("\n" + std::string(line) + "\n"), std::string::npos)
                << line << "\n"
                << r.out;
    }
}

// --output writes the file whole, the same text standard output gets; a file that cannot
// be written is said with status 4 and leaves nothing behind.
TEST(QueryOutput, WritesTheFileWholeOrSaysWhyNot)
{
    const fs::path folder = fs::temp_directory_path() / ("cq-out-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string dump = kFixtures + "golden-athlon-xp.txt";
    for (const char* form : {"--json", "--json=ids"}) {
        SCOPED_TRACE(form);
        const fs::path file = folder / "facts.json";
        {
            std::ofstream old(file);
            old << "an older, longer text that the new one replaces as a whole\n";
        }
        const RunResult printed = Execute(kQuery, {form, "--cpu-dump", dump});
        const RunResult written = Execute(kQuery, {form, "--cpu-dump", dump, "--output", file});
        EXPECT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(written.out, "");
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, printed.out);
    }
    const fs::path missing = folder / "no-such-folder" / "facts.json";
    const RunResult refused = Execute(kQuery, {"--json", "--cpu-dump", dump, "-o", missing});
    EXPECT_EQ(refused.status, 4);
    EXPECT_EQ(refused.err, "corvane-query: " + missing.string() +
                               ": cannot be written: No such file or directory\n");
    // Only the file written above: no temporary file left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    fs::remove_all(folder);
}

}  // namespace
