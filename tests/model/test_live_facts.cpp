// The running system's processor facts read from a sysfs tree: a synthetic one in a temp
// folder, and this machine's compared with what lscpu and the kernel's files say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/live_facts.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Writes `text` to `root/relative`, making the folders on the way.
void Put(const std::string& root, const std::string& relative, const std::string& text)
{
    // The relative part can span several folders, such as
    // "devices/system/cpu/cpu3/topology/core_id", so every parent folder is created before the
    // file is opened.
    const fs::path path = fs::path(root) / relative;
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // any later read. Binary mode keeps each "\n" exactly as written.
    std::ofstream(path, std::ios::binary) << text;
}

// One processor's topology as the synthetic tree writes it. `siblings` is in the kernel's list
// form, and the reading test parses it with ParseCpuList before comparing.
struct CpuRow {
    int cpu;
    int package;
    int die;
    int core;
    const char* siblings;
};

// Two packages, one die each, two cores of two threads each; processor 7 is offline.
// clang-format off
constexpr CpuRow kTwoSockets[] = {
    {0, 0, 0, 0, "0,4"}, {1, 0, 0, 1, "1,5"}, {2, 1, 0, 0, "2,6"}, {3, 1, 0, 1, "3,7"},
    {4, 0, 0, 0, "0,4"}, {5, 0, 0, 1, "1,5"}, {6, 1, 0, 0, "2,6"}, {7, 1, 0, 1, "3,7"},
};
// clang-format on

void WriteTwoSockets(const std::string& sys)
{
    // The test below expects eight processors, not 32, so slots listed only in possible must not
    // become processors.
    Put(sys, "devices/system/cpu/possible", "0-31\n");  // free hot-plug slots from 8 up
    Put(sys, "devices/system/cpu/present", "0-7\n");
    Put(sys, "devices/system/cpu/online", "0-6\n");
    // online and offline together cover the present range 0-7, with 7 in offline only.
    Put(sys, "devices/system/cpu/offline", "7\n");
    for (const CpuRow& row : kTwoSockets) {
        const std::string dir = "devices/system/cpu/cpu" + std::to_string(row.cpu) + "/";
        // cpu7 gets no folder at all. The reader must still list it from the cpu lists, with -1
        // and empty fields, as the checks for row 7 below expect.
        if (row.cpu == 7) continue;  // an offline processor has no topology
        Put(sys, dir + "topology/physical_package_id", std::to_string(row.package) + "\n");
        Put(sys, dir + "topology/die_id", std::to_string(row.die) + "\n");
        Put(sys, dir + "topology/core_id", std::to_string(row.core) + "\n");
        Put(sys, dir + "topology/thread_siblings_list", std::string(row.siblings) + "\n");
        Put(sys, dir + "microcode/version", "0x2b000603\n");
        // Each processor gets a different current frequency (cpu 3 gets 2000003 kHz), so a value
        // read for the wrong processor shows up as a mismatch.
        Put(sys, dir + "cpufreq/scaling_cur_freq", std::to_string(2000000 + row.cpu) + "\n");
        Put(sys, dir + "cpufreq/cpuinfo_min_freq", "800000\n");
        Put(sys, dir + "cpufreq/cpuinfo_max_freq", "3900000\n");
    }
    // spectre_v2 is written before meltdown, yet the test expects meltdown first, so the reader
    // must order the entries by name and not by the order of the files.
    Put(sys, "devices/system/cpu/vulnerabilities/spectre_v2",
        "Mitigation: Enhanced / Automatic IBRS; IBPB: conditional\n");
    Put(sys, "devices/system/cpu/vulnerabilities/meltdown", "Not affected\n");
}

// ParseCpuList must accept the kernel's comma-separated items and ranges. For any malformed text
// it must return an empty list rather than the items read before the fault.
TEST(LiveFacts, CpuListsReadAsTheKernelWritesThem)
{
    struct Case {
        const char* text;
        std::vector<int> cpus;
    };
    const Case cases[] = {
        {"0", {0}},
        {"0-3\n", {0, 1, 2, 3}},
        {"0,2-3,8", {0, 2, 3, 8}},
        {"62-65", {62, 63, 64, 65}},
        {"", {}},
        {"\n", {}},
        {"3-1", {}},   // reversed range
        {"0-", {}},    // cut short
        {"a", {}},     // not a number
        {"1,,2", {}},  // empty item
    };
    // The text is printed in quotes, so a failing empty or newline-only case stays visible in the
    // message.
    for (const Case& c : cases) EXPECT_EQ(ParseCpuList(c.text), c.cpus) << '"' << c.text << '"';
}

