// The runs that show no window, made on the model alone: --help, --version and the
// printed views of the processor (--report). They load no Qt library; every other run
// is the window's (the window library).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cpu_dump.h"

#include "model/effective_clock.h"
#include "model/os_name.h"
#include "model/processor_view.h"
#include "model/switches.h"

class ProcessorPort;
class SysInfo;

// What a printed view is made from: the engine selected on the processor of "/P" (the
// clock measured once), its view as the main window shows it, the processor the CPUID
// dump reads (the replayed dump or this machine), and the operating system's texts.
struct PrintSource {
    SysInfo& engine;
    ProcessorPort& port;
    const ProcessorView& view;
    const OsTexts& os;
    std::string dumpPath;  // the replayed dump's file; empty: this machine
    int processor = 0;     // the processor selected
    // This machine's effective clocks, counted while the engine measured; null: not counted.
    const std::vector<EffectiveClock>* effectiveClocks = nullptr;
};

// A printed view: the long option that asks for it and the text it prints.
struct PrintedView {
    bool Switches::*selected;
    std::string (*make)(const PrintSource& source);
    bool effectiveClock;  // shows this machine's effective clocks
};

// The text report, as "Save Text" writes it: dated now, with this machine's counter
// frequency and BIOS section.
std::string PrintedReport(const PrintSource& source);
// The details (topology, extensions, caches, the live machine's facts, the window's empty
// values and why), as text or as a JSON object.
std::string PrintedDetails(const PrintSource& source);
std::string PrintedJson(const PrintSource& source);
// The same details for the tools that inventory many machines: Prometheus' text format
// and an Ansible local facts file (model/fleet_output.h).
std::string PrintedPrometheus(const PrintSource& source);
std::string PrintedAnsibleFacts(const PrintSource& source);

// The printed views; the first one the command line asks for is printed. A new view
// is one row here and its long option in the switch parser.
// clang-format off
inline constexpr PrintedView kPrintedViews[] = {
    {&Switches::report,  PrintedReport,  false},
    {&Switches::details, PrintedDetails, true},
    {&Switches::json,    PrintedJson,    true},
};
// clang-format on

// A printed view of one processor, for any program of the tool: the dump read at start
// (null: this machine), the engine bound beside the program, one selection.
struct PrintRequest {
    std::string (*make)(const PrintSource& source) = nullptr;
    std::string title;              // the program's name in its messages
    std::unique_ptr<CpuDump> dump;  // null: this machine
    // The processor to select, given how many the machine (or the dump) has.
    std::function<int(int processorCount)> processor;
    // This machine's effective clocks are counted, during the engine's measurement.
    bool effectiveClock = false;
};

// Binds the engine, selects the processor and makes the view; the reason for a failure
// goes to standard error. Returns the exit status of RunPrintMode (below); `*text` holds
// the view when it is 0.
int PrintProcessorView(PrintRequest request, std::string* text);

// Takes Qt's "-platform NAME" (or "--platform NAME") out of `args`: the window chooses
// from it like from QT_QPA_PLATFORM, and a run without a window has no use for it.
void TakePlatformArgument(std::vector<std::string>& args, std::string* platform = nullptr);

// Whether the command line (the program first, "-platform NAME" taken out) asks for a
// run that shows no window and needs no Qt: a bad option, --help, --version or a
// printed view.
bool IsPrintRun(const std::vector<std::string>& args);

// What every run does first with its switches, as program `name`: a bad option is said
// (status 2), each unknown switch is named on standard error, --help and --version are
// printed (status 0). -1: the run goes on.
int AnswerSwitches(const Switches& switches, const std::string& name);

// Such a run, whole: the usage and unknown-switch messages, the dump, the engine, the
// text on standard output. Returns the exit status: 0 printed, 1 no engine, 2 a bad
// option, 3 a dump that cannot be read or that the engine refuses, 5 a processor "/P"
// names that cannot be read.
int RunPrintMode(std::vector<std::string> args);
