// Dialog template 102, the main window: 274 x 222 dialog units, "MS UI Gothic"
// 10 points, menu 140. Value boxes start as "Edit"; labels are right-aligned
// unless marked.
#include "resources/dialog_102.h"

#include "resources/resource_ids.h"

#include "resources/menu_140.h"

#include <array>

namespace {

using ui::ControlKind;
using ui::ControlTemplate;
using enum ui::ControlKind;
using ui::kCenter;
using ui::kDisabled;
using ui::kHidden;
using ui::kIdStatic;
using ui::kLeft;
using ui::kRight;
using ui::kSorted;
using ui::kVCenter;
using ui::kVScroll;

// A one-letter alias for kIdStatic keeps the id column narrow; every control given S shares that
// one number, so those labels, rules and group boxes can't be told apart by id, and a label that
// must be reached later needs an IDC_ number instead, as IDC_MEMORY_LABEL, IDC_L1_LABEL,
// IDC_L1_UNIT and the ten feature labels have.
constexpr int S = kIdStatic;

// clang-format off
constexpr std::array kControls{
    //              id                         kind      text               x    y    w    h  style
    ControlTemplate{S,                         Label,    "CPU Name",          5,   8,  47,   8, kRight},
    ControlTemplate{IDC_CPU_NAME,              ValueBox, "Edit",             54,   6, 126,  13, kCenter},
    ControlTemplate{IDC_PROCESS_RULE,          ValueBox, "Edit",            181,   6,  38,  13, kCenter},
    ControlTemplate{S,                         Label,    "um",              221,   8,  10,   8, kLeft | kVCenter},
    ControlTemplate{IDC_CPU_LIST,              ComboBox, "",                232,   6,  36,  84, kSorted | kVScroll},
    ControlTemplate{S,                         Label,    "Code Name",         5,  22,  47,   8, kRight},
    ControlTemplate{IDC_CODE_NAME,             ValueBox, "Edit",             54,  20,  84,  12, kCenter},
    ControlTemplate{S,                         Label,    "Platform",        143,  22,  36,   8, kRight},
    ControlTemplate{IDC_PLATFORM,              ValueBox, "Edit",            181,  20,  86,  12, kCenter},
    ControlTemplate{S,                         Label,    "Vendor String",     0,  35,  52,   8, kRight},
    ControlTemplate{IDC_VENDOR_STRING,         ValueBox, "Edit",             54,  33,  84,  12, kCenter},
    ControlTemplate{S,                         Label,    "CPU Type",        143,  35,  36,   8, kRight},
    ControlTemplate{IDC_CPU_TYPE,              ValueBox, "Edit",            181,  33,  86,  12, kCenter},
    ControlTemplate{S,                         Label,    "Name String",       5,  48,  47,   8, kRight},
    ControlTemplate{IDC_NAME_STRING,           ValueBox, "Edit",             54,  46, 213,  12, kCenter},
    ControlTemplate{S,                         Label,    "Brand",            27,  61,  25,   8, kRight},
    ControlTemplate{IDC_BRAND_ID,              ValueBox, "Edit",             54,  59,  18,  12, kCenter},
    ControlTemplate{S,                         Label,    "APIC",             80,  61,  20,   8, kRight},
    ControlTemplate{IDC_APIC_ID,               ValueBox, "Edit",            104,  59,  18,  12, kCenter},
    ControlTemplate{S,                         Label,    "Number",          127,  61,  31,   8, kRight},
    ControlTemplate{IDC_CPU_COUNT,             ValueBox, "Edit",            163,  59,  18,  12, kCenter},
    ControlTemplate{S,                         Label,    "Hyper-Threading", 182,  61,  65,   8, kRight},
    ControlTemplate{IDC_LOGICAL_COUNT,         ValueBox, "Edit",            249,  59,  18,  12, kCenter},
    ControlTemplate{S,                         Rule,     "",                  6,  73, 262,   1, 0},
    ControlTemplate{S,                         Label,    "Family",            6,  80,  41,   8, kRight},
    ControlTemplate{S,                         Label,    "Generation",        7,  91,  40,   8, kRight},
    ControlTemplate{S,                         Label,    "Model",            68,  85,  25,   8, kRight},
    ControlTemplate{S,                         Label,    "Stepping",        115,  85,  33,   8, kRight},
    ControlTemplate{S,                         Label,    "FamilyEx",        170,  80,  33,   8, kRight},
    ControlTemplate{IDC_FAMILY,                ValueBox, "Edit",             50,  77,  17,  12, kCenter},
    ControlTemplate{IDC_MODEL,                 ValueBox, "Edit",             96,  77,  17,  12, kCenter},
    ControlTemplate{IDC_STEPPING,              ValueBox, "Edit",            150,  77,  17,  12, kCenter},
    ControlTemplate{IDC_FAMILY_EX,             ValueBox, "Edit",            206,  77,  17,  12, kCenter},
    ControlTemplate{S,                         Label,    "(Standard)",      225,  78,  43,   8, kLeft},
    ControlTemplate{IDC_EXT_FAMILY,            ValueBox, "Edit",             50,  90,  17,  12, kCenter},
    ControlTemplate{IDC_EXT_MODEL,             ValueBox, "Edit",             96,  90,  17,  12, kCenter},
    ControlTemplate{IDC_EXT_STEPPING,          ValueBox, "Edit",            150,  90,  17,  12, kCenter},
    ControlTemplate{IDC_EXT_FAMILY_EX,         ValueBox, "Edit",            206,  90,  17,  12, kCenter | kHidden | kDisabled},
    ControlTemplate{S,                         Label,    "(Extended)",      225,  92,  43,   8, kLeft},
    ControlTemplate{S,                         GroupBox, "",                  6, 100, 156,  87, 0},
    ControlTemplate{S,                         GroupBox, "",                166, 100, 102,  87, 0},
    ControlTemplate{IDC_READ_REGISTERS,        Button,   "Read as admin...",  8, 107,  60,  11, kHidden},
    ControlTemplate{S,                         Label,    "Current",          70, 109,  33,   8, kCenter},
    ControlTemplate{S,                         Label,    "Original",        105, 109,  33,   8, kCenter},
    ControlTemplate{IDC_MEMORY_LABEL,          Label,    "Memory",          169, 109,  43,   8, kRight},
    ControlTemplate{IDC_MEMORY,                ValueBox, "Edit",            213, 107,  26,  12, kRight},
    ControlTemplate{S,                         Label,    "MB",              241, 109,  21,   8, kLeft},
    ControlTemplate{S,                         Label,    "Internal Clock",    7, 122,  61,   8, kRight},
    ControlTemplate{IDC_CLOCK,                 ValueBox, "Edit",             70, 120,  34,  12, kRight},
    ControlTemplate{IDC_ORIGINAL_CLOCK,        ValueBox, "Edit",            105, 120,  34,  12, kRight},
    ControlTemplate{S,                         Label,    "MHz",             140, 122,  19,   8, kLeft},
    ControlTemplate{IDC_L1_LABEL,              Label,    "L1 I-Cache",      167, 122,  45,   8, kRight},
    ControlTemplate{IDC_L1_SIZE,               ValueBox, "Edit",            213, 120,  26,  12, kRight},
    ControlTemplate{IDC_L1_UNIT,               Label,    "KuOps",           241, 122,  21,   8, kLeft},
    ControlTemplate{S,                         Label,    "System Clock",      7, 135,  61,   8, kRight},
    ControlTemplate{IDC_SYSTEM_CLOCK,          ValueBox, "Edit",             70, 133,  34,  12, kRight},
    ControlTemplate{IDC_ORIGINAL_SYSTEM_CLOCK, ValueBox, "Edit",            105, 133,  34,  12, kRight},
    ControlTemplate{S,                         Label,    "MHz",             140, 135,  19,   8, kLeft},
    ControlTemplate{S,                         Label,    "L1 D-Cache",      167, 135,  45,   8, kRight},
    ControlTemplate{IDC_L1_DATA_CACHE,         ValueBox, "Edit",            213, 133,  26,  12, kRight},
    ControlTemplate{S,                         Label,    "KB",              241, 135,  21,   8, kLeft},
    ControlTemplate{S,                         Label,    "System Bus",        7, 148,  61,   8, kRight},
    ControlTemplate{IDC_SYSTEM_BUS,            ValueBox, "Edit",             70, 146,  34,  12, kRight},
    ControlTemplate{IDC_ORIGINAL_SYSTEM_BUS,   ValueBox, "Edit",            105, 146,  34,  12, kRight},
    ControlTemplate{S,                         Label,    "MHz",             140, 148,  19,   8, kLeft},
    ControlTemplate{S,                         Label,    "L2 Cache",        167, 148,  45,   8, kRight},
    ControlTemplate{IDC_L2_CACHE,              ValueBox, "Edit",            213, 146,  26,  12, kRight},
    ControlTemplate{S,                         Label,    "KB",              241, 148,  21,   8, kLeft},
    ControlTemplate{S,                         Label,    "Multiplier",        7, 161,  61,   8, kRight},
    ControlTemplate{IDC_MULTIPLIER,            ValueBox, "Edit",             70, 159,  34,  12, kRight},
    ControlTemplate{IDC_ORIGINAL_MULTIPLIER,   ValueBox, "Edit",            105, 159,  34,  12, kRight},
    ControlTemplate{IDC_L2_SPEED,              ValueBox, "Edit",            178, 159,  26,  12, kCenter},
    ControlTemplate{IDC_L2_CLOCK,              ValueBox, "Edit",            205, 159,  34,  12, kRight},
    ControlTemplate{S,                         Label,    "MHz",             241, 161,  21,   8, kLeft},
    ControlTemplate{S,                         Label,    "Over Clock",        7, 174,  61,   8, kRight},
    ControlTemplate{IDC_OVER_CLOCK,            ValueBox, "Edit",             70, 172,  34,  12, kRight},
    ControlTemplate{S,                         Label,    "%",               106, 174,   8,   8, kLeft},
    ControlTemplate{IDC_DATA_RATE,             ValueBox, "Edit",            114, 172,  25,  12, kCenter},
    ControlTemplate{S,                         Label,    "L3 Cache",        167, 174,  45,   8, kRight},
    ControlTemplate{IDC_L3_CACHE,              ValueBox, "Edit",            213, 172,  26,  12, kRight},
    ControlTemplate{S,                         Label,    "KB",              241, 174,  21,   8, kLeft},
    ControlTemplate{IDC_FEATURE_MMX,           Label,    "MMX",              12, 191,  17,   8, kLeft | kDisabled},
    ControlTemplate{IDC_FEATURE_SSE,           Label,    "SSE",              33, 191,  15,   8, kLeft | kDisabled},
    ControlTemplate{IDC_FEATURE_SSE2,          Label,    "SSE2",             52, 191,  19,   8, kLeft | kDisabled},
    ControlTemplate{IDC_FEATURE_SSE3,          Label,    "SSE3",             75, 191,  19,   8, kLeft | kDisabled},
    ControlTemplate{IDC_FEATURE_MMX_EXT,       Label,    "MMX+",             98, 191,  21,   8, kLeft | kDisabled},
    ControlTemplate{IDC_FEATURE_3DNOW,         Label,    "3DNow!",          123, 191,  26,   8, kLeft | kDisabled},
    ControlTemplate{IDC_FEATURE_3DNOW_EXT,     Label,    "3DNow!+",         153, 191,  34,   8, kLeft | kDisabled},
    ControlTemplate{IDC_FEATURE_HTT,           Label,    "HTT",             189, 191,  18,   8, kLeft | kDisabled},
    ControlTemplate{IDC_FEATURE_IA64,          Label,    "IA-64",           209, 191,  23,   8, kLeft | kDisabled},
    ControlTemplate{IDC_FEATURE_AMD64,         Label,    "AMD64",           235, 191,  26,   8, kLeft | kDisabled},
    ControlTemplate{IDC_OS,                    ValueBox, "Windows",           6, 202, 262,  14, kCenter},
};
// clang-format on

}  // namespace

// The fields are, in order, the dialog number, caption, width, height, font, point size, window
// style, menu and control table. Every control fits the 274 by 222 area: the widest rows end at x
// 268 (6 + 262 for the rule and OS line, 232 + 36 for the CPU list) and the lowest, the OS line,
// ends at y 216 (202 + 14). The style sets a minimize box but no maximize flag.
constexpr ui::DialogTemplate kDialog102{
    IDD_MAIN,
    "Kestrix",
    274,
    222,
    "MS UI Gothic",
    10,
    ui::kPopup | ui::kCaption | ui::kSystemMenu | ui::kMinimizeBox | ui::kModalFrame |
        ui::kAppWindow,
    &kMenu140,
    kControls,
};
