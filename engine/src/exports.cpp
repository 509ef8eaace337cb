// The library's two entry points. The processor port, the timers and the driver
// state are module-wide, shared by every engine object of the process.
#include <cstdlib>
#include <memory>
#include <new>

#include "corvane/sysinfo.h"
#include "engine.h"
#include "platform/clock.h"
#include "platform/cpu_dump.h"
#include "platform/dump_handoff.h"
#include "platform/real_port.h"
#include "platform/replay_port.h"

namespace {

struct Module {
    RealClock realClock;
    ReplayClock replayClock;  // a replay runs in simulated time
    Clock* clock = &realClock;
    DriverState driver;
    std::unique_ptr<ProcessorPort> port;
    int objects = 0;
};

Module g_module;

// The port replays the dump the loading program hands over (DumpHandoff), else the
// file KESTRIX_CPU_DUMP names: a dump that cannot be read leaves no port, so no engine
// object exists (never the real machine instead).
ProcessorPort* ModulePort()
{
    if (g_module.port) return g_module.port.get();
    const char* dumpPath = std::getenv(kCpuDumpEnv);
    g_module.replayClock = ReplayClock();
    g_module.clock = &g_module.replayClock;
    if (const CpuDump* handed = HandedDump()) {
        g_module.port.reset(new (std::nothrow) ReplayProcessorPort(*handed, g_module.replayClock));
    } else if (dumpPath && *dumpPath) {
        CpuDump dump;
        DumpError error;
        if (!LoadCpuDump(dumpPath, &dump, &error)) return nullptr;
        g_module.port.reset(new (std::nothrow)
                                ReplayProcessorPort(std::move(dump), g_module.replayClock));
    } else {
        g_module.clock = &g_module.realClock;
        g_module.port.reset(new (std::nothrow) RealProcessorPort());
    }
    return g_module.port.get();
}

}  // namespace

extern "C" CORVANE_EXPORT SysInfo* CreateSysInfo()
{
    ProcessorPort* port = ModulePort();
    if (!port) return nullptr;
    Engine* engine = new (std::nothrow) Engine(*port, *g_module.clock, g_module.driver);
    if (engine) ++g_module.objects;
    return engine;
}

extern "C" CORVANE_EXPORT void DestroySysInfo(SysInfo* info)
{
    if (!info) return;
    delete static_cast<Engine*>(info);
    if (--g_module.objects == 0) g_module.port.reset();
}
