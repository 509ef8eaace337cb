/*
 * Prints one view of one processor, for Kestrix's print mode and for corvane-query. RunPrintMode
 * parses the switches, reads a CPUID dump once and fills a PrintRequest. PrintProcessorView binds
 * the engine to that dump or to this machine, selects the processor, optionally counts effective
 * clocks on a second thread, and hands a PrintSource to the request's make function. The Printed*
 * functions are those make functions: four of them read Details and differ only in the formatter,
 * while PrintedReport builds the text report.
 */
#include "model/batch_run.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/sysinfo.h"
#include "model/bios_info.h"
#include "model/details.h"
#include "model/details_text.h"
#include "model/engine_binding.h"
#include "model/fleet_output.h"
#include "model/processor_select.h"
#include "model/program_paths.h"
#include "model/report_cpuid.h"
#include "model/report_text.h"
#include "model/window_texts.h"
#include "platform/clock.h"
#include "platform/cpu_dump.h"
#include "platform/memory_size.h"
#include "platform/msr_hint.h"
#include "platform/processor_port.h"
#include "platform/real_port.h"
#include "platform/replay_port.h"

namespace {

enum Exit { kExitOk = 0, kExitFailed = 1, kExitUsage = 2, kExitDump = 3, kExitUnreadable = 5 };

std::string_view FileNameOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The caption of the program's messages: its file's name without the extension.
std::string ApplicationTitle(const std::string& programFile)
{
    std::string name(FileNameOf(programFile));
    const std::size_t dot = name.rfind('.');
    // A dot at position 0 is kept, so ".hidden" stays whole, while "/opt/kestrix.bin" gives
    // "kestrix"; an empty name falls back to "Kestrix".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name.empty() ? std::string("Kestrix") : name;
}

// The first entry of kPrintedViews whose switch is set wins, so the table's order decides between
// several view switches.
const PrintedView* SelectedView(const Switches& switches)
{
    for (const PrintedView& view : kPrintedViews) {
        if (switches.*view.selected) return &view;
    }
    return nullptr;
}

}  // namespace

