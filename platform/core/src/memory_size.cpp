/*
 * Returns total physical RAM in bytes, or 0 if sysinfo fails.
 */
#include "platform/memory_size.h"

#include <sys/sysinfo.h>

uint64_t TotalPhysicalMemory()
{
    struct sysinfo info {};
    if (::sysinfo(&info) != 0) return 0;
    return static_cast<uint64_t>(info.totalram) * info.mem_unit;
}
