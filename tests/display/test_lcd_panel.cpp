// LCD panel text layout, counts, font geometry, fitting and scrolling, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/lcd_panel.h"

namespace {

// The panel as text: one string per drawn line, a blank where a line has no character
// yet and characters right of it do.
std::vector<std::string> Shown(const LcdPanel& panel)
{
    // Lines grow on demand: a line no cell reaches stays an empty string, and any gap before a
    // cell's column is filled with '.'.
    std::vector<std::string> lines;
    for (const LcdCell& cell : panel.Layout()) {
        if (static_cast<int>(lines.size()) <= cell.line) lines.resize(cell.line + 1);
        std::string& line = lines[cell.line];
        if (static_cast<int>(line.size()) <= cell.column) line.resize(cell.column + 1, '.');
        // Each cell's code goes in as a character, so the strings compare directly with the tests'
        // texts.
        line[cell.column] = static_cast<char>(cell.code);
    }
    return lines;
}

LcdPanel MakePanel(const std::string& text, int lines, int columns)
{
    // Text first, then counts: on a bare panel SetText derives counts, and the explicit ones then
    // replace them.
    LcdPanel panel;
    panel.SetText(text);
    panel.SetLineCount(lines);
    panel.SetColumnCount(columns);
    return panel;
}

}  // namespace

TEST(LcdPanel, NewPanelIsEmptyWithSheetColours)
{
    LcdPanel panel;
    EXPECT_EQ(panel.Text(), "");
    EXPECT_EQ(panel.LineCount(), 0);
    EXPECT_EQ(panel.ColumnCount(), 0);
    EXPECT_FALSE(panel.IsScrolling());
    EXPECT_FALSE(panel.FillEnabled());
    // A new panel starts with the sheet's on and off colours and a grid of 0.
    EXPECT_EQ(panel.Colors().on, 0xFFB53Fu);
    EXPECT_EQ(panel.Colors().off, 0x674017u);
    EXPECT_EQ(panel.Colors().grid, 0u);
}

TEST(LcdPanel, TextOnBarePanelMakesOneLineAsLongAsTheText)
{
    LcdPanel panel;
    // SetText answers whether the text changed; on a bare panel it also sets the column count to
    // the text length and the line count to 1.
    EXPECT_TRUE(panel.SetText("12345"));
    EXPECT_EQ(panel.ColumnCount(), 5);
    EXPECT_EQ(panel.LineCount(), 1);
    EXPECT_EQ(Shown(panel), std::vector<std::string>{"12345"});
}

TEST(LcdPanel, SameTextAgainChangesNothing)
{
    LcdPanel panel;
    EXPECT_TRUE(panel.SetText("abc"));
    // Both overloads answer false for an identical text, the cue that no repaint is needed; a
    // trailing space counts as a change.
    EXPECT_FALSE(panel.SetText("abc"));
    EXPECT_FALSE(panel.SetText(std::string("abc")));
    EXPECT_TRUE(panel.SetText("abd"));
    EXPECT_TRUE(panel.SetText("abd "));
    EXPECT_EQ(panel.Text(), "abd ");
    // An empty text on a new panel is the text it already has.
    LcdPanel empty;
    // With the false answer no counts are derived either: both stay 0.
    EXPECT_FALSE(empty.SetText(""));
    EXPECT_EQ(empty.ColumnCount(), 0);
    EXPECT_EQ(empty.LineCount(), 0);
}

TEST(LcdPanel, TextKeepsCountsThatAreSet)
{
    LcdPanel panel;
    panel.SetLineCount(2);
    panel.SetColumnCount(12);
    // Counts already set are not replaced, however long the text.
    panel.SetText("a much longer text than one line");
    EXPECT_EQ(panel.LineCount(), 2);
    EXPECT_EQ(panel.ColumnCount(), 12);
}

