// Dialog template 141, Customize: 260 x 232 dialog units, "MS UI Gothic" 10 points, no
// OK or Cancel button (closed with the close box or Esc). The preview 1127 and the
// presets 1134 ... 1143 are placeholders for LCD panels, which size themselves.
#include "resources/dialog_141.h"

#include "resources/resource_ids.h"

#include <array>

namespace {

using ui::ControlTemplate;
using enum ui::ControlKind;
using ui::kBorder;
using ui::kCenter;
using ui::kGroup;
using ui::kIdStatic;
using ui::kLeft;
using ui::kNotify;
using ui::kRight;
using ui::kVCenter;
using ui::kVScroll;

// Every entry whose id is S shares this single value, so those group boxes and labels cannot be
// told apart by id. Each control whose text or state can change, such as the value boxes, buttons,
// check boxes, radios, panels and the Interval combo box, carries its own IDC_ constant instead.
// Giving one of the S entries its own id is therefore required before anything can address it
// individually.
constexpr int S = kIdStatic;
// The Quick Select panels: statics with a border that report clicks.
constexpr unsigned kPreset = kBorder | kNotify;

// clang-format off
constexpr std::array kControls{
    //              id                     kind      text                                  x    y    w    h  style
    ControlTemplate{S,                     GroupBox, "Background",                         7,   4, 246,  78, 0},
    ControlTemplate{IDC_PICTURE_PATH,      ValueBox, "Static",                            14,  15, 176,  12, kLeft},
    ControlTemplate{IDC_SELECT_FILE,       Button,   "Select File",                      194,  14,  52,  14, 0},
    ControlTemplate{S,                     Label,    "Text",                              14,  35,  24,   8, kRight},
    ControlTemplate{IDC_TEXT_COLOR,        ValueBox, "Static",                            42,  33,  92,  12, kCenter},
    ControlTemplate{IDC_SELECT_TEXT_COLOR, Button,   "Select Color",                     138,  32,  52,  14, 0},
    ControlTemplate{IDC_GRAY,              CheckBox, "Gray",                             196,  34,  46,  10, 0},
    ControlTemplate{S,                     Label,    "Image Size",                        14,  52,  48,   8, kRight},
    ControlTemplate{IDC_PICTURE_SIZE,      ValueBox, "Static",                            66,  50,  68,  12, kCenter},
    ControlTemplate{S,                     Label,    "Window Size",                       14,  66,  48,   8, kRight},
    ControlTemplate{IDC_WINDOW_SIZE,       ValueBox, "Static",                            66,  64,  68,  12, kCenter},
    ControlTemplate{IDC_CLEAR,             Button,   "Clear",                            194,  62,  52,  14, 0},
    ControlTemplate{S,                     GroupBox, "LCD ( Real Time Clock / About  )",   7,  86, 246,  56, 0},
    ControlTemplate{IDC_LCD_PREVIEW,       Custom,   "Static",                            14,  97,  44,  40, kBorder},
    ControlTemplate{S,                     Label,    "ON",                                64,  99,  20,   8, kRight},
    ControlTemplate{IDC_LCD_ON_COLOR,      ValueBox, "Static",                            88,  97,  96,  12, kCenter},
    ControlTemplate{IDC_SELECT_LCD_ON,     Button,   "Select Color",                     190,  96,  52,  14, 0},
    ControlTemplate{S,                     Label,    "OFF",                               64, 113,  20,   8, kRight},
    ControlTemplate{IDC_LCD_OFF_COLOR,     ValueBox, "Static",                            88, 111,  96,  12, kCenter},
    ControlTemplate{IDC_SELECT_LCD_OFF,    Button,   "Select Color",                     190, 110,  52,  14, 0},
    ControlTemplate{S,                     Label,    "Grid",                              64, 127,  20,   8, kRight},
    ControlTemplate{IDC_LCD_GRID_COLOR,    ValueBox, "Static",                            88, 125,  96,  12, kCenter},
    ControlTemplate{IDC_SELECT_LCD_GRID,   Button,   "Select Color",                     190, 124,  52,  14, 0},
    ControlTemplate{S,                     GroupBox, "Quick Select",                       7, 146, 246,  36, 0},
    ControlTemplate{IDC_PRESET_1,          Custom,   "1",                                 14, 157,  17,  20, kPreset},
    ControlTemplate{IDC_PRESET_2,          Custom,   "2",                                 37, 157,  17,  20, kPreset},
    ControlTemplate{IDC_PRESET_3,          Custom,   "3",                                 60, 157,  17,  20, kPreset},
    ControlTemplate{IDC_PRESET_4,          Custom,   "4",                                 83, 157,  17,  20, kPreset},
    ControlTemplate{IDC_PRESET_5,          Custom,   "5",                                106, 157,  17,  20, kPreset},
    ControlTemplate{IDC_PRESET_6,          Custom,   "6",                                129, 157,  17,  20, kPreset},
    ControlTemplate{IDC_PRESET_7,          Custom,   "7",                                152, 157,  17,  20, kPreset},
    ControlTemplate{IDC_PRESET_8,          Custom,   "8",                                175, 157,  17,  20, kPreset},
    ControlTemplate{IDC_PRESET_9,          Custom,   "9",                                198, 157,  17,  20, kPreset},
    ControlTemplate{IDC_PRESET_10,         Custom,   "10",                               221, 157,  17,  20, kPreset},
    ControlTemplate{S,                     GroupBox, "Real Time Clock Setting",            7, 186, 246,  42, 0},
    ControlTemplate{IDC_NO_LOAD,           Radio,    "No Load ( default )",               14, 197,  86,  10, kGroup},
    ControlTemplate{IDC_WITH_LOAD,         Radio,    "With Load",                        104, 197,  50,  10, 0},
    ControlTemplate{IDC_METHOD_HELP,       Button,   "?",                                158, 195,  14,  13, 0},
    ControlTemplate{IDC_TOP_MOST,          CheckBox, "Top Most",                         186, 197,  56,  10, 0},
    ControlTemplate{S,                     Label,    "Interval Time ( default 1000ms )",  14, 213, 130,   8, kLeft | kVCenter},
    ControlTemplate{IDC_INTERVAL,          ComboBox, "",                                 148, 211,  50, 120, kRight | kVScroll},
    ControlTemplate{S,                     Label,    "ms",                               202, 213,  14,   8, kLeft | kVCenter},
};
// clang-format on

}  // namespace

// Aggregate initialisation fills ui::DialogTemplate's fields in declaration order: id, caption,
// width and height in dialog units, font face and point size, window style, the null entry, then
// the control table. Everything sits inside the 260 x 232 client area with a 7-unit margin. The
// right edge is 7 + 246 = 253 and the Real Time Clock group ends at 186 + 42 = 228. The presets
// are spaced 23 units apart (x = 14 + 23 × (n − 1)), so preset 10 spans 221 to 238 inside the
// Quick Select frame, which runs from 7 to 253.
constexpr ui::DialogTemplate kDialog141{
    IDD_CUSTOMIZE,
    "Customize",
    260,
    232,
    "MS UI Gothic",
    10,
    ui::kPopup | ui::kCaption | ui::kSystemMenu | ui::kModalFrame,
    nullptr,
    kControls,
};
