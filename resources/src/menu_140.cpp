// Menu 140 as built (English texts), and the texts the language commands put
// in: "&" marks the mnemonic, "&&" is a literal "&", "\t" starts the key hint.
#include "resources/menu_140.h"

#include "resources/resource_ids.h"

#include <array>

namespace {

using ui::kMenuGrayed;
using ui::kMenuSeparator;
using ui::MenuItemRow;
using ui::MenuTextRow;

// Top-level popup titles in position order. The popup column of kItems indexes this array, so
// popup 0 is File and popup 4 is Language. The size is written out as 5, so adding a popup means
// growing this array and giving the new popup's rows that index. These are the built English
// titles; the Japanese titles come only from the rows of kTexts.
constexpr std::array<const char*, 5> kTitles{
    "File (&F)", "Edit (&E)", "Function (&G)", "Help (&H)", "Language (&L)",
};

// clang-format off
constexpr std::array kItems{
    //         popup command                            text                                              flags
    MenuItemRow{0, ID_FILE_CUSTOMIZE,                 "Customize (&C)",                                 0},
    MenuItemRow{0, ID_FILE_SAVE_TEXT,                 "Save Text (&T)",                                 0},
    MenuItemRow{0, ID_FILE_SAVE_IMAGE,                "Save Image (&I)",                                0},
    MenuItemRow{0, ID_FILE_EXIT,                      "Exit (&E)",                                      0},
    MenuItemRow{1, ID_EDIT_REFRESH,                   "Refresh (&R)",                                   0},
    MenuItemRow{1, ID_EDIT_COPY,                      "Copy (&C)",                                      0},
    MenuItemRow{1, ID_EDIT_PREVIEW,                   "Preview (&P)",                                   0},
    MenuItemRow{1, ID_EDIT_QUICK_SAVE_IMAGE,          "Quick Save Image (&I)",                          0},
    MenuItemRow{2, ID_FUNCTION_FEATURE_FLAGS,         "Featrure Flags (&F)",                            0},
    MenuItemRow{2, ID_FUNCTION_CPUID,                 "CPUID Information (&C)",                         0},
    MenuItemRow{2, ID_FUNCTION_DETAILS,               "Details (&D)",                                   0},
    MenuItemRow{2, ID_FUNCTION_BIOS,                  "BIOS Information (&B)",                          0},
    MenuItemRow{2, ID_FUNCTION_REAL_TIME_CLOCK,       "Real Time Clock (&R)\tCtrl + R",                 kMenuGrayed},
    MenuItemRow{2, ID_FUNCTION_PERFORMANCE_FREQUENCY, "QueryPerformanceFrequency (Q)",                  0},
    MenuItemRow{2, 0,                                 nullptr,                                          kMenuSeparator},
    MenuItemRow{2, ID_FUNCTION_AMD_MULTIPLIER,        "AMD K7/K8 Multiplier (&K)\tCtrl + K",            kMenuGrayed},
    MenuItemRow{2, ID_FUNCTION_TRANSMETA,             "Transmeta Information (&T)",                     kMenuGrayed},
    MenuItemRow{2, ID_FUNCTION_SERIAL_NUMBER,         "Intel Processor Serial Number (&P)",             kMenuGrayed},
    MenuItemRow{2, ID_FUNCTION_READ_REGISTERS,        "Read registers as administrator... (&A)",        kMenuGrayed},
    MenuItemRow{2, 0,                                 nullptr,                                          kMenuSeparator},
    MenuItemRow{2, ID_FUNCTION_HIDE_ORIGINAL,         "Hide Original Clock && Multiplier (&H)",         0},
    MenuItemRow{3, ID_HELP_ABOUT,                     "about (&a)",                                     0},
    MenuItemRow{3, 0,                                 nullptr,                                          kMenuSeparator},
    MenuItemRow{3, ID_HELP_README,                    "ReadMe",                                         0},
    MenuItemRow{3, ID_HELP_KESTRIX_TEXT,              "Kestrix.txt",                                    0},
    MenuItemRow{3, ID_HELP_CORVANE_TEXT,              "Corvane.txt",                                    0},
    MenuItemRow{3, ID_HELP_LICENSE,                   "License",                                        0},
    MenuItemRow{3, 0,                                 nullptr,                                          kMenuSeparator},
    MenuItemRow{3, ID_HELP_SUPPORT_CPU_LIST,          "Support CPU List (html)",                        0},
    MenuItemRow{3, 0,                                 nullptr,                                          kMenuSeparator},
    MenuItemRow{3, ID_HELP_WEB,                       "Arvelle (Web)",                                  0},
    MenuItemRow{4, ID_LANGUAGE_JAPANESE,              "Japanese (&J)",                                  0},
    MenuItemRow{4, ID_LANGUAGE_ENGLISH,               "English (&E)",                                   0},
};

// Rows applied by the language commands. A row with position 0 or above names a top-level title by
// its index (position 2 is Function) and leaves command at 0. A row with position -1 names an item
// by its command id instead. Each row holds the Japanese text and then the English text, and both
// must keep the same mnemonic and key hint after "\t". Several rows add a key hint that the built
// text in kItems lacks: ID_EDIT_COPY becomes "Copy (&C)\tCtrl + C". Position 4, Language, has no
// row. Items such as CPUID Information have no row either, so they get no text from this table.
constexpr std::array kTexts{
    //          position command                          Japanese                                              English
    MenuTextRow{ 0, 0,                                 "ファイル (&F)",                                      "File (&F)"},
    MenuTextRow{ 1, 0,                                 "編集 (&P)",                                          "Edit (&P)"},
    MenuTextRow{ 2, 0,                                 "拡張機能 (&G)",                                      "Function (&G)"},
    MenuTextRow{ 3, 0,                                 "ヘルプ (&H)",                                        "Help (&H)"},
    MenuTextRow{-1, ID_FUNCTION_HIDE_ORIGINAL,         "オリジナルクロックと倍率を表示しない (&H)\tCtrl + H", "Hide Original Clock && Multiplier (&H)\tCtrl + H"},
    MenuTextRow{-1, ID_FILE_CUSTOMIZE,                 "カスタマイズ (&C)",                                 "Customize (&C)"},
    MenuTextRow{-1, ID_FILE_EXIT,                      "終了 (&E)\tAlt + F4",                               "Exit (&E)\tAlt + F4"},
    MenuTextRow{-1, ID_EDIT_COPY,                      "コピー (&C)\tCtrl + C",                             "Copy (&C)\tCtrl + C"},
    MenuTextRow{-1, ID_EDIT_PREVIEW,                   "プレビュー (&P)\tCtrl + P",                         "Preview (&P)\tCtrl + P"},
    MenuTextRow{-1, ID_FILE_SAVE_TEXT,                 "テキスト保存 (&T)",                                 "Save Text (&T)"},
    MenuTextRow{-1, ID_FILE_SAVE_IMAGE,                "画像保存 (&I)",                                     "Save Image (&I)"},
    MenuTextRow{-1, ID_EDIT_REFRESH,                   "リフレッシュ (&R)\tF5",                             "Refresh (&R)\tF5"},
    MenuTextRow{-1, ID_EDIT_QUICK_SAVE_IMAGE,          "クイック画像保存 (&Q)\tCtrl + Q",                   "Quick Save Image (&Q)\tCtrl + Q"},
    MenuTextRow{-1, ID_HELP_LICENSE,                   "ライセンス",                                        "License"},
    MenuTextRow{-1, ID_FUNCTION_DETAILS,               "詳細情報 (&D)",                                     "Details (&D)"},
    MenuTextRow{-1, ID_HELP_ABOUT,                     "Kestrix について...",                               "About Kestrix..."},
    MenuTextRow{-1, ID_FUNCTION_READ_REGISTERS,        "管理者としてレジスタを読む... (&A)",                "Read registers as administrator... (&A)"},
};
// clang-format on

}  // namespace

// Binds IDR_MAIN_MENU to kTitles and kItems. In kItems the rows of each popup sit together, in the
// order of kTitles. Separator rows carry command 0, a null text and kMenuSeparator. Four rows have
// no "&" mnemonic; QueryPerformanceFrequency writes (Q) without one. Five items start grayed with
// kMenuGrayed, among them Real Time Clock with its Ctrl + R hint.
constexpr ui::MenuTemplate kMenu140{IDR_MAIN_MENU, kTitles, kItems};

// Exposes the 17 rows of kTexts (4 title rows and 13 item rows) as a span, so callers can walk
// them without the array's length in the type. kTexts is a namespace-scope constexpr array with
// static storage, so the span stays valid for the whole run.
constexpr std::span<const ui::MenuTextRow> kMenu140Texts{kTexts};
