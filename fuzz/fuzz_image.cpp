// libFuzzer target: one picture loader, chosen when the target is built
// (KESTRIX_FUZZ_IMAGE_LOADER: Png, Bmp or Picture).
#include <QGuiApplication>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "entry_image.h"
#include "fuzz_support.h"

namespace {

std::string g_folder;
// Qt keeps its own arguments; libFuzzer's flags are none of its business.
int g_qtArgc = 1;
char g_qtName[] = "kestrix-fuzz";
char* g_qtArgv[] = {g_qtName, nullptr};
// Lives until the process ends; tearing it down among the static destructors is unsafe.
QGuiApplication* g_app = nullptr;

void RemoveFolder()
{
    FuzzRemoveScratchFolder(g_folder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Painting and the image plug-ins want an application object; no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    g_app = new QGuiApplication(g_qtArgc, g_qtArgv);
    g_folder = FuzzMakeScratchFolder();
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzReport(FuzzImage(FuzzImageLoader::KESTRIX_FUZZ_IMAGE_LOADER, data, size,
                         QString::fromStdString(g_folder)));
    return 0;
}