TEST(LcdPanel, TextDerivesMissingLineCountFromColumns)
{
    // A derived line count is the text length divided by the columns, rounded down: 26 / 12 = 2
    // although 26 characters need three lines, and 26 / 27 = 0.
    struct Case {
        int columns;
        const char* text;
        int lines;
    } const cases[] = {
        {12, "abcdefghijklmnopqrstuvwxyz", 2},  // 26 / 12
        {13, "abcdefghijklmnopqrstuvwxyz", 2},
        {27, "abcdefghijklmnopqrstuvwxyz", 0},  // shorter than one line
        {3, "abcdef", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        LcdPanel panel;
        panel.SetColumnCount(c.columns);
        panel.SetText(c.text);
        EXPECT_EQ(panel.ColumnCount(), c.columns);
        EXPECT_EQ(panel.LineCount(), c.lines);
    }
}

TEST(LcdPanel, ZeroCountsDeriveFromTheText)
{
    LcdPanel panel = MakePanel("abcdefghij", 4, 4);
    panel.SetLineCount(0);  // 10 / 4
    EXPECT_EQ(panel.LineCount(), 2);
    // A column count of 0 takes the text length, 10; a line count of 0 then gives 10 / 10 = 1.
    panel.SetColumnCount(0);
    EXPECT_EQ(panel.ColumnCount(), 10);
    panel.SetLineCount(0);
    EXPECT_EQ(panel.LineCount(), 1);

    // On a panel with no text, line count 0 becomes 1 and column count 0 stays 0; a nonzero count
    // is taken as given.
    LcdPanel noColumns;
    noColumns.SetLineCount(0);
    EXPECT_EQ(noColumns.LineCount(), 1);
    noColumns.SetColumnCount(0);
    EXPECT_EQ(noColumns.ColumnCount(), 0);
    noColumns.SetLineCount(5);
    EXPECT_EQ(noColumns.LineCount(), 5);
}

TEST(LcdPanel, LayoutBreaksAndClipsLines)
{
    struct Case {
        const char* name;
        std::string text;
        int lines;
        int columns;
        std::vector<std::string> shown;
    } const cases[] = {
        {"exact", "ABCDEF", 2, 3, {"ABC", "DEF"}},
        {"longer than the panel", "ABCDEFGHIJ", 2, 3, {"ABC", "DEF"}},
        {"last line partial", "ABCD", 3, 3, {"ABC", "D"}},
        {"one line stops at its end", "ABCDEFG", 1, 3, {"ABC"}},
        {"no line count: no break", "ABCDEFG", 0, 3, {"ABCDEFG"}},
        {"no column count: no break", "ABCDEFG", 2, -1, {"ABCDEFG"}},
        {"one cell", "*", 1, 1, {"*"}},
        {"empty", "", 2, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LcdPanel panel;
        // SetLineCount(0) would derive a count, so a line count of 0 is reached through a text
        // shorter than 100 columns.
        if (c.lines == 0) {
            // A text shorter than one line derives a line count of 0.
            panel.SetColumnCount(100);
            panel.SetText(c.text);
            ASSERT_EQ(panel.LineCount(), 0);
        } else {
            panel.SetLineCount(c.lines);
            panel.SetColumnCount(c.columns);
            panel.SetText(c.text);
        }
        // Every case gets its columns here; in the 0-line case the line count stays 0, as the
        // unbroken expected output shows.
        panel.SetColumnCount(c.columns);
        EXPECT_EQ(Shown(panel), c.shown);
    }
}

TEST(LcdPanel, SevenLinesOfThirtySixShowExactlyThoseCharacters)
{
    std::string text;
    // '!' + i % 90 stays within '!' to 'z', all codes with a glyph.
    for (int i = 0; i < 7 * 36; ++i) text += static_cast<char>('!' + i % 90);
    LcdPanel panel = MakePanel(text, 7, 36);
    const std::vector<LcdCell> cells = panel.Layout();
    // One cell per character in reading order, exactly lines x columns of them.
    ASSERT_EQ(cells.size(), 7u * 36u);
    for (int i = 0; i < 7 * 36; ++i) {
        EXPECT_EQ(cells[i].code, static_cast<unsigned char>(text[i]));
        EXPECT_EQ(cells[i].column, i % 36);
        EXPECT_EQ(cells[i].line, i / 36);
    }

    text += std::string(3 * 36, 'x');  // ten lines ...
    text += std::string(5 * 36, 'y');  // ... fifteen lines, twelve drawn
    panel = MakePanel(text, 12, 36);
    const std::vector<LcdCell> clipped = panel.Layout();
    ASSERT_EQ(clipped.size(), 12u * 36u);
    EXPECT_EQ(clipped.back().line, 11);
    EXPECT_EQ(clipped.back().column, 35);
    EXPECT_EQ(panel.Text().size(), 15u * 36u);  // the rest stays in the text
}

TEST(LcdPanel, FontSizesSelectSheetAndGeometry)
{
    struct Case {
        int size;
        int sheet;
        int glyphWidth, glyphHeight, gapX, gapY;
    } const cases[] = {
        {LcdFontMedium, 151, 14, 20, 2, 2},
        {LcdFontLarge, 150, 19, 27, 3, 3},
        {LcdFontSmall, 152, 10, 14, 1, 1},
        {3, 150, 19, 27, 3, 3},
        {-1, 150, 19, 27, 3, 3},
        {150, 150, 19, 27, 3, 3},
    };
    // Unknown sizes such as 3, -1 and 150 fall back to the large sheet 150; in each case the pitch
    // is glyph plus gap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        LcdPanel panel;
        // Switching to small first shows that each case selects its sheet rather than keeping the
        // previous one.
        panel.SetFontSize(LcdFontSmall);
        panel.SetFontSize(c.size);
        EXPECT_EQ(panel.Sheet(), c.sheet);
        EXPECT_EQ(panel.GlyphWidth(), c.glyphWidth);
        EXPECT_EQ(panel.GlyphHeight(), c.glyphHeight);
        EXPECT_EQ(panel.GapX(), c.gapX);
        EXPECT_EQ(panel.GapY(), c.gapY);
        EXPECT_EQ(panel.PitchX(), c.glyphWidth + c.gapX);
        EXPECT_EQ(panel.PitchY(), c.glyphHeight + c.gapY);
    }
}

// Sheets hold 32 glyphs per row from code 0x20: index = code - 0x20, x = (index % 32) * pitchX, y
// = (index / 32) * pitchY, and the rectangle is one pitch wide and high. For 'a' in the large
// font, index 65 gives column 1, row 2: (22, 60).
TEST(LcdPanel, GlyphCellsLieInCodeOrder)
{
    struct Case {
        int size;
        unsigned char code;
        LcdSourceRect rect;
    } const cases[] = {
        {LcdFontLarge, ' ', {0, 0, 22, 30}},
        {LcdFontLarge, '0', {352, 0, 22, 30}},  // 0x30: row 0, column 16
        {LcdFontLarge, '?', {682, 0, 22, 30}},  // 0x3F: last of row 0
        {LcdFontLarge, '@', {0, 30, 22, 30}},   // 0x40: row 1
        {LcdFontLarge, 'a', {22, 60, 22, 30}},  // 0x61: row 2, column 1
        {LcdFontLarge, 0x7F, {682, 60, 22, 30}},
        {LcdFontMedium, 'a', {16, 44, 16, 22}},
        {LcdFontMedium, 'Z', {416, 22, 16, 22}},  // 0x5A: row 1, column 26
        {LcdFontSmall, 'a', {11, 30, 11, 15}},
        {LcdFontSmall, 0x7F, {341, 30, 11, 15}},
        {LcdFontLarge, 0x80, {0, 0, 22, 30}},  // no glyph: the blank
        {LcdFontLarge, '\n', {0, 0, 22, 30}},
        {LcdFontSmall, 0xFF, {0, 0, 11, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " code " << int(c.code));
        LcdPanel panel;
        panel.SetFontSize(c.size);
        // Codes without a glyph, such as newline, 0x80 and 0xFF, map to the blank at (0, 0).
        const LcdSourceRect rect = panel.GlyphSource(c.code);
        EXPECT_EQ(rect.x, c.rect.x);
        EXPECT_EQ(rect.y, c.rect.y);
        EXPECT_EQ(rect.width, c.rect.width);
        EXPECT_EQ(rect.height, c.rect.height);
    }
}

// The outer size is the cells plus a 2 px frame on each side: medium 10 columns give 10 * 16 + 4 =
// 164, and 3 lines give 3 * 22 + 4 = 70.
TEST(LcdPanel, FitGivesOuterSizeWithBorder)
{
    struct Case {
        int size;
        int columns, width;
        int lines, height;
    } const cases[] = {
        {LcdFontLarge, 12, 268, 2, 64},    // Real Time Clock panel
        {LcdFontLarge, 3, 70, 2, 64},      // Customize preview
        {LcdFontLarge, 1, 26, 1, 34},      // Customize preset
        {LcdFontSmall, 36, 400, 7, 109},   // About, upper panel
        {LcdFontSmall, 36, 400, 12, 184},  // About, lower panel
        {LcdFontMedium, 10, 164, 3, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.lines);
        LcdPanel panel;
        panel.SetFontSize(c.size);
        EXPECT_EQ(panel.FitWidthToColumns(c.columns), c.width);
        EXPECT_EQ(panel.FitHeightToLines(c.lines), c.height);
    }
}

// Fitting fills in only counts still at 0; a panel already at 7 x 36 keeps them.
TEST(LcdPanel, FitSetsOnlyMissingCounts)
{
    LcdPanel bare;
    bare.FitWidthToColumns(12);
    bare.FitHeightToLines(2);
    EXPECT_EQ(bare.ColumnCount(), 12);
    EXPECT_EQ(bare.LineCount(), 2);

    LcdPanel set = MakePanel("abc", 7, 36);
    set.FitWidthToColumns(12);
    set.FitHeightToLines(2);
    EXPECT_EQ(set.ColumnCount(), 36);
    EXPECT_EQ(set.LineCount(), 7);
}

// Only the first StartScroll is taken: it answers true, later calls answer false, and the mode
// stays.
TEST(LcdPanel, StartScrollOnlyOnce)
{
    LcdPanel panel;
    EXPECT_TRUE(panel.StartScroll(ScrollUp));
    EXPECT_TRUE(panel.IsScrolling());
    EXPECT_EQ(panel.ScrollMode(), ScrollUp);
    EXPECT_FALSE(panel.StartScroll(ScrollDown));
    EXPECT_EQ(panel.ScrollMode(), ScrollUp);
}

namespace {

// One scripted scroll: steps holds the expected text after each successive tick, each building on
// the one before.
struct ScrollCase {
    const char* name;
    std::string text;
    int lines;
    int columns;
    int mode;
    bool fill;
    std::vector<std::string> steps;  // the text after each tick
    bool repaint;                    // what every tick answers
};

void RunScroll(const ScrollCase& c)
{
    SCOPED_TRACE(c.name);
    LcdPanel panel;
    // Counts go in before the text so the text derives none; the fill is set after the text and
    // applied by the first tick.
    panel.SetLineCount(c.lines);
    panel.SetColumnCount(c.columns);
    panel.SetText(c.text);
    panel.SetFill(c.fill, ' ');
    panel.StartScroll(c.mode);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "tick " << i + 1);
        // Each tick is checked for its repaint answer and for the text it leaves.
        EXPECT_EQ(panel.ScrollStep(), c.repaint);
        EXPECT_EQ(panel.Text(), c.steps[i]);
    }
}

}  // namespace

