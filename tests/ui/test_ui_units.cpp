// Dialog units to pixels: rounding like the Windows dialog manager, known base units.
#include "ui/dialog_units.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// One call to check: mulDiv(a, b, c) should give `expected`, the exact quotient a * b / c rounded
// to a whole number.
struct MulDivCase {
    int a, b, c, expected;
};

// The cases pin down the rounding. For example, 54 * 7 / 4 = 94.5 gives 95, and 13 * 14 / 8 =
// 22.75 gives 23. For negative results, -5 * 3 / 2 = -7.5 gives -8 whichever operand carries the
// sign. A zero divisor is expected to give -1, not a crash.
TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero)
{
    // clang-format off
    const MulDivCase cases[] = {
        { 54,  7, 4,  95},  // 94.5
        {  6, 14, 8,  11},  // 10.5
        { 13, 14, 8,  23},  // 22.75
        {274,  7, 4, 480},  // 479.5
        {222, 14, 8, 389},  // 388.5
        {235,  7, 4, 411},  // 411.25
        { -5,  3, 2,  -8},  // -7.5
        {  5, -3, 2,  -8},
        { -5, -3, 2,   8},
        {  0, 14, 8,   0},
        {  7,  1, 0,  -1},  // division by zero
    };
    // clang-format on
    for (const MulDivCase& c : cases) {
        // Puts the three operands into any failure message, so the failing row can be found among
        // the others.
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
        EXPECT_EQ(ui::mulDiv(c.a, c.b, c.c), c.expected);
    }
}

// One rectangle: a label for failure messages, the rectangle in dialog units, the base units to
// apply, and the expected pixel rectangle.
struct RectCase {
    const char* what;
    QRect dialogUnits;
    ui::BaseUnits units;
    QRect pixels;
};

// Horizontal fields scale by x / 4 and vertical fields by y / 8, each rounded separately. In "CPU
// name box", width 126 * 7 / 4 = 220.5 gives 221, found on its own and not as right minus left. In
// "rule", height 1 * 14 / 8 = 1.75 gives 2. In "smaller font", 222 * 13 / 8 = 360.75 gives 361.
TEST(DialogUnits, RectanglesScaleEachFieldOnItsOwn)
{
    // clang-format off
    const RectCase cases[] = {
        {"CPU name box",      {54,   6, 126, 13}, {7, 14}, { 95,  11, 221,  23}},
        {"processor list",    {232,  6,  36, 84}, {7, 14}, {406,  11,  63, 147}},
        {"rule",              {6,   73, 262,  1}, {7, 14}, { 11, 128, 459,   2}},
        {"Windows line",      {6,  202, 262, 14}, {7, 14}, { 11, 354, 459,  25}},
        {"Vendor String",     {0,   35,  52,  8}, {7, 14}, {  0,  61,  91,  14}},
        {"AMD64 label",       {235, 191, 26,  8}, {7, 14}, {411, 334,  46,  14}},
        {"whole main window", {0,    0, 274, 222}, {7, 14}, {  0,   0, 480, 389}},
        {"smaller font",      {0,    0, 274, 222}, {6, 13}, {  0,   0, 411, 361}},
        {"larger font",       {54,   6, 126, 13}, {9, 18}, {122,  14, 284,  29}},
    };
    // clang-format on
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::dialogToPixels(c.dialogUnits, c.units), c.pixels);
    }
}

TEST(DialogUnits, BaseUnitsFollowTheAverageLetterWidthAndHeight)
{
    QFont font = ui::dialogFont("MS UI Gothic", 10);
    QFontMetrics metrics(font);
    int total = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Sums the advance of each upper- and lower-case letter, 52 glyphs in all.
        total += metrics.horizontalAdvance(QChar(letter)) +
                 metrics.horizontalAdvance(QChar(letter - 'A' + 'a'));
    }
    // Rounded average of the 52 letters.
    const int average = (2 * total + 52) / (2 * 52);
    const ui::BaseUnits units = ui::baseUnitsOf(font);
    // The horizontal unit may differ from this rounded average by one; the vertical unit must
    // equal the font's line height exactly.
    EXPECT_NEAR(units.x, average, 1);
    EXPECT_EQ(units.y, metrics.height());
    // A bigger font has bigger units.
    const ui::BaseUnits bigger = ui::baseUnitsOf(ui::dialogFont("MS UI Gothic", 20));
    EXPECT_GT(bigger.x, units.x);
    EXPECT_GT(bigger.y, units.y);
}

TEST(DialogUnits, WindowsJapaneseFaceMapsToAnInstalledFont)
{
    const QFont font = ui::dialogFont("MS UI Gothic", 10);
    const QStringList installed = QFontDatabase::families();
    // When IPAGothic is installed, both the requested family and the family Qt actually resolves
    // must be it. Otherwise the chosen family must be installed or be the default family.
    if (installed.contains("IPAGothic")) {
        EXPECT_EQ(font.family(), "IPAGothic");
        EXPECT_EQ(QFontInfo(font).family(), "IPAGothic");
    } else {
        EXPECT_TRUE(installed.contains(font.family()) || font.family() == QFont().family());
    }
    // 10 points at 96 dots per inch: 13.33 pixels, as a whole pixel height.
    const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    // Adding 36, half of 72, rounds points to pixels to the nearest whole. At 96 dpi, (960 + 36) /
    // 72 = 13.
    EXPECT_EQ(font.pixelSize(), (10 * dpi + 36) / 72);
    if (dpi == 96) {
        EXPECT_EQ(font.pixelSize(), 13);
    }
    // A face the mapping does not know falls back to the application's default family.
    EXPECT_EQ(ui::mappedFontFamily("No Such Face Anywhere"), QFont().family());
}

}  // namespace
