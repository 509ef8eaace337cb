// What the running Linux system says about its processors (sysfs and procfs), beside
// what CPUID says. Only the live machine has these facts: a replayed dump has none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct LiveProcessor {
    int cpu = -1;                     // logical processor number as the kernel counts it
    bool online = false;              // offline processors are listed but never selected
    int package = -1;                 // topology/physical_package_id; -1 when not exposed
    int die = -1;                     // topology/die_id
    int core = -1;                    // topology/core_id
    std::vector<int> threadSiblings;  // topology/thread_siblings_list; empty when not exposed
    std::string microcode;            // "0x..." as the kernel reports it; empty when not exposed
    long currentKHz = -1;             // cpufreq scaling_cur_freq
    long minimumKHz = -1;             // cpufreq cpuinfo_min_freq
    long maximumKHz = -1;             // cpufreq cpuinfo_max_freq
};

struct Vulnerability {
    std::string name;    // the file name under vulnerabilities/, e.g. "spectre_v2"
    std::string status;  // its one line, e.g. "Mitigation: Retpolines; ..."
};

struct LiveFacts {
    bool available = false;  // false: nothing was read; `reason` says why
    std::string reason;
    std::vector<LiveProcessor> processors;       // every possible processor, online or not
    std::vector<Vulnerability> vulnerabilities;  // sorted by name
    // Counts over the online processors; -1 when the system does not expose them.
    int packages = -1;
    int dies = -1;
    int cores = -1;
    int threads = -1;
};

// Reads the facts below `sysRoot` (the system's /sys; tests pass a folder tree). The
// microcode falls back to the "microcode" lines of cpuinfo in the "proc" folder beside
// `sysRoot` (/proc for /sys).
LiveFacts ReadLiveFacts(const std::string& sysRoot = "/sys");

// The kernel's processor list form, "0-3,8,10-11"; empty for an empty or malformed list.
std::vector<int> ParseCpuList(std::string_view list);
