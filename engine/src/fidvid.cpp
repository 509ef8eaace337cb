#include "fidvid.h"

void RefreshFidVid(CpuContext&, EngineEnv&) {}
void WriteFidVid(CpuContext&, EngineEnv&, uint32_t, int) {}
