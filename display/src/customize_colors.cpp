/*
 * Converts between packed colour values and QColor, formats a packed colour as text for the dialog
 * fields, and reads the active window-text colour from the application palette.
 */
#include "display/customize_colors.h"

#include <QGuiApplication>
#include <QPalette>

QColor ColorFromColorRef(uint32_t color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

uint32_t ColorRefFromColor(const QColor& color)
{
    return MakeColorRef(color.red(), color.green(), color.blue());
}

QString ColorRefText(uint32_t color)
{
    // For example, red 255, green 128 and blue 0 read as "RGB( 255, 128, 0 )".
    return QStringLiteral("RGB( %1, %2, %3 )")
        .arg(RedOf(color))
        .arg(GreenOf(color))
        .arg(BlueOf(color));
}

uint32_t SystemWindowTextColor()
{
    const QPalette palette = QGuiApplication::palette();
    return ColorRefFromColor(palette.color(QPalette::Active, QPalette::WindowText));
}
