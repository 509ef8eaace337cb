// Colours as the settings hold them (0x00BBGGRR, the platform's COLORREF), their text
// "RGB( r, g, b )", and the ten ready-made LCD colour sets of the Customize dialog.
#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

constexpr uint32_t MakeColorRef(int red, int green, int blue)
{
    return uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16;
}
constexpr int RedOf(uint32_t color)
{
    return int(color & 0xFF);
}
constexpr int GreenOf(uint32_t color)
{
    return int((color >> 8) & 0xFF);
}
constexpr int BlueOf(uint32_t color)
{
    return int((color >> 16) & 0xFF);
}

QColor ColorFromColorRef(uint32_t color);
uint32_t ColorRefFromColor(const QColor& color);

// "RGB( %d, %d, %d )" with red, green and blue.
QString ColorRefText(uint32_t color);

// The system's window-text colour (the application palette's), as a COLORREF.
uint32_t SystemWindowTextColor();

// An LCD colour set, in the order the panels take them.
struct LcdPreset {
    uint32_t grid;
    uint32_t on;
    uint32_t off;
};

// Quick Select presets 1 ... 10 (controls 1134 ... 1143). Preset 1 is the default set.
// clang-format off
inline constexpr std::array<LcdPreset, 10> kLcdPresets{{
    //  grid      on        off
    {0x000000, 0x00FFFF, 0x404040},  // 1  yellow on grey (default)
    {0x000000, 0x00FF00, 0x404040},  // 2  green on grey
    {0x000000, 0x32FFFF, 0x1E6767},  // 3  yellow
    {0x000000, 0x32FF00, 0x1E6700},  // 4  green
    {0x000000, 0xFF003C, 0x67001E},  // 5  blue
    {0x000000, 0x3FB5FF, 0x174067},  // 6  amber
    {0x000000, 0x003CFF, 0x001E67},  // 7  red
    {0x008CFF, 0x000000, 0x007BDF},  // 8  black on orange
    {0x00E5AC, 0x000000, 0x00C896},  // 9  black on green
    {0x80FF00, 0x000000, 0x50C800},  // 10 black on cyan
}};
// clang-format on
