/*
 * Maps a command and language to a help document name from a fixed table, turns it into a path
 * under the program folder, and builds the maker's web address.
 */
#include "model/language.h"

#include "model/maker.h"
#include "model/program_paths.h"

std::string HelpDocumentName(int command, Language language)
{
    for (const HelpDocumentRow& row : kHelpDocuments) {
        if (row.command == command) {
            return language == Language::English ? row.english : row.japanese;
        }
    }
    return {};
}

std::string HelpDocumentPath(const std::string& programDir, int command, Language language)
{
    const std::string name = HelpDocumentName(command, language);
    // An unknown command gives an empty path instead of a path built from an empty name.
    if (name.empty()) return {};
    return DocumentPath(programDir, name);
}

std::string MakerWebPage(Language language)
{
    std::string address = kMakerWebAddress;
    if (language == Language::English) address += "?lang=en";
    return address;
}
