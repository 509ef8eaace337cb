// libFuzzer target: the profile (INI) reader and writer on a scratch file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "entry_profile.h"
#include "fuzz_support.h"

namespace {

std::string g_folder;

void RemoveFolder()
{
    FuzzRemoveScratchFolder(g_folder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = FuzzMakeScratchFolder();
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzReport(FuzzProfile(data, size, g_folder + "/Kestrix.ini"));
    return 0;
}
