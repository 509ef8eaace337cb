// libFuzzer target: the command-line switch parser.
#include <cstddef>
#include <cstdint>

#include "entry_switches.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzReport(FuzzSwitches(data, size));
    return 0;
}
