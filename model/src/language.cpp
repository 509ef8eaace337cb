#include "model/language.h"

#include "model/maker.h"
#include "model/program_paths.h"

int g_language = kJapanese;
uint32_t g_textColor = 0;

std::string HelpDocumentName(int command, int language)
{
    for (const HelpDocumentRow& row : kHelpDocuments) {
        if (row.command == command) return language == kEnglish ? row.english : row.japanese;
    }
    return {};
}

std::string HelpDocumentPath(const std::string& programDir, int command, int language)
{
    const std::string name = HelpDocumentName(command, language);
    if (name.empty()) return {};
    return DocumentPath(programDir, name);
}

std::string MakerWebPage(int language)
{
    std::string address = kMakerWebAddress;
    if (language == kEnglish) address += "?lang=en";
    return address;
}
