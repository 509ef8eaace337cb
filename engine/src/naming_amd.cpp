#include "naming.h"

void NameAmd(CpuContext& ctx) { SetText(ctx.fullName, "Unknown CPU"); }
