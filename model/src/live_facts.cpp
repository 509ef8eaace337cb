/*
 * Reads processor facts from a sysfs tree rooted at sysRoot: which processors exist and are
 * online, their package, die and core ids, thread siblings, microcode, frequencies and the
 * vulnerability status files. ReadLiveFacts takes the present list (or else the possible one),
 * parses it with ParseCpuList, reads each processor's folder, and then lets Count derive the
 * totals from the online processors. The proc/cpuinfo beside sysRoot is read only as a microcode
 * fallback. Unreadable values become -1 or empty, and only a missing or empty processor list
 * leaves the facts unavailable, with a reason.
 */
#include "model/live_facts.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace {

namespace fs = std::filesystem;

// The first line of a small kernel file without its line end; nullopt when unreadable.
std::optional<std::string> FirstLine(const fs::path& path)
{
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    // An empty file reads as an empty string, not nullopt, because getline then sets only failbit
    // and only badbit counts as unreadable.
    if (in.bad()) return std::nullopt;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

std::optional<long> ReadLong(const fs::path& path)
{
    const std::optional<std::string> line = FirstLine(path);
    if (!line || line->empty()) return std::nullopt;
    long value = 0;
    const char* end = line->data() + line->size();
    const auto [ptr, ec] = std::from_chars(line->data(), end, value);
    // The whole line must be a number, so "12 kHz" gives nullopt rather than 12.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

int ReadId(const fs::path& path)
{
    const std::optional<long> value = ReadLong(path);
    // Negative and unreadable ids both become -1, which Count treats as unknown.
    return value && *value >= 0 ? static_cast<int>(*value) : -1;
}

std::string Trimmed(std::string_view text)
{
    // Only spaces and tabs are stripped at the front, while line ends are also stripped at the
    // back.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// The "microcode" line of each processor block of cpuinfo, by processor number.
std::map<int, std::string> CpuinfoMicrocode(const fs::path& cpuinfo)
{
    std::map<int, std::string> revisions;
    std::ifstream in(cpuinfo);
    std::string line;
    int processor = -1;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = Trimmed(std::string_view(line).substr(0, colon));
        const std::string value = Trimmed(std::string_view(line).substr(colon + 1));
        if (key == "processor") {
            // The processor number is reset before parsing, so if the number fails to parse, the
            // microcode lines of that block are dropped instead of going to the previous
            // processor.
            processor = -1;
            std::from_chars(value.data(), value.data() + value.size(), processor);
        } else if (key == "microcode" && processor >= 0) {
            revisions[processor] = value;
        }
    }
    return revisions;
}

std::vector<Vulnerability> ReadVulnerabilities(const fs::path& folder)
{
    std::vector<Vulnerability> found;
    std::error_code ec;
    // A missing folder sets ec and yields an empty list. Files that cannot be read are skipped,
    // and sorting by name makes the order independent of directory order.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::optional<std::string> status = FirstLine(entry.path());
        if (status) found.push_back({entry.path().filename().string(), *status});
    }
    std::sort(found.begin(), found.end(),
              [](const Vulnerability& a, const Vulnerability& b) { return a.name < b.name; });
    return found;
}

// Counts only online processors, as distinct ids nested in their parents; a core is keyed by
// package, die and core, since core ids repeat across packages. Example: two packages with die 0
// and cores 0–3, two threads per core, give threads 16, packages 2, dies 2 and cores 8. One online
// processor without a package id leaves only threads set, and the die and core counts each need
// all their own ids.
void Count(LiveFacts& facts)
{
    std::set<int> packages;
    std::set<std::pair<int, int>> dies;
    std::set<std::tuple<int, int, int>> cores;
    bool packageKnown = true;
    bool dieKnown = true;
    bool coreKnown = true;
    int threads = 0;
    for (const LiveProcessor& p : facts.processors) {
        if (!p.online) continue;
        ++threads;
        packageKnown = packageKnown && p.package >= 0;
        dieKnown = dieKnown && p.die >= 0;
        coreKnown = coreKnown && p.core >= 0;
        packages.insert(p.package);
        dies.insert({p.package, p.die});
        cores.insert({p.package, p.die, p.core});
    }
    // With nothing online, every count keeps its default.
    if (threads == 0) return;
    facts.threads = threads;
    if (!packageKnown) return;
    facts.packages = static_cast<int>(packages.size());
    if (dieKnown) facts.dies = static_cast<int>(dies.size());
    if (coreKnown) facts.cores = static_cast<int>(cores.size());
}

}  // namespace

