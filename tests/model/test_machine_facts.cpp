// This machine's processor facts compared with what lscpu and the kernel's files say, each
// value skipped where the machine does not expose it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/live_facts.h"
#include "support/command_output.h"

namespace {

// Splits on commas and keeps the empty fields between them. getline drops a final empty field, so
// the last statement adds it back: "3,,," gives the four fields "3", "", "" and "" rather than
// three.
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
    // -a includes offline processors, and -p= gives one comma-separated row per processor in the
    // column order asked for.
    const std::optional<std::string> text = CommandOutput("lscpu -a -p=" + columns);
    if (!text) return rows;
    std::stringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        // Lines starting with '#' are lscpu's header comments, and blank lines carry no row.
        if (!line.empty() && line[0] != '#') rows.push_back(Fields(line));
    }
    return rows;
}

TEST(LiveFactsOnThisMachine, TopologyAndFrequenciesEqualLscpu)
{
    // Offline processors may have empty CORE and SOCKET fields, so they count only toward the
    // online map below.
    const std::vector<std::vector<std::string>> rows = LscpuRows("CPU,CORE,SOCKET,ONLINE");
    if (rows.empty()) GTEST_SKIP() << "lscpu -p does not run here";
    const LiveFacts facts = ReadLiveFacts();
    ASSERT_TRUE(facts.available) << facts.reason;

    std::map<int, bool> online;
    std::set<int> sockets;
    std::set<std::pair<int, int>> cores;
    for (const auto& row : rows) {
        // Four columns were requested, and Fields keeps trailing empty columns, so every row must
        // split into exactly four fields.
        ASSERT_EQ(row.size(), 4u);
        const int cpu = std::stoi(row[0]);
        // Both spellings of the online column are taken as online.
        online[cpu] = row[3] == "Y" || row[3] == "yes";
        if (online[cpu] && !row[1].empty() && !row[2].empty()) {
            sockets.insert(std::stoi(row[2]));
            // Cores are keyed by (socket, core) because core ids repeat across sockets, as in the
            // reader's own count.
            cores.insert({std::stoi(row[2]), std::stoi(row[1])});
        }
    }
    std::map<int, bool> ours;
    for (const LiveProcessor& p : facts.processors) ours[p.cpu] = p.online;
    // Map equality checks both that the same processor numbers appear and that each has the same
    // online state.
    EXPECT_EQ(ours, online);
    int threads = 0;
    for (const auto& [cpu, on] : online) threads += on ? 1 : 0;
    EXPECT_EQ(facts.threads, threads);
    // When no online processor has a socket, the package and core counts have nothing to compare
    // against, so they are skipped.
    if (!sockets.empty()) {
        EXPECT_EQ(facts.packages, static_cast<int>(sockets.size()));
        EXPECT_EQ(facts.cores, static_cast<int>(cores.size()));
    }

    // The kernel's frequency limits, where it exposes them (lscpu prints MHz).
    const std::vector<std::vector<std::string>> mhz = LscpuRows("CPU,MAXMHZ,MINMHZ");
    int compared = 0;
    for (const auto& row : mhz) {
        // An empty maximum means the kernel exposes no frequency limit for that processor.
        if (row.size() != 3 || row[1].empty()) continue;
        const int cpu = std::stoi(row[0]);
        for (const LiveProcessor& p : facts.processors) {
            // A negative maximumKHz means the reader found no limit, so such a processor is not
            // compared.
            if (p.cpu != cpu || p.maximumKHz < 0) continue;
            // kHz divided by 1000 gives MHz, so 3900000 becomes 3900.0. The 1 MHz tolerance
            // absorbs lscpu's rounding.
            EXPECT_NEAR(p.maximumKHz / 1000.0, std::stod(row[1]), 1.0) << "processor " << cpu;
            EXPECT_NEAR(p.minimumKHz / 1000.0, std::stod(row[2]), 1.0) << "processor " << cpu;
            ++compared;
        }
    }
    // This prints a note instead of skipping, because the topology checks above have already run.
    if (compared == 0) std::printf("[   NOTE   ] no cpufreq limits on this machine\n");
}

