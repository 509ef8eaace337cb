// Dialog template 142: the Feature Flags dialog.
#pragma once

#include "ui/dialog_template.h"

extern const ui::DialogTemplate kDialog142;
