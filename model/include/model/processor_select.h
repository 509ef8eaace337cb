// Choosing the processor the engine describes: only one this run can reach.
#pragma once

#include <string>

class ProcessorPort;
class SysInfo;

// Selects processor `index` (counted from 0) on the engine, pinned to it. The select
// ids (processors 0 to 31) detect wherever the thread runs when it cannot be pinned, so
// only a processor this run can pin to is asked for; the processors past them go
// through the select by number, which refuses instead. Empty when selected; otherwise
// why it cannot be read ("it is offline").
std::string SelectEngineProcessor(SysInfo& engine, ProcessorPort& port, int index);

// "CPU<index + 1> cannot be read: <why>."
std::string UnreadableProcessorText(int index, const std::string& why);
