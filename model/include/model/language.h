// The run-wide language and text colour of the program, and what the language
// chooses in the Help menu: the help documents and the maker's web page.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// 1 Japanese, 2 English; set at start-up from the setting "Language" and by the
// language commands.
extern int g_language;
// Colour of the main window's static texts, 0x00BBGGRR.
extern uint32_t g_textColor;

inline constexpr int kJapanese = 1;
inline constexpr int kEnglish = 2;

// A help document of the Help menu, by command id, opened from the program's folder.
struct HelpDocumentRow {
    int command;
    const char* japanese;  // file name while g_language is 1
    const char* english;   // file name while g_language is 2
};

// clang-format off
inline constexpr std::array<HelpDocumentRow, 5> kHelpDocuments = {{
    // command  Japanese               English
    {32787,     "ReadMeJ.txt",         "ReadMe.txt"},
    {32777,     "Kestrix.txt",         "Kestrix.txt"},
    {32776,     "Corvane.txt",         "Corvane.txt"},
    {32784,     "COPYRIGHT-ja.txt",    "COPYRIGHT.txt"},
    {32790,     "SupportCPUList.html", "SupportCPUList.html"},
}};
// clang-format on

// The document a help command opens in the language; empty for other commands.
std::string HelpDocumentName(int command, int language);
// "<programDir>/<document>" (see DocumentPath), the folder as the system names it.
std::string HelpDocumentPath(const std::string& programDir, int command, int language);
// The maker's home page: without a query in Japanese, with "?lang=en" in English.
std::string MakerWebPage(int language);