TEST(LcdPanel, ScrollOneLine)
{
    // On one line, left rotates by one character and right the other way; up, down and unknown
    // modes rotate right. A filled short text is padded to the columns first, "AB" to "AB  " and
    // then left to "B  A"; an unfilled short text rotates within its own length, and a longer one
    // rotates whole, hidden part included.
    const ScrollCase cases[] = {
        {"left", "ABCD", 1, 4, ScrollLeft, false, {"BCDA", "CDAB", "DABC", "ABCD"}, true},
        {"right", "ABCD", 1, 4, ScrollRight, false, {"DABC", "CDAB"}, true},
        {"up runs right", "ABCD", 1, 4, ScrollUp, false, {"DABC"}, true},
        {"down runs right", "ABCD", 1, 4, ScrollDown, false, {"DABC"}, true},
        {"other mode runs right", "ABCD", 1, 4, 9, false, {"DABC"}, true},
        {"short text filled first", "AB", 1, 4, ScrollLeft, true, {"B  A", "  AB", " AB "}, true},
        {"short text filled, right", "AB", 1, 4, ScrollRight, true, {" AB ", "  AB"}, true},
        {"short text unfilled", "AB", 1, 4, ScrollLeft, false, {"BA", "AB"}, true},
        {"longer text rotates whole", "ABCDEF", 1, 4, ScrollLeft, true, {"BCDEFA"}, true},
        {"empty stays empty", "", 1, 4, ScrollLeft, false, {"", ""}, true},
        {"empty filled", "", 1, 3, ScrollRight, true, {"   "}, true},
    };
    for (const ScrollCase& c : cases) RunScroll(c);
}

