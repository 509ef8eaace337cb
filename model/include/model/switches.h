// The command line: the Windows-style switches "/P", "/E", "/Q", "/R", "/S", "/F", "/V"
// (also with "-", any case) and the Linux long options. A pure function of the
// arguments and the processor count.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the switch loop does, in command-line order.
enum class SwitchAction {
    End,            // "/E": end once start-up is done
    QuickSave,      // "/Q": show the window and save "temp.png"
    RealTimeClock,  // "/R": open the Real Time Clock window at the end of start-up
    SaveReport,     // "/S": write "temp.txt"
    Fid,            // "/F<n>": FID code
    Vid,            // "/V<n>": VID code
};

struct SwitchStep {
    SwitchAction action;
    int value = 0;  // the number of "/F" or "/V"; 0 for the others

    bool operator==(const SwitchStep&) const = default;
};

struct Switches {
    int cpuIndex = 0;               // 0-based, from the first "/P"
    std::vector<SwitchStep> steps;  // every Windows-style switch but "/P", in order
    bool end = false;               // "/E" given
    bool realTimeClock = false;     // "/R" given
    int fid = -1;                   // the last "/F"; -1 when absent
    int vid = -1;                   // the last "/V"; -1 when absent

    bool help = false;     // --help or -h
    bool version = false;  // --version
    bool report = false;   // --report
    bool details = false;  // --details
    bool json = false;     // --json
    std::string cpuDump;   // --cpu-dump FILE; empty when absent
    std::string error;     // the first bad long option, as a message; empty if none
    // The arguments that are no switch the program knows, in order; they are ignored.
    std::vector<std::string> unknown;
};

// `args` is the whole argument vector, the program name first. Of the program name only
// its file name is examined, so a folder such as "/var" or "/pkg" is not taken for a switch.
Switches ParseSwitches(const std::vector<std::string>& args, unsigned processorCount);

// The --help text.
std::string SwitchUsage(std::string_view programName);
