// Dialog template 142, "Feture Flags": 434 x 206 dialog units, "MS UI Gothic" 10
// points. Five page buttons above one group of 32 rows; bits 0-15 run down the
// left half, bits 16-31 down the right. Each row is full name (right-aligned),
// abbreviation and value; bit 0 uses 1142/1242/1342, bit b the ids 1110 + b,
// 1210 + b and 1310 + b.
#include "dialog_142.h"

#include <array>

namespace {

using ui::ControlTemplate;
using enum ui::ControlKind;
using ui::kCenter;
using ui::kIdStatic;
using ui::kRight;
using ui::kVCenter;

// Rows with this id get no signal connection and no event filter when the dialog is built. In this
// table only the group box uses it.
constexpr int S = kIdStatic;

// clang-format off
constexpr std::array kControls{
    //              id    kind      text                      x    y    w    h  style
    ControlTemplate{1055, Button,   "Standard Flags (EDX)",   6,   6,  82,  14, 0},
    ControlTemplate{1057, Button,   "Standard Flags (ECX)",  91,   6,  82,  14, 0},
    ControlTemplate{1056, Button,   "Extended Flags",       176,   6,  82,  14, 0},
    ControlTemplate{1058, Button,   "VIA (Centaur)",        261,   6,  82,  14, 0},
    ControlTemplate{1059, Button,   "Transmeta",            346,   6,  82,  14, 0},
    ControlTemplate{S,    GroupBox, "",                       6,  24, 422, 176, 0},
    ControlTemplate{1142, Label,    "Edit",                  12,  34, 130,   9, kRight | kVCenter},
    ControlTemplate{1242, ValueBox, "Edit",                 146,  34,  40,   9, kCenter},
    ControlTemplate{1342, ValueBox, "Edit",                 190,  34,  22,   9, kCenter},
    ControlTemplate{1111, Label,    "Edit",                  12,  44, 130,   9, kRight | kVCenter},
    ControlTemplate{1211, ValueBox, "Edit",                 146,  44,  40,   9, kCenter},
    ControlTemplate{1311, ValueBox, "Edit",                 190,  44,  22,   9, kCenter},
    ControlTemplate{1112, Label,    "Edit",                  12,  54, 130,   9, kRight | kVCenter},
    ControlTemplate{1212, ValueBox, "Edit",                 146,  54,  40,   9, kCenter},
    ControlTemplate{1312, ValueBox, "Edit",                 190,  54,  22,   9, kCenter},
    ControlTemplate{1113, Label,    "Edit",                  12,  64, 130,   9, kRight | kVCenter},
    ControlTemplate{1213, ValueBox, "Edit",                 146,  64,  40,   9, kCenter},
    ControlTemplate{1313, ValueBox, "Edit",                 190,  64,  22,   9, kCenter},
    ControlTemplate{1114, Label,    "Edit",                  12,  74, 130,   9, kRight | kVCenter},
    ControlTemplate{1214, ValueBox, "Edit",                 146,  74,  40,   9, kCenter},
    ControlTemplate{1314, ValueBox, "Edit",                 190,  74,  22,   9, kCenter},
    ControlTemplate{1115, Label,    "Edit",                  12,  84, 130,   9, kRight | kVCenter},
    ControlTemplate{1215, ValueBox, "Edit",                 146,  84,  40,   9, kCenter},
    ControlTemplate{1315, ValueBox, "Edit",                 190,  84,  22,   9, kCenter},
    ControlTemplate{1116, Label,    "Edit",                  12,  94, 130,   9, kRight | kVCenter},
    ControlTemplate{1216, ValueBox, "Edit",                 146,  94,  40,   9, kCenter},
    ControlTemplate{1316, ValueBox, "Edit",                 190,  94,  22,   9, kCenter},
    ControlTemplate{1117, Label,    "Edit",                  12, 104, 130,   9, kRight | kVCenter},
    ControlTemplate{1217, ValueBox, "Edit",                 146, 104,  40,   9, kCenter},
    ControlTemplate{1317, ValueBox, "Edit",                 190, 104,  22,   9, kCenter},
    ControlTemplate{1118, Label,    "Edit",                  12, 114, 130,   9, kRight | kVCenter},
    ControlTemplate{1218, ValueBox, "Edit",                 146, 114,  40,   9, kCenter},
    ControlTemplate{1318, ValueBox, "Edit",                 190, 114,  22,   9, kCenter},
    ControlTemplate{1119, Label,    "Edit",                  12, 124, 130,   9, kRight | kVCenter},
    ControlTemplate{1219, ValueBox, "Edit",                 146, 124,  40,   9, kCenter},
    ControlTemplate{1319, ValueBox, "Edit",                 190, 124,  22,   9, kCenter},
    ControlTemplate{1120, Label,    "Edit",                  12, 134, 130,   9, kRight | kVCenter},
    ControlTemplate{1220, ValueBox, "Edit",                 146, 134,  40,   9, kCenter},
    ControlTemplate{1320, ValueBox, "Edit",                 190, 134,  22,   9, kCenter},
    ControlTemplate{1121, Label,    "Edit",                  12, 144, 130,   9, kRight | kVCenter},
    ControlTemplate{1221, ValueBox, "Edit",                 146, 144,  40,   9, kCenter},
    ControlTemplate{1321, ValueBox, "Edit",                 190, 144,  22,   9, kCenter},
    ControlTemplate{1122, Label,    "Edit",                  12, 154, 130,   9, kRight | kVCenter},
    ControlTemplate{1222, ValueBox, "Edit",                 146, 154,  40,   9, kCenter},
    ControlTemplate{1322, ValueBox, "Edit",                 190, 154,  22,   9, kCenter},
    ControlTemplate{1123, Label,    "Edit",                  12, 164, 130,   9, kRight | kVCenter},
    ControlTemplate{1223, ValueBox, "Edit",                 146, 164,  40,   9, kCenter},
    ControlTemplate{1323, ValueBox, "Edit",                 190, 164,  22,   9, kCenter},
    ControlTemplate{1124, Label,    "Edit",                  12, 174, 130,   9, kRight | kVCenter},
    ControlTemplate{1224, ValueBox, "Edit",                 146, 174,  40,   9, kCenter},
    ControlTemplate{1324, ValueBox, "Edit",                 190, 174,  22,   9, kCenter},
    ControlTemplate{1125, Label,    "Edit",                  12, 184, 130,   9, kRight | kVCenter},
    ControlTemplate{1225, ValueBox, "Edit",                 146, 184,  40,   9, kCenter},
    ControlTemplate{1325, ValueBox, "Edit",                 190, 184,  22,   9, kCenter},
    ControlTemplate{1126, Label,    "Edit",                 222,  34, 130,   9, kRight | kVCenter},
    ControlTemplate{1226, ValueBox, "Edit",                 356,  34,  40,   9, kCenter},
    ControlTemplate{1326, ValueBox, "Edit",                 400,  34,  22,   9, kCenter},
    ControlTemplate{1127, Label,    "Edit",                 222,  44, 130,   9, kRight | kVCenter},
    ControlTemplate{1227, ValueBox, "Edit",                 356,  44,  40,   9, kCenter},
    ControlTemplate{1327, ValueBox, "Edit",                 400,  44,  22,   9, kCenter},
    ControlTemplate{1128, Label,    "Edit",                 222,  54, 130,   9, kRight | kVCenter},
    ControlTemplate{1228, ValueBox, "Edit",                 356,  54,  40,   9, kCenter},
    ControlTemplate{1328, ValueBox, "Edit",                 400,  54,  22,   9, kCenter},
    ControlTemplate{1129, Label,    "Edit",                 222,  64, 130,   9, kRight | kVCenter},
    ControlTemplate{1229, ValueBox, "Edit",                 356,  64,  40,   9, kCenter},
    ControlTemplate{1329, ValueBox, "Edit",                 400,  64,  22,   9, kCenter},
    ControlTemplate{1130, Label,    "Edit",                 222,  74, 130,   9, kRight | kVCenter},
    ControlTemplate{1230, ValueBox, "Edit",                 356,  74,  40,   9, kCenter},
    ControlTemplate{1330, ValueBox, "Edit",                 400,  74,  22,   9, kCenter},
    ControlTemplate{1131, Label,    "Edit",                 222,  84, 130,   9, kRight | kVCenter},
    ControlTemplate{1231, ValueBox, "Edit",                 356,  84,  40,   9, kCenter},
    ControlTemplate{1331, ValueBox, "Edit",                 400,  84,  22,   9, kCenter},
    ControlTemplate{1132, Label,    "Edit",                 222,  94, 130,   9, kRight | kVCenter},
    ControlTemplate{1232, ValueBox, "Edit",                 356,  94,  40,   9, kCenter},
    ControlTemplate{1332, ValueBox, "Edit",                 400,  94,  22,   9, kCenter},
    ControlTemplate{1133, Label,    "Edit",                 222, 104, 130,   9, kRight | kVCenter},
    ControlTemplate{1233, ValueBox, "Edit",                 356, 104,  40,   9, kCenter},
    ControlTemplate{1333, ValueBox, "Edit",                 400, 104,  22,   9, kCenter},
    ControlTemplate{1134, Label,    "Edit",                 222, 114, 130,   9, kRight | kVCenter},
    ControlTemplate{1234, ValueBox, "Edit",                 356, 114,  40,   9, kCenter},
    ControlTemplate{1334, ValueBox, "Edit",                 400, 114,  22,   9, kCenter},
    ControlTemplate{1135, Label,    "Edit",                 222, 124, 130,   9, kRight | kVCenter},
    ControlTemplate{1235, ValueBox, "Edit",                 356, 124,  40,   9, kCenter},
    ControlTemplate{1335, ValueBox, "Edit",                 400, 124,  22,   9, kCenter},
    ControlTemplate{1136, Label,    "Edit",                 222, 134, 130,   9, kRight | kVCenter},
    ControlTemplate{1236, ValueBox, "Edit",                 356, 134,  40,   9, kCenter},
    ControlTemplate{1336, ValueBox, "Edit",                 400, 134,  22,   9, kCenter},
    ControlTemplate{1137, Label,    "Edit",                 222, 144, 130,   9, kRight | kVCenter},
    ControlTemplate{1237, ValueBox, "Edit",                 356, 144,  40,   9, kCenter},
    ControlTemplate{1337, ValueBox, "Edit",                 400, 144,  22,   9, kCenter},
    ControlTemplate{1138, Label,    "Edit",                 222, 154, 130,   9, kRight | kVCenter},
    ControlTemplate{1238, ValueBox, "Edit",                 356, 154,  40,   9, kCenter},
    ControlTemplate{1338, ValueBox, "Edit",                 400, 154,  22,   9, kCenter},
    ControlTemplate{1139, Label,    "Edit",                 222, 164, 130,   9, kRight | kVCenter},
    ControlTemplate{1239, ValueBox, "Edit",                 356, 164,  40,   9, kCenter},
    ControlTemplate{1339, ValueBox, "Edit",                 400, 164,  22,   9, kCenter},
    ControlTemplate{1140, Label,    "Edit",                 222, 174, 130,   9, kRight | kVCenter},
    ControlTemplate{1240, ValueBox, "Edit",                 356, 174,  40,   9, kCenter},
    ControlTemplate{1340, ValueBox, "Edit",                 400, 174,  22,   9, kCenter},
    ControlTemplate{1141, Label,    "Edit",                 222, 184, 130,   9, kRight | kVCenter},
    ControlTemplate{1241, ValueBox, "Edit",                 356, 184,  40,   9, kCenter},
    ControlTemplate{1341, ValueBox, "Edit",                 400, 184,  22,   9, kCenter},
};
// clang-format on

}  // namespace

// Each row is 9 units tall at a pitch of 10. The first row starts at y 34 and the sixteenth ends
// at 193, inside a group box that spans y 24 to 200. The right column is the left one shifted by
// 210 units, so the value boxes end at 400 + 22 = 422. That matches the group box's right edge at
// 6 + 422 = 428 and leaves a 6-unit margin in the 434-unit dialog. The five buttons are 82 wide at
// a step of 85, and the last one also ends at 428.
constexpr ui::DialogTemplate kDialog142{
    142,
    "Feture Flags",
    434,
    206,
    "MS UI Gothic",
    10,
    ui::kPopup | ui::kCaption | ui::kSystemMenu | ui::kModalFrame,
    nullptr,
    kControls,
};
