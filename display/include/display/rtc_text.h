// Texts of the Real Time Clock window: the two panel lines and the caption, and the
// number reading they need. Independent of the process locale: the decimal point is
// always '.'.
#pragma once

#include <string>
#include <string_view>

// Reads a text the way the C library's atof does: leading blanks, then the longest
// decimal number at the start; 0 when there is none.
double RtcReadNumber(std::string_view text);

// "%<width>.<precision>f".
std::string RtcFormatFixed(double value, int width, int precision);

// The panel text, two lines of 12 characters: the clock in MHz, then the bus clock
// and the multiplier when the multiplier is above 0, else the clock in GHz.
std::string RtcClockText(double clockMhz, double multiplier);

// "%s [%s%s%s]": processor name, then family, model and stepping.
std::string RtcCaption(std::string_view name, std::string_view family, std::string_view model,
                       std::string_view stepping);
