// Dialog template 149, the Real Time Clock window: 151 x 38 dialog units, no caption
// text (the window sets its own), one static that reports clicks and becomes the LCD
// panel.
#include "resources/dialog_149.h"

#include "resources/resource_ids.h"

#include <array>

namespace {

using ui::ControlTemplate;
using enum ui::ControlKind;
using ui::kNotify;

// clang-format off
constexpr std::array kControls{
    //              id             kind    text      x   y    w   h  style
    ControlTemplate{IDC_RTC_PANEL, Custom, "Clock",   0,  0, 151, 38, kNotify},
};
// clang-format on

}  // namespace

constexpr ui::DialogTemplate kDialog149{
    IDD_REAL_TIME_CLOCK,
    "",
    151,
    38,
    "MS UI Gothic",
    10,
    ui::kPopup | ui::kCaption | ui::kSystemMenu,
    nullptr,
    kControls,
};
