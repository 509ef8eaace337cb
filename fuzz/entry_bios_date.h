// Fuzz entry: the BIOS date texts. The input, as UTF-8 and as Latin-1, goes through the
// SMBIOS date conversion, the release-date formatter, and both in a row.
#pragma once

#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "entry_support.h"
#include "model/bios_info.h"

inline bool FuzzDigits(const QString& text, qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count; ++i)
        if (i >= text.size() || text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    return true;
}

// " YYYY/MM/DD" shape: eleven characters, a blank and two slashes in place.
inline bool FuzzReleaseShape(const QString& date)
{
    const QList<uint> chars = date.toUcs4();
    return chars.size() == 11 && chars[0] == ' ' && chars[5] == '/' && chars[8] == '/';
}

inline void FuzzCheckDate(const QString& input, FuzzFailure& failure)
{
    const QString management =
        QString::fromStdString(ManagementDateFromSmbios(input.toStdString()));
    if (!management.isEmpty()) {
        failure.Expect(management.size() == 25 && FuzzDigits(management, 0, 14) &&
                           management.mid(14) == QStringLiteral(".000000+000"),
                       "a management date of the wrong shape");
        const int month = management.mid(4, 2).toInt();
        const int day = management.mid(6, 2).toInt();
        failure.Expect(month >= 1 && month <= 12 && day >= 1 && day <= 31,
                       "a management date with an impossible month or day");
        const QString release = QString::fromStdString(FormatReleaseDate(management.toStdString()));
        failure.Expect(FuzzReleaseShape(release) && FuzzDigits(release, 1, 4) &&
                           FuzzDigits(release, 6, 2) && FuzzDigits(release, 9, 2),
                       "a converted date is not a release date of digits");
    }
    const QString release = QString::fromStdString(FormatReleaseDate(input.toStdString()));
    failure.Expect(release.isEmpty() || FuzzReleaseShape(release),
                   "a release date of the wrong shape");
    failure.Expect(release.isEmpty() || input.size() >= 8, "a release date from a short text");
    BiosTexts texts;
    texts.biosDate = release.toStdString();
    texts.biosVersion = input.toStdString();
    (void)MakeBiosReportText(texts);
}

// Returns the first broken invariant, or an empty text.
inline std::string FuzzBiosDate(const uint8_t* data, std::size_t size)
{
    FuzzFailure failure;
    try {
        const char* chars = reinterpret_cast<const char*>(data);
        const auto length = static_cast<qsizetype>(size);
        FuzzCheckDate(QString::fromUtf8(chars, length), failure);
        FuzzCheckDate(QString::fromLatin1(chars, length), failure);
    } catch (const std::exception& e) {
        return std::string("exception: ") + e.what();
    } catch (...) {
        return "exception of unknown type";
    }
    return failure.message();
}
