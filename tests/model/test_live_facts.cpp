// The running system's processor facts read from a sysfs tree: a synthetic one in a temp
// folder, and this machine's compared with what lscpu and the kernel's files say.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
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
    const fs::path path = fs::path(root) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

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
    Put(sys, "devices/system/cpu/possible", "0-7\n");
    Put(sys, "devices/system/cpu/online", "0-6\n");
    Put(sys, "devices/system/cpu/offline", "7\n");
    for (const CpuRow& row : kTwoSockets) {
        const std::string dir = "devices/system/cpu/cpu" + std::to_string(row.cpu) + "/";
        if (row.cpu == 7) continue;  // an offline processor has no topology
        Put(sys, dir + "topology/physical_package_id", std::to_string(row.package) + "\n");
        Put(sys, dir + "topology/die_id", std::to_string(row.die) + "\n");
        Put(sys, dir + "topology/core_id", std::to_string(row.core) + "\n");
        Put(sys, dir + "topology/thread_siblings_list", std::string(row.siblings) + "\n");
        Put(sys, dir + "microcode/version", "0x2b000603\n");
        Put(sys, dir + "cpufreq/scaling_cur_freq", std::to_string(2000000 + row.cpu) + "\n");
        Put(sys, dir + "cpufreq/cpuinfo_min_freq", "800000\n");
        Put(sys, dir + "cpufreq/cpuinfo_max_freq", "3900000\n");
    }
    Put(sys, "devices/system/cpu/vulnerabilities/spectre_v2",
        "Mitigation: Enhanced / Automatic IBRS; IBPB: conditional\n");
    Put(sys, "devices/system/cpu/vulnerabilities/meltdown", "Not affected\n");
}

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
    for (const Case& c : cases) EXPECT_EQ(ParseCpuList(c.text), c.cpus) << '"' << c.text << '"';
}

TEST(LiveFacts, SyntheticTreeGivesTopologyMicrocodeFrequenciesAndVulnerabilities)
{
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string sys = folder.Path("sys");
    WriteTwoSockets(sys);

    const LiveFacts facts = ReadLiveFacts(sys);
    ASSERT_TRUE(facts.available) << facts.reason;
    ASSERT_EQ(facts.processors.size(), 8u);
    for (const CpuRow& row : kTwoSockets) {
        const LiveProcessor& p = facts.processors[static_cast<size_t>(row.cpu)];
        EXPECT_EQ(p.cpu, row.cpu);
        if (row.cpu == 7) {
            EXPECT_FALSE(p.online);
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
    EXPECT_EQ(facts.dies, 2);
    EXPECT_EQ(facts.cores, 4);
    EXPECT_EQ(facts.threads, 7);
    ASSERT_EQ(facts.vulnerabilities.size(), 2u);
    EXPECT_EQ(facts.vulnerabilities[0].name, "meltdown");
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
    EXPECT_EQ(facts.threads, 2);
    EXPECT_TRUE(facts.vulnerabilities.empty());
}

TEST(LiveFacts, MissingTreeSaysWhatIsMissing)
{
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const LiveFacts facts = ReadLiveFacts(folder.Path("nothing"));
    EXPECT_FALSE(facts.available);
    EXPECT_NE(facts.reason.find("devices/system/cpu/possible does not exist"), std::string::npos)
        << facts.reason;
    EXPECT_TRUE(facts.processors.empty());
    EXPECT_EQ(facts.threads, -1);
}

// ---- this machine -------------------------------------------------------------------------

// The output of a shell command; nullopt when it does not run or fails.
std::optional<std::string> Output(const std::string& command)
{
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    if (::pclose(pipe) != 0) return std::nullopt;
    return text;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

// lscpu's parsable rows (comment lines left out), every processor.
std::vector<std::vector<std::string>> LscpuRows(const std::string& columns)
{
    std::vector<std::vector<std::string>> rows;
    const std::optional<std::string> text = Output("lscpu -a -p=" + columns);
    if (!text) return rows;
    std::stringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') rows.push_back(Fields(line));
    }
    return rows;
}

TEST(LiveFactsOnThisMachine, TopologyAndFrequenciesEqualLscpu)
{
    const std::vector<std::vector<std::string>> rows = LscpuRows("CPU,CORE,SOCKET,ONLINE");
    if (rows.empty()) GTEST_SKIP() << "lscpu -p does not run here";
    const LiveFacts facts = ReadLiveFacts();
    ASSERT_TRUE(facts.available) << facts.reason;

    std::map<int, bool> online;
    std::set<int> sockets;
    std::set<std::pair<int, int>> cores;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 4u);
        const int cpu = std::stoi(row[0]);
        online[cpu] = row[3] == "Y" || row[3] == "yes";
        if (online[cpu] && !row[1].empty() && !row[2].empty()) {
            sockets.insert(std::stoi(row[2]));
            cores.insert({std::stoi(row[2]), std::stoi(row[1])});
        }
    }
    std::map<int, bool> ours;
    for (const LiveProcessor& p : facts.processors) ours[p.cpu] = p.online;
    EXPECT_EQ(ours, online);
    int threads = 0;
    for (const auto& [cpu, on] : online) threads += on ? 1 : 0;
    EXPECT_EQ(facts.threads, threads);
    if (!sockets.empty()) {
        EXPECT_EQ(facts.packages, static_cast<int>(sockets.size()));
        EXPECT_EQ(facts.cores, static_cast<int>(cores.size()));
    }

    // The kernel's frequency limits, where it exposes them (lscpu prints MHz).
    const std::vector<std::vector<std::string>> mhz = LscpuRows("CPU,MAXMHZ,MINMHZ");
    int compared = 0;
    for (const auto& row : mhz) {
        if (row.size() != 3 || row[1].empty()) continue;
        const int cpu = std::stoi(row[0]);
        for (const LiveProcessor& p : facts.processors) {
            if (p.cpu != cpu || p.maximumKHz < 0) continue;
            EXPECT_NEAR(p.maximumKHz / 1000.0, std::stod(row[1]), 1.0) << "processor " << cpu;
            EXPECT_NEAR(p.minimumKHz / 1000.0, std::stod(row[2]), 1.0) << "processor " << cpu;
            ++compared;
        }
    }
    if (compared == 0) std::printf("[   NOTE   ] no cpufreq limits on this machine\n");
}