int PrintProcessorView(PrintRequest request, std::string* text)
{
    // The dump is taken out of the request, and its path is copied first because the dump itself
    // is moved into the replay port below.
    std::unique_ptr<CpuDump> dump = std::move(request.dump);
    const std::string dumpPath = dump ? dump->path : std::string();
    const std::string programFile = CurrentProgramFile();
    const std::string& title = request.title;

    EngineBinding binding;
    if (!binding.Load(AbsoluteFolderOf(programFile), dump.get())) {
        // Only an Engine failure with a dump exits 3. Every other failure, including an Engine
        // failure without a dump, is reported as the library not found, with each refusal
        // appended, and exits 1.
        if (dump && binding.failure() == EngineBinding::Failure::Engine) {
            // The library is there; it refused the content it was handed.
            std::fprintf(stderr, "%s: %s: the engine library could not replay the dump.\n",
                         title.c_str(), dump->path.c_str());
            return kExitDump;
        }
        std::string failure = std::string("Not found \"") + kCorvaneLibraryName + "\".";
        for (const std::string& refusal : binding.refusals())
            failure += "\r\nNot loaded: " + refusal;
        std::fprintf(stderr, "%s: %s\n", title.c_str(), failure.c_str());
        return kExitFailed;
    }
    // A library that was there but not trusted is said even when another was loaded.
    for (const std::string& refusal : binding.refusals())
        std::fprintf(stderr, "%s: not loaded: %s\n", title.c_str(), refusal.c_str());

    // The processor the CPUID dump reads: the dump read at start (the same processors
    // the engine replays), otherwise this machine.
    RealClock clock;
    std::unique_ptr<ProcessorPort> port;
    if (dump) {
        port = std::make_unique<ReplayProcessorPort>(std::move(*dump), clock);
    } else {
        port = std::make_unique<RealProcessorPort>();
    }
    // The processor is chosen only now because the callback may need the port's processor count.
    const int cpu = request.processor(port->ProcessorCount());
    // The effective clocks are counted on a thread of their own (and a port of its own)
    // while the engine measures its clock: the run lasts the engine's window, not both.
    std::future<std::vector<EffectiveClock>> counting;
    // Counting runs only for views that ask for it, and only on this machine, never for a dump. If
    // the function returns early below, the destructor of the std::async future still waits for
    // the counting to end.
    if (request.effectiveClock && dumpPath.empty()) {
        counting = std::async(std::launch::async, [] {
            RealProcessorPort own;
            return CountEffectiveClocks(own, DetailsInput().clockWindowMs);
        });
    }

    SysInfo& engine = *binding.engine();
    // An empty string means the processor was selected; otherwise it holds the reason the
    // processor cannot be read.
    const std::string unreadable = SelectEngineProcessor(engine, *port, cpu);
    if (!unreadable.empty()) {
        // A report of empty values would pass for data.
        std::fprintf(stderr, "%s: %s\n", title.c_str(),
                     UnreadableProcessorText(cpu, unreadable).c_str());
        return kExitUnreadable;
    }
    // Starts at 1, so only an explicit 0 from the engine prints the hint; printing goes on after
    // it.
    int driverStatus = 1;
    engine.GetInteger(SI_DRIVER_STATUS, &driverStatus);
    if (driverStatus == 0) {
        // The engine cannot say it itself: the registers could not be reached, with the
        // reason and remedy on this system.
        std::fprintf(stderr, "Error: LoadDriver failure!\r\n%s\n",
                     MsrAccessHint(kMsrDeviceFolder, 0).c_str());
    }
    const OsTexts os = GetOsName();
    ProcessorViewInput input;
    input.osLine = JoinOsLine(os);
    input.totalMemory = TotalPhysicalMemory();
    // The source names the dump only when the port replays one.
    const auto* replay = dynamic_cast<const ReplayProcessorPort*>(port.get());
    input.source = SourceOf(replay ? &replay->dump() : nullptr, cpu);
    const ProcessorView view = DescribeProcessor(engine, input);
    // get() waits for the counting thread; without counting, the formatter is given a null pointer
    // rather than an empty list.
    const bool counted = counting.valid();
    const std::vector<EffectiveClock> clocks =
        counted ? counting.get() : std::vector<EffectiveClock>();
    *text = request.make(
        PrintSource{engine, *port, view, os, dumpPath, cpu, counted ? &clocks : nullptr});
    return kExitOk;
}

namespace {

// Copies the print source into a DetailsInput and reads the details on each call, so each Printed*
// function below reads them anew.
Details SourceDetails(const PrintSource& source)
{
    DetailsInput input;
    input.port = &source.port;
    input.dumpPath = source.dumpPath;
    input.view = &source.view;
    input.processor = source.processor;
    input.engine = &source.engine;
    input.effectiveClocks = source.effectiveClocks;
    return ReadDetails(input);
}

}  // namespace

std::string PrintedDetails(const PrintSource& source)
{
    return DetailsText(SourceDetails(source));
}

std::string PrintedJson(const PrintSource& source)
{
    return DetailsJson(SourceDetails(source));
}

std::string PrintedPrometheus(const PrintSource& source)
{
    return PrometheusText(SourceDetails(source));
}

std::string PrintedAnsibleFacts(const PrintSource& source)
{
    return AnsibleFacts(SourceDetails(source));
}

// Builds the text report from the view, the OS texts, the CPUID read through the port, and the
// BIOS strings, which are read from the firmware files again on each call.
std::string PrintedReport(const PrintSource& source)
{
    ReportInput in;
    in.view = source.view;
    in.osName = source.os.name;
    in.osEdition = source.os.edition;
    in.osServicePack = source.os.servicePack;
    in.dateTime = LocalDateTimeNow();
    in.cpuid = ReportCpuidFromPort(source.port);
    in.performanceFrequency = RealClock().PerformanceFrequency();
    BiosReader bios;
    bios.ReadBios();
    in.biosText = bios.biosText();
    return MakeReportText(in);
}

