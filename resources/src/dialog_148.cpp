// Dialog template 148, Intel Processor Serial Number: 187 x 26 dialog units,
// "MS UI Gothic" 10 points, one read-only centred line. No buttons.
#include "resources/dialog_148.h"

#include "resources/resource_ids.h"

#include <array>

namespace {

using ui::ControlTemplate;
using enum ui::ControlKind;
using ui::kCenter;
using ui::kReadOnly;

// clang-format off
constexpr std::array kControls{
    //              id                 kind  text  x  y    w   h  style
    ControlTemplate{IDC_SERIAL_NUMBER, Edit, "",   7, 7, 173, 12, kCenter | kReadOnly},
};
// clang-format on

}  // namespace

constexpr ui::DialogTemplate kDialog148{
    IDD_SERIAL_NUMBER,
    "Intel Processor Serial Number",
    187,
    26,
    "MS UI Gothic",
    10,
    ui::kPopup | ui::kCaption | ui::kSystemMenu | ui::kModalFrame,
    nullptr,
    kControls,
};
