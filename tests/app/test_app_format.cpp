// The texts the main window makes from the engine's answers, and the texts and
// names of its commands. Plain functions.
#include <gtest/gtest.h>

#include "file_filter.h"
#include "model/language.h"
#include "model/window_texts.h"
#include "resources/resource_ids.h"

namespace {

// Entry k is "CPU" plus k right-aligned in two columns, so 9 gives "CPU 9" and 10 gives "CPU10";
// the padding keeps text order equal to numeric order up to 99.
TEST(ProcessorEntries, WidthTwoKeepsNumericOrderAndReadsBack)
{
    struct Case {
        int k;
        const char* text;
    } cases[] = {{1, "CPU 1"}, {9, "CPU 9"}, {10, "CPU10"}, {32, "CPU32"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(ProcessorEntryText(c.k), c.text);
        // Reading back gives a zero-based index: "CPU1" style entry k yields k-1, so "CPU32" gives
        // 31.
        EXPECT_EQ(ProcessorIndexFromEntry(c.text), c.k - 1);
    }
    // Sorted as text, "CPU 9" comes before "CPU10".
    EXPECT_LT(ProcessorEntryText(9), ProcessorEntryText(10));
}

TEST(ProcessorEntries, EveryCpuIsRemovedAndTheRestReadLikeAtoi)
{
    // Both "CPU" pieces are dropped, leaving " 3"; that reads as 3, and minus one gives index 2.
    EXPECT_EQ(ProcessorIndexFromEntry("CPUCPU 3"), 2);
    // As with atoi, reading stops at the first non-digit, so the trailing "x" is ignored.
    EXPECT_EQ(ProcessorIndexFromEntry("CPU 3x"), 2);
    // Nothing is left after "CPU", which reads as 0, so the index is -1.
    EXPECT_EQ(ProcessorIndexFromEntry("CPU"), -1);
}

TEST(DisplayTexts, InstalledMemoryIsMegabytesPlusOne)
{
    // 536739840 bytes are 511.875 MiB; the whole part 511 plus one gives "512".
    EXPECT_EQ(InstalledMemoryText(536739840), "512");  // just under 512 MiB
    EXPECT_EQ(InstalledMemoryText(536870912), "513");  // exactly 512 MiB
    EXPECT_EQ(InstalledMemoryText(0), "1");
    // 16 GiB is 16384 MiB, plus one gives 16385.
    EXPECT_EQ(InstalledMemoryText(uint64_t{16} << 30), "16385");
}

TEST(DisplayTexts, OverClockNeedsBothClocks)
{
    // The expected percent is (current / original - 1) x 100 with two decimals: 2400 / 2000 gives
    // 20.00, and 999 / 1000 gives -0.10. An empty clock, or a negative current clock, gives an
    // empty text.
    struct Case {
        const char* current;
        const char* original;
        const char* text;
    } cases[] = {
        {"2400.00", "2000.00", "20.00"},
        {"2400.00", "2400.00", "0.00"},
        {"999.00", "1000.00", "-0.10"},
        {"2400.00", "", ""},
        {"", "2000.00", ""},
        {"-1.00", "2000.00", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(OverClockText(c.current, c.original), c.text);
    }
}

TEST(DisplayTexts, L2ClockIsCurrentClockTimesRatio)
{
    EXPECT_EQ(L2ClockText("1000.00", 0.5), "500.00");
    // 900 x 0.33 = 297, shown with two decimals; a negative ratio or an unknown current clock
    // gives no text.
    EXPECT_EQ(L2ClockText("900.00", 0.33), "297.00");
    EXPECT_EQ(L2ClockText("1000.00", -1.0), "");
    // Without a current clock there is no L2 clock (not 0.00).
    EXPECT_EQ(L2ClockText("", 0.5), "");
    EXPECT_EQ(L2ClockText("-1.00", 1.0), "");
}

// Stepping is bits 0-3, model bits 4-7 and family bits 8-11, each one hex digit. FamilyEx is bits
// 20-27 as two digits, and only the family F cases expect it: 0x00100F41 gives "01". A zero
// signature gives only empty fields.
TEST(DisplayTexts, SignatureFields)
{
    struct Case {
        uint32_t signature;
        const char *family, *model, *stepping, *familyEx;
    } cases[] = {
        {0x00000F29, "F", "2", "9", "00"}, {0x00100F41, "F", "4", "1", "01"},
        {0x00000686, "6", "8", "6", ""},   {0x000006A0, "6", "A", "0", ""},
        {0x00000000, "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signature);
        const SignatureTexts t = SignatureFields(c.signature);
        EXPECT_EQ(t.family, c.family);
        EXPECT_EQ(t.model, c.model);
        EXPECT_EQ(t.stepping, c.stepping);
        EXPECT_EQ(t.familyEx, c.familyEx);
    }
}

TEST(DisplayTexts, NumbersShownOnlyWhenKnown)
{
    EXPECT_EQ(HexWhenPositive(0x0B), "0B");
    EXPECT_EQ(HexWhenPositive(0), "");
    // Zero counts as known here, unlike HexWhenPositive; values are two uppercase hex digits, so
    // 18 gives "12".
    EXPECT_EQ(HexWhenNotNegative(0), "00");
    EXPECT_EQ(HexWhenNotNegative(18), "12");
    EXPECT_EQ(HexWhenNotNegative(-1), "");
    EXPECT_EQ(DecimalWhenPositive(2), "2");
    EXPECT_EQ(DecimalWhenPositive(0), "");
    EXPECT_EQ(DecimalWhenPositive(-1), "");
    // The text is kept only when its value is above zero; "0.00", negatives and empty all give "".
    EXPECT_EQ(PositiveText("2400.00"), "2400.00");
    EXPECT_EQ(PositiveText("-1.00"), "");
    EXPECT_EQ(PositiveText("0.00"), "");
    EXPECT_EQ(PositiveText(""), "");
}

TEST(DisplayTexts, VersionAndCaption)
{
    EXPECT_EQ(VersionText("31"), "2.3.1.31");
    EXPECT_EQ(CaptionText("2.3.1.31"), "Kestrix 2.3.1.31");
}

TEST(ReportPieces, RegisterLineStartsWithSixteenBlanks)
{
    // Each 32-bit value is printed as eight uppercase hex digits, blank-separated, and the line
    // ends with "\n".
    EXPECT_EQ(MsrLineText(0x0C02000C, 0, 0xFFFFFFFF, 0x12),
              "                : 0C02000C 00000000 FFFFFFFF 00000012\n");
}

TEST(ReportPieces, TransmetaLines)
{
    EXPECT_EQ(TransmetaReportText("1.2-3.4", "4.2.1", "Transmeta Crusoe"),
              "\nTM Hardware Ver.: 1.2-3.4\nTM Software Ver.: 4.2.1\n"
              " TM Name String : Transmeta Crusoe\n");
}

TEST(Commands, CounterFrequencyInMegahertzWithSixDecimals)
{
    // The counter frequency in hertz is divided by 1,000,000: 3579545 gives 3.579545 MHz.
    EXPECT_EQ(FrequencyText(1000000000), "1000.000000 MHz");
    EXPECT_EQ(FrequencyText(3579545), "3.579545 MHz");
    EXPECT_EQ(FrequencyText(0), "0.000000 MHz");
}

TEST(Commands, SaveTextFilterInQtForm)
{
    EXPECT_EQ(QtFileFilter(kSaveTextFilter), "text (*.txt);;All Files (*)");
    // Each "name|patterns" pair becomes "name (patterns)", with ";" between patterns turned into
    // blanks; pairs are joined with ";;".
    EXPECT_EQ(QtFileFilter("Pictures|*.png;*.bmp"), "Pictures (*.png *.bmp)");
}

TEST(Commands, HelpDocumentsByLanguage)
{
    struct Case {
        int command;
        const char* japanese;
        const char* english;
    } cases[] = {
        {ID_HELP_README, "ReadMeJ.txt", "ReadMe.txt"},
        {ID_HELP_KESTRIX_TEXT, "Kestrix.txt", "Kestrix.txt"},
        {ID_HELP_CORVANE_TEXT, "Corvane.txt", "Corvane.txt"},
        {ID_HELP_LICENSE, "COPYRIGHT-ja.txt", "COPYRIGHT.txt"},
        {ID_HELP_SUPPORT_CPU_LIST, "SupportCPUList.html", "SupportCPUList.html"},
        {ID_HELP_WEB, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Only the readme and the license differ by language; the web command has no document, so
        // its name is empty.
        EXPECT_EQ(HelpDocumentName(c.command, Language::Japanese), c.japanese);
        EXPECT_EQ(HelpDocumentName(c.command, Language::English), c.english);
    }
    // The path is the folder, a "/", then the document name.
    EXPECT_EQ(HelpDocumentPath("/opt/kestrix", ID_HELP_LICENSE, Language::English),
              "/opt/kestrix/COPYRIGHT.txt");
}

TEST(Commands, MakerWebPage)
{
    EXPECT_EQ(MakerWebPage(Language::Japanese), "https://www.arvelle.example/");
    EXPECT_EQ(MakerWebPage(Language::English), "https://www.arvelle.example/?lang=en");
}

}  // namespace
