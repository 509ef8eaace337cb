// The LCD panel widget: sizes, painted dots, colours, scrolling through its timer,
// repaints, and taking a placeholder's place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <string>

#include "display/lcd_control.h"
#include "resources/resource_ids.h"
#include "test_lcd_dots.h"

namespace {

// One colour set for the panel; each value packs red in the low byte, green in the next and blue
// in bits 16 to 23, as Rgb unpacks it. name only labels the trace.
struct Colors {
    const char* name;
    uint32_t grid;
    uint32_t on;
    uint32_t off;
};

// clang-format off
const Colors kColorSets[] = {
    // name          grid        on          off
    {"sheet's own",  0x000000,   0xFFB53F,   0x674017},
    {"defaults",     0x000000,   0x00FFFF,   0x404040},
    {"all changed",  0x203040,   0x10E020,   0x602010},
    {"grid only",    0x0000C0,   0xFFB53F,   0x674017},
    {"on only",      0x000000,   0x808080,   0x674017},
    {"off only",     0x000000,   0xFFB53F,   0xFFFFFF},
};
// clang-format on

QRgb Rgb(uint32_t color)
{
    // qRgb also sets alpha to 0xFF, which is why grabbed pixels get 0xFF000000 ORed in before
    // comparing. Example: 0x00FFFF gives red 0xFF, green 0xFF, blue 0.
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

const DotFont& FontOf(int size)
{
    for (const DotFont& font : kDotFonts) {
        if (font.size == size) return font;
    }
    // An unknown size falls back to kDotFonts[1], the large font, matching how LcdPanel treats
    // unknown sizes in test_lcd_panel.cpp.
    return kDotFonts[1];
}

// What the client area must show: the text laid out line by line, at most
// lines x columns characters, grid colour everywhere else.
QRgb ExpectedPixel(const std::string& text, int lines, int columns, const DotFont& font,
                   const Colors& colors, int x, int y)
{
    const int column = x / font.pitchX;
    const int line = y / font.pitchY;
    const int index = line * columns + column;
    // Outside the panel's lines and columns, and past the end of the text, only grid is drawn.
    if (column >= columns || line >= lines || index >= static_cast<int>(text.size())) {
        return Rgb(colors.grid);
    }
    // The unsigned char cast keeps codes 0x80 and above positive; ExpectedRows shows such codes as
    // a blank.
    switch (ExpectedDot(font, static_cast<unsigned char>(text[index]), x % font.pitchX,
                        y % font.pitchY)) {
        case Dot::Lit:
            return Rgb(colors.on);
        case Dot::Unlit:
            return Rgb(colors.off);
        case Dot::Grid:
            break;
    }
    // Dot::Grid breaks out of the switch to here: the space between and around the dots is grid
    // colour.
    return Rgb(colors.grid);
}

// Compares the whole client area of a grabbed panel; returns the number of wrong pixels
// and reports the first few.
int CompareClient(CLcdControl& lcd, const std::string& text, int lines, int columns,
                  const DotFont& font, const Colors& colors)
{
    // grab() renders the widget offscreen, so no shown window is needed; RGB32 gives every pixel()
    // read the same format.
    const QImage image = lcd.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // contentsRect() leaves out the frame; the loops cover the client area only, offset by its
    // corner.
    const QRect client = lcd.contentsRect();
    int wrong = 0;
    for (int y = 0; y < client.height(); ++y) {
        for (int x = 0; x < client.width(); ++x) {
            const QRgb want = ExpectedPixel(text, lines, columns, font, colors, x, y);
            // Forcing full alpha compares colour only, against the full-alpha values Rgb makes.
            const QRgb got = image.pixel(client.x() + x, client.y() + y) | 0xFF000000u;
            // Every wrong pixel is counted, but only the first five are reported, so one bad glyph
            // does not flood the log.
            if (got != want && ++wrong <= 5) {
                ADD_FAILURE() << "client pixel " << x << "," << y << ": got " << std::hex << got
                              << " want " << want;
            }
        }
    }
    return wrong;
}

void Configure(CLcdControl& lcd, const char* text, int lines, int columns, int size,
               const Colors& colors)
{
    // Text goes in first; the explicit counts after it replace whatever SetText derived on the
    // bare control.
    lcd.SetText(text);
    lcd.SetLineCount(lines);
    lcd.SetColumnCount(columns);
    lcd.SetFontSize(size);
    lcd.SetColors(colors.grid, colors.on, colors.off);
    // The fits follow the font size because the outer size depends on the font's pitch; with both
    // counts already set they only resize.
    lcd.FitWidthToColumns(columns);
    lcd.FitHeightToLines(lines);
    // Fill with spaces, so a scroll pads a short text to the panel's size.
    lcd.SetFill(true, ' ');
}

class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    // Counts the paint events of the watched widget and passes every event on, so painting still
    // happens.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++count;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// A 2 px frame on each side: 12 columns of 22 px give 264 + 4 = 268 wide, 2 lines of 30 px give 60
// + 4 = 64 high. Each fit changes only its own dimension, and neither moves the widget.
TEST(LcdControl, FitsTheRealTimeClockPanel)
{
    QWidget parent;
    CLcdControl lcd(&parent);
    lcd.move(10, 20);
    lcd.resize(100, 50);
    lcd.SetText("  800.00 MHz 100 x  8.0   ");
    lcd.SetLineCount(2);
    lcd.SetColumnCount(12);
    lcd.SetFontSize(LcdFontLarge);
    lcd.FitWidthToColumns(12);
    EXPECT_EQ(lcd.size(), QSize(268, 50));  // height: client height + 4
    lcd.FitHeightToLines(2);
    EXPECT_EQ(lcd.size(), QSize(268, 64));
    EXPECT_EQ(lcd.pos(), QPoint(10, 20));
    EXPECT_EQ(lcd.contentsRect(), QRect(2, 2, 264, 60));
}

// The same outer size whichever fit runs first: medium 2 x 5 gives 5 * 16 + 4 = 84 by 2 * 22 + 4 =
// 48. On a bare control the fits also set both counts.
TEST(LcdControl, FitsInEitherOrder)
{
    struct Case {
        int size;
        int lines, columns;
        QSize outer;
    } const cases[] = {
        // clang-format off
        {LcdFontLarge,   2,  3, {70, 64}},    // Customize preview
        {LcdFontLarge,   1,  1, {26, 34}},    // preset
        {LcdFontSmall,   7, 36, {400, 109}},  // About, upper panel
        {LcdFontSmall,  12, 36, {400, 184}},  // About, lower panel
        {LcdFontMedium,  2,  5, {84, 48}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " x " << c.columns);
        CLcdControl heightFirst;
        heightFirst.SetFontSize(c.size);
        heightFirst.FitHeightToLines(c.lines);
        heightFirst.FitWidthToColumns(c.columns);
        EXPECT_EQ(heightFirst.size(), c.outer);
        EXPECT_EQ(heightFirst.Panel().LineCount(), c.lines);
        EXPECT_EQ(heightFirst.Panel().ColumnCount(), c.columns);
        CLcdControl widthFirst;
        widthFirst.SetFontSize(c.size);
        widthFirst.FitWidthToColumns(c.columns);
        widthFirst.FitHeightToLines(c.lines);
        EXPECT_EQ(widthFirst.size(), c.outer);
    }
}

TEST(LcdControl, PaintsTheGlyphDotsInEveryFontAndColourSet)
{
    // Six characters fill the 2 x 3 panel exactly; f, k and t are the characters whose rows differ
    // on the medium sheet.
    const std::string text = "Af0k~t";
    for (const DotFont& font : kDotFonts) {
        for (const Colors& colors : kColorSets) {
            SCOPED_TRACE(testing::Message() << "sheet " << font.sheet << ", " << colors.name);
            CLcdControl lcd;
            Configure(lcd, text.c_str(), 2, 3, font.size, colors);
            // The client area must be exactly 3 by 2 cells for ExpectedPixel's pixel-to-cell
            // mapping to line up with the drawing.
            ASSERT_EQ(lcd.contentsRect().size(), QSize(3 * font.pitchX, 2 * font.pitchY));
            EXPECT_EQ(CompareClient(lcd, text, 2, 3, font, colors), 0);
        }
    }
}

TEST(LcdControl, DrawsOnlyLinesTimesColumnsAndGridAround)
{
    // A larger area than the panel: cells right of the columns and below the lines stay
    // grid, and the characters beyond 2 x 4 are not drawn.
    const std::string text = "0123456789ABCDEF";
    // 16 characters, of which only the first 8 fit in 2 x 4.
    const Colors colors{"", 0x00405060, 0x0000FFFF, 0x00202020};
    for (const DotFont& font : kDotFonts) {
        SCOPED_TRACE(font.sheet);
        CLcdControl lcd;
        Configure(lcd, text.c_str(), 2, 4, font.size, colors);
        // Adds two whole columns plus 3 px and one line plus 5 px of client area; ExpectedPixel
        // wants grid for all of it.
        lcd.resize(lcd.width() + 2 * font.pitchX + 3, lcd.height() + font.pitchY + 5);
        EXPECT_EQ(CompareClient(lcd, text, 2, 4, font, colors), 0);
    }
}

TEST(LcdControl, ColourChangeShowsAtNextPaint)
{
    const std::string text = "*8";
    const DotFont& font = FontOf(LcdFontLarge);
    CLcdControl lcd;
    Configure(lcd, text.c_str(), 1, 2, LcdFontLarge, kColorSets[1]);
    EXPECT_EQ(CompareClient(lcd, text, 1, 2, font, kColorSets[1]), 0);
    // Starts from kColorSets[1] and meets it again in the loop; each SetColors must show at the
    // very next grab with no other trigger.
    for (const Colors& colors : kColorSets) {
        SCOPED_TRACE(colors.name);
        lcd.SetColors(colors.grid, colors.on, colors.off);
        EXPECT_EQ(CompareClient(lcd, text, 1, 2, font, colors), 0);
    }
}

TEST(LcdControl, FontChangeShowsAtNextPaint)
{
    const std::string text = "kft";
    CLcdControl lcd;
    Configure(lcd, text.c_str(), 1, 3, LcdFontLarge, kColorSets[0]);
    EXPECT_EQ(CompareClient(lcd, text, 1, 3, FontOf(LcdFontLarge), kColorSets[0]), 0);
    // The widget is not refitted: its client stays 66 x 30 from the large font, the medium cells
    // (16 x 22) cover 48 x 22 of it, and the rest to the right and below is grid.
    lcd.SetFontSize(LcdFontMedium);
    EXPECT_EQ(CompareClient(lcd, text, 1, 3, FontOf(LcdFontMedium), kColorSets[0]), 0);
}

TEST(LcdControl, CharactersWithoutGlyphShowABlankCell)
{
    const Colors& colors = kColorSets[2];
    CLcdControl lcd;
    // 0x80 and 0x01 have no glyph, so the expected text has a space in their place.
    Configure(lcd, "A\x80\x01Z", 1, 4, LcdFontSmall, colors);
    EXPECT_EQ(CompareClient(lcd, "A  Z", 1, 4, FontOf(LcdFontSmall), colors), 0);
}

TEST(LcdControl, EmptyTextDrawsNoPanel)
{
    const Colors colors{"", 0x00030201, 0x00060504, 0x00090807};
    CLcdControl lcd;
    lcd.SetLineCount(1);
    lcd.SetColumnCount(2);
    lcd.SetFontSize(LcdFontLarge);
    lcd.SetColors(colors.grid, colors.on, colors.off);
    lcd.FitWidthToColumns(2);
    lcd.FitHeightToLines(1);
    // With no text, none of the three set colours may appear; the sampled points lie inside the 48
    // x 34 control.
    const QImage image = lcd.grab().toImage();
    for (const QPoint& p : {QPoint(2, 2), QPoint(10, 10), QPoint(30, 20)}) {
        const QRgb pixel = image.pixel(p) | 0xFF000000u;
        EXPECT_NE(pixel, Rgb(colors.grid));
        EXPECT_NE(pixel, Rgb(colors.on));
        EXPECT_NE(pixel, Rgb(colors.off));
    }
}

TEST(LcdControl, ScrollTimerStartsOnceWithFirstPeriodAndMode)
{
    CLcdControl lcd;
    Configure(lcd, "123456789", 2, 3, LcdFontLarge, kColorSets[0]);
    QTimer* timer = lcd.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(lcd.Panel().IsScrolling());

    lcd.StartScroll(500, ScrollUp);
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_EQ(lcd.Panel().ScrollMode(), ScrollUp);

    // A second StartScroll is ignored: interval and mode keep their first values while the timer
    // runs on.
    lcd.StartScroll(1000, ScrollDown);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_EQ(lcd.Panel().ScrollMode(), ScrollUp);
}

TEST(LcdControl, TimerTickScrollsThePanel)
{
    CLcdControl lcd;
    Configure(lcd, "123456789", 2, 3, LcdFontLarge, kColorSets[1]);
    lcd.StartScroll(500, ScrollUp);
    QTimer* timer = lcd.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    // Deliver one tick without waiting for the period.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    // ScrollUp moves the first line of three characters to the end; the panel then shows the first
    // six characters of the new text.
    EXPECT_EQ(lcd.Text(), "456789123");
    EXPECT_EQ(CompareClient(lcd, "456789", 2, 3, FontOf(LcdFontLarge), kColorSets[1]), 0);
    // Calling ScrollStep directly has the same effect as a tick.
    lcd.ScrollStep();
    EXPECT_EQ(CompareClient(lcd, "789123", 2, 3, FontOf(LcdFontLarge), kColorSets[1]), 0);
}

TEST(LcdControl, OneLinePanelFillsThenRotates)
{
    CLcdControl lcd;
    Configure(lcd, "AB", 1, 4, LcdFontSmall, kColorSets[2]);
    lcd.StartScroll(1000, ScrollLeft);
    // The short text is first padded to "AB  " and then rotated left by one.
    lcd.ScrollStep();
    EXPECT_EQ(lcd.Text(), "B  A");
    EXPECT_EQ(CompareClient(lcd, "B  A", 1, 4, FontOf(LcdFontSmall), kColorSets[2]), 0);
}

TEST(LcdControl, RepaintsOnlyWhenSomethingChanged)
{
    QWidget window;
    window.resize(300, 100);
    CLcdControl lcd(&window);
    Configure(lcd, "abc", 1, 3, LcdFontLarge, kColorSets[0]);
    PaintCounter counter;
    lcd.installEventFilter(&counter);
    // The window is shown and its events processed so the first paints are over before counting
    // starts.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();

    // The steps run in order on one control, each from the state the previous one left: "same
    // text" relies on Configure's "abc", and the scroll step finds "abd".
    struct Step {
        const char* name;
        void (*action)(CLcdControl&);
        bool repaints;
    } const steps[] = {
        {"same text", [](CLcdControl& l) { l.SetText("abc"); }, false},
        {"same text as string", [](CLcdControl& l) { l.SetText(std::string("abc")); }, false},
        {"new text", [](CLcdControl& l) { l.SetText("abd"); }, true},
        {"colours", [](CLcdControl& l) { l.SetColors(0, 0x00FFFF, 0x404040); }, true},
        {"font size", [](CLcdControl& l) { l.SetFontSize(LcdFontSmall); }, false},
        {"short right scroll",
         [](CLcdControl& l) {
             // Unfilled, "abd" is shorter than one 5-column line, and a right scroll leaves such a
             // text unchanged and asks for no repaint.
             l.SetFill(false, ' ');
             l.SetLineCount(2);
             l.SetColumnCount(5);
             l.StartScroll(100000, ScrollRight);
             l.ScrollStep();
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Reset per step, so each verdict covers only that step's action.
        counter.count = 0;
        step.action(lcd);
        QApplication::processEvents();
        // Processed a second time so that a repaint queued during the first pass is also delivered
        // before the count is read.
        QApplication::processEvents();
        if (step.repaints) {
            EXPECT_GT(counter.count, 0);
        } else {
            EXPECT_EQ(counter.count, 0);
        }
    }
    // The scroll step changed nothing, so the last text set still stands.
    EXPECT_EQ(lcd.Text(), "abd");
}

TEST(LcdControl, TakesThePlaceOfAPlaceholder)
{
    QWidget dialog;
    // Owned by dialog, which deletes it.
    QLabel* placeholder = new QLabel("Clock", &dialog);
    placeholder->setObjectName(QString::number(IDC_RTC_PANEL));
    placeholder->setProperty("controlId", IDC_RTC_PANEL);
    placeholder->setGeometry(7, 9, 120, 40);

    // Declared after dialog, lcd is destroyed first and leaves the dialog's children before the
    // dialog deletes them.
    CLcdControl lcd;
    // Attach moves the control into the placeholder's parent, copies its geometry, object name and
    // controlId property, and hides the placeholder.
    lcd.Attach(placeholder);
    EXPECT_EQ(lcd.parentWidget(), &dialog);
    EXPECT_EQ(lcd.geometry(), QRect(7, 9, 120, 40));
    EXPECT_EQ(lcd.objectName(), QString::number(IDC_RTC_PANEL));
    EXPECT_EQ(lcd.property("controlId").toInt(), IDC_RTC_PANEL);
    EXPECT_TRUE(placeholder->isHidden());
    EXPECT_TRUE(lcd.isVisibleTo(&dialog));
}

TEST(LcdControl, ClickIsNotified)
{
    CLcdControl lcd;
    Configure(lcd, "*", 1, 1, LcdFontLarge, kColorSets[0]);
    QSignalSpy clicked(&lcd, &CLcdControl::clicked);
    // A left press and release make one click.
    QTest::mousePress(&lcd, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&lcd, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 1);
    // A right press adds none.
    QTest::mousePress(&lcd, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 1);
}
