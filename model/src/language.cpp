#include "model/language.h"
#include "model/program_paths.h"

#include "model/report_text.h"

QString HelpDocumentName(int command, Language language)
{
    for (const HelpDocumentRow& row : kHelpDocuments) {
        if (row.command == command) {
            return QString::fromLatin1(language == Language::English ? row.english : row.japanese);
        }
    }
    return {};
}

QString HelpDocumentPath(const QString& programDir, int command, Language language)
{
    const QString name = HelpDocumentName(command, language);
    if (name.isEmpty()) return {};
    return DocumentPath(programDir, name);
}

QString MakerWebPage(Language language)
{
    // kMakerWebAddress ends with the path "/".
    QString address = QString::fromLatin1(kMakerWebAddress);
    if (language == Language::English) address += QStringLiteral("?lang=en");
    return address;
}
