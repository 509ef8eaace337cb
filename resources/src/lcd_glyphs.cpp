// Lookups over the LCD glyph table.
#include "resources/lcd_glyphs.h"

namespace {

// Entry i must hold code kLcdFirstCode + i, so LcdGlyphRows can index by code minus kLcdFirstCode,
// and every dot row must fit in its low five bits.
constexpr bool GlyphsInCodeOrder()
{
    for (int i = 0; i < kLcdGlyphCount; ++i) {
        if (kLcdGlyphs[i].code != kLcdFirstCode + i) return false;
        for (uint8_t row : kLcdGlyphs[i].rows) {
            if (row > 0x1F) return false;
        }
    }
    return true;
}
static_assert(GlyphsInCodeOrder(), "one glyph per code 0x20 ... 0x7F, five dots per row");

}  // namespace

const LcdSheetGeometry* FindLcdSheetGeometry(int sheet)
{
    for (const LcdSheetGeometry& row : kLcdSheetGeometry) {
        if (row.sheet == sheet) return &row;
    }
    return nullptr;
}

// Codes outside the table give all-zero rows. Otherwise a variant matching both sheet and code
// replaces one row, counted from 1, so row 1 sets rows[0]; the last match for a row wins.
std::array<uint8_t, kLcdDotRows> LcdGlyphRows(int sheet, int code)
{
    if (code < kLcdFirstCode || code >= kLcdFirstCode + kLcdGlyphCount) return {};
    std::array<uint8_t, kLcdDotRows> rows = kLcdGlyphs[code - kLcdFirstCode].rows;
    for (const LcdGlyphVariant& variant : kLcdGlyphVariants) {
        if (variant.sheet == sheet && variant.code == code) rows[variant.row - 1] = variant.value;
    }
    return rows;
}
