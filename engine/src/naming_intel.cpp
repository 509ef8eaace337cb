#include "naming.h"

void NameIntel(CpuContext& ctx) { SetText(ctx.fullName, "Unknown CPU"); }
