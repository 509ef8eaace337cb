// Number reading and fixed-width formatting for the report and the main window.
// Independent of the process locale: the decimal point is always '.'.
#pragma once

#include <QString>
#include <cstdint>

// Reads a text the way the C library's atof does: leading blanks, then the longest
// decimal number at the start; 0 when there is none.
double ReadNumber(const QString& text);

// Reads a text the way atoi does: leading blanks, optional sign, decimal digits;
// 0 when there are none. Values beyond the int range are clamped.
int ReadWholeNumber(const QString& text);

// "%<width>.<precision>f".
QString FormatFixed(double value, int width, int precision);
// "%<width>d".
QString FormatInt(int value, int width);
// "%08X".
QString FormatHex8(uint32_t value);
