// The LCD font sheets as indexed-colour images, and their recolouring: entries 0, 1 and 2
// of the colour table (lit, unlit, grid) are replaced, so the three colours are exact.
#pragma once

#include <QImage>
#include <QRgb>
#include <cstdint>

#include "display/lcd_panel.h"

// A 0x00BBGGRR colour as an opaque Qt colour.
inline QRgb LcdRgb(uint32_t color)
{
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

// Sheet 150, 151 or 152 drawn from the glyph table: 32 x 3 cells of one pitch each, a
// 16-entry colour table (lit, unlit, grid, then white), every pixel index 0, 1 or 2.
// A null image for any other number.
QImage BuildLcdSheet(int sheet);

// A copy of a sheet with its lit, unlit and grid entries replaced by the on, off and grid
// colours.
QImage MapLcdSheet(const QImage& sheet, const LcdColors& colors);
