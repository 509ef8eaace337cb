// corvane-query: prints what the Corvane engine answers for one processor, by property
// number, or the processor's named views (JSON, Prometheus, Ansible facts) as Kestrix
// makes them.
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "corvane/sysinfo.h"
#include "model/batch_run.h"
#include "model/engine_binding.h"
#include "model/program_paths.h"
#include "platform/cpu_dump.h"
#include "platform/msr_hint.h"
#include "platform/real_port.h"
#include "platform/replace_file.h"
#include "platform/standard_output.h"
#include "query_options.h"

namespace {

// Process exit statuses; they match the exit statuses listed in the usage text, so a change here
// must be made there too.
enum Exit {
    kOk = 0,
    kNoEngine = 1,
    kBadArguments = 2,
    kDumpError = 3,
    kOutputError = 4,
    kUnreadable = 5,  // the processor --cpu names cannot be read
};

// One row of the id-to-name table: the property number the engine is asked with and the symbol
// printed beside it.
struct PropertyName {
    uint32_t id;
    const char* symbol;
};

// Expands each entry of CORVANE_PROPERTY_IDS into a row whose symbol is the stringified id name,
// so the table follows that list without a hand-kept copy.
#define CORVANE_NAME_ROW(symbol, value) {value, #symbol},
constexpr PropertyName kProperties[] = {CORVANE_PROPERTY_IDS(CORVANE_NAME_ROW)};
#undef CORVANE_NAME_ROW

// These four ids are asked only with --refresh; QueryProperties skips them otherwise.
bool IsRefreshId(uint32_t id)
{
    return id == SI_CLOCK_REFRESH || id == SI_MULTIPLIER_REFRESH || id == SI_LONGRUN_REFRESH ||
           id == SI_FIDVID_READ;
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

// One property's answer; hasString and hasInteger say which parts were kept. rc is the code of the
// last call whose result was kept: -1 when none was, and for the driver status possibly a failing
// code.
struct Answer {
    uint32_t id = 0;
    const char* symbol = "";
    bool hasString = false, hasInteger = false;
    std::string string, text;
    int integer = 0;
    int rc = -1;
};

// Identification ids and ids from 0x1000 to 0x1FFE are asked for a string, along with the engine's
// text for it; every id that is not an identification id is then asked for an integer. A part is
// kept only when its call returns 0, except the driver status integer, which is kept on any return
// code.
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
        // INT_MIN is what gets reported for the driver status when a failing call leaves the value
        // untouched.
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

std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printed(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char small[512];
    va_list again;
    // The copy is needed because the first vsnprintf uses up args, and the second pass must read
    // the arguments again.
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    // Output under 512 bytes is taken from the stack buffer. Longer output, say n = 700, is
    // formatted again into a string resized to 701 for the terminator and then cut back to 700. A
    // negative n (a formatting error) gives an empty string.
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

// Writes one line per answer: the id as four hex digits and the symbol padded to 28 columns, then
// the string, the string with the integer in parentheses, or the integer alone; an answer with
// neither part prints 0.
std::string PropertiesText(const std::vector<Answer>& answers)
{
    std::string out;
    for (const Answer& a : answers) {
        out += Printed("0x%04X %-28s ", a.id, a.symbol);
        if (a.hasString && a.hasInteger)
            out += Printed("%s (%d)\n", a.string.c_str(), a.integer);
        else if (a.hasString)
            out += a.string + "\n";
        else
            out += Printed("%d\n", a.integer);
    }
    return out;
}

// Builds an object keyed by the hex id. Each entry lists string and text, then integer, each only
// when present, and always ends with rc; the running sep puts ", " only between parts that are
// there.
std::string PropertiesJson(const std::vector<Answer>& answers)
{
    std::string out = "{\n";
    for (size_t i = 0; i < answers.size(); ++i) {
        const Answer& a = answers[i];
        out += Printed("  \"0x%04X\": {", a.id);
        const char* sep = "";
        if (a.hasString) {
            out += "\"string\": " + JsonString(a.string.c_str()) +
                   ", \"text\": " + JsonString(a.text.c_str());
            sep = ", ";
        }
        if (a.hasInteger) {
            out += Printed("%s\"integer\": %d", sep, a.integer);
            sep = ", ";
        }
        out += Printed("%s\"rc\": %d}%s\n", sep, a.rc, i + 1 < answers.size() ? "," : "");
    }
    return out + "}\n";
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
    // Reading the integer of the select id is what selects the processor; its value and return
    // code are ignored.
    info->GetInteger(SI_SELECT_CPU + static_cast<uint32_t>(cpu), &unused);
    return true;
}

// Every property the engine answers for the processor `cpu`, by number.
int QueryProperties(const QueryOptions& options, const CpuDump* dump, std::string* text)
{
    EngineBinding binding;
    const bool bound = binding.Load(AbsoluteFolderOf(CurrentProgramFile()), dump);
    // Refusals are printed whether or not loading succeeded.
    for (const std::string& refusal : binding.refusals())
        std::fprintf(stderr, "corvane-query: not loaded: %s\n", refusal.c_str());
    // An Engine failure exits 1 without a dump and 3 with one; any other failure reports the
    // library or its entry points as not found and exits 1.
    if (!bound) {
        if (binding.failure() == EngineBinding::Failure::Engine) {
            if (!dump) {
                std::fprintf(stderr, "corvane-query: the engine could not be created\n");
                return kNoEngine;
            }
            std::fprintf(stderr,
                         "corvane-query: %s: the engine library could not replay the dump\n",
                         dump->path.c_str());
            return kDumpError;
        }
        if (binding.failure() == EngineBinding::Failure::EntryPoint) {
            std::fprintf(stderr, "corvane-query: Not found \"%s\" entry points in %s.\n",
                         kCreateSysInfoName, kCorvaneLibraryName);
        } else {
            std::fprintf(stderr, "corvane-query: Not found \"%s\".\n", kCorvaneLibraryName);
        }
        return kNoEngine;
    }
    SysInfo* info = binding.engine();
    if (!SelectProcessor(info, options.cpu, dump == nullptr)) {
        std::fprintf(stderr,
                     "corvane-query: --cpu %d: processor %d cannot be read (offline, not on this "
                     "machine, or not one this program may run on)\n",
                     options.cpu, options.cpu);
        return kUnreadable;
    }
    // The status starts at 1, so an engine that does not answer is not taken for a driver failure;
    // only an explicit 0 prints the hint, and the query goes on after it.
    int driverStatus = 1;
    info->GetInteger(SI_DRIVER_STATUS, &driverStatus);
    if (driverStatus == 0)
        std::fprintf(stderr, "LoadDriver failure!\n%s\n", MsrAccessHint().c_str());

    // The three identification answers and the driver status are always listed, even when they
    // have no answer; every other id is listed only when the engine answered it.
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
    *text = options.format == QueryFormat::PropertyJson ? PropertiesJson(answers)
                                                        : PropertiesText(answers);
    return kOk;
}

// The named views of the processor, made by the model as Kestrix makes them.
int QueryNamed(const QueryOptions& options, std::unique_ptr<CpuDump> dump, std::string* text)
{
    // The processor callback ignores the count it is given and always returns --cpu. Json keeps
    // PrintedJson, while the two fleet formats replace it.
    PrintRequest request;
    request.make = PrintedJson;
    request.effectiveClock = true;
    request.title = "corvane-query";
    request.dump = std::move(dump);
    const int cpu = options.cpu;
    request.processor = [cpu](int) { return cpu; };
    // The same details for the fleet tools.
    if (options.format == QueryFormat::Prometheus) request.make = PrintedPrometheus;
    if (options.format == QueryFormat::AnsibleFacts) request.make = PrintedAnsibleFacts;
    return PrintProcessorView(std::move(request), text);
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
    // The option is written into the environment, overwriting any value there, so option and
    // variable go through the same read below and the option wins.
    if (!options.cpuDump.empty()) setenv(kCpuDumpEnv, options.cpuDump.c_str(), 1);

    // The dump is read once, here: a dump that cannot be read is reported with its
    // line (the engine would only refuse to start), and the engine is handed this
    // very content, whatever happens to the file meanwhile.
    const char* dumpEnv = std::getenv(kCpuDumpEnv);
    const std::string dumpPath = dumpEnv ? dumpEnv : "";
    std::unique_ptr<CpuDump> dump;
    if (!dumpPath.empty()) {
        dump = std::make_unique<CpuDump>();
        DumpError dumpError;
        if (!LoadCpuDump(dumpPath, dump.get(), &dumpError)) {
            std::fprintf(stderr, "corvane-query: %s\n", dumpError.Text().c_str());
            return kDumpError;
        }
        // Selecting a processor the dump does not have would answer another one.
        const size_t count = dump->processors.size();
        // With a 4-processor dump, --cpu 4 is refused here with "(0-3)" and exit 2, before the
        // engine is loaded.
        if (static_cast<size_t>(options.cpu) >= count) {
            std::fprintf(stderr, "corvane-query: --cpu %d: the dump has %zu processor%s (0-%zu)\n",
                         options.cpu, count, count == 1 ? "" : "s", count - 1);
            return kBadArguments;
        }
    }

    std::string text;
    const bool byNumber =
        options.format == QueryFormat::Properties || options.format == QueryFormat::PropertyJson;
    // Both paths only fill text, and nothing is written until status is kOk, so a failed query
    // prints no partial output and does not write the --output file.
    const int status = byNumber ? QueryProperties(options, dump.get(), &text)
                                : QueryNamed(options, std::move(dump), &text);
    if (status != kOk) return status;
    if (options.output.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return kOk;
    }
    if (!ReplaceFile(options.output, text, &error)) {
        std::fprintf(stderr, "corvane-query: %s: cannot be written: %s\n", options.output.c_str(),
                     error.c_str());
        return kOutputError;
    }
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
