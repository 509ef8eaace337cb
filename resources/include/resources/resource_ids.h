// Resource numbers of the program: dialogs, their controls, the menu commands and the
// other resources (icon, menu, accelerators, LCD font sheets). Every other file names
// them from here. Plain numbers, no Qt: the model reads them too.
//
// A control number belongs to its dialog; dialogs reuse numbers (1112 is the BIOS
// vendor in dialog 146 and the LongRun voltage in dialog 147), so each control is
// named after what it shows in its own dialog.
#pragma once

// clang-format off

// ---- Resources other than dialogs ---------------------------------------------------

inline constexpr int IDI_PROGRAM         = 128;  // program icon
// Counting the dialogs below, each number from 140 to 153 is used once: menu 140, dialogs 141 to
// 144, accelerators 145, dialogs 146 to 149, LCD sheets 150 to 152 and the About box 153.
inline constexpr int IDR_MAIN_MENU       = 140;  // menu bar of the main window
inline constexpr int IDR_ACCELERATORS    = 145;  // keys of the main window's commands
// The three sheets run large, medium, small on consecutive numbers.
inline constexpr int IDB_LCD_LARGE       = 150;  // LCD font sheets
inline constexpr int IDB_LCD_MEDIUM      = 151;
inline constexpr int IDB_LCD_SMALL       = 152;

// ---- Dialogs ------------------------------------------------------------------------

inline constexpr int IDD_MAIN            = 102;
// Each IDD_ number is the first field of its template, as kDialog102 opens with IDD_MAIN, and
// matches the number in the template's file name.
inline constexpr int IDD_CUSTOMIZE       = 141;
inline constexpr int IDD_FEATURE_FLAGS   = 142;
inline constexpr int IDD_CPUID           = 143;
inline constexpr int IDD_MULTIPLIER      = 144;
inline constexpr int IDD_BIOS            = 146;
inline constexpr int IDD_TRANSMETA       = 147;
inline constexpr int IDD_SERIAL_NUMBER   = 148;
inline constexpr int IDD_REAL_TIME_CLOCK = 149;
inline constexpr int IDD_ABOUT           = 153;

// ---- Menu commands of menu 140 (accelerators of table 145 in brackets) --------------

// File
inline constexpr int ID_FILE_CUSTOMIZE               = 32781;
// Command numbers follow neither menu order nor a range: Save Text is 32793 and Save Image 32792,
// and the whole set runs from 32771 to 32820 with gaps, so no span of numbers stands for a menu.
inline constexpr int ID_FILE_SAVE_TEXT               = 32793;
inline constexpr int ID_FILE_SAVE_IMAGE              = 32792;
inline constexpr int ID_FILE_EXIT                    = 32771;
// Edit
inline constexpr int ID_EDIT_REFRESH                 = 32783;  // [F5]
// The bracketed keys agree with kRows in accelerators_145.cpp: seven commands, six on Control plus
// a letter and Refresh on F5 with no modifier; the brackets are notes only, so a key change is
// made in that table.
inline constexpr int ID_EDIT_COPY                    = 32772;  // [Ctrl+C]
inline constexpr int ID_EDIT_PREVIEW                 = 32795;  // [Ctrl+P]
inline constexpr int ID_EDIT_QUICK_SAVE_IMAGE        = 32799;  // [Ctrl+Q]
// Function
inline constexpr int ID_FUNCTION_FEATURE_FLAGS       = 32785;
inline constexpr int ID_FUNCTION_CPUID               = 32786;
inline constexpr int ID_FUNCTION_DETAILS             = 32810;
inline constexpr int ID_FUNCTION_BIOS                = 32800;
inline constexpr int ID_FUNCTION_REAL_TIME_CLOCK     = 32802;  // [Ctrl+R]
inline constexpr int ID_FUNCTION_PERFORMANCE_FREQUENCY = 32789;
inline constexpr int ID_FUNCTION_AMD_MULTIPLIER      = 32788;  // [Ctrl+K]
inline constexpr int ID_FUNCTION_TRANSMETA           = 32796;
inline constexpr int ID_FUNCTION_SERIAL_NUMBER       = 32801;
inline constexpr int ID_FUNCTION_HIDE_ORIGINAL       = 32791;  // [Ctrl+H]
// Numbered apart at 32820, above every other command here, the next highest being
// ID_FUNCTION_DETAILS at 32810.
inline constexpr int ID_FUNCTION_READ_REGISTERS      = 32820;  // through kestrix-msr-helper
// Help
inline constexpr int ID_HELP_ABOUT                   = 32803;
inline constexpr int ID_HELP_README                  = 32787;
inline constexpr int ID_HELP_KESTRIX_TEXT            = 32777;
inline constexpr int ID_HELP_CORVANE_TEXT            = 32776;
inline constexpr int ID_HELP_LICENSE                 = 32784;
inline constexpr int ID_HELP_SUPPORT_CPU_LIST        = 32790;
inline constexpr int ID_HELP_WEB                     = 32780;
// Language
inline constexpr int ID_LANGUAGE_JAPANESE            = 32774;
inline constexpr int ID_LANGUAGE_ENGLISH             = 32775;

