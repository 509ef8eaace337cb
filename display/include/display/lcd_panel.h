// The state of a character LCD panel without a window: text, lines x columns, font
// geometry, colours, and what a scroll tick does to the text. CLcdControl paints it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum LcdFontSize : int {
    LcdFontMedium = 0,
    LcdFontLarge = 1,  // also every value other than 0 and 2
    LcdFontSmall = 2,
};

enum LcdScrollMode : int {
    ScrollLeft = 0,
    ScrollRight = 1,
    ScrollUp = 2,
    ScrollDown = 3,
};

// Width of the panel's border on each side, in pixels: the outer size is the client
// size + 2 x this.
inline constexpr int kLcdBorder = 2;

// LCD colours, each 0x00BBGGRR.
struct LcdColors {
    uint32_t grid;
    uint32_t on;
    uint32_t off;
};

// One character placed on the panel: its code, and its cell (column and line, from 0).
struct LcdCell {
    unsigned char code;
    int column;
    int line;
};

// A rectangle of a font sheet, in pixels.
struct LcdSourceRect {
    int x;
    int y;
    int width;
    int height;
};

class LcdPanel {
public:
    LcdPanel();

    // Stores the text; false (and nothing changes) when it equals the current text.
    // A zero column count becomes the text's length, then a zero line count is derived.
    bool SetText(std::string_view text);
    const std::string& Text() const { return m_text; }

    // n != 0 sets the count; 0 derives it from the text.
    void SetLineCount(int n);
    void SetColumnCount(int n);
    int LineCount() const { return m_lineCount; }
    int ColumnCount() const { return m_columnCount; }

    // Sheet, glyph size and gaps of a font size (LcdFontSize; other values: large).
    void SetFontSize(int size);
    int Sheet() const { return m_sheet; }
    int GlyphWidth() const { return m_glyphWidth; }
    int GlyphHeight() const { return m_glyphHeight; }
    int GapX() const { return m_gapX; }
    int GapY() const { return m_gapY; }
    int PitchX() const { return m_glyphWidth + m_gapX; }
    int PitchY() const { return m_glyphHeight + m_gapY; }

    void SetColors(const LcdColors& colors) { m_colors = colors; }
    const LcdColors& Colors() const { return m_colors; }

    // A zero column (line) count becomes n; returns the outer width (height) that shows
    // n columns (lines) inside the border.
    int FitWidthToColumns(int n);
    int FitHeightToLines(int n);

    void SetFill(bool enable, char fill);
    bool FillEnabled() const { return m_fillEnabled; }
    char FillCharacter() const { return m_fill; }

    // Marks the scrolling as running with the given mode; false (mode kept) when it
    // already runs.
    bool StartScroll(int mode);
    bool IsScrolling() const { return m_timerRunning; }
    int ScrollMode() const { return m_scrollMode; }

    // One timer tick: fills the text when filling is on, then moves it by one character
    // or one line. Returns whether the panel must be repainted.
    bool ScrollStep();

    // The characters that are drawn, in text order: one line of column count
    // characters after another, at most lines x columns of them; with a line count of 0
    // (or below) every character goes on the first line.
    std::vector<LcdCell> Layout() const;

    // The cell of the current sheet that shows a character; codes without a glyph show
    // the blank's cell.
    LcdSourceRect GlyphSource(unsigned char code) const;

private:
    void FillTo(std::size_t length);
    void StepOneLine();
    bool StepLines();

    char m_fill = ' ';
    std::string m_text;
    bool m_timerRunning = false;
    bool m_fillEnabled = false;
    LcdColors m_colors;
    int m_sheet = 0;
    int m_glyphWidth = 0;
    int m_glyphHeight = 0;
    int m_gapX = 0;
    int m_gapY = 0;
    int m_lineCount = 0;
    int m_columnCount = 0;
    int m_scrollMode = ScrollLeft;
};
