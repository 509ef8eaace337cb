// Text layout and scrolling of an LCD panel.
#include "display/lcd_panel.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "resources/lcd_glyphs.h"

namespace {

struct LcdFontRow {
    int size;
    int sheet;
};

// clang-format off
// Any size not listed uses the large sheet.
constexpr std::array<LcdFontRow, 3> kLcdFonts = {{
    // size          sheet
    {LcdFontMedium, IDB_LCD_MEDIUM},
    {LcdFontLarge,  IDB_LCD_LARGE},
    {LcdFontSmall,  IDB_LCD_SMALL},
}};
// clang-format on

int SheetOfFontSize(int size)
{
    for (const LcdFontRow& row : kLcdFonts) {
        if (row.size == size) return row.sheet;
    }
    return IDB_LCD_LARGE;
}

}  // namespace

LcdPanel::LcdPanel() : m_colors{kLcdSheetGrid, kLcdSheetOn, kLcdSheetOff}
{
    // The users always choose a size before painting; start from a valid one.
    SetFontSize(LcdFontLarge);
}

bool LcdPanel::SetText(std::string_view text)
{
    if (text == m_text) return false;
    m_text.assign(text);
    if (m_columnCount == 0) SetColumnCount(0);
    if (m_lineCount == 0) SetLineCount(0);
    return true;
}

void LcdPanel::SetLineCount(int n)
{
    if (n != 0) {
        m_lineCount = n;
    } else if (m_columnCount == 0) {
        m_lineCount = 1;
    } else {
        m_lineCount = static_cast<int>(static_cast<long long>(m_text.size()) / m_columnCount);
    }
}

void LcdPanel::SetColumnCount(int n)
{
    m_columnCount = n != 0 ? n : static_cast<int>(m_text.size());
}

void LcdPanel::SetFontSize(int size)
{
    const LcdSheetGeometry* geometry = FindLcdSheetGeometry(SheetOfFontSize(size));
    m_sheet = geometry->sheet;
    m_glyphWidth = geometry->glyphWidth;
    m_glyphHeight = geometry->glyphHeight;
    m_gapX = geometry->gapX;
    m_gapY = geometry->gapY;
}

int LcdPanel::FitWidthToColumns(int n)
{
    if (m_columnCount == 0) m_columnCount = n;
    return n * PitchX() + 2 * kLcdBorder;
}

int LcdPanel::FitHeightToLines(int n)
{
    if (m_lineCount == 0) m_lineCount = n;
    return n * PitchY() + 2 * kLcdBorder;
}

void LcdPanel::SetFill(bool enable, char fill)
{
    m_fillEnabled = enable;
    m_fill = fill;
}

bool LcdPanel::StartScroll(int mode)
{
    if (m_timerRunning) return false;
    m_timerRunning = true;
    m_scrollMode = mode;
    return true;
}

void LcdPanel::FillTo(std::size_t length)
{
    if (m_text.size() < length) m_text.append(length - m_text.size(), m_fill);
}

bool LcdPanel::ScrollStep()
{
    if (m_lineCount <= 0) return true;
    if (m_lineCount == 1) {
        StepOneLine();
        return true;
    }
    if (m_columnCount <= 0) {
        // No line to move; the division by the column count below needs one.
        return true;
    }
    return StepLines();
}

void LcdPanel::StepOneLine()
{
    if (m_fillEnabled && m_columnCount > 0) FillTo(static_cast<std::size_t>(m_columnCount));
    if (m_text.empty()) return;
    if (m_scrollMode == ScrollLeft) {
        std::rotate(m_text.begin(), m_text.begin() + 1, m_text.end());
    } else {
        std::rotate(m_text.begin(), m_text.end() - 1, m_text.end());
    }
}

bool LcdPanel::StepLines()
{
    const std::size_t columns = static_cast<std::size_t>(m_columnCount);
    if (m_fillEnabled) FillTo(static_cast<std::size_t>(m_lineCount) * columns);
    const std::size_t n = m_text.size();
    const auto step = static_cast<std::ptrdiff_t>(columns);  // one line, as an iterator offset
    switch (m_scrollMode) {
        case ScrollDown:
            // The last line becomes the first.
            if (n >= columns) std::rotate(m_text.begin(), m_text.end() - step, m_text.end());
            break;
        case ScrollUp:
            // The first line becomes the last.
            if (n >= columns) std::rotate(m_text.begin(), m_text.begin() + step, m_text.end());
            break;
        case ScrollLeft: {
            // Each line runs left; a text shorter than one line runs as a whole.
            const std::size_t lines = std::max<std::size_t>(1, n / columns);
            for (std::size_t p = 0; p < lines * columns && p < n; p += columns) {
                const std::size_t end = std::min(p + columns, n);
                m_text.insert(m_text.begin() + static_cast<std::ptrdiff_t>(end), m_text[p]);
                m_text.erase(p, 1);
            }
            break;
        }
        case ScrollRight:
            // Each whole line runs right; the rest of the text stays. Nothing to redraw
            // when there is no whole line.
            if (n < columns) return false;
            for (std::size_t p = 0; p + columns <= n; p += columns) {
                m_text.insert(m_text.begin() + static_cast<std::ptrdiff_t>(p),
                              m_text[p + columns - 1]);
                m_text.erase(p + columns, 1);
            }
            break;
        default:
            break;
    }
    return true;
}

std::vector<LcdCell> LcdPanel::Layout() const
{
    std::vector<LcdCell> cells;
    cells.reserve(m_text.size());
    int column = 0;
    int line = 0;
    for (char c : m_text) {
        cells.push_back({static_cast<unsigned char>(c), column, line});
        ++column;
        if (column != m_columnCount) continue;
        if (m_lineCount == 1) break;
        if (m_lineCount > 1) {
            if (line + 1 == m_lineCount) break;
            column = 0;
            ++line;
        }
    }
    return cells;
}

LcdSourceRect LcdPanel::GlyphSource(unsigned char code) const
{
    int index = code - kLcdFirstCode;
    if (index < 0 || index >= kLcdGlyphCount) index = 0;  // the blank
    return {(index % kLcdSheetColumns) * PitchX(), (index / kLcdSheetColumns) * PitchY(), PitchX(),
            PitchY()};
}