// ---- Dialog 102, the main window ----------------------------------------------------

inline constexpr int IDC_CPU_NAME              = 1401;
inline constexpr int IDC_PROCESS_RULE          = 1083;
inline constexpr int IDC_CPU_LIST              = 1462;  // processor list "CPU n"
inline constexpr int IDC_CODE_NAME             = 1428;
inline constexpr int IDC_PLATFORM              = 1426;
inline constexpr int IDC_VENDOR_STRING         = 1414;
inline constexpr int IDC_CPU_TYPE              = 1475;
inline constexpr int IDC_NAME_STRING           = 1402;
inline constexpr int IDC_BRAND_ID              = 1412;
inline constexpr int IDC_APIC_ID               = 1413;
inline constexpr int IDC_CPU_COUNT             = 1444;
inline constexpr int IDC_LOGICAL_COUNT         = 1461;
inline constexpr int IDC_FAMILY                = 1415;  // standard signature
inline constexpr int IDC_MODEL                 = 1419;
inline constexpr int IDC_STEPPING              = 1421;
inline constexpr int IDC_FAMILY_EX             = 1423;
// Each extended box is its standard box plus one: 1415 and 1416, 1419 and 1420, 1421 and 1422,
// 1423 and 1424.
inline constexpr int IDC_EXT_FAMILY            = 1416;  // extended signature
inline constexpr int IDC_EXT_MODEL             = 1420;
inline constexpr int IDC_EXT_STEPPING          = 1422;
// The template gives it kHidden and kDisabled, yet it still keeps the plus-one pattern at 1424.
inline constexpr int IDC_EXT_FAMILY_EX         = 1424;  // hidden, never filled
// A label with a number of its own, unlike the labels sharing kIdStatic, so it can be looked up by
// id; IDC_L1_LABEL and IDC_L1_UNIT, which start as "L1 I-Cache" and "KuOps", are labels of the
// same kind.
inline constexpr int IDC_MEMORY_LABEL          = 1425;
inline constexpr int IDC_MEMORY                = 1456;
inline constexpr int IDC_CLOCK                 = 1403;  // current values
inline constexpr int IDC_SYSTEM_CLOCK          = 1405;
inline constexpr int IDC_SYSTEM_BUS            = 1407;
inline constexpr int IDC_MULTIPLIER            = 1409;
// No fixed offset links a current box to its original: the clock pair is 1403 and 1400, while
// system clock, bus and multiplier differ by one (1405/1404, 1407/1406, 1409/1408).
inline constexpr int IDC_ORIGINAL_CLOCK        = 1400;  // original values
inline constexpr int IDC_ORIGINAL_SYSTEM_CLOCK = 1404;
inline constexpr int IDC_ORIGINAL_SYSTEM_BUS   = 1406;
inline constexpr int IDC_ORIGINAL_MULTIPLIER   = 1408;
inline constexpr int IDC_OVER_CLOCK            = 1411;
inline constexpr int IDC_DATA_RATE             = 1410;
inline constexpr int IDC_L1_LABEL              = 1417;  // first-level cache: label, size, unit
inline constexpr int IDC_L1_SIZE               = 1418;
inline constexpr int IDC_L1_UNIT               = 1439;
inline constexpr int IDC_L1_DATA_CACHE         = 1429;
inline constexpr int IDC_L2_CACHE              = 1430;
inline constexpr int IDC_L3_CACHE              = 1431;
inline constexpr int IDC_L2_SPEED              = 1432;
inline constexpr int IDC_L2_CLOCK              = 1433;
// The ten feature labels start disabled in the template; their numbers, 1464 to 1474, follow
// neither screen order nor a run: SSE3 is 1474, IA-64 1472 and AMD64 1471, and 1473 names nothing
// in this file.
inline constexpr int IDC_FEATURE_MMX           = 1464;  // feature labels
inline constexpr int IDC_FEATURE_SSE           = 1465;
inline constexpr int IDC_FEATURE_SSE2          = 1466;
inline constexpr int IDC_FEATURE_SSE3          = 1474;
inline constexpr int IDC_FEATURE_MMX_EXT       = 1469;
inline constexpr int IDC_FEATURE_3DNOW         = 1467;
inline constexpr int IDC_FEATURE_3DNOW_EXT     = 1468;
inline constexpr int IDC_FEATURE_HTT           = 1470;
inline constexpr int IDC_FEATURE_IA64          = 1472;
inline constexpr int IDC_FEATURE_AMD64         = 1471;
// The only value box in dialog 102 whose template text is "Windows" rather than "Edit".
inline constexpr int IDC_OS                    = 1070;  // the operating-system line
// The template hides it; it sits at 8, 107 in the left group box, on the row of the Current and
// Original headings.
inline constexpr int IDC_READ_REGISTERS        = 1480;  // clock group: registers as administrator

