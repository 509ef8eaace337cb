// corvane-query: prints what the Corvane engine answers for one processor.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "corvane/sysinfo.h"
#include "platform/cpu_dump.h"
#include "platform/dump_handoff.h"
#include "platform/library_check.h"
#include "platform/msr_hint.h"
#include "platform/real_port.h"
#include "platform/standard_output.h"
#include "query_options.h"

namespace {

enum Exit {
    kOk = 0,
    kNoEngine = 1,
    kBadArguments = 2,
    kDumpError = 3,
    kOutputError = 4,
    kUnreadable = 5,  // the processor --cpu names cannot be read
};

struct PropertyName {
    uint32_t id;
    const char* symbol;
};

#define CORVANE_NAME_ROW(symbol, value) {value, #symbol},
constexpr PropertyName kProperties[] = {CORVANE_PROPERTY_IDS(CORVANE_NAME_ROW)};
#undef CORVANE_NAME_ROW

bool IsRefreshId(uint32_t id)
{
    return id == SI_CLOCK_REFRESH || id == SI_MULTIPLIER_REFRESH || id == SI_LONGRUN_REFRESH ||
           id == SI_FIDVID_READ;
}

std::string ProgramDir()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = '\0';
    std::string dir(path);
    const size_t slash = dir.rfind('/');
    return slash == std::string::npos ? std::string() : dir.substr(0, slash);
}

// The engine beside the program first, then an installed layout's library
// folder, then the system's library folders: full paths of files that pass the
// trust rule only, never the current directory. Refused files are said.
void* LoadEngine()
{
    const LibraryLoad load = LoadTrustedLibrary(
        LibraryCandidates(ProgramDir(), CORVANE_INSTALL_LIBDIR, kCorvaneLibraryName));
    for (const std::string& refusal : load.refusals)
        std::fprintf(stderr, "corvane-query: not loaded: %s\n", refusal.c_str());
    return load.handle;
}

std::string JsonString(const char* text)
{
    std::string out = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '"' || *p == '\\') {
            out += '\\';
            out += static_cast<char>(*p);
        } else if (*p < 0x20 || *p >= 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", *p);
            out += esc;
        } else {
            out += static_cast<char>(*p);
        }
    }
    return out + "\"";
}

struct Answer {
    uint32_t id = 0;
    const char* symbol = "";
    bool hasString = false, hasInteger = false;
    std::string string, text;
    int integer = 0;
    int rc = -1;
};

Answer Ask(SysInfo* info, uint32_t id, const char* symbol, bool identification)
{
    Answer a;
    a.id = id;
    a.symbol = symbol;
    char buffer[256];
    if (identification || (id >= 0x1000 && id < 0x1FFF)) {
        buffer[0] = '\0';
        const int rc = info->GetString(id, buffer);
        if (rc == 0) {
            a.hasString = true;
            a.string = buffer;
            a.rc = rc;
            a.text = info->GetText(id, buffer);
        }
    }
    if (!identification) {
        int value = INT_MIN;
        if (id == SI_FIDVID_READ) value = 0;  // left as it is by the engine
        const int rc = info->GetInteger(id, &value);
        if (rc == 0 || id == SI_DRIVER_STATUS) {
            a.hasInteger = true;
            a.integer = value;
            a.rc = rc;
        }
    }
    return a;
}

void PrintText(const std::vector<Answer>& answers)
{
    for (const Answer& a : answers) {
        std::printf("0x%04X %-28s ", a.id, a.symbol);
        if (a.hasString && a.hasInteger)
            std::printf("%s (%d)\n", a.string.c_str(), a.integer);
        else if (a.hasString)
            std::printf("%s\n", a.string.c_str());
        else
            std::printf("%d\n", a.integer);
    }
}

void PrintJson(const std::vector<Answer>& answers)
{
    std::printf("{\n");
    for (size_t i = 0; i < answers.size(); ++i) {
        const Answer& a = answers[i];
        std::printf("  \"0x%04X\": {", a.id);
        const char* sep = "";
        if (a.hasString) {
            std::printf("\"string\": %s, \"text\": %s", JsonString(a.string.c_str()).c_str(),
                        JsonString(a.text.c_str()).c_str());
            sep = ", ";
        }
        if (a.hasInteger) {
            std::printf("%s\"integer\": %d", sep, a.integer);
            sep = ", ";
        }
        std::printf("%s\"rc\": %d}%s\n", sep, a.rc, i + 1 < answers.size() ? "," : "");
    }
    std::printf("}\n");
}

