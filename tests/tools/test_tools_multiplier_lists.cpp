// The choices of the multiplier dialog's two lists per kind, and the help text.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "tools/multiplier_lists.h"

namespace {

// The K8 list maps each FID code to 4.0 plus half the code, giving 43 entries for codes 0 to 42.
TEST(MultiplierChoices, K8HalvesFrom4To25)
{
    const QStringList items = MultiplierChoices(8);
    ASSERT_EQ(items.size(), 43);
    for (int fid = 0; fid < items.size(); ++fid) {
        // FID x 0.5 + 4.0, written out digit by digit.
        const int halves = fid + 8;
        // halves % 2 * 5 gives the single decimal digit, 0 or 5.
        EXPECT_EQ(items[fid], QString("x%1.%2").arg(halves / 2).arg(halves % 2 * 5)) << fid;
    }
    EXPECT_EQ(items[0], "x4.0");
    EXPECT_EQ(items[10], "x9.0");
    EXPECT_EQ(items[42], "x25.0");
}

// The K8 list holds 31 voltages in 25 mV steps downward, indexed by VID. For example, vid 2 gives
// 1550 - 50 = 1500, which is "1.500V".
TEST(VoltageChoices, K8From1550DownTo800)
{
    const QStringList items = VoltageChoices(8);
    ASSERT_EQ(items.size(), 31);
    for (int vid = 0; vid < items.size(); ++vid) {
        const int mv = 1550 - 25 * vid;
        // %03d pads the millivolts, so 800 becomes "0.800V" and not "0.8V".
        EXPECT_EQ(items[vid], QString::asprintf("%d.%03dV", mv / 1000, mv % 1000)) << vid;
    }
    EXPECT_EQ(items[2], "1.500V");
    EXPECT_EQ(items[30], "0.800V");
}

// The K7 list is indexed by FID code and is not in order of size; for example, code 16 is x3.0 and
// code 17 is x19.0.
TEST(MultiplierChoices, K7FidTable)
{
    const QStringList expected{
        "x11.0", "x11.5", "x12.0", "x12.5", "x5.0",  "x5.5",  "x6.0",  "x6.5",
        "x7.0",  "x7.5",  "x8.0",  "x8.5",  "x9.0",  "x9.5",  "x10.0", "x10.5",
        "x3.0",  "x19.0", "x4.0",  "x20.0", "x13.0", "x13.5", "x14.0", "x21.0",
        "x15.0", "x22.0", "x16.0", "x16.5", "x17.0", "x18.0", "x23.0", "x24.0",
    };
    EXPECT_EQ(MultiplierChoices(7), expected);
}

// The list holds 31 entries for VIDs 0 to 30, with VID 15 reading "0.000V".
TEST(VoltageChoices, K7VidTableWithoutVid31)
{
    const QStringList expected{
        "2.000V", "1.950V", "1.900V", "1.850V", "1.800V", "1.750V", "1.700V", "1.650V",
        "1.600V", "1.550V", "1.500V", "1.450V", "1.400V", "1.350V", "1.300V", "0.000V",
        "1.275V", "1.250V", "1.225V", "1.200V", "1.175V", "1.150V", "1.125V", "1.100V",
        "1.075V", "1.050V", "1.025V", "1.000V", "0.975V", "0.950V", "0.925V",
    };
    EXPECT_EQ(VoltageChoices(7), expected);
}

// Only kinds 7 and 8 have lists; negative and neighbouring kinds give empty lists for both.
TEST(MultiplierChoices, OtherKindsHaveNone)
{
    for (int kind : {0, -1, 1, 6, 9, 12, 14}) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(MultiplierChoices(kind).isEmpty());
        EXPECT_TRUE(VoltageChoices(kind).isEmpty());
    }
}

// The values agree with the K7 list (12 is 9.0, 16 is 3.0, 31 is 24.0). A code below 0 or above 31
// gives 0.0, not an error.
TEST(MultiplierChoices, K7FidMultiplierOutsideTable)
{
    EXPECT_EQ(K7FidMultiplier(12), 9.0);
    EXPECT_EQ(K7FidMultiplier(16), 3.0);
    EXPECT_EQ(K7FidMultiplier(31), 24.0);
    EXPECT_EQ(K7FidMultiplier(-1), 0.0);
    EXPECT_EQ(K7FidMultiplier(32), 0.0);
}

// The rule framing each heading is 63 dashes long, as checked below.
const char* const kRule = "---------------------------------------------------------------";

TEST(MultiplierHelp, EnglishText)
{
    // Every line, the last one included, ends in CR LF.
    const QString expected = QString(kRule) + "\r\n" + " K8 Voltage\r\n" + kRule + "\r\n" +
                             "Core Voltage =\r\n"
                             "Base Voltage (0.800V - 1.550V)\r\n"
                             "+ RVO1 (0.000V - 0.175V)\r\n"
                             "+ RVO2 (0.000V - 0.075V)\r\n"
                             "=> 0.800V - 1.800V\r\n"
                             " - RVO = Ramp Voltage Offset\r\n"
                             " - RVO1/2 remains as it is.\r\n" +
                             kRule + "\r\n" + " Command line Option\r\n" + kRule + "\r\n" +
                             "for general\r\n"
                             " /Q or -Q = Save as PNG image. (temp.png)\r\n"
                             " /S or -S = Save as Text. (temp.txt)\r\n"
                             " /Pxx or -Pxx = Select Processor (xx = 1-32)\r\n"
                             " /E or -E = Exit\r\n"
                             "for K7/K8\r\n"
                             " /Fxx or -Fxx = Change Multiplier (xx = FID)\r\n"
                             " /Vxx or -Vxx = Change Voltage (xx = VID)\r\n";
    EXPECT_EQ(QString(kRule).size(), 63);
    EXPECT_EQ(MultiplierHelpText(Language::English), expected);
}

// The Japanese text must have the same line layout as the English text, differing only in its
// words.
TEST(MultiplierHelp, JapaneseTextHasTheSameShape)
{
    const QString english = MultiplierHelpText(Language::English);
    const QString japanese = MultiplierHelpText(Language::Japanese);
    EXPECT_NE(japanese, english);
    ASSERT_TRUE(japanese.endsWith("\r\n"));
    // chopped(2) drops the final CR LF, so split does not yield an empty last element and each
    // text counts 21 lines.
    const QStringList jp = japanese.chopped(2).split("\r\n");
    const QStringList en = english.chopped(2).split("\r\n");
    ASSERT_EQ(jp.size(), 21);
    ASSERT_EQ(en.size(), 21);
    for (int i : {0, 2, 10, 12}) EXPECT_EQ(jp[i], kRule) << i;
    // The numbers and switches stay as they are; only the words are translated.
    for (int i = 0; i < 21; ++i) {
        for (const char* token :
             {"0.800V - 1.550V", "0.000V - 0.175V", "0.000V - 0.075V", "0.800V - 1.800V", "RVO1",
              "RVO2", "/Q or -Q", "temp.png", "/S or -S", "temp.txt", "/Pxx or -Pxx", "xx = 1-32",
              "/E or -E", "K7/K8", "/Fxx or -Fxx", "xx = FID", "/Vxx or -Vxx", "xx = VID"}) {
            // Each token must appear on the same line in both languages, or be absent from that
            // line in both.
            EXPECT_EQ(jp[i].contains(token), en[i].contains(token)) << i << " " << token;
        }
    }
    // Any language other than Japanese reads English.
    EXPECT_EQ(MultiplierHelpText(static_cast<Language>(0)), english);
    EXPECT_EQ(MultiplierHelpText(static_cast<Language>(3)), english);
}

}  // namespace
