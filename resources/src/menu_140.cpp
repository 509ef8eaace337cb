// Menu 140 as built (English texts), and the texts the language commands put
// in: "&" marks the mnemonic, "&&" is a literal "&", "\t" starts the key hint.
#include "resources/menu_140.h"

#include <array>

namespace {

using ui::MenuItemRow;
using ui::MenuTextRow;
using ui::kMenuGrayed;
using ui::kMenuSeparator;

constexpr std::array<const char*, 5> kTitles{
    "File (&F)", "Edit (&E)", "Function (&G)", "Help (&H)", "Language (&L)",
};

// clang-format off
constexpr std::array kItems{
    //         popup  command  text                                         flags
    MenuItemRow{0, 32781, "Customize (&C)",                                 0},
    MenuItemRow{0, 32793, "Save Text (&T)",                                 0},
    MenuItemRow{0, 32792, "Save Image (&I)",                                0},
    MenuItemRow{0, 32771, "Exit (&E)",                                      0},
    MenuItemRow{1, 32783, "Refresh (&R)",                                   0},
    MenuItemRow{1, 32772, "Copy (&C)",                                      0},
    MenuItemRow{1, 32795, "Preview (&P)",                                   0},
    MenuItemRow{1, 32799, "Quick Save Image (&I)",                          0},
    MenuItemRow{2, 32785, "Featrure Flags (&F)",                            0},
    MenuItemRow{2, 32786, "CPUID Information (&C)",                         0},
    MenuItemRow{2, 32800, "BIOS Information (&B)",                          0},
    MenuItemRow{2, 32802, "Real Time Clock (&R)\tCtrl + R",                 kMenuGrayed},
    MenuItemRow{2, 32789, "QueryPerformanceFrequency (Q)",                  0},
    MenuItemRow{2, 0,     nullptr,                                          kMenuSeparator},
    MenuItemRow{2, 32788, "AMD K7/K8 Multiplier (&K)\tCtrl + K",            kMenuGrayed},
    MenuItemRow{2, 32796, "Transmeta Information (&T)",                     kMenuGrayed},
    MenuItemRow{2, 32801, "Intel Processor Serial Number (&P)",             kMenuGrayed},
    MenuItemRow{2, 0,     nullptr,                                          kMenuSeparator},
    MenuItemRow{2, 32791, "Hide Original Clock && Multiplier (&H)",         0},
    MenuItemRow{3, 32803, "about (&a)",                                     0},
    MenuItemRow{3, 0,     nullptr,                                          kMenuSeparator},
    MenuItemRow{3, 32787, "ReadMe",                                         0},
    MenuItemRow{3, 32777, "Kestrix.txt",                                    0},
    MenuItemRow{3, 32776, "Corvane.txt",                                    0},
    MenuItemRow{3, 32784, "License",                                        0},
    MenuItemRow{3, 0,     nullptr,                                          kMenuSeparator},
    MenuItemRow{3, 32790, "Support CPU List (html)",                        0},
    MenuItemRow{3, 0,     nullptr,                                          kMenuSeparator},
    MenuItemRow{3, 32780, "Arvelle (Web)",                                  0},
    MenuItemRow{4, 32774, "Japanese (&J)",                                  0},
    MenuItemRow{4, 32775, "English (&E)",                                   0},
};

constexpr std::array kTexts{
    //         position command  Japanese                                              English
    MenuTextRow{0, 0,     "ファイル (&F)",                                      "File (&F)"},
    MenuTextRow{1, 0,     "編集 (&P)",                                          "Edit (&P)"},
    MenuTextRow{2, 0,     "拡張機能 (&G)",                                      "Function (&G)"},
    MenuTextRow{3, 0,     "ヘルプ (&H)",                                        "Help (&H)"},
    MenuTextRow{-1, 32791, "オリジナルクロックと倍率を表示しない (&H)\tCtrl + H", "Hide Original Clock && Multiplier (&H)\tCtrl + H"},
    MenuTextRow{-1, 32781, "カスタマイズ (&C)",                                 "Customize (&C)"},
    MenuTextRow{-1, 32771, "終了 (&E)\tAlt + F4",                               "Exit (&E)\tAlt + F4"},
    MenuTextRow{-1, 32772, "コピー (&C)\tCtrl + C",                             "Copy (&C)\tCtrl + C"},
    MenuTextRow{-1, 32795, "プレビュー (&P)\tCtrl + P",                         "Preview (&P)\tCtrl + P"},
    MenuTextRow{-1, 32793, "テキスト保存 (&T)",                                 "Save Text (&T)"},
    MenuTextRow{-1, 32792, "画像保存 (&I)",                                     "Save Image (&I)"},
    MenuTextRow{-1, 32783, "リフレッシュ (&R)\tF5",                             "Refresh (&R)\tF5"},
    MenuTextRow{-1, 32799, "クイック画像保存 (&Q)\tCtrl + Q",                   "Quick Save Image (&Q)\tCtrl + Q"},
    MenuTextRow{-1, 32784, "ライセンス",                                        "License"},
    MenuTextRow{-1, 32803, "Kestrix について...",                               "About Kestrix..."},
};
// clang-format on

}  // namespace

constexpr ui::MenuTemplate kMenu140{140, kTitles, kItems};

constexpr std::span<const ui::MenuTextRow> kMenu140Texts{kTexts};
