// Dialog template 148: Intel Processor Serial Number.
#pragma once

#include "ui/dialog_template.h"

extern const ui::DialogTemplate kDialog148;
