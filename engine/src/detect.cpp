#include "detect.h"

void Detect(CpuContext&, EngineEnv&, uint32_t) {}
