// Dialog template 147: the Transmeta information dialog.
#pragma once

#include "ui/dialog_template.h"

extern const ui::DialogTemplate kDialog147;
