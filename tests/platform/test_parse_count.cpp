// Each run reads and parses a replayed dump once: the program parses it and hands the
// engine library the parsed dump. Runs the test builds of the programs whose parser
// counts its parses and says at exit how many there were.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/dump_text.h"
#include "support/temp_folder.h"

namespace {

struct ProgramRun {
    int status = -1;
    std::string errors;  // standard error
};

ProgramRun RunShell(const std::string& command)
{
    ProgramRun run;
    FILE* pipe = ::popen((command + " 2>&1 >/dev/null").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.errors.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Four processors, each with a recorded time-stamp rate.
std::string FourProcessors()
{
    DumpText d;
    for (int i = 0; i < 4; ++i)
        d.Cpu().Vendor("GenuineIntel", 2).Leaf(1, 0xF29, 0x00010809, 0, 0x3FEBFBFF).TscHz(2.4e9);
    return d.str();
}

struct Case {
    const char* name;
    const char* program;  // in the counted folder
    const char* arguments;
    bool dumpInVariable;  // KESTRIX_CPU_DUMP instead of --cpu-dump
    unsigned parses;
};

TEST(ParseCount, ReplayParsesItsDumpOnce)
{
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string dump = folder.Write("four.txt", FourProcessors());
    const std::string environment =
        "env -u KESTRIX_CPU_DUMP QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 HOME=" +
        Quoted(folder.path()) + " XDG_CONFIG_HOME=" + Quoted(folder.Path("config")) +
        " XDG_CACHE_HOME=" + Quoted(folder.Path("cache")) + " ";

    std::vector<Case> cases = {
        // name                       program          arguments      variable parses
        {"QueryDumpArgument", "corvane-query", "", false, 1},
        {"QueryDumpVariable", "corvane-query", "", true, 1},
        {"QueryLastProcessor", "corvane-query", "--cpu 3", false, 1},
        {"QueryThisMachine", "corvane-query", "", false, 0},
    };
#ifdef KESTRIX_COUNTED_GUI
    cases.push_back({"ReportDumpArgument", "Kestrix", "--report", false, 1});
    cases.push_back({"ReportDumpVariable", "Kestrix", "--report", true, 1});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool withDump = c.parses > 0;
        std::string command = environment;
        if (withDump && c.dumpInVariable) command += "KESTRIX_CPU_DUMP=" + Quoted(dump) + " ";
        command += Quoted(std::string(KESTRIX_COUNTED_DIR) + "/" + c.program) + " " + c.arguments;
        if (withDump && !c.dumpInVariable) command += " --cpu-dump " + Quoted(dump);

        const ProgramRun run = RunShell(command);

        EXPECT_EQ(run.status, 0) << run.errors;
        const std::string expected = "dump parses: " + std::to_string(c.parses) + "\n";
        EXPECT_TRUE(run.errors.ends_with(expected)) << run.errors;
    }
}

}  // namespace