TEST(LcdPanel, ScrollLines)
{
    // Up moves the first line of columns characters to the end and down moves the last drawn line
    // to the front, so "ABCDEFGHI" down gives "GHIABCDEF". Left and right rotate each drawn line
    // by itself, leaving "GH" beyond the two lines untouched. Fill pads to lines x columns, "ABCD
    // ", and other modes only pad. The right scrolls of a text shorter than a line, empty
    // included, leave it unchanged and answer false.
    const ScrollCase cases[] = {
        {"up", "ABCDEFGHI", 2, 3, ScrollUp, true, {"DEFGHIABC", "GHIABCDEF", "ABCDEFGHI"}, true},
        {"up, filled", "ABCD", 2, 3, ScrollUp, true, {"D  ABC", "ABCD  "}, true},
        {"up, shorter than a line", "AB", 2, 3, ScrollUp, false, {"AB"}, true},
        {"down", "ABCDEFGHI", 2, 3, ScrollDown, true, {"GHIABCDEF", "DEFGHIABC"}, true},
        {"down, shorter than a line", "AB", 2, 3, ScrollDown, false, {"AB"}, true},
        {"down, filled", "ABCD", 2, 3, ScrollDown, true, {"D  ABC", "ABCD  "}, true},
        {"left", "ABCDEFGH", 2, 3, ScrollLeft, false, {"BCAEFDGH", "CABFDEGH"}, true},
        {"left, filled", "ABCD", 2, 3, ScrollLeft, true, {"BCA  D", "CAB D "}, true},
        {"left, shorter than a line", "AB", 2, 3, ScrollLeft, false, {"BA", "AB"}, true},
        {"left, empty", "", 2, 3, ScrollLeft, false, {""}, true},
        {"right", "ABCDEFGH", 2, 3, ScrollRight, false, {"CABFDEGH", "BCAEFDGH"}, true},
        {"right, filled", "ABCD", 2, 3, ScrollRight, true, {"CAB D ", "BCA  D"}, true},
        {"right, shorter than a line", "AB", 2, 3, ScrollRight, false, {"AB", "AB"}, false},
        {"right, empty", "", 2, 3, ScrollRight, false, {""}, false},
        {"other mode only fills", "AB", 2, 2, 4, true, {"AB  ", "AB  "}, true},
        {"other mode, unfilled", "ABCDE", 2, 2, -1, false, {"ABCDE"}, true},
        {"up, empty", "", 2, 3, ScrollUp, false, {""}, true},
        {"down, empty", "", 2, 3, ScrollDown, false, {""}, true},
    };
    for (const ScrollCase& c : cases) RunScroll(c);
}

