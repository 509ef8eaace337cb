// Dialog template 153: the About box.
#pragma once

#include "ui/dialog_template.h"

extern const ui::DialogTemplate kDialog153;
