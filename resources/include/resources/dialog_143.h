// Dialog template 143: CPUID Information.
#pragma once

#include "ui/dialog_template.h"

extern const ui::DialogTemplate kDialog143;
