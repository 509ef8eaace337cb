#include "ratio.h"

int UpdateClockRatio(CpuContext&, EngineEnv&) { return 0; }
