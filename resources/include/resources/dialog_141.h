// Dialog template 141: Customize (background, text colour, LCD colours, Real Time Clock).
#pragma once

#include "ui/dialog_template.h"

extern const ui::DialogTemplate kDialog141;
