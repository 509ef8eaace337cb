// The property interface: id ranges, text forms, unknown ids and the lifecycle.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <set>
#include <string>

#include "corvane/sysinfo.h"
#include "properties.h"
#include "support/dump_text.h"
#include "support/engine_rig.h"

namespace {

// Builds the one-processor dump that each EngineRig test in this file starts from, so every value
// these tests expect to be unknown follows from what this vendor entry and these two leaves leave
// out.
std::string PentiumIII()
{
    DumpText d;
    d.Vendor("GenuineIntel", 2)
        .Leaf(1, 0x683, 0, 0, 0x0383F9CF)
        .Leaf(2, 0x03020101, 0, 0, 0x0C040882);
    return d.str();
}

TEST(Properties, IdentificationBeforeAnySelect)
{
    EngineRig r(PentiumIII());
    char buffer[256];
    EXPECT_EQ(r.engine().GetString(SI_ENGINE_BUILD, buffer), 0);
    EXPECT_STREQ(buffer, "31");
    EXPECT_EQ(r.engine().GetString(SI_ENGINE_DATE, buffer), 0);
    EXPECT_STREQ(buffer, "2003/11/22");
    EXPECT_EQ(r.engine().GetString(SI_ENGINE_AUTHOR, buffer), 0);
    EXPECT_STREQ(buffer, "Oriwen");

    // The buffer is filled first so a stray write would show: GetText for the build id must return
    // a separate empty string and leave the caller's buffer untouched.
    std::strcpy(buffer, "untouched");
    const char* text = r.engine().GetText(SI_ENGINE_BUILD, buffer);
    EXPECT_STREQ(text, "");
    EXPECT_NE(text, buffer);
    EXPECT_STREQ(buffer, "untouched");

    // An id the engine does not know returns -1 and still blanks the buffer, so a caller never
    // reads stale text.
    EXPECT_EQ(r.engine().GetString(4, buffer), -1);
    EXPECT_STREQ(buffer, "");
}

TEST(Properties, DriverStatusIsOneAfterCreation)
{
    EngineRig r(PentiumIII());
    // Starts at -7 so the check proves the value 1 is both returned and written to out.
    int out = -7;
    EXPECT_EQ(r.engine().GetInteger(SI_DRIVER_STATUS, &out), 1);
    EXPECT_EQ(out, 1);
}

TEST(Properties, RequestsBeforeSelectFail)
{
    EngineRig r(PentiumIII());
    // With nothing selected yet, every request fails. out and buffer start out non-empty to prove
    // that a failure overwrites them with -1 and "", and SetInteger fails the same way.
    int out = 5;
    EXPECT_EQ(r.engine().GetInteger(SI_FAMILY, &out), -1);
    EXPECT_EQ(out, -1);
    char buffer[256] = "x";
    EXPECT_EQ(r.engine().GetString(SI_FULL_NAME, buffer), -1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(r.engine().SetInteger(SI_FID_SET, 10), -1);
}

TEST(Properties, SelectRangeEndsAt0x111F)
{
    EngineRig r(PentiumIII());
    int out = -1;
    // A select id read through GetInteger creates the context and answers 0. The mask expected
    // here has only bit 31 set, and 0x111F - 0x1100 = 0x1F = 31.
    EXPECT_EQ(r.engine().GetInteger(0x111F, &out), 0);
    EXPECT_EQ(out, 0);
    ASSERT_NE(r.engine().context(), nullptr);
    EXPECT_EQ(r.ctx().affinityMask, 0x80000000u);
    // Beyond the dump's one processor detection still completes.
    EXPECT_EQ(r.Integer(SI_FAMILY), 6);

    out = 3;
    // One id past the select range is unknown, so -1 is both returned and stored.
    EXPECT_EQ(r.engine().GetInteger(0x1120, &out), -1);
    EXPECT_EQ(out, -1);
}

TEST(Properties, UnknownAndOutOfRangeIds)
{
    EngineRig r(PentiumIII());
    r.Select(0);
    // Each id in this list has no table row. Each must fail in both getters and still blank its
    // output.
    for (uint32_t id : {0x100Fu, 0x102Cu, 0x102Fu, 0x104Au, 0x104Cu, 0x105Bu, 0x1069u, 0x107Fu,
                        0x1FFFu, 0x2000u, 0x0FFFu}) {
        SCOPED_TRACE(id);
        char buffer[256] = "x";
        EXPECT_EQ(r.engine().GetString(id, buffer), -1);
        EXPECT_STREQ(buffer, "");
        int out = 9;
        EXPECT_EQ(r.engine().GetInteger(id, &out), -1);
        EXPECT_EQ(out, -1);
    }
    // Select ids are not properties for the other operations.
    char buffer[256] = "x";
    EXPECT_EQ(r.engine().GetString(0x1100, buffer), -1);
    // SetInteger answers 0 for 0x1234, an id that neither getter knows, but -1 for 0x2000.
    EXPECT_EQ(r.engine().SetInteger(0x1234, 1), 0);
    EXPECT_EQ(r.engine().SetInteger(0x2000, 1), -1);
    // A string-only id is unknown to GetInteger and the other way round.
    int out = 0;
    EXPECT_EQ(r.engine().GetInteger(SI_FULL_NAME, &out), -1);
    EXPECT_EQ(r.engine().GetString(SI_FAMILY, buffer), -1);
}

TEST(Properties, UnknownValuesReadAsTheirTextForms)
{
    EngineRig r(PentiumIII());  // no time-stamp counter, no registers read
    r.Select(0);
    // Each case gives an id's GetString form and its GetText form. Unknown numbers read as -1,
    // -100 or all-F hex in string form. The text form is empty except where the string itself is
    // the answer.
    struct Case {
        uint32_t id;
        const char* string;
        const char* text;
    } cases[] = {
        {SI_CLOCK, "-1.00", ""},
        {SI_OVER_CLOCK, "-100.00", ""},
        {SI_APIC_ID, "FFFFFFFF", "FFFFFFFF"},
        {SI_LONGRUN_CLOCK, "", ""},
        {SI_L3_WAYS, "-1", ""},
        {SI_VENDOR_NAME, "Intel", "Intel"},
        {SI_BRAND_ID, "00", "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(r.String(c.id), c.string);
        EXPECT_EQ(r.Text(c.id), c.text);
    }
    // The longrun clock has an empty string form, yet its integer form succeeds and reports -1.
    int out = 0;
    EXPECT_EQ(r.engine().GetInteger(SI_LONGRUN_CLOCK, &out), 0);
    EXPECT_EQ(out, -1);
}

TEST(Properties, RefreshIdsAndTheirOutValues)
{
    EngineRig r(PentiumIII());
    r.Select(0);
    int out = 1234;
    // This read succeeds without writing out, so 1234 survives. The longrun refresh writes 0.
    EXPECT_EQ(r.engine().GetInteger(SI_FIDVID_READ, &out), 0);
    EXPECT_EQ(out, 1234);
    EXPECT_EQ(r.engine().GetInteger(SI_LONGRUN_REFRESH, &out), 0);
    EXPECT_EQ(out, 0);
    // No time-stamp counter: the clock stays unknown.
    EXPECT_EQ(r.String(SI_CLOCK_REFRESH), "-1.00");
    EXPECT_EQ(r.Text(SI_CLOCK_REFRESH), "");
}

TEST(Properties, EveryDeclaredIdIsInTheTableExceptTheWrites)
{
    std::set<uint32_t> table;
    for (const PropertyRow& row : PropertyTable()) {
        table.insert(row.id);
        EXPECT_TRUE(row.getString || row.getInteger) << row.symbol;
        // FindProperty must return this very row. If two rows shared an id, the lookup would
        // return one of them and the check would fail for the other.
        EXPECT_EQ(FindProperty(row.id), &row);
    }
// CORVANE_PROPERTY_IDS expands CHECK_ID once per id it lists. The two write-only ids must be
// absent from the table, and every other id must be present.
#define CHECK_ID(symbol, value)                         \
    if ((value) != SI_FID_SET && (value) != SI_VID_SET) \
        EXPECT_TRUE(table.count(value)) << #symbol;     \
    else                                                \
        EXPECT_FALSE(table.count(value)) << #symbol;
    CORVANE_PROPERTY_IDS(CHECK_ID)
#undef CHECK_ID
}

TEST(Properties, EveryTextFitsTheSmallestBuffer)
{
    EngineRig r(PentiumIII());
    r.Select(0);
    for (const PropertyRow& row : PropertyTable()) {
        // Skips rows with no string form and the two refresh ids.
        if (!row.getString || row.id == SI_CLOCK_REFRESH || row.id == SI_MULTIPLIER_REFRESH)
            continue;
        char buffer[256];
        // Filled with '#' so that text written without its terminator does not pass on a short
        // length left by earlier zeros.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(r.engine().GetString(row.id, buffer), 0) << row.symbol;
        // Strictly shorter, so the terminator also fits in the smallest buffer.
        EXPECT_LT(std::strlen(buffer), static_cast<size_t>(kSysInfoMinBuffer)) << row.symbol;
    }
}

TEST(Properties, RealFormat)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {2400.5, "2400.50"}, {-1.0, "-1.00"}, {-100.0, "-100.00"}, {-3.5, "-3.50"},
        {0.0, "0.00"},       {1.0, "1.00"},   {933.0, "933.00"},   {12.345, "12.35"},
    };
    for (const Case& c : cases) {
        char buffer[65];
        FormatReal(c.value, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.text) << c.value;
    }
    char small[65];
    // 1e300 printed with two decimals needs more than 300 characters. In 65 bytes the result is 64
    // characters plus the terminator.
    FormatReal(1e300, small, sizeof small);
    EXPECT_EQ(std::strlen(small), 64u);  // cut to the buffer, never past it
}

TEST(Properties, RealFormatIgnoresTheProcessLocale)
{
    // Copied into a std::string, because the pointer setlocale returns may be overwritten by the
    // next setlocale call.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    char buffer[65];
    FormatReal(2.5, buffer, sizeof buffer);
    const double back = LeadingNumber("-3.50");
    // Both calls above run under the comma locale. The saved locale is restored before any
    // expectation, so later tests in the process still see it.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_STREQ(buffer, "2.50");
    EXPECT_DOUBLE_EQ(back, -3.5);
}

TEST(Properties, LeadingNumber)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"-1.00", -1.0}, {"  -3.50", -3.5}, {"+2e3", 2000.0}, {"FFFFFFFF", 0.0},   {"Intel", 0.0},
        {"", 0.0},       {"-", 0.0},        {"12abc", 12.0},  {"-100.00", -100.0}, {"0B", 0.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
}

}  // namespace
