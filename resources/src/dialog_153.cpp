// Dialog template 153, the About box: 228 x 169 dialog units, two bordered statics
// that become LCD panels, no buttons (close box and Esc close it).
#include "resources/dialog_153.h"

#include "resources/resource_ids.h"

#include <array>

namespace {

using ui::ControlTemplate;
using enum ui::ControlKind;
using ui::kBorder;

// clang-format off
constexpr std::array kControls{
    //              id              kind    text    x   y    w    h  style
    ControlTemplate{IDC_ABOUT_MAIN, Custom, "Main",  0,  0, 228,  56, kBorder},
    ControlTemplate{IDC_ABOUT_SUB,  Custom, "Sub",   0, 57, 228, 111, kBorder},
};
// clang-format on

}  // namespace

constexpr ui::DialogTemplate kDialog153{
    IDD_ABOUT,
    "About Kestrix",
    228,
    169,
    "MS UI Gothic",
    10,
    ui::kPopup | ui::kCaption | ui::kSystemMenu | ui::kModalFrame,
    nullptr,
    kControls,
};
