// Dialog template 142, "Feture Flags": 548 x 222 dialog units, "MS UI Gothic" 10
// points. Nine page buttons in two rows (the five first words above, the four
// later ones below) over one group of 32 rows; bits 0-15 run down the left half,
// bits 16-31 down the right. Each row is full name (right-aligned), abbreviation
// and value; bit 0 uses 1142/1242/1342, bit b the ids 1110 + b, 1210 + b and
// 1310 + b.
#include "resources/dialog_142.h"

#include <array>

namespace {

using ui::ControlTemplate;
using enum ui::ControlKind;
using ui::kCenter;
using ui::kIdStatic;
using ui::kRight;
using ui::kVCenter;

constexpr int S = kIdStatic;
constexpr unsigned kNameStyle = kRight | kVCenter;  // full names

// clang-format off
constexpr std::array kControls{
    //              id    kind      text                        x    y    w    h  style
    ControlTemplate{1055, Button,   "Standard Flags (EDX)",     6,   6, 104,  14, 0},
    ControlTemplate{1057, Button,   "Standard Flags (ECX)",   114,   6, 104,  14, 0},
    ControlTemplate{1056, Button,   "Extended Flags",         222,   6, 104,  14, 0},
    ControlTemplate{1058, Button,   "VIA (Centaur)",          330,   6, 104,  14, 0},
    ControlTemplate{1059, Button,   "Transmeta",              438,   6, 104,  14, 0},
    ControlTemplate{1060, Button,   "Structured Flags (EBX)",   6,  23, 104,  14, 0},
    ControlTemplate{1061, Button,   "Structured Flags (ECX)", 114,  23, 104,  14, 0},
    ControlTemplate{1062, Button,   "Structured Flags (EDX)", 222,  23, 104,  14, 0},
    ControlTemplate{1063, Button,   "Extended Flags (ECX)",   330,  23, 104,  14, 0},
    ControlTemplate{S,    GroupBox, "",                         6,  41, 536, 175, 0},
    ControlTemplate{1142, Label,    "Edit",                    12,  51, 130,   9, kNameStyle},
    ControlTemplate{1242, ValueBox, "Edit",                   146,  51,  96,   9, kCenter},
    ControlTemplate{1342, ValueBox, "Edit",                   246,  51,  22,   9, kCenter},
    ControlTemplate{1111, Label,    "Edit",                    12,  61, 130,   9, kNameStyle},
    ControlTemplate{1211, ValueBox, "Edit",                   146,  61,  96,   9, kCenter},
    ControlTemplate{1311, ValueBox, "Edit",                   246,  61,  22,   9, kCenter},
    ControlTemplate{1112, Label,    "Edit",                    12,  71, 130,   9, kNameStyle},
    ControlTemplate{1212, ValueBox, "Edit",                   146,  71,  96,   9, kCenter},
    ControlTemplate{1312, ValueBox, "Edit",                   246,  71,  22,   9, kCenter},
    ControlTemplate{1113, Label,    "Edit",                    12,  81, 130,   9, kNameStyle},
    ControlTemplate{1213, ValueBox, "Edit",                   146,  81,  96,   9, kCenter},
    ControlTemplate{1313, ValueBox, "Edit",                   246,  81,  22,   9, kCenter},
    ControlTemplate{1114, Label,    "Edit",                    12,  91, 130,   9, kNameStyle},
    ControlTemplate{1214, ValueBox, "Edit",                   146,  91,  96,   9, kCenter},
    ControlTemplate{1314, ValueBox, "Edit",                   246,  91,  22,   9, kCenter},
    ControlTemplate{1115, Label,    "Edit",                    12, 101, 130,   9, kNameStyle},
    ControlTemplate{1215, ValueBox, "Edit",                   146, 101,  96,   9, kCenter},
    ControlTemplate{1315, ValueBox, "Edit",                   246, 101,  22,   9, kCenter},
    ControlTemplate{1116, Label,    "Edit",                    12, 111, 130,   9, kNameStyle},
    ControlTemplate{1216, ValueBox, "Edit",                   146, 111,  96,   9, kCenter},
    ControlTemplate{1316, ValueBox, "Edit",                   246, 111,  22,   9, kCenter},
    ControlTemplate{1117, Label,    "Edit",                    12, 121, 130,   9, kNameStyle},
    ControlTemplate{1217, ValueBox, "Edit",                   146, 121,  96,   9, kCenter},
    ControlTemplate{1317, ValueBox, "Edit",                   246, 121,  22,   9, kCenter},
    ControlTemplate{1118, Label,    "Edit",                    12, 131, 130,   9, kNameStyle},
    ControlTemplate{1218, ValueBox, "Edit",                   146, 131,  96,   9, kCenter},
    ControlTemplate{1318, ValueBox, "Edit",                   246, 131,  22,   9, kCenter},
    ControlTemplate{1119, Label,    "Edit",                    12, 141, 130,   9, kNameStyle},
    ControlTemplate{1219, ValueBox, "Edit",                   146, 141,  96,   9, kCenter},
    ControlTemplate{1319, ValueBox, "Edit",                   246, 141,  22,   9, kCenter},
    ControlTemplate{1120, Label,    "Edit",                    12, 151, 130,   9, kNameStyle},
    ControlTemplate{1220, ValueBox, "Edit",                   146, 151,  96,   9, kCenter},
    ControlTemplate{1320, ValueBox, "Edit",                   246, 151,  22,   9, kCenter},
    ControlTemplate{1121, Label,    "Edit",                    12, 161, 130,   9, kNameStyle},
    ControlTemplate{1221, ValueBox, "Edit",                   146, 161,  96,   9, kCenter},
    ControlTemplate{1321, ValueBox, "Edit",                   246, 161,  22,   9, kCenter},
    ControlTemplate{1122, Label,    "Edit",                    12, 171, 130,   9, kNameStyle},
    ControlTemplate{1222, ValueBox, "Edit",                   146, 171,  96,   9, kCenter},
    ControlTemplate{1322, ValueBox, "Edit",                   246, 171,  22,   9, kCenter},
    ControlTemplate{1123, Label,    "Edit",                    12, 181, 130,   9, kNameStyle},
    ControlTemplate{1223, ValueBox, "Edit",                   146, 181,  96,   9, kCenter},
    ControlTemplate{1323, ValueBox, "Edit",                   246, 181,  22,   9, kCenter},
    ControlTemplate{1124, Label,    "Edit",                    12, 191, 130,   9, kNameStyle},
    ControlTemplate{1224, ValueBox, "Edit",                   146, 191,  96,   9, kCenter},
    ControlTemplate{1324, ValueBox, "Edit",                   246, 191,  22,   9, kCenter},
    ControlTemplate{1125, Label,    "Edit",                    12, 201, 130,   9, kNameStyle},
    ControlTemplate{1225, ValueBox, "Edit",                   146, 201,  96,   9, kCenter},
    ControlTemplate{1325, ValueBox, "Edit",                   246, 201,  22,   9, kCenter},
    ControlTemplate{1126, Label,    "Edit",                   280,  51, 130,   9, kNameStyle},
    ControlTemplate{1226, ValueBox, "Edit",                   414,  51,  96,   9, kCenter},
    ControlTemplate{1326, ValueBox, "Edit",                   514,  51,  22,   9, kCenter},
    ControlTemplate{1127, Label,    "Edit",                   280,  61, 130,   9, kNameStyle},
    ControlTemplate{1227, ValueBox, "Edit",                   414,  61,  96,   9, kCenter},
    ControlTemplate{1327, ValueBox, "Edit",                   514,  61,  22,   9, kCenter},
    ControlTemplate{1128, Label,    "Edit",                   280,  71, 130,   9, kNameStyle},
    ControlTemplate{1228, ValueBox, "Edit",                   414,  71,  96,   9, kCenter},
    ControlTemplate{1328, ValueBox, "Edit",                   514,  71,  22,   9, kCenter},
    ControlTemplate{1129, Label,    "Edit",                   280,  81, 130,   9, kNameStyle},
    ControlTemplate{1229, ValueBox, "Edit",                   414,  81,  96,   9, kCenter},
    ControlTemplate{1329, ValueBox, "Edit",                   514,  81,  22,   9, kCenter},
    ControlTemplate{1130, Label,    "Edit",                   280,  91, 130,   9, kNameStyle},
    ControlTemplate{1230, ValueBox, "Edit",                   414,  91,  96,   9, kCenter},
    ControlTemplate{1330, ValueBox, "Edit",                   514,  91,  22,   9, kCenter},
    ControlTemplate{1131, Label,    "Edit",                   280, 101, 130,   9, kNameStyle},
    ControlTemplate{1231, ValueBox, "Edit",                   414, 101,  96,   9, kCenter},
    ControlTemplate{1331, ValueBox, "Edit",                   514, 101,  22,   9, kCenter},
    ControlTemplate{1132, Label,    "Edit",                   280, 111, 130,   9, kNameStyle},
    ControlTemplate{1232, ValueBox, "Edit",                   414, 111,  96,   9, kCenter},
    ControlTemplate{1332, ValueBox, "Edit",                   514, 111,  22,   9, kCenter},
    ControlTemplate{1133, Label,    "Edit",                   280, 121, 130,   9, kNameStyle},
    ControlTemplate{1233, ValueBox, "Edit",                   414, 121,  96,   9, kCenter},
    ControlTemplate{1333, ValueBox, "Edit",                   514, 121,  22,   9, kCenter},
    ControlTemplate{1134, Label,    "Edit",                   280, 131, 130,   9, kNameStyle},
    ControlTemplate{1234, ValueBox, "Edit",                   414, 131,  96,   9, kCenter},
    ControlTemplate{1334, ValueBox, "Edit",                   514, 131,  22,   9, kCenter},
    ControlTemplate{1135, Label,    "Edit",                   280, 141, 130,   9, kNameStyle},
    ControlTemplate{1235, ValueBox, "Edit",                   414, 141,  96,   9, kCenter},
    ControlTemplate{1335, ValueBox, "Edit",                   514, 141,  22,   9, kCenter},
    ControlTemplate{1136, Label,    "Edit",                   280, 151, 130,   9, kNameStyle},
    ControlTemplate{1236, ValueBox, "Edit",                   414, 151,  96,   9, kCenter},
    ControlTemplate{1336, ValueBox, "Edit",                   514, 151,  22,   9, kCenter},
    ControlTemplate{1137, Label,    "Edit",                   280, 161, 130,   9, kNameStyle},
    ControlTemplate{1237, ValueBox, "Edit",                   414, 161,  96,   9, kCenter},
    ControlTemplate{1337, ValueBox, "Edit",                   514, 161,  22,   9, kCenter},
    ControlTemplate{1138, Label,    "Edit",                   280, 171, 130,   9, kNameStyle},
    ControlTemplate{1238, ValueBox, "Edit",                   414, 171,  96,   9, kCenter},
    ControlTemplate{1338, ValueBox, "Edit",                   514, 171,  22,   9, kCenter},
    ControlTemplate{1139, Label,    "Edit",                   280, 181, 130,   9, kNameStyle},
    ControlTemplate{1239, ValueBox, "Edit",                   414, 181,  96,   9, kCenter},
    ControlTemplate{1339, ValueBox, "Edit",                   514, 181,  22,   9, kCenter},
    ControlTemplate{1140, Label,    "Edit",                   280, 191, 130,   9, kNameStyle},
    ControlTemplate{1240, ValueBox, "Edit",                   414, 191,  96,   9, kCenter},
    ControlTemplate{1340, ValueBox, "Edit",                   514, 191,  22,   9, kCenter},
    ControlTemplate{1141, Label,    "Edit",                   280, 201, 130,   9, kNameStyle},
    ControlTemplate{1241, ValueBox, "Edit",                   414, 201,  96,   9, kCenter},
    ControlTemplate{1341, ValueBox, "Edit",                   514, 201,  22,   9, kCenter},
};
// clang-format on

}  // namespace

constexpr ui::DialogTemplate kDialog142{
    142,
    "Feture Flags",
    548,
    222,
    "MS UI Gothic",
    10,
    ui::kPopup | ui::kCaption | ui::kSystemMenu | ui::kModalFrame,
    nullptr,
    kControls,
};
