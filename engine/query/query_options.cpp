#include "query_options.h"

#include <charconv>
#include <string>

#include "platform/cpu_set.h"

const char kQueryUsage[] =
    "Usage: corvane-query [--cpu N] [--json] [--refresh] [--cpu-dump FILE]\n"
    "\n"
    "Loads the Corvane engine (libCorvane.so), selects logical processor N and\n"
    "prints every property the engine answers.\n"
    "\n"
    "  --cpu N          logical processor to select by number, any the system\n"
    "                   (or the dump) has (default 0)\n"
    "  --json           one JSON object keyed by property id (\"0x1001\" ...)\n"
    "  --refresh        also ask the ids that measure or read again\n"
    "                   (0x102A, 0x102B, 0x1068, 0x1200)\n"
    "  --cpu-dump FILE  identify the processor of a CPUID dump file instead of\n"
    "                   this machine's (same as KESTRIX_CPU_DUMP=FILE)\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 ok, 1 engine library not found, 2 bad arguments (also a\n"
    "--cpu past the dump's last processor), 3 dump file error,\n"
    "4 standard output could not be written, 5 the processor cannot be read\n"
    "(offline, not on this machine, or not one this program may run on).\n";

namespace {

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
        if (a == "--json") {
            options->json = true;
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
