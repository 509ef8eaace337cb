// Number reading and fixed-width formatting for the report and the main window.
// Independent of the process locale: the decimal point is always '.'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads a text the way the C library's atof does: leading blanks, then the longest
// decimal number at the start; 0 when there is none.
double ReadNumber(std::string_view text);

// Reads a text the way atoi does: leading blanks, optional sign, decimal digits;
// 0 when there are none. Values beyond the int range are clamped.
int ReadWholeNumber(std::string_view text);

// "%<width>.<precision>f".
std::string FormatFixed(double value, int width, int precision);
// "%<width>d".
std::string FormatInt(int value, int width);
// "%08X".
std::string FormatHex8(uint32_t value);
