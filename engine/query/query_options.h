// Command line of corvane-query.
#pragma once

#include <string>
#include <vector>

struct QueryOptions {
    int cpu = 0;
    bool json = false;
    bool refresh = false;
    bool help = false;
    std::string cpuDump;  // empty: KESTRIX_CPU_DUMP or the real processor
};

// Parses argv[1..]; returns false with a message in *error on bad arguments.
bool ParseQueryOptions(const std::vector<std::string>& args, QueryOptions* options,
                       std::string* error);

extern const char kQueryUsage[];
