// The machine's physical memory (GlobalMemoryStatus's total).
#pragma once

#include <cstdint>

// Physical memory in bytes, from sysinfo(2); 0 when it cannot be read.
uint64_t TotalPhysicalMemory();
