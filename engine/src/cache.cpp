#include "cache.h"

void DecodeLeaf2(CpuContext&, const CpuidRegs&) {}
void ApplyDescriptor(CpuContext&, uint8_t) {}
void DecodeExtendedCache(CpuContext&, const CpuidRegs&, const CpuidRegs&) {}
