// Accelerator table 145: virtual keys of the main window's menu commands.
#include "resources/accelerators_145.h"

#include "resources/resource_ids.h"

#include <Qt>

#include <array>

namespace {

using ui::AcceleratorRow;
using ui::kAccelControl;

// clang-format off
constexpr std::array kRows{
    //            key         modifiers      command
    AcceleratorRow{Qt::Key_C,  kAccelControl, ID_EDIT_COPY},                  // Copy
    AcceleratorRow{Qt::Key_H,  kAccelControl, ID_FUNCTION_HIDE_ORIGINAL},     // Hide Original Clock & Multiplier
    AcceleratorRow{Qt::Key_K,  kAccelControl, ID_FUNCTION_AMD_MULTIPLIER},    // AMD K7/K8 Multiplier
    AcceleratorRow{Qt::Key_P,  kAccelControl, ID_EDIT_PREVIEW},               // Preview
    AcceleratorRow{Qt::Key_Q,  kAccelControl, ID_EDIT_QUICK_SAVE_IMAGE},      // Quick Save Image
    AcceleratorRow{Qt::Key_R,  kAccelControl, ID_FUNCTION_REAL_TIME_CLOCK},   // Real Time Clock
    AcceleratorRow{Qt::Key_F5, 0,             ID_EDIT_REFRESH},               // Refresh
};
// clang-format on

}  // namespace

constexpr std::span<const ui::AcceleratorRow> kAccelerators145{kRows};