TEST(LcdPanel, ScrollWithoutLinesChangesNothing)
{
    LcdPanel panel;
    panel.SetColumnCount(12);
    panel.SetText("abc");  // 3 / 12: no line
    ASSERT_EQ(panel.LineCount(), 0);
    panel.SetFill(true, ' ');
    panel.StartScroll(ScrollLeft);
    // With no lines the step changes nothing, not even the fill, yet still answers true; a
    // negative line count acts the same.
    EXPECT_TRUE(panel.ScrollStep());
    EXPECT_EQ(panel.Text(), "abc");

    panel.SetLineCount(-2);
    EXPECT_TRUE(panel.ScrollStep());
    EXPECT_EQ(panel.Text(), "abc");
}

TEST(LcdPanel, ScrollWithLinesButNoColumnsChangesNothing)
{
    // With a negative column count every direction leaves the text as it is, fill included.
    for (int mode : {ScrollLeft, ScrollRight, ScrollUp, ScrollDown}) {
        SCOPED_TRACE(mode);
        LcdPanel panel;
        panel.SetLineCount(2);
        panel.SetText("abc");
        panel.SetColumnCount(-3);  // an explicit count; 0 would take the text's length
        panel.SetFill(true, ' ');
        panel.StartScroll(mode);
        panel.ScrollStep();
        EXPECT_EQ(panel.Text(), "abc");
    }
}

