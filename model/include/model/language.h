// The language of the program's texts, and what it chooses in the Help menu: the help
// documents and the maker's web page. The language itself is the main window's state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/language.h"
#include "resources/resource_ids.h"

// A help document of the Help menu, by command id, opened from the program's folder.
struct HelpDocumentRow {
    int command;
    const char* japanese;  // file name in Japanese
    const char* english;   // file name in English
};

// clang-format off
inline constexpr std::array<HelpDocumentRow, 5> kHelpDocuments = {{
    // command                 Japanese               English
    {ID_HELP_README,           "ReadMeJ.txt",         "ReadMe.txt"},
    {ID_HELP_KESTRIX_TEXT,     "Kestrix.txt",         "Kestrix.txt"},
    {ID_HELP_CORVANE_TEXT,     "Corvane.txt",         "Corvane.txt"},
    {ID_HELP_LICENSE,          "COPYRIGHT-ja.txt",    "COPYRIGHT.txt"},
    {ID_HELP_SUPPORT_CPU_LIST, "SupportCPUList.html", "SupportCPUList.html"},
}};
// clang-format on

// The document a help command opens in the language; empty for other commands.
std::string HelpDocumentName(int command, Language language);
// "<programDir>/<document>" (see DocumentPath), the folder as the system names it.
std::string HelpDocumentPath(const std::string& programDir, int command, Language language);
// The maker's home page: without a query in Japanese, with "?lang=en" in English.
std::string MakerWebPage(Language language);