// lscpu writes "Mitigation; Retpolines; STIBP disabled" where the kernel's file says
// "Mitigation: Retpolines; STIBP: disabled", and "Spectre v2" for "spectre_v2": compared
// without the punctuation and the case.
std::string Normalized(const std::string& text)
{
    std::string plain;
    for (char c : text) {
        if (c == ':' || c == ';') continue;
        if (c == '_') c = ' ';
        plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return plain;
}

TEST(LiveFactsOnThisMachine, VulnerabilitiesEqualLscpu)
{
    const std::optional<std::string> text = Output("lscpu");
    if (!text) GTEST_SKIP() << "lscpu does not run here";
    std::map<std::string, std::string> listed;
    std::stringstream in(*text);
    std::string line;
    const std::string prefix = "Vulnerability ";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        const size_t colon = line.find(':');
        const size_t value = line.find_first_not_of(' ', colon + 1);
        listed[Normalized(line.substr(prefix.size(), colon - prefix.size()))] =
            Normalized(value == std::string::npos ? "" : line.substr(value));
    }
    if (listed.empty()) GTEST_SKIP() << "this machine lists no vulnerabilities";

    std::map<std::string, std::string> ours;
    for (const Vulnerability& v : ReadLiveFacts().vulnerabilities) {
        ours[Normalized(v.name)] = Normalized(v.status);
    }
    EXPECT_EQ(ours, listed);
}

TEST(LiveFactsOnThisMachine, MicrocodeEqualsTheKernelsFiles)
{
    const LiveFacts facts = ReadLiveFacts();
    ASSERT_TRUE(facts.available) << facts.reason;
    int compared = 0;
    for (const LiveProcessor& p : facts.processors) {
        if (!p.online) continue;
        std::optional<std::string> kernel = Output("cat /sys/devices/system/cpu/cpu" +
                                                   std::to_string(p.cpu) + "/microcode/version");
        if (!kernel) {
            kernel = Output("awk -F': *' '/^processor/{p=$2} /^microcode/ && p==" +
                            std::to_string(p.cpu) + "{print $2}' /proc/cpuinfo");
        }
        while (kernel && !kernel->empty() && kernel->back() == '\n') kernel->pop_back();
        if (!kernel || kernel->empty()) {
            EXPECT_TRUE(p.microcode.empty()) << p.cpu;
            continue;
        }
        EXPECT_EQ(p.microcode, *kernel) << "processor " << p.cpu;
        ++compared;
    }
    if (compared == 0) GTEST_SKIP() << "this machine does not expose the microcode revision";
}

}  // namespace
