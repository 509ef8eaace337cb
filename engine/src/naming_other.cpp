#include "naming.h"

void NameTransmeta(CpuContext&) {}
void NameCyrixVia(CpuContext&) {}
void NameOtherVendor(CpuContext&) {}
