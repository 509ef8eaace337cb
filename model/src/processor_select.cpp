/*
 * Checks that the processor exists, is online and can be pinned, then points the engine at it;
 * returns an empty string on success or a reason, which UnreadableProcessorText wraps, index 0
 * giving "CPU1 cannot be read: it is offline."
 */
#include "model/processor_select.h"

#include "corvane/sysinfo.h"
#include "platform/processor_port.h"

std::string SelectEngineProcessor(SysInfo& engine, ProcessorPort& port, int index)
{
    if (!port.PresentProcessors().Contains(index)) return "the system has no such processor";
    if (!port.OnlineProcessors().Contains(index)) return "it is offline";
    if (!AffinityGuard(port, index).pinned()) return "this program may not run on it";
    // Low indexes have a property of their own and are selected by reading it.
    if (index <= static_cast<int>(SI_SELECT_CPU_LAST - SI_SELECT_CPU)) {
        int out = 0;
        engine.GetInteger(SI_SELECT_CPU + static_cast<uint32_t>(index), &out);
        return {};
    }
    if (engine.SetInteger(SI_SELECT_CPU_NUMBER, index) != 0)
        return "the engine refused to select it";
    return {};
}

std::string UnreadableProcessorText(int index, const std::string& why)
{
    return "CPU" + std::to_string(index + 1) + " cannot be read: " + why + ".";
}