// Removes "-platform X" or "--platform X" from args and stores X when platform is not null. Index
// 0, the program name, is never taken, and a switch with no value after it is kept.
void TakePlatformArgument(std::vector<std::string>& args, std::string* platform)
{
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0 && (args[i] == "-platform" || args[i] == "--platform") && i + 1 < args.size()) {
            if (platform) *platform = args[i + 1];
            ++i;
            continue;
        }
        kept.push_back(std::move(args[i]));
    }
    args = std::move(kept);
}

// A switch error also counts as a print run, so the print mode is the one that reports it.
bool IsPrintRun(const std::vector<std::string>& args)
{
    const Switches switches = ParseSwitches(args, 1);
    return !switches.error.empty() || switches.help || switches.version ||
           SelectedView(switches) != nullptr;
}

// Returns an exit status when the switches are answered here (2 for an error, 0 for help or
// version) and -1 when the view is still to be printed; unknown switches are warned about but do
// not stop the run.
int AnswerSwitches(const Switches& switches, const std::string& name)
{
    if (!switches.error.empty()) {
        std::fprintf(stderr, "%s: %s\nTry \"%s --help\".\n", name.c_str(), switches.error.c_str(),
                     name.c_str());
        return kExitUsage;
    }
    for (const std::string& unknown : switches.unknown) {
        std::fprintf(stderr, "%s: unknown switch '%s' ignored\n", name.c_str(), unknown.c_str());
    }
    if (switches.help) {
        std::fputs(SwitchUsage(name).c_str(), stdout);
        return kExitOk;
    }
    if (switches.version) {
        std::printf("Kestrix %s\n", kProgramVersion);
        return kExitOk;
    }
    return -1;
}

int RunPrintMode(std::vector<std::string> args)
{
    TakePlatformArgument(args);
    // The long options; "/P" is read against the processor count once it is known.
    const Switches switches = ParseSwitches(args, 1);
    const std::string name =
        args.empty() ? std::string("Kestrix") : std::string(FileNameOf(args.front()));
    const int answered = AnswerSwitches(switches, name);
    if (answered >= 0) return answered;
    const PrintedView* printed = SelectedView(switches);
    if (!printed) return kExitUsage;

    // The dump is read once for the whole run; the engine is handed the same content.
    const char* envDump = std::getenv(kCpuDumpEnv);
    // --cpu-dump wins over the environment variable, and an empty variable counts as unset.
    const std::string dumpPath = !switches.cpuDump.empty() ? switches.cpuDump
                                 : envDump && *envDump     ? std::string(envDump)
                                                           : std::string();
    std::unique_ptr<CpuDump> dump;
    if (!dumpPath.empty()) {
        dump = std::make_unique<CpuDump>();
        DumpError error;
        if (!LoadCpuDump(dumpPath, dump.get(), &error)) {
            std::fprintf(stderr, "%s\n", error.Text().c_str());
            return kExitDump;
        }
        // The variable is set only after the dump has loaded, and to the path that was actually
        // read.
        setenv(kCpuDumpEnv, dumpPath.c_str(), 1);
    }
    PrintRequest request;
    request.make = printed->make;
    request.effectiveClock = printed->effectiveClock;
    request.title = ApplicationTitle(CurrentProgramFile());
    request.dump = std::move(dump);
    // Parses the switches again with the real processor count so the processor switch is checked
    // against it. Capturing args by reference holds because the call below finishes before args
    // goes away.
    request.processor = [&args](int count) {
        return ParseSwitches(args, static_cast<unsigned>(count)).cpuIndex;
    };
    std::string text;
    const int status = PrintProcessorView(std::move(request), &text);
    // Nothing is printed on failure.
    if (status == kExitOk) std::fwrite(text.data(), 1, text.size(), stdout);
    return status;
}
