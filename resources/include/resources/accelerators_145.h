// Accelerator table 145 of the main window.
#pragma once

#include "ui/accelerators.h"

#include <span>

extern const std::span<const ui::AcceleratorRow> kAccelerators145;
