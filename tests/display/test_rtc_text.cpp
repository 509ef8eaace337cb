// The Real Time Clock's texts and its elapsed-time rule, without a window.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "display/rtc_meter.h"
#include "display/rtc_text.h"

namespace {

struct ClockTextCase {
    double clockMhz;
    double multiplier;
    const char* text;
};

// clang-format off
const ClockTextCase kClockTexts[] = {
    // MHz       multiplier  two lines of 12
    {2400.0,     12.0,       "  2400.00MHz200.00x12.00"},  // 200 MHz bus, x12
    {1596.0,     16.0,       "  1596.00MHz 99.75x16.00"},
    {933.0,      7.0,        "   933.00MHz133.29x 7.00"},
    {2400.0,     -1.0,       "  2400.00MHz     2.40GHz"},  // multiplier unknown
    {933.0,      0.0,        "   933.00MHz     0.93GHz"},  // multiplier 0
    {0.0,        16.0,       "     0.00MHz  0.00x16.00"},
    {3999.996,   20.0,       "  4000.00MHz200.00x20.00"},
};
// clang-format on

TEST(RtcClockText, TwoLinesOfTwelve)
{
    for (const ClockTextCase& c : kClockTexts) {
        SCOPED_TRACE(c.text);
        const std::string text = RtcClockText(c.clockMhz, c.multiplier);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.size(), 24u);
    }
}

struct NumberCase {
    const char* text;
    double value;
};

// clang-format off
const NumberCase kNumbers[] = {
    {"1596.00",   1596.0},
    {"  7.50",    7.5},
    {"-1.00",     -1.0},
    {"+3",        3.0},
    {".5",        0.5},
    {"12.25abc",  12.25},
    {"1e3",       1000.0},
    {"2.",        2.0},
    {"",          0.0},
    {"abc",       0.0},
    {"-",         0.0},
    {"inf",       0.0},
    {"nan",       0.0},
};
// clang-format on

TEST(RtcReadNumber, ReadsLikeAtof)
{
    for (const NumberCase& c : kNumbers) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(RtcReadNumber(c.text), c.value);
    }
}

TEST(RtcCaption, NameThenSignatureInBrackets)
{
    EXPECT_EQ(RtcCaption("Pentium M", "6", "9", "5"), "Pentium M [695]");
    EXPECT_EQ(RtcCaption("Athlon 64", "F", "4", "A"), "Athlon 64 [F4A]");
    EXPECT_EQ(RtcCaption("", "", "", ""), " []");
}

struct ElapsedCase {
    double counter;
    double tick;
    int interval;
    double elapsed;
};

// clang-format off
const ElapsedCase kElapsed[] = {
    // counter  tick    interval  elapsed: the counter within a tenth of the interval
    {1.000,     1.000,  1000,     1.000},
    {1.000,     1.099,  1000,     1.000},
    {1.000,     0.901,  1000,     1.000},
    {1.000,     1.150,  1000,     1.150},
    {1.000,     0.850,  1000,     0.850},
    {1.000,     1.060,  500,      1.060},  // a tenth of 500 ms is 50 ms
    {1.000,     1.040,  500,      1.000},
    {1.000,     1.150,  2000,     1.000},
    {1.000,     1.250,  2500,     1.250},  // exactly a tenth apart: the ticks
    {1.000,     0.750,  2500,     0.750},
    {1.000,     1.249,  2500,     1.000},
    {0.000,     0.000,  1000,     0.000},
    {0.300,     0.000,  1000,     0.000},
};
// clang-format on

TEST(RtcElapsed, CounterOnlyWithinATenthOfTheInterval)
{
    for (const ElapsedCase& c : kElapsed) {
        SCOPED_TRACE(testing::Message() << c.counter << " " << c.tick << " " << c.interval);
        EXPECT_DOUBLE_EQ(RtcElapsedSeconds(c.counter, c.tick, c.interval), c.elapsed);
    }
}

TEST(RtcElapsed, NoCounterTimeTakesTheTickTime)
{
    EXPECT_DOUBLE_EQ(RtcElapsedSeconds(std::numeric_limits<double>::quiet_NaN(), 0.5, 1000), 0.5);
}

}  // namespace
