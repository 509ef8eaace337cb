// Dialog template 146, BIOS Information: 215 x 190 dialog units, "MS UI Gothic"
// 10 points. Three groups of right-aligned labels and sunken value boxes, then
// the "Get WMI 1.5" button with its note.
#include "resources/dialog_146.h"

#include "resources/resource_ids.h"

#include <array>

namespace {

using ui::ControlTemplate;
using enum ui::ControlKind;
using ui::kIdStatic;
using ui::kLeft;
using ui::kRight;
using ui::kVCenter;

// S serves the three group boxes and every caption label. Each value box, the Get WMI button and
// the note beside it have their own IDC_ ids.
constexpr int S = kIdStatic;
// Captions are 35 units wide from x = 13, so right alignment ends each caption at 48. That is 4
// units before its value box at x = 52. Vertical centring keeps the text level with the 12-unit
// value box beside it.
constexpr unsigned kLabel = kRight | kVCenter;

// clang-format off
constexpr std::array kControls{
    //              id                 kind      text                            x    y    w    h  style
    ControlTemplate{S,                 GroupBox, "BIOS",                          7,   7, 201,  64, 0},
    ControlTemplate{S,                 Label,    "Vendor",                       13,  16,  35,  12, kLabel},
    ControlTemplate{IDC_BIOS_VENDOR,   ValueBox, "",                             52,  16, 150,  12, kLeft},
    ControlTemplate{S,                 Label,    "Caption",                      13,  29,  35,  12, kLabel},
    ControlTemplate{IDC_BIOS_CAPTION,  ValueBox, "",                             52,  29, 150,  12, kLeft},
    ControlTemplate{S,                 Label,    "Version",                      13,  42,  35,  12, kLabel},
    ControlTemplate{IDC_BIOS_VERSION,  ValueBox, "",                             52,  42, 150,  12, kLeft},
    ControlTemplate{S,                 Label,    "Date",                         13,  55,  35,  12, kLabel},
    ControlTemplate{IDC_BIOS_DATE,     ValueBox, "",                             52,  55, 150,  12, kLeft},
    ControlTemplate{S,                 GroupBox, "Motherboard",                   7,  74, 201,  52, 0},
    ControlTemplate{S,                 Label,    "Vendor",                       13,  84,  35,  12, kLabel},
    ControlTemplate{IDC_BOARD_VENDOR,  ValueBox, "",                             52,  84, 150,  12, kLeft},
    ControlTemplate{S,                 Label,    "Product",                      13,  97,  35,  12, kLabel},
    ControlTemplate{IDC_BOARD_PRODUCT, ValueBox, "",                             52,  97, 150,  12, kLeft},
    ControlTemplate{S,                 Label,    "Version",                      13, 110,  35,  12, kLabel},
    ControlTemplate{IDC_BOARD_VERSION, ValueBox, "",                             52, 110, 150,  12, kLeft},
    ControlTemplate{S,                 GroupBox, "Computer System",               7, 129, 201,  40, 0},
    ControlTemplate{S,                 Label,    "Vendor",                       13, 139,  35,  12, kLabel},
    ControlTemplate{IDC_SYSTEM_VENDOR, ValueBox, "",                             52, 139, 150,  12, kLeft},
    ControlTemplate{S,                 Label,    "Model",                        13, 152,  35,  12, kLabel},
    ControlTemplate{IDC_SYSTEM_MODEL,  ValueBox, "",                             52, 152, 150,  12, kLeft},
    ControlTemplate{IDC_GET_WMI,       Button,   "Get WMI 1.5",                   7, 171,  58,  12, 0},
    ControlTemplate{IDC_GET_WMI_NOTE,  Label,    "<- Windows NT4/98/95 ONLY...", 69, 171, 139,  12, kLeft | kVCenter},
};
// clang-format on

}  // namespace

// The three groups stack downward: BIOS spans 7 to 71, Motherboard 74 to 126 and Computer System
// 129 to 169. Within a group, rows are 13 units apart, for example 16, 29, 42 and 55. The button
// row spans 171 to 183, leaving 7 units to the 190-unit bottom edge. The 201-unit group width ends
// at 208 of the 215-unit width.
constexpr ui::DialogTemplate kDialog146{
    IDD_BIOS,
    "BIOS Information",
    215,
    190,
    "MS UI Gothic",
    10,
    ui::kPopup | ui::kCaption | ui::kSystemMenu | ui::kModalFrame,
    nullptr,
    kControls,
};