TEST(LiveFacts, SyntheticTreeGivesTopologyMicrocodeFrequenciesAndVulnerabilities)
{
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string sys = folder.Path("sys");
    WriteTwoSockets(sys);

    // The root passed in is the folder's "sys" subfolder, so every path written by WriteTwoSockets
    // is read relative to it.
    const LiveFacts facts = ReadLiveFacts(sys);
    ASSERT_TRUE(facts.available) << facts.reason;
    ASSERT_EQ(facts.processors.size(), 8u);
    for (const CpuRow& row : kTwoSockets) {
        // Indexing by cpu number requires the processors to come back in cpu order with no gaps,
        // the offline one included.
        const LiveProcessor& p = facts.processors[static_cast<size_t>(row.cpu)];
        EXPECT_EQ(p.cpu, row.cpu);
        if (row.cpu == 7) {
            EXPECT_FALSE(p.online);
            // -1 and an empty string mark a value the tree does not give, as distinct from zero.
            EXPECT_EQ(p.package, -1);
            EXPECT_EQ(p.core, -1);
            EXPECT_TRUE(p.microcode.empty());
            EXPECT_EQ(p.currentKHz, -1);
            continue;
        }
        EXPECT_TRUE(p.online) << row.cpu;
        EXPECT_EQ(p.package, row.package);
        EXPECT_EQ(p.die, row.die);
        EXPECT_EQ(p.core, row.core);
        EXPECT_EQ(p.threadSiblings, ParseCpuList(row.siblings));
        EXPECT_EQ(p.microcode, "0x2b000603");
        EXPECT_EQ(p.currentKHz, 2000000 + row.cpu);
        EXPECT_EQ(p.minimumKHz, 800000);
        EXPECT_EQ(p.maximumKHz, 3900000);
    }
    EXPECT_EQ(facts.packages, 2);
    // Both packages have die_id 0, yet two dies are expected, so a die is counted as a (package,
    // die) pair: (0,0) and (1,0).
    EXPECT_EQ(facts.dies, 2);
    // Core ids alone repeat (0 and 1 in each package). Counting (package, core) pairs gives (0,0),
    // (0,1), (1,0) and (1,1), which is 4.
    EXPECT_EQ(facts.cores, 4);
    // Seven, not eight: only online processors count as threads, and cpu7 is offline.
    EXPECT_EQ(facts.threads, 7);
    ASSERT_EQ(facts.vulnerabilities.size(), 2u);
    EXPECT_EQ(facts.vulnerabilities[0].name, "meltdown");
    // The trailing newline of the kernel file is not part of the status.
    EXPECT_EQ(facts.vulnerabilities[0].status, "Not affected");
    EXPECT_EQ(facts.vulnerabilities[1].name, "spectre_v2");
    EXPECT_EQ(facts.vulnerabilities[1].status,
              "Mitigation: Enhanced / Automatic IBRS; IBPB: conditional");
}

TEST(LiveFacts, MicrocodeFromCpuinfoWhenSysfsHasNone)
{
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string sys = folder.Path("sys");
    Put(sys, "devices/system/cpu/possible", "0-1\n");
    Put(sys, "devices/system/cpu/online", "0-1\n");
    // cpuinfo is placed beside the sys folder, at folder/proc/cpuinfo, so the reader is expected
    // to find it relative to the parent of the root it is given.
    Put(folder.path(), "proc/cpuinfo",
        "processor\t: 0\nvendor_id\t: GenuineIntel\nmicrocode\t: 0xf0\n\n"
        "processor\t: 1\nvendor_id\t: GenuineIntel\nmicrocode\t: 0xf4\n\n");

    const LiveFacts facts = ReadLiveFacts(sys);
    ASSERT_TRUE(facts.available) << facts.reason;
    ASSERT_EQ(facts.processors.size(), 2u);
    EXPECT_EQ(facts.processors[0].microcode, "0xf0");
    EXPECT_EQ(facts.processors[1].microcode, "0xf4");
    // No topology files: the counts are not known, only the threads.
    EXPECT_EQ(facts.packages, -1);
    EXPECT_EQ(facts.dies, -1);
    EXPECT_EQ(facts.cores, -1);
    // The thread count comes from the online list "0-1" alone, which needs no topology files.
    EXPECT_EQ(facts.threads, 2);
    // Without a vulnerabilities folder the list is empty, and the facts are still available.
    EXPECT_TRUE(facts.vulnerabilities.empty());
}

TEST(LiveFacts, MissingTreeSaysWhatIsMissing)
{
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    // This subfolder is never created, so not even the first cpu list can be read.
    const LiveFacts facts = ReadLiveFacts(folder.Path("nothing"));
    EXPECT_FALSE(facts.available);
    // The reason names the path relative to the root, so a reader of the message sees which kernel
    // file was sought.
    EXPECT_NE(facts.reason.find("devices/system/cpu/possible does not exist"), std::string::npos)
        << facts.reason;
    EXPECT_TRUE(facts.processors.empty());
    // When the facts are unavailable, the counts stay at -1 rather than 0.
    EXPECT_EQ(facts.threads, -1);
}

}  // namespace
