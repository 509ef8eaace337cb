// Dialog template 143, CPUID Information: 274 x 177 dialog units, "MS UI Gothic"
// 10 points, one report-style list. No buttons: Enter and Esc end it.
#include "resources/dialog_143.h"

#include "resources/resource_ids.h"

#include <array>

namespace {

using ui::ControlTemplate;
using enum ui::ControlKind;

// clang-format off
constexpr std::array kControls{
    //              id              kind      text  x  y    w    h  style
    ControlTemplate{IDC_CPUID_LIST, ListView, "",   7, 7, 260, 163, 0},
};
// clang-format on

}  // namespace

constexpr ui::DialogTemplate kDialog143{
    IDD_CPUID,
    "CPUID Information",
    274,
    177,
    "MS UI Gothic",
    10,
    ui::kPopup | ui::kCaption | ui::kSystemMenu | ui::kModalFrame,
    nullptr,
    kControls,
};
