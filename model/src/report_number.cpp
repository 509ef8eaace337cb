/*
 * Reads numbers out of engine text and formats report columns without depending on the process
 * locale; the readers never fail, returning 0 when no number starts the text.
 */
#include "model/report_number.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

double ReadNumber(std::string_view text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsBlank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars takes no '+' and would take a second '-'.
    if (p == end || *p == '-' || *p == '+') return 0.0;
    double value = 0.0;
    // Parsing stops at the first character that cannot continue the number, so "1500 MHz" reads
    // 1500.
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        value = HUGE_VAL;
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

int ReadWholeNumber(std::string_view text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsBlank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Capped at INT_MAX + 1 so that "-2147483648" gives INT_MIN, while larger magnitudes clamp
        // to INT_MIN or INT_MAX; text without digits gives 0.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

std::string FormatFixed(double value, int width, int precision)
{
    // to_chars, not printf: the process locale may write a decimal comma.
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    // On failure the text is empty and becomes only padding.
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string FormatInt(int value, int width)
{
    char buffer[32];
    // Width is a minimum: longer numbers are not cut.
    std::snprintf(buffer, sizeof buffer, "%*d", width, value);
    return buffer;
}

std::string FormatHex8(uint32_t value)
{
    char buffer[16];
    // Always eight upper-case hex digits, zero-padded.
    std::snprintf(buffer, sizeof buffer, "%08X", value);
    return buffer;
}
