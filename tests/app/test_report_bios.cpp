// BIOS, motherboard and computer texts read from an SMBIOS folder, once per run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <initializer_list>
#include <string>
#include <utility>

#include "model/bios_info.h"

namespace {

// Every line gets its own "\n", the last one too, so the result can be compared whole with
// biosText(), whose final label line also ends in a newline.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string out;
    for (const char* line : lines) out += std::string(line) + "\n";
    return out;
}

// Truncate lets a test rewrite a file that already exists, as the once-per-run checks do, so only
// the new contents are left on disk. A failing ASSERT here returns from this helper only; the
// calling test keeps running.
void WriteFile(const QString& folder, const char* name, const QByteArray& content)
{
    QFile f(folder + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // QFile::write returns the number of bytes written, so a short write fails here instead of
    // leaving a cut-off fixture behind.
    ASSERT_EQ(f.write(content), content.size());
}

// Covers all nine texts of BiosTexts; streaming *s into the failure message shows which text was
// not empty.
void ExpectAllEmpty(const BiosTexts& t)
{
    for (const std::string* s :
         {&t.biosVendor, &t.biosCaption, &t.biosVersion, &t.biosDate, &t.boardVendor,
          &t.boardProduct, &t.boardVersion, &t.systemVendor, &t.systemModel}) {
        EXPECT_TRUE(s->empty()) << *s;
    }
}

// FormatReleaseDate takes the first eight characters of a management date, replaces each "190" by
// "200", and shows them as " YYYY/MM/DD" with a leading blank. For example, "19030101..." becomes
// "20030101" and is shown as " 2003/01/01". It gives an empty string for fewer than eight
// characters, or when the leading number, read after blanks, is not above zero. The last three
// cases count characters, not bytes: in the final case the no-break space fills the first year
// place, so the year is that space plus "200".
TEST(ReportBios, ReleaseDateFromManagementDate)
{
    struct Case {
        const char* date;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {"20031122000000.000000+000", " 2003/11/22"},
        {"19030101000000.000000+000", " 2003/01/01"},  // wrong century mended
        {"19051231000000.000000+000", " 2005/12/31"},
        {"19000101000000.000000+000", " 2000/01/01"},
        {"19900101000000.000000+000", " 1990/01/01"},  // 1990 has no "190"
        {"19991231000000.000000+000", " 1999/12/31"},
        {"21900101000000.000000+000", " 2200/01/01"},  // any "190" is replaced
        {"20031122",                  " 2003/11/22"},  // exactly eight characters
        {"2003112",                   ""},             // too short
        {"",                          ""},
        {"x20031122000000",           ""},             // not a number
        {"00000000000000.000000+000", ""},             // not above 0
        {"-20031122000000",           ""},
        // Characters are counted and kept whole, never cut inside.
        {"1\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         " 1\xC3\xA9\xC3\xA9\xC3\xA9/\xC3\xA9\xC3\xA9/\xC3\xA9\xC3\xA9"},
        {"1\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", ""},  // seven characters
        // A leading no-break space is a blank.
        {"\xC2\xA0" "20031122",           " \xC2\xA0" "200/31/12"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the input date to any failure, since every case shares the one EXPECT
        // line below.
        SCOPED_TRACE(c.date);
        EXPECT_EQ(FormatReleaseDate(c.date), c.shown);
    }
}

// ManagementDateFromSmbios turns an SMBIOS month/day/year date into the
// "YYYYMMDD000000.000000+000" form that FormatReleaseDate reads. Month and day may have one digit:
// "1/2/2004" gives "20040102...". ASCII and Unicode blanks around the date are trimmed. An
// out-of-range month or day, all zeros, a three-digit year, an extra field or any other trailing
// character gives an empty string.
TEST(ReportBios, ManagementDateFromSmbiosDate)
{
    struct Case {
        const char* smbios;
        const char* management;
    };
    // clang-format off
    const Case cases[] = {
        {"11/22/2003",  "20031122000000.000000+000"},
        {"01/01/1903",  "19030101000000.000000+000"},
        {"1/2/2004",    "20040102000000.000000+000"},
        {"11/22/03",    "20031122000000.000000+000"},  // two-digit years: 00-79 are 20xx
        {"12/31/99",    "19991231000000.000000+000"},  // and 80-99 are 19xx
        {"",            ""},
        {"2003-11-22",  ""},
        {"13/01/2003",  ""},
        {"11/32/2003",  ""},
        {"00/00/0000",  ""},
        {"11/22/203",   ""},
        {"ab/cd/efgh",  ""},
        {"11/22/2003/1", ""},
        {" \t11/22/2003\r\n",               "20031122000000.000000+000"},
        {"\xC2\xA0" "11/22/2003" "\xE3\x80\x80", "20031122000000.000000+000"},  // Unicode blanks
        {"11/22/2003\xC3\xA9",                ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smbios);
        EXPECT_EQ(ManagementDateFromSmbios(c.smbios), c.management);
    }
}

// Runs both conversions through a real folder: the bios_date file is converted, then formatted. So
// "01/01/1903" goes to "19030101..." and is shown as " 2003/01/01", and "03/04/05" reads 05 as
// 2005. An unusable date such as "Not Specified" leaves biosDate empty, yet ReadBios still returns
// true, because the file itself could be read.
TEST(ReportBios, BiosDateFromTheFolder)
{
    struct Case {
        const char* file;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {"11/22/2003\n", " 2003/11/22"},
        {"01/01/1903\n", " 2003/01/01"},
        {"06/15/1999\n", " 1999/06/15"},
        {"03/04/05\n",   " 2005/03/04"},
        {"Not Specified\n", ""},
        {"\n",           ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case gets a fresh folder and a fresh reader, so no case sees the file or the
        // once-per-run state of another.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        WriteFile(dir.path(), "bios_date", c.file);
        BiosReader reader(dir.path().toStdString());
        EXPECT_TRUE(reader.ReadBios());
        EXPECT_EQ(reader.texts().biosDate, c.shown);
    }
}

// Before any ReadBios call, tried() and wmiDone() are false and every text is empty.
TEST(ReportBios, StartsEmpty)
{
    BiosReader reader("/nonexistent");
    EXPECT_FALSE(reader.tried());
    EXPECT_FALSE(reader.wmiDone());
    EXPECT_TRUE(reader.biosText().empty());
    ExpectAllEmpty(reader.texts());
}

// A folder that does not exist makes ReadBios return false with tried() true and wmiDone() false.
// After that first attempt no later call reads again, so the second ReadBios also returns false
// and the texts stay empty, even though the folder and a vendor file now exist.
TEST(ReportBios, MissingFolderIsNoManagementServiceAndIsNotTriedAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The subfolder is not created yet, so the first read finds no folder at all.
    const std::string folder = dir.path().toStdString() + "/id";
    BiosReader reader(folder);
    EXPECT_FALSE(reader.ReadBios());
    EXPECT_TRUE(reader.tried());
    EXPECT_FALSE(reader.wmiDone());
    EXPECT_TRUE(reader.biosText().empty());
    ExpectAllEmpty(reader.texts());

    // The folder appearing later changes nothing in this run.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    WriteFile(QString::fromStdString(folder), "bios_vendor", "Phoenix\n");
    EXPECT_FALSE(reader.ReadBios());
    EXPECT_FALSE(reader.wmiDone());
    ExpectAllEmpty(reader.texts());
}

// An empty folder, and one where each of the eight names is a directory, both count as having no
// readable file: ReadBios returns false, wmiDone() stays false and every text stays empty.
TEST(ReportBios, FolderWithoutReadableFilesIsNoManagementService)
{
    // These are the eight files the nine texts come from; as the complete-folder test shows,
    // bios_version fills both the caption and the version.
    const char* names[] = {"bios_vendor", "bios_version",  "bios_date",  "board_vendor",
                           "board_name",  "board_version", "sys_vendor", "product_name"};
    for (bool makeDirectories : {false, true}) {
        SCOPED_TRACE(makeDirectories ? "every name is a folder" : "empty folder");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        if (makeDirectories) {
            for (const char* name : names) ASSERT_TRUE(QDir(dir.path()).mkdir(name));
        }
        BiosReader reader(dir.path().toStdString());
        EXPECT_FALSE(reader.ReadBios());
        EXPECT_FALSE(reader.wmiDone());
        EXPECT_TRUE(reader.biosText().empty());
        ExpectAllEmpty(reader.texts());
    }
}

// A full folder fills each text with one leading blank and with trailing blanks removed, so "1006
// \n" becomes " 1006". product_serial is written too, and none of its contents reach the texts or
// biosText.
TEST(ReportBios, CompleteFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.path(), "bios_vendor", "American Megatrends Inc.\n");
    WriteFile(dir.path(), "bios_version", "1006   \n");
    WriteFile(dir.path(), "bios_date", "11/22/2003\n");
    WriteFile(dir.path(), "board_vendor", "ASUSTeK Computer INC.\n");
    WriteFile(dir.path(), "board_name", "P4P800\n");
    WriteFile(dir.path(), "board_version", "Rev 1.xx\n");
    WriteFile(dir.path(), "sys_vendor", "System manufacturer\n");
    WriteFile(dir.path(), "product_name", "System Product Name\n");
    WriteFile(dir.path(), "product_serial", "must not be read\n");

    BiosReader reader(dir.path().toStdString());
    EXPECT_TRUE(reader.ReadBios());
    EXPECT_TRUE(reader.tried());
    EXPECT_TRUE(reader.wmiDone());

    const BiosTexts& t = reader.texts();
    EXPECT_EQ(t.biosVendor, " American Megatrends Inc.");
    EXPECT_EQ(t.biosCaption, " 1006");
    EXPECT_EQ(t.biosVersion, " 1006");
    EXPECT_EQ(t.biosDate, " 2003/11/22");
    EXPECT_EQ(t.boardVendor, " ASUSTeK Computer INC.");
    EXPECT_EQ(t.boardProduct, " P4P800");
    EXPECT_EQ(t.boardVersion, " Rev 1.xx");
    EXPECT_EQ(t.systemVendor, " System manufacturer");
    EXPECT_EQ(t.systemModel, " System Product Name");

    // Each label is right-aligned before " :" and the stored text is appended as it is, so the
    // text's own leading blank is the gap after the colon.
    const std::string expected = Lines({
        "",
        "----------------------------------------------------------------",
        " BIOS Information",
        "----------------------------------------------------------------",
        "    BIOS Vendor : American Megatrends Inc.",
        "   BIOS Caption : 1006",
        "   BIOS Version : 1006",
        "      BIOS Date : 2003/11/22",
        "  Mother Vendor : ASUSTeK Computer INC.",
        " Mother Product : P4P800",
        " Mother Version : Rev 1.xx",
        "  System Vendor : System manufacturer",
        "   System Model : System Product Name",
    });
    EXPECT_EQ(reader.biosText(), expected);

    // Once per run: a second call does nothing, even when the files change.
    WriteFile(dir.path(), "bios_vendor", "Someone Else\n");
    // ReadBios returns true only on the call that did the reading. Later calls return false and
    // keep the first texts and biosText, even though bios_vendor now holds something else.
    EXPECT_FALSE(reader.ReadBios());
    EXPECT_TRUE(reader.wmiDone());
    EXPECT_EQ(reader.texts().biosVendor, " American Megatrends Inc.");
    EXPECT_EQ(reader.biosText(), expected);
}

// Covers a file holding only blanks, a directory in place of a file, and a file with no final
// newline. The first two leave their texts empty, the last is still read, and one usable value is
// enough for ReadBios to return true.
TEST(ReportBios, PartialFolderLeavesMissingValuesEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.path(), "bios_vendor", "Phoenix Technologies, LTD\n");
    WriteFile(dir.path(), "bios_date", "01/01/1903\n");
    WriteFile(dir.path(), "board_name", "  \n");          // blank: not a value
    ASSERT_TRUE(QDir(dir.path()).mkdir("board_vendor"));  // cannot be read
    WriteFile(dir.path(), "product_name", "VirtualBox");

    BiosReader reader(dir.path().toStdString());
    EXPECT_TRUE(reader.ReadBios());
    EXPECT_TRUE(reader.wmiDone());
    // An empty text ends its line at the colon, with no trailing blank, because the blank after
    // the colon comes from the stored text.
    const std::string expected = Lines({
        "",
        "----------------------------------------------------------------",
        " BIOS Information",
        "----------------------------------------------------------------",
        "    BIOS Vendor : Phoenix Technologies, LTD",
        "   BIOS Caption :",
        "   BIOS Version :",
        "      BIOS Date : 2003/01/01",
        "  Mother Vendor :",
        " Mother Product :",
        " Mother Version :",
        "  System Vendor :",
        "   System Model : VirtualBox",
    });
    EXPECT_EQ(reader.biosText(), expected);
    EXPECT_TRUE(reader.texts().boardProduct.empty());
    EXPECT_TRUE(reader.texts().boardVendor.empty());
}

// Only trailing blanks, tab, CR and LF are stripped, so " Acme\t\r\n" keeps its own blank, gains
// the added one and becomes "  Acme". Valid UTF-8 is kept as it is. Text that is not valid UTF-8
// is read as Latin-1 and stored in its two-byte UTF-8 form.
TEST(ReportBios, ValuesKeepLeadingBlanksAndNonAsciiText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.path(), "sys_vendor", " Acme\t\r\n");
    WriteFile(dir.path(), "board_vendor", "Fujitsu Siemens \xC3\xA4\n");
    WriteFile(dir.path(), "product_name", "Latin \xE4\n");  // not UTF-8: taken as Latin-1
    BiosReader reader(dir.path().toStdString());
    ASSERT_TRUE(reader.ReadBios());
    EXPECT_EQ(reader.texts().systemVendor, "  Acme");
    EXPECT_EQ(reader.texts().boardVendor, " Fujitsu Siemens \xC3\xA4");
    EXPECT_EQ(reader.texts().systemModel, " Latin \xC3\xA4");
}

// Uses the default-constructed reader on whatever machine runs the tests, so only consistency is
// checked: the result matches wmiDone() and a non-empty biosText(), and a second call returns
// false.
TEST(ReportBios, ThisMachineReadsWithoutFailing)
{
    // Whatever the machine has, the reading answers once and agrees with itself.
    BiosReader reader;
    const bool done = reader.ReadBios();
    EXPECT_EQ(done, reader.wmiDone());
    EXPECT_EQ(done, !reader.biosText().empty());
    EXPECT_FALSE(reader.ReadBios());
}

}  // namespace
