// Accelerator table 145: virtual keys of the main window's menu commands.
#include "resources/accelerators_145.h"

#include <Qt>

#include <array>

namespace {

using ui::AcceleratorRow;
using ui::kAccelControl;

// clang-format off
constexpr std::array kRows{
    //            key         modifiers      command
    AcceleratorRow{Qt::Key_C,  kAccelControl, 32772},  // Copy
    AcceleratorRow{Qt::Key_H,  kAccelControl, 32791},  // Hide Original Clock & Multiplier
    AcceleratorRow{Qt::Key_K,  kAccelControl, 32788},  // AMD K7/K8 Multiplier
    AcceleratorRow{Qt::Key_P,  kAccelControl, 32795},  // Preview
    AcceleratorRow{Qt::Key_Q,  kAccelControl, 32799},  // Quick Save Image
    AcceleratorRow{Qt::Key_R,  kAccelControl, 32802},  // Real Time Clock
    AcceleratorRow{Qt::Key_F5, 0,             32783},  // Refresh
};
// clang-format on

}  // namespace

constexpr std::span<const ui::AcceleratorRow> kAccelerators145{kRows};
