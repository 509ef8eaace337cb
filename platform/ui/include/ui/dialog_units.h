// Dialog units to pixels, the way the Windows dialog manager does it, and the
// font a dialog template asks for, mapped to one this system has.
//
//   QFont font = ui::dialogFont("MS UI Gothic", 10);
//   ui::BaseUnits units = ui::baseUnitsOf(font);
//   QRect r = ui::dialogToPixels(54, 6, 126, 13, units);
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

namespace ui {

// The two base units of a font, in pixels: x is the average width of the 52
// Latin letters, y the character height. One dialog unit is x / 4 pixels
// horizontally and y / 8 pixels vertically.
struct BaseUnits {
    int x;
    int y;
};

// a * b / c rounded half away from zero; -1 when c is 0.
constexpr int mulDiv(int a, int b, int c)
{
    if (c == 0) return -1;
    long long p = static_cast<long long>(a) * b;
    long long d = c;
    bool negative = (p < 0) != (d < 0);
    if (p < 0) p = -p;
    if (d < 0) d = -d;
    long long q = (p + d / 2) / d;
    return static_cast<int>(negative ? -q : q);
}

// Each of position and size scaled on its own, as the dialog manager does.
constexpr QRect dialogToPixels(int x, int y, int width, int height, BaseUnits units)
{
    return QRect(mulDiv(x, units.x, 4), mulDiv(y, units.y, 8), mulDiv(width, units.x, 4),
                 mulDiv(height, units.y, 8));
}

constexpr QRect dialogToPixels(const QRect& dialogUnits, BaseUnits units)
{
    return dialogToPixels(dialogUnits.x(), dialogUnits.y(), dialogUnits.width(),
                          dialogUnits.height(), units);
}

// Base units of a font: x = (width of "A..Za..z" / 26 + 1) / 2, y = font height.
BaseUnits baseUnitsOf(const QFont& font);

// The family that stands in for a Windows face name here ("MS UI Gothic" becomes
// IPA Gothic when installed); the default family when nothing fits.
QString mappedFontFamily(const QString& face);

// The font of a dialog template: the mapped family at the given point size,
// as a whole pixel height at the screen's logical resolution.
QFont dialogFont(const QString& face, int points);

}  // namespace ui