// The thread siblings of each processor give lscpu's threads per core.
TEST(LiveFactsOnThisMachine, ThreadSiblingsGiveLscpusThreadsPerCore)
{
    const std::optional<std::string> text = CommandOutput("lscpu");
    if (!text) GTEST_SKIP() << "lscpu does not run here";
    const std::string field = "Thread(s) per core:";
    const size_t at = text->find(field);
    if (at == std::string::npos) GTEST_SKIP() << "lscpu shows no threads per core";
    // stoi skips the blanks after the colon and stops at the line end.
    const int perCore = std::stoi(text->substr(at + field.size()));

    size_t most = 0;
    for (const LiveProcessor& p : ReadLiveFacts().processors) {
        // lscpu gives one figure, so it is compared with the largest sibling list of any online
        // processor.
        if (p.online) most = std::max(most, p.threadSiblings.size());
    }
    if (most == 0) GTEST_SKIP() << "this machine exposes no thread siblings";
    EXPECT_EQ(static_cast<int>(most), perCore);
}

// lscpu writes "Mitigation; Retpolines; STIBP disabled" where the kernel's file says
// "Mitigation: Retpolines; STIBP: disabled", and "Spectre v2" for "spectre_v2": compared
// without the punctuation and the case.
std::string Normalized(const std::string& text)
{
    // Removing ':' and ';', turning '_' into a blank and lowering the case makes both spellings
    // "mitigation retpolines stibp disabled", and "spectre_v2" becomes "spectre v2".
    std::string plain;
    for (char c : text) {
        if (c == ':' || c == ';') continue;
        if (c == '_') c = ' ';
        // The char is cast to unsigned char before tolower, because a negative value other than
        // EOF is not a valid argument.
        plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return plain;
}

TEST(LiveFactsOnThisMachine, VulnerabilitiesEqualLscpu)
{
    const std::optional<std::string> text = CommandOutput("lscpu");
    if (!text) GTEST_SKIP() << "lscpu does not run here";
    std::map<std::string, std::string> listed;
    std::stringstream in(*text);
    std::string line;
    const std::string prefix = "Vulnerability ";
    while (std::getline(in, line)) {
        // rfind at position 0 is a starts-with test: it can only match at the start of the line.
        if (line.rfind(prefix, 0) != 0) continue;
        const size_t colon = line.find(':');
        // This is the first non-blank after the colon. When nothing follows, it is npos and the
        // status becomes empty.
        const size_t value = line.find_first_not_of(' ', colon + 1);
        // The name is the text between the prefix and the colon, such as "Spectre v2", normalized
        // like the reader's file names.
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
        // The sysfs file is tried first. When it gives nothing, the microcode line of this
        // processor's block in /proc/cpuinfo is used instead.
        std::optional<std::string> kernel = CommandOutput(
            "cat /sys/devices/system/cpu/cpu" + std::to_string(p.cpu) + "/microcode/version");
        if (!kernel) {
            // awk remembers the number from each "processor" line and prints the microcode value
            // only inside the block whose number equals p.cpu.
            kernel = CommandOutput("awk -F': *' '/^processor/{p=$2} /^microcode/ && p==" +
                                   std::to_string(p.cpu) + "{print $2}' /proc/cpuinfo");
        }
        while (kernel && !kernel->empty() && kernel->back() == '\n') kernel->pop_back();
        // When neither source names a revision, the reader must leave the microcode empty rather
        // than invent one.
        if (!kernel || kernel->empty()) {
            EXPECT_TRUE(p.microcode.empty()) << p.cpu;
            continue;
        }
        EXPECT_EQ(p.microcode, *kernel) << "processor " << p.cpu;
        ++compared;
    }
    // The test is skipped only when no online processor had a revision to compare.
    if (compared == 0) GTEST_SKIP() << "this machine does not expose the microcode revision";
}

}  // namespace
