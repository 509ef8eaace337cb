/*
 * Turns a dialog font into base units and pixel sizes. baseUnitsOf measures the alphabet to get an
 * average character width and takes the line height from the font metrics. dialogFont first
 * resolves the template's face name through mappedFontFamily. It then sizes the font in pixels at
 * the primary screen's logical DPI. mappedFontFamily checks a fixed table of face names before it
 * checks the installed families, and it falls back to the application font when neither gives a
 * match.
 */
#include "ui/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <array>
#include <string_view>

namespace ui {

namespace {

struct FontFaceRow {
    std::string_view face;
    // Unused slots are nullptr and are skipped when the families are searched.
    std::array<const char*, 3> families;  // first installed one wins
};

// clang-format off
constexpr std::array kFontFaces{
    FontFaceRow{"MS UI Gothic", {"IPAGothic", "IPAPGothic", "IPA Gothic"}},
    FontFaceRow{"MS Gothic",    {"IPAGothic", "IPA Gothic", nullptr}},
    FontFaceRow{"MS PGothic",   {"IPAPGothic", "IPAGothic", nullptr}},
};
// clang-format on

int logicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, for example before a GUI is up, 96 DPI is used.
    if (!screen) return 96;
    int dpi = qRound(screen->logicalDotsPerInchY());
    // A zero or negative reading also falls back to 96.
    return dpi > 0 ? dpi : 96;
}

}  // namespace

BaseUnits baseUnitsOf(const QFont& font)
{
    QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The alphabet has 52 letters, so width / 26 is twice the average width, and (x + 1) / 2
    // halves it rounding up. For example, 390 px gives 15, then 16 / 2 = 8, so an average of 7.5
    // becomes 8.
    return BaseUnits{(width / 26 + 1) / 2, metrics.height()};
}

QString mappedFontFamily(const QString& face)
{
    const QStringList installed = QFontDatabase::families();
    for (const FontFaceRow& row : kFontFaces) {
        const QLatin1String name(row.face.data(), static_cast<qsizetype>(row.face.size()));
        if (face.compare(name, Qt::CaseInsensitive) != 0) continue;
        for (const char* family : row.families) {
            if (family && installed.contains(QString::fromLatin1(family))) {
                return QString::fromLatin1(family);
            }
        }
        // A face in the table that has none of its families installed goes straight to the
        // application font; the face name itself is not tried.
        return QGuiApplication::font().family();
    }
    // A face not in the table is used as given, but only if it is installed; the match is exact
    // and case-sensitive.
    if (installed.contains(face)) return face;
    return QGuiApplication::font().family();
}

QFont dialogFont(const QString& face, int points)
{
    QFont font(mappedFontFamily(face));
    // The size is points × DPI / 72 in pixels, clamped to at least 1. For example, 10 points at 96
    // DPI is 960 / 72, between 13 and 14 pixels.
    font.setPixelSize(std::max(1, mulDiv(points, logicalDpi(), 72)));
    return font;
}

}  // namespace ui
