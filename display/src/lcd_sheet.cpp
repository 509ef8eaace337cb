// Font sheets drawn from the glyph table.
#include "display/lcd_sheet.h"

#include <array>

#include "resources/lcd_glyphs.h"

namespace {

void FillIndex(QImage& image, int x, int y, int width, int height, uint8_t index)
{
    for (int row = y; row < y + height; ++row) {
        uchar* line = image.scanLine(row);
        for (int column = x; column < x + width; ++column) line[column] = index;
    }
}

}  // namespace

QImage BuildLcdSheet(int sheet)
{
    const LcdSheetGeometry* geometry = FindLcdSheetGeometry(sheet);
    if (!geometry) return {};
    const int pitchX = geometry->glyphWidth + geometry->gapX;
    const int pitchY = geometry->glyphHeight + geometry->gapY;
    QImage image(kLcdSheetColumns * pitchX, kLcdSheetRows * pitchY, QImage::Format_Indexed8);
    QList<QRgb> table(kLcdSheetColorCount, LcdRgb(kLcdSheetUnused));
    table[kLcdIndexOn] = LcdRgb(kLcdSheetOn);
    table[kLcdIndexOff] = LcdRgb(kLcdSheetOff);
    table[kLcdIndexGrid] = LcdRgb(kLcdSheetGrid);
    image.setColorTable(table);
    image.fill(kLcdIndexGrid);

    for (int i = 0; i < kLcdGlyphCount; ++i) {
        const int code = kLcdFirstCode + i;
        const int cellX = (i % kLcdSheetColumns) * pitchX;
        const int cellY = (i / kLcdSheetColumns) * pitchY;
        const std::array<uint8_t, kLcdDotRows> rows = LcdGlyphRows(sheet, code);
        for (int j = 0; j < kLcdDotRows; ++j) {
            for (int k = 0; k < kLcdDotColumns; ++k) {
                const bool lit = (rows[j] >> (kLcdDotColumns - 1 - k)) & 1;
                FillIndex(image, cellX + geometry->dotX + k * geometry->dotStepX,
                          cellY + geometry->dotY + j * geometry->dotStepY, geometry->dotWidth,
                          geometry->dotHeight, lit ? kLcdIndexOn : kLcdIndexOff);
            }
        }
    }
    return image;
}

QImage MapLcdSheet(const QImage& sheet, const LcdColors& colors)
{
    QImage mapped = sheet;
    if (mapped.colorCount() > kLcdIndexGrid) {
        mapped.setColor(kLcdIndexOn, LcdRgb(colors.on));
        mapped.setColor(kLcdIndexOff, LcdRgb(colors.off));
        mapped.setColor(kLcdIndexGrid, LcdRgb(colors.grid));
    }
    return mapped;
}
