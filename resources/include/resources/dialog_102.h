// Dialog template 102: the main window.
#pragma once

#include "ui/dialog_template.h"

extern const ui::DialogTemplate kDialog102;