// Selects processor `cpu`: the select ids for processors 0 to 31, the select by
// number past them. The select ids detect wherever the thread runs when it cannot be
// pinned, so on this machine a processor the thread cannot be pinned to is not asked
// for (a dump's processors are checked against the dump before).
bool SelectProcessor(SysInfo* info, int cpu, bool thisMachine)
{
    if (cpu > static_cast<int>(SI_SELECT_CPU_LAST - SI_SELECT_CPU))
        return info->SetInteger(SI_SELECT_CPU_NUMBER, cpu) == 0;
    if (thisMachine) {
        RealProcessorPort port;
        if (!AffinityGuard(port, cpu).pinned()) return false;
    }
    int unused = 0;
    info->GetInteger(SI_SELECT_CPU + static_cast<uint32_t>(cpu), &unused);
    return true;
}

int RunQuery(int argc, char** argv)
{
    QueryOptions options;
    std::string error;
    if (!ParseQueryOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
        std::fprintf(stderr, "corvane-query: %s\n%s", error.c_str(), kQueryUsage);
        return kBadArguments;
    }
    if (options.help) {
        std::fputs(kQueryUsage, stdout);
        return kOk;
    }
    if (!options.cpuDump.empty()) setenv(kCpuDumpEnv, options.cpuDump.c_str(), 1);

    // The dump is read once, here: a dump that cannot be read is reported with its
    // line (the engine would only refuse to start), and the engine is handed this
    // very content, whatever happens to the file meanwhile.
    const char* dumpEnv = std::getenv(kCpuDumpEnv);
    const std::string dumpPath = dumpEnv ? dumpEnv : "";
    CpuDump dump;
    if (!dumpPath.empty()) {
        DumpError dumpError;
        if (!LoadCpuDump(dumpPath, &dump, &dumpError)) {
            std::fprintf(stderr, "corvane-query: %s\n", dumpError.Text().c_str());
            return kDumpError;
        }
        // Selecting a processor the dump does not have would answer another one.
        const size_t count = dump.processors.size();
        if (static_cast<size_t>(options.cpu) >= count) {
            std::fprintf(stderr, "corvane-query: --cpu %d: the dump has %zu processor%s (0-%zu)\n",
                         options.cpu, count, count == 1 ? "" : "s", count - 1);
            return kBadArguments;
        }
    }

    void* library = LoadEngine();
    if (!library) {
        std::fprintf(stderr, "corvane-query: Not found \"%s\".\n", kCorvaneLibraryName);
        return kNoEngine;
    }
    auto create = reinterpret_cast<CreateSysInfoFn>(dlsym(library, kCreateSysInfoName));
    auto destroy = reinterpret_cast<DestroySysInfoFn>(dlsym(library, kDestroySysInfoName));
    if (!create || !destroy) {
        std::fprintf(stderr, "corvane-query: Not found \"%s\" entry points in %s.\n",
                     kCreateSysInfoName, kCorvaneLibraryName);
        dlclose(library);
        return kNoEngine;
    }
    SysInfo* info = nullptr;
    if (dumpPath.empty()) {
        info = create();
    } else {
        const DumpHandoff handoff(dump);
        info = create();
    }
    if (!info) {
        if (dumpPath.empty()) {
            std::fprintf(stderr, "corvane-query: the engine could not be created\n");
        } else {
            std::fprintf(stderr,
                         "corvane-query: %s: the engine library could not replay the dump\n",
                         dumpPath.c_str());
        }
        dlclose(library);
        return dumpPath.empty() ? kNoEngine : kDumpError;
    }

    if (!SelectProcessor(info, options.cpu, dumpPath.empty())) {
        std::fprintf(stderr,
                     "corvane-query: --cpu %d: processor %d cannot be read (offline, not on this "
                     "machine, or not one this program may run on)\n",
                     options.cpu, options.cpu);
        destroy(info);
        dlclose(library);
        return kUnreadable;
    }
    int driverStatus = 1;
    info->GetInteger(SI_DRIVER_STATUS, &driverStatus);
    if (driverStatus == 0)
        std::fprintf(stderr, "LoadDriver failure!\n%s\n", MsrAccessHint().c_str());

    std::vector<Answer> answers;
    answers.push_back(Ask(info, SI_ENGINE_BUILD, "engine build", true));
    answers.push_back(Ask(info, SI_ENGINE_DATE, "engine date", true));
    answers.push_back(Ask(info, SI_ENGINE_AUTHOR, "engine author", true));
    answers.push_back(Ask(info, SI_DRIVER_STATUS, "driver status", false));
    for (const PropertyName& p : kProperties) {
        if (IsRefreshId(p.id) && !options.refresh) continue;
        Answer a = Ask(info, p.id, p.symbol, false);
        if (a.hasString || a.hasInteger) answers.push_back(std::move(a));
    }

    if (options.json)
        PrintJson(answers);
    else
        PrintText(answers);

    destroy(info);
    dlclose(library);
    return kOk;
}

}  // namespace

int main(int argc, char** argv)
{
    IgnoreBrokenPipeSignal();
    const int status = RunQuery(argc, argv);
    // What was printed must have arrived: a full disk or a closed pipe is a failure.
    if (!FinishStandardOutput("corvane-query") && status == kOk) return kOutputError;
    return status;
}
