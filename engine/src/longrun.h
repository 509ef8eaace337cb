// Transmeta LongRun: the CPUID range starting at 0x80860000.
#pragma once

#include "cpu_context.h"

class ProcessorPort;

// Executes the Transmeta leaves on the calling thread and stores what they give.
void ReadLongRun(CpuContext& ctx, ProcessorPort& port);
