#include "clock.h"

long double MeasureClock(CpuContext&, EngineEnv&) { return -1.0L; }
