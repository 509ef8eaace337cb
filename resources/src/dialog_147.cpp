// Dialog template 147, "Transmeta Information": 260 x 124 dialog units, "MS UI
// Gothic" 10 points. One row per value: label (right-aligned), value box and,
// for the numbers, a unit. Numbers are right-aligned, the versions and the name
// string centred; every value starts as "Static".
#include "resources/dialog_147.h"

#include "resources/resource_ids.h"

#include <array>

namespace {

using ui::ControlTemplate;
using enum ui::ControlKind;
using ui::kCenter;
using ui::kIdStatic;
using ui::kLeft;
using ui::kRight;

// S covers every caption label and every unit text. The seven value boxes and the Refresh button
// carry IDC_TM_ ids.
constexpr int S = kIdStatic;

// clang-format off
constexpr std::array kControls{
    //              id                       kind      text                    x    y    w    h  style
    ControlTemplate{S,                       Label,    "Clock",                6,   8,  80,   8, kRight},
    ControlTemplate{IDC_TM_CLOCK,            ValueBox, "Static",              90,   6,  40,  12, kRight},
    ControlTemplate{S,                       Label,    "MHz",                133,   8,  16,   8, kLeft},
    ControlTemplate{S,                       Label,    "Nominal Clock",        6,  22,  80,   8, kRight},
    ControlTemplate{IDC_TM_NOMINAL_CLOCK,    ValueBox, "Static",              90,  20,  40,  12, kRight},
    ControlTemplate{S,                       Label,    "MHz",                133,  22,  16,   8, kLeft},
    ControlTemplate{S,                       Label,    "Current Voltage",      6,  36,  80,   8, kRight},
    ControlTemplate{IDC_TM_VOLTAGE,          ValueBox, "Static",              90,  34,  40,  12, kRight},
    ControlTemplate{S,                       Label,    "mV",                 133,  36,  16,   8, kLeft},
    ControlTemplate{S,                       Label,    "Current Performance",  6,  50,  80,   8, kRight},
    ControlTemplate{IDC_TM_PERFORMANCE,      ValueBox, "Static",              90,  48,  40,  12, kRight},
    ControlTemplate{S,                       Label,    "%",                  133,  50,  16,   8, kLeft},
    ControlTemplate{S,                       Label,    "Current Gate Delay",   6,  64,  80,   8, kRight},
    ControlTemplate{IDC_TM_GATE_DELAY,       ValueBox, "Static",              90,  62,  40,  12, kRight},
    ControlTemplate{S,                       Label,    "fs",                 133,  64,  16,   8, kLeft},
    ControlTemplate{S,                       Label,    "Software Version",     6,  78,  80,   8, kRight},
    ControlTemplate{IDC_TM_SOFTWARE_VERSION, ValueBox, "Static",              90,  76, 100,  12, kCenter},
    ControlTemplate{S,                       Label,    "Hardware Version",     6,  92,  80,   8, kRight},
    ControlTemplate{IDC_TM_HARDWARE_VERSION, ValueBox, "Static",              90,  90, 100,  12, kCenter},
    ControlTemplate{S,                       Label,    "Name String",          6, 106,  80,   8, kRight},
    ControlTemplate{IDC_TM_NAME_STRING,      ValueBox, "Static",              90, 104, 164,  12, kCenter},
    ControlTemplate{IDC_TM_REFRESH,          Button,   "Refresh",            200,   6,  54,  14, 0},
};
// clang-format on

}  // namespace

// Rows are 14 units apart, with value boxes at y = 6, 20, … 104. Each caption and unit sits 2
// units lower than its box, so its 8-unit text is centred in the 12-unit box; for example, the
// Clock label is at y = 8 while its box spans 6 to 18. The Name String box ends at 90 + 164 = 254,
// the same right edge as Refresh (200 + 54 = 254), leaving 6 units to the 260-unit width. The last
// box ends at 116 of the 124-unit height.
constexpr ui::DialogTemplate kDialog147{
    IDD_TRANSMETA,
    "Transmeta Information",
    260,
    124,
    "MS UI Gothic",
    10,
    ui::kPopup | ui::kCaption | ui::kSystemMenu | ui::kModalFrame,
    nullptr,
    kControls,
};
