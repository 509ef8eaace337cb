// Dialog template 142, "Feture Flags": 548 x 222 dialog units, "MS UI Gothic" 10
// points. Nine page buttons in two rows (the five first words above, the four
// later ones below) over one group of 32 rows; bits 0-15 run down the left half,
// bits 16-31 down the right. Each row is full name (right-aligned), abbreviation
// and value, numbered by FlagNameId, FlagAbbreviationId and FlagValueId.
#include "resources/dialog_142.h"

#include "resources/resource_ids.h"

#include <array>

namespace {

using ui::ControlTemplate;
using enum ui::ControlKind;
using ui::kCenter;
using ui::kIdStatic;
using ui::kRight;
using ui::kVCenter;

// Here S appears only once, for the unnamed group box that frames the flag rows. Each of the 96
// row controls gets a distinct id from FlagNameId, FlagAbbreviationId or FlagValueId, applied to
// its bit number 0 to 31. The nine page buttons use IDC_PAGE_ constants. A row is found by bit
// number rather than by a named constant. Row n sits at y = 51 + 10 × (n mod 16), so bit 5 and bit
// 21 both sit at y = 101, on the left and the right half respectively.
constexpr int S = kIdStatic;
// Only the 32 name Labels use this style. Right alignment makes every name end flush at x = 12 +
// 130 = 142 on the left half, or 280 + 130 = 410 on the right half. That edge is 4 units before
// its abbreviation box, which starts at 146 or 414. The abbreviation and value boxes use kCenter
// instead. Each control is 9 units high on a 10-unit row pitch, which leaves a 1-unit gap between
// rows.
constexpr unsigned kNameStyle = kRight | kVCenter;  // full names

// clang-format off
constexpr std::array kControls{
    //              id                       kind      text                        x    y    w    h  style
    ControlTemplate{IDC_PAGE_STANDARD_EDX,   Button,   "Standard Flags (EDX)",     6,   6, 104,  14, 0},
    ControlTemplate{IDC_PAGE_STANDARD_ECX,   Button,   "Standard Flags (ECX)",   114,   6, 104,  14, 0},
    ControlTemplate{IDC_PAGE_EXTENDED_EDX,   Button,   "Extended Flags",         222,   6, 104,  14, 0},
    ControlTemplate{IDC_PAGE_VIA,            Button,   "VIA (Centaur)",          330,   6, 104,  14, 0},
    ControlTemplate{IDC_PAGE_TRANSMETA,      Button,   "Transmeta",              438,   6, 104,  14, 0},
    ControlTemplate{IDC_PAGE_STRUCTURED_EBX, Button,   "Structured Flags (EBX)",   6,  23, 104,  14, 0},
    ControlTemplate{IDC_PAGE_STRUCTURED_ECX, Button,   "Structured Flags (ECX)", 114,  23, 104,  14, 0},
    ControlTemplate{IDC_PAGE_STRUCTURED_EDX, Button,   "Structured Flags (EDX)", 222,  23, 104,  14, 0},
    ControlTemplate{IDC_PAGE_EXTENDED_ECX,   Button,   "Extended Flags (ECX)",   330,  23, 104,  14, 0},
    ControlTemplate{S,                       GroupBox, "",                         6,  41, 536, 175, 0},
    ControlTemplate{FlagNameId(0),           Label,    "Edit",                    12,  51, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(0),   ValueBox, "Edit",                   146,  51,  96,   9, kCenter},
    ControlTemplate{FlagValueId(0),          ValueBox, "Edit",                   246,  51,  22,   9, kCenter},
    ControlTemplate{FlagNameId(1),           Label,    "Edit",                    12,  61, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(1),   ValueBox, "Edit",                   146,  61,  96,   9, kCenter},
    ControlTemplate{FlagValueId(1),          ValueBox, "Edit",                   246,  61,  22,   9, kCenter},
    ControlTemplate{FlagNameId(2),           Label,    "Edit",                    12,  71, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(2),   ValueBox, "Edit",                   146,  71,  96,   9, kCenter},
    ControlTemplate{FlagValueId(2),          ValueBox, "Edit",                   246,  71,  22,   9, kCenter},
    ControlTemplate{FlagNameId(3),           Label,    "Edit",                    12,  81, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(3),   ValueBox, "Edit",                   146,  81,  96,   9, kCenter},
    ControlTemplate{FlagValueId(3),          ValueBox, "Edit",                   246,  81,  22,   9, kCenter},
    ControlTemplate{FlagNameId(4),           Label,    "Edit",                    12,  91, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(4),   ValueBox, "Edit",                   146,  91,  96,   9, kCenter},
    ControlTemplate{FlagValueId(4),          ValueBox, "Edit",                   246,  91,  22,   9, kCenter},
    ControlTemplate{FlagNameId(5),           Label,    "Edit",                    12, 101, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(5),   ValueBox, "Edit",                   146, 101,  96,   9, kCenter},
    ControlTemplate{FlagValueId(5),          ValueBox, "Edit",                   246, 101,  22,   9, kCenter},
    ControlTemplate{FlagNameId(6),           Label,    "Edit",                    12, 111, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(6),   ValueBox, "Edit",                   146, 111,  96,   9, kCenter},
    ControlTemplate{FlagValueId(6),          ValueBox, "Edit",                   246, 111,  22,   9, kCenter},
    ControlTemplate{FlagNameId(7),           Label,    "Edit",                    12, 121, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(7),   ValueBox, "Edit",                   146, 121,  96,   9, kCenter},
    ControlTemplate{FlagValueId(7),          ValueBox, "Edit",                   246, 121,  22,   9, kCenter},
    ControlTemplate{FlagNameId(8),           Label,    "Edit",                    12, 131, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(8),   ValueBox, "Edit",                   146, 131,  96,   9, kCenter},
    ControlTemplate{FlagValueId(8),          ValueBox, "Edit",                   246, 131,  22,   9, kCenter},
    ControlTemplate{FlagNameId(9),           Label,    "Edit",                    12, 141, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(9),   ValueBox, "Edit",                   146, 141,  96,   9, kCenter},
    ControlTemplate{FlagValueId(9),          ValueBox, "Edit",                   246, 141,  22,   9, kCenter},
    ControlTemplate{FlagNameId(10),          Label,    "Edit",                    12, 151, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(10),  ValueBox, "Edit",                   146, 151,  96,   9, kCenter},
    ControlTemplate{FlagValueId(10),         ValueBox, "Edit",                   246, 151,  22,   9, kCenter},
    ControlTemplate{FlagNameId(11),          Label,    "Edit",                    12, 161, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(11),  ValueBox, "Edit",                   146, 161,  96,   9, kCenter},
    ControlTemplate{FlagValueId(11),         ValueBox, "Edit",                   246, 161,  22,   9, kCenter},
    ControlTemplate{FlagNameId(12),          Label,    "Edit",                    12, 171, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(12),  ValueBox, "Edit",                   146, 171,  96,   9, kCenter},
    ControlTemplate{FlagValueId(12),         ValueBox, "Edit",                   246, 171,  22,   9, kCenter},
    ControlTemplate{FlagNameId(13),          Label,    "Edit",                    12, 181, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(13),  ValueBox, "Edit",                   146, 181,  96,   9, kCenter},
    ControlTemplate{FlagValueId(13),         ValueBox, "Edit",                   246, 181,  22,   9, kCenter},
    ControlTemplate{FlagNameId(14),          Label,    "Edit",                    12, 191, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(14),  ValueBox, "Edit",                   146, 191,  96,   9, kCenter},
    ControlTemplate{FlagValueId(14),         ValueBox, "Edit",                   246, 191,  22,   9, kCenter},
    ControlTemplate{FlagNameId(15),          Label,    "Edit",                    12, 201, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(15),  ValueBox, "Edit",                   146, 201,  96,   9, kCenter},
    ControlTemplate{FlagValueId(15),         ValueBox, "Edit",                   246, 201,  22,   9, kCenter},
    ControlTemplate{FlagNameId(16),          Label,    "Edit",                   280,  51, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(16),  ValueBox, "Edit",                   414,  51,  96,   9, kCenter},
    ControlTemplate{FlagValueId(16),         ValueBox, "Edit",                   514,  51,  22,   9, kCenter},
    ControlTemplate{FlagNameId(17),          Label,    "Edit",                   280,  61, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(17),  ValueBox, "Edit",                   414,  61,  96,   9, kCenter},
    ControlTemplate{FlagValueId(17),         ValueBox, "Edit",                   514,  61,  22,   9, kCenter},
    ControlTemplate{FlagNameId(18),          Label,    "Edit",                   280,  71, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(18),  ValueBox, "Edit",                   414,  71,  96,   9, kCenter},
    ControlTemplate{FlagValueId(18),         ValueBox, "Edit",                   514,  71,  22,   9, kCenter},
    ControlTemplate{FlagNameId(19),          Label,    "Edit",                   280,  81, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(19),  ValueBox, "Edit",                   414,  81,  96,   9, kCenter},
    ControlTemplate{FlagValueId(19),         ValueBox, "Edit",                   514,  81,  22,   9, kCenter},
    ControlTemplate{FlagNameId(20),          Label,    "Edit",                   280,  91, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(20),  ValueBox, "Edit",                   414,  91,  96,   9, kCenter},
    ControlTemplate{FlagValueId(20),         ValueBox, "Edit",                   514,  91,  22,   9, kCenter},
    ControlTemplate{FlagNameId(21),          Label,    "Edit",                   280, 101, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(21),  ValueBox, "Edit",                   414, 101,  96,   9, kCenter},
    ControlTemplate{FlagValueId(21),         ValueBox, "Edit",                   514, 101,  22,   9, kCenter},
    ControlTemplate{FlagNameId(22),          Label,    "Edit",                   280, 111, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(22),  ValueBox, "Edit",                   414, 111,  96,   9, kCenter},
    ControlTemplate{FlagValueId(22),         ValueBox, "Edit",                   514, 111,  22,   9, kCenter},
    ControlTemplate{FlagNameId(23),          Label,    "Edit",                   280, 121, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(23),  ValueBox, "Edit",                   414, 121,  96,   9, kCenter},
    ControlTemplate{FlagValueId(23),         ValueBox, "Edit",                   514, 121,  22,   9, kCenter},
    ControlTemplate{FlagNameId(24),          Label,    "Edit",                   280, 131, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(24),  ValueBox, "Edit",                   414, 131,  96,   9, kCenter},
    ControlTemplate{FlagValueId(24),         ValueBox, "Edit",                   514, 131,  22,   9, kCenter},
    ControlTemplate{FlagNameId(25),          Label,    "Edit",                   280, 141, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(25),  ValueBox, "Edit",                   414, 141,  96,   9, kCenter},
    ControlTemplate{FlagValueId(25),         ValueBox, "Edit",                   514, 141,  22,   9, kCenter},
    ControlTemplate{FlagNameId(26),          Label,    "Edit",                   280, 151, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(26),  ValueBox, "Edit",                   414, 151,  96,   9, kCenter},
    ControlTemplate{FlagValueId(26),         ValueBox, "Edit",                   514, 151,  22,   9, kCenter},
    ControlTemplate{FlagNameId(27),          Label,    "Edit",                   280, 161, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(27),  ValueBox, "Edit",                   414, 161,  96,   9, kCenter},
    ControlTemplate{FlagValueId(27),         ValueBox, "Edit",                   514, 161,  22,   9, kCenter},
    ControlTemplate{FlagNameId(28),          Label,    "Edit",                   280, 171, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(28),  ValueBox, "Edit",                   414, 171,  96,   9, kCenter},
    ControlTemplate{FlagValueId(28),         ValueBox, "Edit",                   514, 171,  22,   9, kCenter},
    ControlTemplate{FlagNameId(29),          Label,    "Edit",                   280, 181, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(29),  ValueBox, "Edit",                   414, 181,  96,   9, kCenter},
    ControlTemplate{FlagValueId(29),         ValueBox, "Edit",                   514, 181,  22,   9, kCenter},
    ControlTemplate{FlagNameId(30),          Label,    "Edit",                   280, 191, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(30),  ValueBox, "Edit",                   414, 191,  96,   9, kCenter},
    ControlTemplate{FlagValueId(30),         ValueBox, "Edit",                   514, 191,  22,   9, kCenter},
    ControlTemplate{FlagNameId(31),          Label,    "Edit",                   280, 201, 130,   9, kNameStyle},
    ControlTemplate{FlagAbbreviationId(31),  ValueBox, "Edit",                   414, 201,  96,   9, kCenter},
    ControlTemplate{FlagValueId(31),         ValueBox, "Edit",                   514, 201,  22,   9, kCenter},
};
// clang-format on

}  // namespace

// The caption string is used exactly as written. The 548 x 222 size is derived from the table. The
// top row holds five 104-unit buttons on a 108-unit pitch (6, 114, 222, 330, 438), ending at 438 +
// 104 = 542. The second row holds four buttons and ends at 330 + 104 = 434. The group box spans 6
// to 542 horizontally and 41 to 41 + 175 = 216 vertically, leaving 6 units on the right and at the
// bottom. The right-half columns are the left-half columns shifted by 268: 12 to 280, 146 to 414
// and 246 to 514.
constexpr ui::DialogTemplate kDialog142{
    IDD_FEATURE_FLAGS,
    "Feture Flags",
    548,
    222,
    "MS UI Gothic",
    10,
    ui::kPopup | ui::kCaption | ui::kSystemMenu | ui::kModalFrame,
    nullptr,
    kControls,
};
