// Command line of corvane-query.
#pragma once

#include <string>
#include <vector>

// What is printed: every property by number (text or JSON), the named JSON object, or
// the same details for fleet tools (Prometheus' text format, an Ansible facts file).
enum class QueryFormat { Properties, PropertyJson, Json, Prometheus, AnsibleFacts };

struct QueryOptions {
    int cpu = 0;
    QueryFormat format = QueryFormat::Properties;
    std::string output;  // empty: standard output; otherwise written whole to this file
    bool refresh = false;
    bool help = false;
    std::string cpuDump;  // empty: KESTRIX_CPU_DUMP or the real processor
};

// Parses argv[1..]; returns false with a message in *error on bad arguments.
bool ParseQueryOptions(const std::vector<std::string>& args, QueryOptions* options,
                       std::string* error);

extern const char kQueryUsage[];
