// What an LCD cell should look like, worked out from the glyph rows and the dot
// geometry of each font size, for comparing against drawn sheets and panels.
#pragma once

#include <array>
#include <cstdint>

#include "resources/lcd_glyphs.h"

enum class Dot { Lit, Unlit, Grid };

struct DotFont {
    int size;   // LcdFontSize value
    int sheet;  // resource number
    int pitchX;
    int pitchY;
    int dotWidth;
    int dotHeight;
    int dotX;  // x of dot column i: dotX + i * stepX
    int stepX;
    int dotY;  // y of dot row j: dotY + j * stepY
    int stepY;
};

// clang-format off
inline constexpr std::array<DotFont, 3> kDotFonts = {{
    // size sheet pitch   dot    x  dx  y  dy
    {0,     151,  16, 22, 2, 2,  0, 3,  0, 3},  // medium
    {1,     150,  22, 30, 3, 3,  1, 4,  1, 4},  // large
    {2,     152,  11, 15, 1, 2,  1, 2,  0, 2},  // small
}};
// clang-format on

// Rows of a character as the given sheet shows it: the common glyph, except the three
// rows of the medium sheet that differ.
inline std::array<uint8_t, 7> ExpectedRows(int sheet, int code)
{
    if (code < 0x20 || code > 0x7F) code = 0x20;
    std::array<uint8_t, 7> rows = kLcdGlyphs[code - 0x20].rows;
    if (sheet == 151) {
        if (code == 0x66) rows[3] = 0x1C;
        if (code == 0x6B) rows[1] = 0x11;
        if (code == 0x74) rows[2] = 0x1C;
    }
    return rows;
}

// The dot at pixel (x, y) of a character's cell, (0, 0) being the cell's top-left corner.
inline Dot ExpectedDot(const DotFont& font, int code, int x, int y)
{
    const std::array<uint8_t, 7> rows = ExpectedRows(font.sheet, code);
    for (int j = 0; j < 7; ++j) {
        const int top = font.dotY + j * font.stepY;
        if (y < top || y >= top + font.dotHeight) continue;
        for (int i = 0; i < 5; ++i) {
            const int left = font.dotX + i * font.stepX;
            if (x < left || x >= left + font.dotWidth) continue;
            return (rows[j] & (0x10 >> i)) ? Dot::Lit : Dot::Unlit;
        }
    }
    return Dot::Grid;
}
