// libFuzzer target: a whole detection over a parsed dump.
#include <cstddef>
#include <cstdint>

#include "entry_dump_engine.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzReport(FuzzDumpEngine(data, size));
    return 0;
}