// ---- Dialog 141, Customize ----------------------------------------------------------

inline constexpr int IDC_PICTURE_PATH      = 1076;
// Dialog 141 shares numbers with other dialogs: 1089, 1090 and 1091 are also multiplier controls
// in dialog 144, 1127 is IDC_ABOUT_MAIN, and presets 1134 to 1142 are also flag names in dialog
// 142.
inline constexpr int IDC_SELECT_FILE       = 1071;
inline constexpr int IDC_TEXT_COLOR        = 1081;
inline constexpr int IDC_SELECT_TEXT_COLOR = 1079;
inline constexpr int IDC_GRAY              = 1100;
inline constexpr int IDC_PICTURE_SIZE      = 1078;
inline constexpr int IDC_WINDOW_SIZE       = 1077;
inline constexpr int IDC_CLEAR             = 1080;
inline constexpr int IDC_LCD_PREVIEW       = 1127;
inline constexpr int IDC_LCD_ON_COLOR      = 1087;
inline constexpr int IDC_SELECT_LCD_ON     = 1086;
inline constexpr int IDC_LCD_OFF_COLOR     = 1089;
inline constexpr int IDC_SELECT_LCD_OFF    = 1088;
inline constexpr int IDC_LCD_GRID_COLOR    = 1091;
inline constexpr int IDC_SELECT_LCD_GRID   = 1090;
inline constexpr int IDC_PRESET_1          = 1134;  // Quick Select panels 1 ... 10
inline constexpr int IDC_PRESET_2          = 1135;
inline constexpr int IDC_PRESET_3          = 1136;
inline constexpr int IDC_PRESET_4          = 1137;
inline constexpr int IDC_PRESET_5          = 1138;
inline constexpr int IDC_PRESET_6          = 1139;
inline constexpr int IDC_PRESET_7          = 1140;
inline constexpr int IDC_PRESET_8          = 1141;
inline constexpr int IDC_PRESET_9          = 1142;
inline constexpr int IDC_PRESET_10         = 1143;
// The assert checks only the ends, and the values between run one apart, so IDC_PRESET_1 + i names
// panel i + 1 for i from 0 to 9; i = 4 gives 1138, IDC_PRESET_5.
static_assert(IDC_PRESET_10 == IDC_PRESET_1 + 9, "the presets are numbered in a row");
// The two Real Time Clock methods are adjacent, 1130 and 1131.
inline constexpr int IDC_NO_LOAD           = 1130;
inline constexpr int IDC_WITH_LOAD         = 1131;
// Its text is MethodHelpText from customize_help.cpp.
inline constexpr int IDC_METHOD_HELP       = 1133;
inline constexpr int IDC_TOP_MOST          = 1144;
inline constexpr int IDC_INTERVAL          = 1129;

// ---- Dialog 142, Feature Flags ------------------------------------------------------

inline constexpr int IDC_PAGE_STANDARD_EDX   = 1055;
// Page numbers don't follow register order: standard 1055 and 1057 bracket extended EDX 1056, and
// extended ECX 1063 comes after the structured pages 1060 to 1062.
inline constexpr int IDC_PAGE_STANDARD_ECX   = 1057;
inline constexpr int IDC_PAGE_EXTENDED_EDX   = 1056;
inline constexpr int IDC_PAGE_VIA            = 1058;
inline constexpr int IDC_PAGE_TRANSMETA      = 1059;
inline constexpr int IDC_PAGE_STRUCTURED_EBX = 1060;
inline constexpr int IDC_PAGE_STRUCTURED_ECX = 1061;
inline constexpr int IDC_PAGE_STRUCTURED_EDX = 1062;
inline constexpr int IDC_PAGE_EXTENDED_ECX   = 1063;
// One row per bit: full name, abbreviation and value. Bit 0 has numbers of its own;
// bit b of 1 ... 31 counts up from the base.
inline constexpr int IDC_FLAG_NAME_0         = 1142;
inline constexpr int IDC_FLAG_ABBREVIATION_0 = 1242;
inline constexpr int IDC_FLAG_VALUE_0        = 1342;
// Each base is one below bit 1, so bits 1 to 31 take 1111 to 1141, 1211 to 1241 and 1311 to 1341,
// and bit 0's 1142, 1242 and 1342 sit one past bit 31; the base values name no control of dialog
// 142.
inline constexpr int IDC_FLAG_NAME_BASE         = 1110;
inline constexpr int IDC_FLAG_ABBREVIATION_BASE = 1210;
inline constexpr int IDC_FLAG_VALUE_BASE        = 1310;

