// libFuzzer target: the BIOS date texts.
#include <cstddef>
#include <cstdint>

#include "entry_bios_date.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzReport(FuzzBiosDate(data, size));
    return 0;
}