TEST(LcdPanel, PreviewShowsThreeCharactersAtATime)
{
    // 2 x 3 with ScrollUp: the second line moves up, the next three characters appear.
    LcdPanel panel = MakePanel("123456789", 2, 3);
    panel.SetFill(true, ' ');
    panel.StartScroll(ScrollUp);
    EXPECT_EQ(Shown(panel), (std::vector<std::string>{"123", "456"}));
    panel.ScrollStep();
    EXPECT_EQ(Shown(panel), (std::vector<std::string>{"456", "789"}));
    panel.ScrollStep();
    // Nine characters are three lines of three, so after the third line the first comes round
    // again.
    EXPECT_EQ(Shown(panel), (std::vector<std::string>{"789", "123"}));
    panel.ScrollStep();
    EXPECT_EQ(Shown(panel), (std::vector<std::string>{"123", "456"}));
}

TEST(LcdPanel, ThirteenLinesCycleThroughTwelve)
{
    std::vector<std::string> lines;
    std::string text;
    for (int i = 0; i < 13; ++i) {
        std::string line = "line " + std::to_string(i + 1);
        line.resize(36, ' ');
        lines.push_back(line);
        text += line;
    }
    LcdPanel panel = MakePanel(text, 12, 36);
    panel.SetFill(true, ' ');
    panel.StartScroll(ScrollUp);
    for (int tick = 1; tick <= 13; ++tick) {
        SCOPED_TRACE(tick);
        panel.ScrollStep();
        const std::vector<std::string> shown = Shown(panel);
        ASSERT_EQ(shown.size(), 12u);
        for (int row = 0; row < 12; ++row) EXPECT_EQ(shown[row], lines[(tick + row) % 13]);
    }
    // Thirteen ticks of one line each bring the text back to its start.
    EXPECT_EQ(panel.Text(), text);
}

TEST(LcdPanel, FillStaysInTheText)
{
    LcdPanel panel = MakePanel("AB", 1, 5);
    // The fill character pads "AB" to "AB---" on the first tick, which a right rotation turns into
    // "-AB--".
    panel.SetFill(true, '-');
    EXPECT_EQ(panel.FillCharacter(), '-');
    panel.StartScroll(ScrollRight);
    panel.ScrollStep();
    EXPECT_EQ(panel.Text(), "-AB--");
    // Turning the fill off does not strip the padding: it stays in the text and keeps rotating.
    panel.SetFill(false, ' ');
    panel.ScrollStep();
    EXPECT_EQ(panel.Text(), "--AB-");
}
