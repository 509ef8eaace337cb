/*
 * Holds the usage text of corvane-query and turns its arguments into QueryOptions. Arguments are
 * read left to right: a later format switch replaces an earlier one, and the first bad argument
 * stops parsing with a message. A value option takes its value either after '=' in the same
 * argument or from the next argument, which is then consumed.
 */
#include "query_options.h"

#include <charconv>
#include <string>

#include "platform/cpu_set.h"

// The option list and exit statuses described here must stay in step with the parser below and the
// Exit codes of corvane-query.
const char kQueryUsage[] =
    "Usage: corvane-query [--cpu N] [--json[=ids] | --prometheus | --ansible-facts]\n"
    "                     [--refresh] [--cpu-dump FILE] [--output FILE]\n"
    "\n"
    "Loads the Corvane engine (libCorvane.so), selects logical processor N and\n"
    "prints every property the engine answers.\n"
    "\n"
    "  --cpu N          logical processor to select by number, any the system\n"
    "                   (or the dump) has (default 0)\n"
    "  --json           one JSON object with named fields: vendor, family, model,\n"
    "                   stepping, name, code_name, platform, process, clocks,\n"
    "                   caches, flags, topology, and why each empty value is empty\n"
    "                   (\"schema\": 1; see kestrix.schema.json)\n"
    "  --json=ids       one JSON object keyed by property id (\"0x1001\" ...)\n"
    "  --prometheus     the same details in Prometheus' text format, for\n"
    "                   node_exporter's textfile collector (kestrix_cpu_info,\n"
    "                   clocks in hertz, caches in bytes, packages, cores, threads)\n"
    "  --ansible-facts  the same details as an Ansible local facts file (JSON, for\n"
    "                   /etc/ansible/facts.d/kestrix.fact)\n"
    "  --refresh        also ask the ids that measure or read again\n"
    "                   (0x102A, 0x102B, 0x1068, 0x1200)\n"
    "  --cpu-dump FILE  identify the processor of a CPUID dump file instead of\n"
    "                   this machine's (same as KESTRIX_CPU_DUMP=FILE)\n"
    "  --output FILE    write FILE whole (a new file renamed over the old one)\n"
    "                   instead of printing\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 ok, 1 engine library not found, 2 bad arguments (also a\n"
    "--cpu past the dump's last processor), 3 dump file error, 4 the output\n"
    "(standard output or --output FILE) could not be written, 5 the processor\n"
    "cannot be read (offline, not on this machine, or not one this program may\n"
    "run on).\n";

namespace {

// Accepts only a whole decimal number from 0 to CpuSet::kLimit - 1. "12" passes, while "", "1x", "
// 3" and out-of-range values fail; from_chars takes no leading '+', and a negative number is
// caught by the value < 0 test.
bool ParseCpu(const std::string& text, int* cpu)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0 || value >= CpuSet::kLimit) return false;
    *cpu = value;
    return true;
}

}  // namespace

bool ParseQueryOptions(const std::vector<std::string>& args, QueryOptions* options,
                       std::string* error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Reads an option's value: "--cpu=3" gives "3" from the same argument, while "--cpu 3"
        // takes the next argument and moves i past it. A name at the end with no value after it is
        // an error. "--cpu=" gives an empty value, which each caller rejects.
        auto value = [&](const char* name, std::string* out) {
            const std::string prefix = std::string(name) + "=";
            if (a.rfind(prefix, 0) == 0) {
                *out = a.substr(prefix.size());
                return true;
            }
            if (i + 1 >= args.size()) {
                *error = std::string(name) + " needs a value";
                return false;
            }
            *out = args[++i];
            return true;
        };
        // "--json=named" is a second spelling of --json. The exact --json= forms must be tested
        // before the general --json= prefix below, which rejects every other value.
        if (a == "--json" || a == "--json=named") {
            options->format = QueryFormat::Json;
        } else if (a == "--json=ids") {
            options->format = QueryFormat::PropertyJson;
        } else if (a == "--prometheus") {
            options->format = QueryFormat::Prometheus;
        } else if (a == "--ansible-facts") {
            options->format = QueryFormat::AnsibleFacts;
        } else if (a.rfind("--json=", 0) == 0) {
            *error = "--json takes no value or 'ids', not '" + a.substr(7) + "'";
            return false;
        } else if (a == "--output" || a == "-o" || a.rfind("--output=", 0) == 0) {
            if (!value("--output", &options->output)) return false;
            if (options->output.empty()) {
                *error = "--output needs a file name";
                return false;
            }
        } else if (a == "--refresh") {
            options->refresh = true;
        } else if (a == "--help" || a == "-h") {
            options->help = true;
        } else if (a == "--cpu" || a.rfind("--cpu=", 0) == 0) {
            std::string v;
            if (!value("--cpu", &v)) return false;
            if (!ParseCpu(v, &options->cpu)) {
                *error = "--cpu takes a processor number from 0 to " +
                         std::to_string(CpuSet::kLimit - 1) + ", not '" + v + "'";
                return false;
            }
        } else if (a == "--cpu-dump" || a.rfind("--cpu-dump=", 0) == 0) {
            if (!value("--cpu-dump", &options->cpuDump)) return false;
            if (options->cpuDump.empty()) {
                *error = "--cpu-dump needs a file name";
                return false;
            }
        } else {
            *error = "unknown argument '" + a + "'";
            return false;
        }
    }
    return true;
}
