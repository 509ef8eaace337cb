// The main window's empty values say why they are empty: the reason is the tooltip of
// each value box that stays empty.
#pragma once

#include "model/processor_view.h"
#include "ui/dialog.h"

// Puts the view's reasons on the dialog's display texts (a filled one gets none).
void ShowEmptyReasons(ui::Dialog& dialog, const ProcessorView& view);
