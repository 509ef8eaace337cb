// libFuzzer target: the dump reader.
#include <cstddef>
#include <cstdint>

#include "entry_dump.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzReport(FuzzDumpParse(data, size));
    return 0;
}
