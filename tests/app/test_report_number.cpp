// Reading numbers out of display texts and the report's fixed-width fields.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>

#include "model/report_number.h"

namespace {

// ReadNumber follows atof. Leading blanks are skipped, the number ends at the first character that
// cannot continue it, a sign must touch the digits, and text with no number gives 0.
TEST(ReportNumber, ReadNumberLikeAtof)
{
    struct Case {
        const char* text;
        double value;
    };
    // clang-format off
    const Case cases[] = {
        {"1000.00",     1000.0},
        {"  133.34",    133.34},
        {"12.5 MHz",    12.5},
        {"-0.50",       -0.5},
        {"+2",          2.0},
        {".5",          0.5},
        {"1e2",         100.0},
        {"",            0.0},
        {"abc",         0.0},
        {"- 3",         0.0},
        {"--3",         0.0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value);
    }
}

// ReadWholeNumber follows atoi: it stops at the decimal point, so "12.9" gives 12. Values beyond
// int are clamped to INT_MAX or INT_MIN.
TEST(ReportNumber, ReadWholeNumberLikeAtoi)
{
    struct Case {
        const char* text;
        int value;
    };
    // clang-format off
    const Case cases[] = {
        {"256",          256},
        {" 16 KB",       16},
        {"-1",           -1},
        {"+7",           7},
        {"12.9",         12},
        {"",             0},
        {"x1",           0},
        {"99999999999",  INT_MAX},
        {"-99999999999", INT_MIN},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadWholeNumber(c.text), c.value);
    }
}

// FormatFixed(value, width, decimals) right-aligns with blanks and never cuts: 12345.678 at width
// 7 needs eight characters and is shown whole, and width 0 adds no padding. FormatHex8 writes
// eight upper-case digits with leading zeros.
TEST(ReportNumber, FixedWidthFields)
{
    EXPECT_EQ(FormatFixed(3.14159, 7, 2), std::string("   3.14"));
    EXPECT_EQ(FormatFixed(-0.5, 7, 2), std::string("  -0.50"));
    EXPECT_EQ(FormatFixed(12345.678, 7, 2), std::string("12345.68"));  // wider, not cut
    EXPECT_EQ(FormatFixed(1.5, 0, 6), std::string("1.500000"));
    EXPECT_EQ(FormatInt(16, 4), std::string("  16"));
    EXPECT_EQ(FormatInt(12288, 4), std::string("12288"));
    EXPECT_EQ(FormatHex8(0xABC), std::string("00000ABC"));
    EXPECT_EQ(FormatHex8(0xFFFFFFFF), std::string("FFFFFFFF"));
}

TEST(ReportNumber, DecimalPointDoesNotFollowTheLocale)
{
    // The current locale name is copied into a std::string before switching, because the pointer
    // that setlocale returns may be overwritten by the next call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    bool switched = false;
    for (const char* name : candidates) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = true;
            break;
        }
    }
    // Skips, rather than passes, when none of the decimal-comma locales is installed.
    if (!switched) GTEST_SKIP() << "no locale with a decimal comma installed";
    const double read = ReadNumber(std::string("1000.25"));
    const std::string shown = FormatFixed(3.5, 7, 2);
    // The locale is restored before the checks, so later tests run under the saved locale whatever
    // the results.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(read, 1000.25);
    EXPECT_EQ(shown, std::string("   3.50"));
}

}  // namespace
