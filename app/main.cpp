// Kestrix: identifies the processor and shows what it found. The runs that print
// (--report, --help, --version) are made here without Qt; every other run is the
// window library's, loaded only then.
#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/batch_run.h"
#include "model/program_paths.h"
#include "platform/library_check.h"
#include "platform/standard_output.h"
#include "window_entry.h"

#ifndef KESTRIX_WINDOW_LIBDIR
#define KESTRIX_WINDOW_LIBDIR "lib/kestrix"
#endif

namespace {

// Beside the program (the build's layout), then the installed layout's
// <dir>/../<libdir>/kestrix; never the system's search path or the current folder.
std::vector<std::string> WindowLibraryCandidates(const std::string& programFile)
{
    const std::size_t slash = programFile.rfind('/');
    if (programFile.empty() || programFile.front() != '/' || slash == std::string::npos) return {};
    const std::string dir = programFile.substr(0, slash);
    return {dir + "/" + kWindowLibraryName,
            dir + "/../" + KESTRIX_WINDOW_LIBDIR + "/" + kWindowLibraryName};
}

int RunWindow(int argc, char** argv)
{
    const std::vector<std::string> candidates = WindowLibraryCandidates(CurrentProgramFile());
    const LibraryLoad load = LoadTrustedLibrary(candidates);
    if (!load.handle) {
        if (load.refusals.empty()) {
            std::string places;
            for (const std::string& path : candidates)
                places += (places.empty() ? "" : ", ") + path;
            std::fprintf(stderr, "Kestrix: the window cannot be shown: \"%s\" is missing (%s).\n",
                         kWindowLibraryName,
                         places.empty() ? "the program's folder is unknown" : places.c_str());
        } else {
            std::fprintf(stderr,
                         "Kestrix: the window cannot be shown: \"%s\" could not be loaded.\n",
                         kWindowLibraryName);
        }
        for (const std::string& refusal : load.refusals)
            std::fprintf(stderr, "Kestrix: not loaded: %s\n", refusal.c_str());
        std::fprintf(stderr, "Kestrix: --report, --help and --version work without it.\n");
        return 1;
    }
    for (const std::string& refusal : load.refusals)
        std::fprintf(stderr, "Kestrix: not loaded: %s\n", refusal.c_str());
    auto entry = reinterpret_cast<WindowEntryFn>(::dlsym(load.handle, kWindowEntryName));
    if (!entry) {
        std::fprintf(stderr, "Kestrix: the window cannot be shown: %s has no entry point %s.\n",
                     load.path.c_str(), kWindowEntryName);
        return 1;
    }
    // The library stays loaded until the process ends: Qt is not made to be unloaded.
    return entry(argc, argv);
}

}  // namespace

int main(int argc, char** argv)
{
    IgnoreBrokenPipeSignal();
    std::vector<std::string> args(argv, argv + argc);
    TakePlatformArgument(args);
    int status = IsPrintRun(args) ? RunPrintMode(std::vector<std::string>(argv, argv + argc))
                                  : RunWindow(argc, argv);
    // What was printed (the report, the help, temp.txt's path) must have arrived.
    if (!FinishStandardOutput("Kestrix") && status == 0) status = 1;
    return status;
}