// Parses the kernel's list format, so "0-3,8,10-11" gives 0,1,2,3,8,10,11, sorted and without
// duplicates. Any malformed item makes the whole result empty: an empty item, a negative start, a
// reversed range or trailing text.
std::vector<int> ParseCpuList(std::string_view list)
{
    std::vector<int> cpus;
    while (!list.empty() && (list.back() == '\n' || list.back() == ' ')) list.remove_suffix(1);
    if (list.empty()) return cpus;
    size_t start = 0;
    // Using <= lets the item after the last comma be parsed; a trailing comma leaves an empty item
    // that fails and empties the list.
    while (start <= list.size()) {
        // min maps npos to the end, so the last item ends at the string's end.
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view range = list.substr(start, comma - start);
        const size_t dash = range.find('-');
        int first = 0;
        int last = 0;
        const std::string_view a = range.substr(0, dash);
        auto r = std::from_chars(a.data(), a.data() + a.size(), first);
        if (r.ec != std::errc() || r.ptr != a.data() + a.size() || first < 0) return {};
        last = first;
        if (dash != std::string_view::npos) {
            const std::string_view b = range.substr(dash + 1);
            r = std::from_chars(b.data(), b.data() + b.size(), last);
            if (r.ec != std::errc() || r.ptr != b.data() + b.size() || last < first) return {};
        }
        for (int cpu = first; cpu <= last; ++cpu) cpus.push_back(cpu);
        start = comma + 1;
    }
    std::sort(cpus.begin(), cpus.end());
    cpus.erase(std::unique(cpus.begin(), cpus.end()), cpus.end());
    return cpus;
}

LiveFacts ReadLiveFacts(const std::string& sysRoot)
{
    LiveFacts facts;
    const fs::path root = fs::path(sysRoot) / "devices/system/cpu";
    // A processor that is not present (a free hot-plug slot) can never come online: the
    // present ones are listed, all possible ones only when the kernel does not say which.
    std::optional<std::string> present = FirstLine(root / "present");
    const char* listName = "present";
    // A present list that can be read but parses to nothing also falls back to possible.
    if (!present || ParseCpuList(*present).empty()) {
        present = FirstLine(root / "possible");
        listName = "possible";
    }
    if (!present) {
        std::error_code ec;
        facts.reason = (root / "possible").string() +
                       (fs::exists(root / "possible", ec) ? " cannot be read" : " does not exist");
        return facts;
    }
    std::vector<int> cpus = ParseCpuList(*present);
    if (cpus.empty()) {
        facts.reason = (root / listName).string() + " lists no processor";
        return facts;
    }
    facts.available = true;

    const std::optional<std::string> onlineList = FirstLine(root / "online");
    // Without the list (an old kernel) every possible processor counts as online.
    const std::vector<int> online = onlineList ? ParseCpuList(*onlineList) : cpus;
    const std::map<int, std::string> cpuinfoMicrocode =
        CpuinfoMicrocode(fs::path(sysRoot).parent_path() / "proc/cpuinfo");

    for (int cpu : cpus) {
        const fs::path dir = root / ("cpu" + std::to_string(cpu));
        LiveProcessor p;
        p.cpu = cpu;
        // binary_search relies on ParseCpuList returning a sorted list; cpus, used when online is
        // absent, is sorted too.
        p.online = std::binary_search(online.begin(), online.end(), cpu);
        p.package = ReadId(dir / "topology/physical_package_id");
        p.die = ReadId(dir / "topology/die_id");
        p.core = ReadId(dir / "topology/core_id");
        if (const auto siblings = FirstLine(dir / "topology/thread_siblings_list")) {
            p.threadSiblings = ParseCpuList(*siblings);
        }
        // The sysfs microcode version is preferred, and the cpuinfo line fills in only when that
        // file is missing.
        if (const auto version = FirstLine(dir / "microcode/version")) {
            p.microcode = *version;
        } else if (const auto it = cpuinfoMicrocode.find(cpu); it != cpuinfoMicrocode.end()) {
            p.microcode = it->second;
        }
        // The values are in kHz as the kernel gives them, and -1 marks a processor with no
        // readable cpufreq file.
        p.currentKHz = ReadLong(dir / "cpufreq/scaling_cur_freq").value_or(-1);
        p.minimumKHz = ReadLong(dir / "cpufreq/cpuinfo_min_freq").value_or(-1);
        p.maximumKHz = ReadLong(dir / "cpufreq/cpuinfo_max_freq").value_or(-1);
        facts.processors.push_back(std::move(p));
    }
    facts.vulnerabilities = ReadVulnerabilities(root / "vulnerabilities");
    Count(facts);
    return facts;
}
