/*
 * Reads and writes the numbers shown in the clock window. RtcReadNumber parses loosely, returning
 * 0 for any text that does not start with a number. RtcFormatFixed right-aligns fixed-point text
 * to a width, and RtcClockText and RtcCaption build the displayed strings from it. from_chars and
 * to_chars do not depend on the locale.
 */
#include "display/rtc_text.h"

#include <charconv>
#include <system_error>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// Skips leading blanks, takes one sign itself because from_chars does not accept '+', and ignores
// trailing text: "  -12.5x" reads as -12.5.
double RtcReadNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Only a plain decimal number: from_chars would also take "inf" and "nan".
    if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) return 0.0;
    double value = 0.0;
    const char* first = text.data() + i;
    const std::from_chars_result result =
        std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) return 0.0;
    // Out of range: from_chars leaves the value alone; atof gives the nearest limit,
    // which no text of this window comes near. 0 is as good an answer.
    if (result.ec == std::errc::result_out_of_range) return 0.0;
    return negative ? -value : value;
}

std::string RtcFormatFixed(double value, int width, int precision)
{
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    // If to_chars fails, the text is empty and becomes all padding.
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string RtcClockText(double clockMhz, double multiplier)
{
    // For 2000 MHz at multiplier 15 this gives "  2000.00MHz133.33x15.00". With no multiplier, the
    // GHz value is appended instead: "     2.00GHz".
    std::string text = RtcFormatFixed(clockMhz, 9, 2) + "MHz";
    if (multiplier > 0) {
        text +=
            RtcFormatFixed(clockMhz / multiplier, 6, 2) + "x" + RtcFormatFixed(multiplier, 5, 2);
    } else {
        text += RtcFormatFixed(clockMhz * 0.001, 9, 2) + "GHz";
    }
    return text;
}

std::string RtcCaption(std::string_view name, std::string_view family, std::string_view model,
                       std::string_view stepping)
{
    // The three parts are joined without separators: family "6", model "8" and stepping "3" give
    // "name [683]".
    std::string caption(name);
    caption += " [";
    caption += family;
    caption += model;
    caption += stepping;
    caption += "]";
    return caption;
}
