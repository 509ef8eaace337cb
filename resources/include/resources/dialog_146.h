// Dialog template 146: BIOS Information.
#pragma once

#include "ui/dialog_template.h"

extern const ui::DialogTemplate kDialog146;
