#include "model/language.h"
#include "model/program_paths.h"

#include "model/report_text.h"

int g_language = kJapanese;
uint32_t g_textColor = 0;

QString HelpDocumentName(int command, int language)
{
    for (const HelpDocumentRow& row : kHelpDocuments) {
        if (row.command == command) {
            return QString::fromLatin1(language == kEnglish ? row.english : row.japanese);
        }
    }
    return {};
}

QString HelpDocumentPath(const QString& programDir, int command, int language)
{
    const QString name = HelpDocumentName(command, language);
    if (name.isEmpty()) return {};
    return DocumentPath(programDir, name);
}

QString MakerWebPage(int language)
{
    // kMakerWebAddress ends with the path "/".
    QString address = QString::fromLatin1(kMakerWebAddress);
    if (language == kEnglish) address += QStringLiteral("?lang=en");
    return address;
}
