#include "naming.h"

bool IsPastNamingTables(const CpuContext&) { return false; }
void NameFromBrandString(CpuContext&) {}
void CleanBrandString(const char*, char* out, int) { out[0] = '\0'; }
