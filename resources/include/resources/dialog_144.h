// Dialog template 144: the AMD K7/K8 multiplier dialog.
#pragma once

#include "ui/dialog_template.h"

extern const ui::DialogTemplate kDialog144;
