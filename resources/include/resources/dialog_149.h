// Dialog template 149: the Real Time Clock window.
#pragma once

#include "ui/dialog_template.h"

extern const ui::DialogTemplate kDialog149;