// FlagNameId(5) gives 1115 and FlagNameId(0) gives 1142; only bits 0 to 31 yield distinct numbers,
// since no range check is made and bit 32 would also give 1142.
constexpr int FlagNameId(int bit) { return bit == 0 ? IDC_FLAG_NAME_0 : IDC_FLAG_NAME_BASE + bit; }
constexpr int FlagAbbreviationId(int bit)
{
    return bit == 0 ? IDC_FLAG_ABBREVIATION_0 : IDC_FLAG_ABBREVIATION_BASE + bit;
}
// For every bit, bit 0 included, the value id is the name id plus 200 and the abbreviation id the
// name id plus 100.
constexpr int FlagValueId(int bit) { return bit == 0 ? IDC_FLAG_VALUE_0 : IDC_FLAG_VALUE_BASE + bit; }

// ---- Dialog 143, CPUID Information --------------------------------------------------

inline constexpr int IDC_CPUID_LIST = 1085;

// ---- Dialog 144, AMD K7/K8 Multiplier -----------------------------------------------

inline constexpr int IDC_FID_LIST        = 1089;
// Current, startup and maximum run 1091 to 1093 for FID and 1094 to 1096 for VID; the two lists
// are 1089 and 1090.
inline constexpr int IDC_FID_CURRENT     = 1091;
inline constexpr int IDC_FID_STARTUP     = 1092;
inline constexpr int IDC_FID_MAX         = 1093;
inline constexpr int IDC_VOLTAGE_ENABLE  = 1121;
inline constexpr int IDC_VID_LIST        = 1090;
inline constexpr int IDC_VID_CURRENT     = 1094;
inline constexpr int IDC_VID_STARTUP     = 1095;
inline constexpr int IDC_VID_MAX         = 1096;
inline constexpr int IDC_MULTIPLIER_HELP = 1123;
inline constexpr int IDC_CREATE_SHORTCUT = 1118;

// ---- Dialog 146, BIOS Information ---------------------------------------------------

inline constexpr int IDC_BIOS_VENDOR   = 1112;
// Every number from 1107 to 1112 here is reused by dialog 147; 1110 is also IDC_FLAG_NAME_BASE.
inline constexpr int IDC_BIOS_CAPTION  = 1103;
inline constexpr int IDC_BIOS_VERSION  = 1104;
inline constexpr int IDC_BIOS_DATE     = 1105;
inline constexpr int IDC_BOARD_VENDOR  = 1107;
inline constexpr int IDC_BOARD_PRODUCT = 1108;
inline constexpr int IDC_BOARD_VERSION = 1109;
inline constexpr int IDC_SYSTEM_VENDOR = 1110;
inline constexpr int IDC_SYSTEM_MODEL  = 1111;
inline constexpr int IDC_GET_WMI       = 1116;
inline constexpr int IDC_GET_WMI_NOTE  = 1117;

// ---- Dialog 147, Transmeta Information ----------------------------------------------

inline constexpr int IDC_TM_CLOCK            = 1107;
inline constexpr int IDC_TM_NOMINAL_CLOCK    = 1108;
inline constexpr int IDC_TM_VOLTAGE          = 1112;
inline constexpr int IDC_TM_PERFORMANCE      = 1113;
inline constexpr int IDC_TM_GATE_DELAY       = 1114;
inline constexpr int IDC_TM_SOFTWARE_VERSION = 1111;
inline constexpr int IDC_TM_HARDWARE_VERSION = 1110;
inline constexpr int IDC_TM_NAME_STRING      = 1109;
inline constexpr int IDC_TM_REFRESH          = 1115;

// ---- Dialog 148, Intel Processor Serial Number --------------------------------------

inline constexpr int IDC_SERIAL_NUMBER = 1119;

// ---- Dialog 149, Real Time Clock ----------------------------------------------------

inline constexpr int IDC_RTC_PANEL = 1124;

// ---- Dialog 153, About --------------------------------------------------------------

inline constexpr int IDC_ABOUT_MAIN = 1127;
// The About numbers run downward, main 1127 then sub 1126; 1127 is also IDC_LCD_PREVIEW in dialog
// 141.
inline constexpr int IDC_ABOUT_SUB  = 1126;

// clang-format on
