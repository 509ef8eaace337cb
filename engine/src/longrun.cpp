#include "longrun.h"

void ReadLongRun(CpuContext&, ProcessorPort&) {}
