// The glyph table and the font sheets drawn from it.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cstdint>

#include "display/lcd_sheet.h"
#include "resources/lcd_glyphs.h"
#include "test_lcd_dots.h"

namespace {

using Rows = std::array<uint8_t, 7>;

// The palette a freshly built sheet must carry: index 0 lit dots, 1 unlit dots, 2 grid, and 3 to
// 15 white, as SheetsAreIndexedWithThreeUsedColours checks. kLit and kBlack are reused to show
// that MapLcdSheet leaves the source sheet's palette alone.
const QRgb kLit = qRgb(63, 181, 255);
const QRgb kUnlit = qRgb(23, 64, 103);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// Turns the dot kind that ExpectedDot reports for a pixel into the palette index the sheet must
// hold there: Lit 0, Unlit 1, Grid 2. Grid breaks out of the switch, and so would any value
// outside the enumerators; both reach the final return of 2.
int ExpectedIndex(Dot dot)
{
    switch (dot) {
        case Dot::Lit:
            return 0;
        case Dot::Unlit:
            return 1;
        case Dot::Grid:
            break;
    }
    return 2;
}

}  // namespace

// Each listed code must read the same seven row bytes from both the large and the small sheet ids,
// so these two sheets share one glyph table.
TEST(LcdGlyphs, TableHoldsTheGlyphs)
{
    struct Case {
        int code;
        Rows rows;
    } const cases[] = {
        {0x20, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {0x21, {0x04, 0x04, 0x04, 0x04, 0x00, 0x04, 0x04}},
        {0x25, {0x1D, 0x15, 0x1E, 0x04, 0x0F, 0x15, 0x17}},
        {0x30, {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
        {0x3F, {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
        {0x40, {0x0E, 0x11, 0x17, 0x15, 0x16, 0x10, 0x0F}},
        {0x4D, {0x11, 0x1B, 0x15, 0x11, 0x11, 0x11, 0x11}},
        {0x5F, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
        {0x66, {0x06, 0x09, 0x08, 0x1E, 0x08, 0x08, 0x08}},
        {0x6B, {0x10, 0x10, 0x12, 0x1C, 0x14, 0x12, 0x11}},
        {0x74, {0x08, 0x08, 0x1E, 0x08, 0x08, 0x09, 0x06}},
        {0x7B, {0x03, 0x04, 0x04, 0x08, 0x04, 0x04, 0x03}},
        {0x7E, {0x08, 0x15, 0x02, 0x00, 0x00, 0x00, 0x00}},
        {0x7F, {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}},
    };
    // SCOPED_TRACE adds the code to any failure message, so a mismatch names its glyph and not
    // just the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(LcdGlyphRows(IDB_LCD_LARGE, c.code), c.rows);
        EXPECT_EQ(LcdGlyphRows(IDB_LCD_SMALL, c.code), c.rows);
    }
}

// The medium rows of three codes are pinned first. The loop then compares the whole range 0x20 to
// 0x7F with the large sheet and allows exactly three differences, so any other change to the
// medium table fails here.
TEST(LcdGlyphs, MediumSheetDiffersInThreeRows)
{
    struct Case {
        int code;
        Rows medium;
    } const cases[] = {
        {0x66, {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}},
        {0x6B, {0x10, 0x11, 0x12, 0x1C, 0x14, 0x12, 0x11}},
        {0x74, {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(LcdGlyphRows(IDB_LCD_MEDIUM, c.code), c.medium);
    }
    int differing = 0;
    // 96 codes, 0x20 through 0x7F: the same range the sheets lay out as 3 rows of 32 cells.
    for (int code = 0x20; code <= 0x7F; ++code) {
        if (LcdGlyphRows(IDB_LCD_MEDIUM, code) != LcdGlyphRows(IDB_LCD_LARGE, code)) {
            ++differing;
        }
    }
    EXPECT_EQ(differing, 3);
}

// Codes below 0x20, above 0x7F and negative values give seven zero rows instead of an error, so a
// caller may pass any int.
TEST(LcdGlyphs, CodesWithoutGlyphAreUnlit)
{
    for (int code : {0x00, 0x1F, 0x80, 0xFF, -1}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(LcdGlyphRows(IDB_LCD_LARGE, code), Rows{});
    }
}

// Each sheet is 32 cells across and 3 down: 704 / 32 = 22 by 90 / 3 = 30 pixels a cell for 150, 16
// x 22 for 151, 11 x 15 for 152. An id outside these, such as 149 or 0, gives a null image.
TEST(LcdSheet, SheetsAreIndexedWithThreeUsedColours)
{
    struct Case {
        int sheet;
        int width;
        int height;
    } const cases[] = {{150, 704, 90}, {151, 512, 66}, {152, 352, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        const QImage sheet = BuildLcdSheet(c.sheet);
        ASSERT_FALSE(sheet.isNull());
        EXPECT_EQ(sheet.width(), c.width);
        EXPECT_EQ(sheet.height(), c.height);
        EXPECT_EQ(sheet.format(), QImage::Format_Indexed8);
        // ASSERT, not EXPECT, because the color(i) checks below would read past a shorter colour
        // table.
        ASSERT_EQ(sheet.colorCount(), 16);
        EXPECT_EQ(sheet.color(0), kLit);
        EXPECT_EQ(sheet.color(1), kUnlit);
        EXPECT_EQ(sheet.color(2), kBlack);
        for (int i = 3; i < 16; ++i) EXPECT_EQ(sheet.color(i), kWhite) << i;
    }
    EXPECT_TRUE(BuildLcdSheet(149).isNull());
    EXPECT_TRUE(BuildLcdSheet(0).isNull());
}

// Each pixel of each sheet is compared with ExpectedDot. Dividing x by pitchX and y by pitchY
// picks the cell and so the code; the remainders give the position inside that cell.
TEST(LcdSheet, EveryPixelFollowsTheGlyphTable)
{
    for (const DotFont& font : kDotFonts) {
        SCOPED_TRACE(font.sheet);
        const QImage sheet = BuildLcdSheet(font.sheet);
        ASSERT_EQ(sheet.width(), 32 * font.pitchX);
        ASSERT_EQ(sheet.height(), 3 * font.pitchY);
        int mismatches = 0;
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                // Worked: on the large sheet (22 x 30), pixel (50, 35) is in cell row 1, column 2,
                // so the code is 0x20 + 32 + 2 = 0x42, at (6, 5) inside the cell.
                const int code = 0x20 + (y / font.pitchY) * 32 + x / font.pitchX;
                const Dot dot = ExpectedDot(font, code, x % font.pitchX, y % font.pitchY);
                // Because of &&, the count rises only for a wrong pixel, and it keeps rising after
                // five while ADD_FAILURE stops, so the output stays short but the final count is
                // exact.
                if (sheet.pixelIndex(x, y) != ExpectedIndex(dot) && ++mismatches <= 5) {
                    ADD_FAILURE() << "code " << code << " pixel " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(LcdSheet, LitDotsCountMatchesGlyph)
{
    // The block lights 35 dots, '0' 19, 't' 12 (11 on the medium sheet); a dot is 9 pixels
    // large, 4 medium, 2 small.
    struct Case {
        int sheet;
        int code;
        int litPixels;
    } const cases[] = {
        {150, 0x7F, 35 * 9}, {151, 0x7F, 35 * 4}, {152, 0x7F, 35 * 2},
        {150, 0x30, 19 * 9}, {151, 0x30, 19 * 4}, {152, 0x30, 19 * 2},
        {150, 0x20, 0},      {151, 0x74, 11 * 4}, {150, 0x74, 12 * 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheet << " " << c.code);
        const QImage sheet = BuildLcdSheet(c.sheet);
        // The pitch is taken back from the image size and not from kDotFonts, so this test checks
        // the dot counts on their own.
        const int pitchX = sheet.width() / 32;
        const int pitchY = sheet.height() / 3;
        // Worked: code 0x74 on sheet 151 (16 x 22) is cell 84; 84 % 32 = 20 gives x 320, and 84 /
        // 32 = 2 gives y 44.
        const int cellX = (c.code - 0x20) % 32 * pitchX;
        const int cellY = (c.code - 0x20) / 32 * pitchY;
        int lit = 0;
        for (int y = cellY; y < cellY + pitchY; ++y) {
            for (int x = cellX; x < cellX + pitchX; ++x) lit += sheet.pixelIndex(x, y) == 0;
        }
        EXPECT_EQ(lit, c.litPixels);
    }
}

// MapLcdSheet returns a copy in which only palette entries 0, 1 and 2 change; the pixel indices,
// the size and entries 3 to 15 stay as they were. LcdColors lists grid, on, off, while the palette
// puts on at 0, off at 1 and grid at 2.
TEST(LcdSheet, MappingReplacesOnlyTheThreeEntries)
{
    const QImage sheet = BuildLcdSheet(IDB_LCD_SMALL);
    // Each value is read as 0x00BBGGRR by LcdRgb, so 0x0000FFFF becomes red 255, green 255, blue
    // 0, and grid 0x00112233 becomes (0x33, 0x22, 0x11).
    const LcdColors colors{0x00112233, 0x0000FFFF, 0x00404040};  // grid, on, off
    const QImage mapped = MapLcdSheet(sheet, colors);
    ASSERT_EQ(mapped.colorCount(), 16);
    EXPECT_EQ(mapped.color(0), qRgb(255, 255, 0));
    EXPECT_EQ(mapped.color(1), qRgb(64, 64, 64));
    EXPECT_EQ(mapped.color(2), qRgb(0x33, 0x22, 0x11));
    for (int i = 3; i < 16; ++i) EXPECT_EQ(mapped.color(i), kWhite) << i;
    EXPECT_EQ(mapped.size(), sheet.size());
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            ASSERT_EQ(mapped.pixelIndex(x, y), sheet.pixelIndex(x, y));
        }
    }
    // The sheet itself keeps its own colours.
    EXPECT_EQ(sheet.color(0), kLit);
    EXPECT_EQ(sheet.color(2), kBlack);
}

// The low byte is red, the next green and the third blue: 0x00030201 gives (1, 2, 3). The decimal
// 4210752 is 0x404040, a grey of 64 in each channel.
TEST(LcdSheet, ColourValuesAreBlueGreenRed)
{
    EXPECT_EQ(LcdRgb(0x00FFB53F), qRgb(63, 181, 255));
    EXPECT_EQ(LcdRgb(65535), qRgb(255, 255, 0));
    EXPECT_EQ(LcdRgb(4210752), qRgb(64, 64, 64));
    EXPECT_EQ(LcdRgb(0x00030201), qRgb(1, 2, 3));
}
