// Dialog template 144, "AMD K7/K8 Multiplier": 206 x 134 dialog units, "MS UI Gothic"
// 10 points. The multiplier row on top, the voltage part framed below it, the warning
// and the two buttons at the bottom. The value texts start as "Static". The group box
// comes before the controls it frames so that it stays beneath them.
#include "resources/dialog_144.h"

#include "resources/resource_ids.h"

#include <array>

namespace {

using ui::ControlTemplate;
using enum ui::ControlKind;
using ui::kCenter;
using ui::kDisabled;
using ui::kIdStatic;
using ui::kRight;
using ui::kVCenter;
using ui::kVScroll;

constexpr int S = kIdStatic;
constexpr unsigned kValue = kRight | kVCenter;      // value texts
constexpr unsigned kLocked = kVScroll | kDisabled;  // the voltage list starts disabled

// clang-format off
constexpr std::array kControls{
    //              id                   kind           text                         x    y    w    h  style
    ControlTemplate{S,                   Label,         "Current",                   106,   7,  30,   8, kCenter},
    ControlTemplate{S,                   Label,         "Startup",                   138,   7,  30,   8, kCenter},
    ControlTemplate{S,                   Label,         "Max",                       170,   7,  30,   8, kCenter},
    ControlTemplate{S,                   Label,         "Multiplier",                  6,  20,  48,   8, kValue},
    ControlTemplate{IDC_FID_LIST,        ComboBox,      "",                           56,  18,  46, 150, kVScroll},
    ControlTemplate{IDC_FID_CURRENT,     Label,         "Static",                    106,  20,  30,   8, kValue},
    ControlTemplate{IDC_FID_STARTUP,     Label,         "Static",                    138,  20,  30,   8, kValue},
    ControlTemplate{IDC_FID_MAX,         Label,         "Static",                    170,  20,  30,   8, kValue},
    ControlTemplate{S,                   GroupBox,      "",                            4,  34, 198,  54, 0},
    ControlTemplate{IDC_VOLTAGE_ENABLE,  CheckBox,      "Enable Change Voltage",      12,  44, 110,  10, 0},
    ControlTemplate{S,                   Label,         "Current",                   106,  58,  30,   8, kCenter},
    ControlTemplate{S,                   Label,         "Startup",                   138,  58,  30,   8, kCenter},
    ControlTemplate{S,                   Label,         "Max",                       170,  58,  30,   8, kCenter},
    ControlTemplate{S,                   Label,         "Base Voltage",                6,  71,  48,   8, kValue},
    ControlTemplate{IDC_VID_LIST,        ComboBox,      "",                           56,  69,  46, 150, kLocked},
    ControlTemplate{IDC_VID_CURRENT,     Label,         "Static",                    106,  71,  30,   8, kValue},
    ControlTemplate{IDC_VID_STARTUP,     Label,         "Static",                    138,  71,  30,   8, kValue},
    ControlTemplate{IDC_VID_MAX,         Label,         "Static",                    170,  71,  30,   8, kValue},
    ControlTemplate{S,                   Label,         "AT YOUR OWN RISK!!",          4,  96, 198,   8, kCenter},
    ControlTemplate{IDC_MULTIPLIER_HELP, Button,        "?",                           4, 112,  20,  14, 0},
    ControlTemplate{IDC_CREATE_SHORTCUT, DefaultButton, "Create Shortcut on Desktop", 28, 112, 174,  14, 0},
};
// clang-format on

}  // namespace

constexpr ui::DialogTemplate kDialog144{
    IDD_MULTIPLIER,
    "AMD K7/K8 Multiplier",
    206,
    134,
    "MS UI Gothic",
    10,
    ui::kPopup | ui::kCaption | ui::kSystemMenu | ui::kModalFrame,
    nullptr,
    kControls,
};
