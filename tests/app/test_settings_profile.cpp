// The profile (INI) reader and writer: Windows profile semantics on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/profile.h"
#include "test_settings_files.h"

using namespace std::string_literals;

namespace {

// A fixture that gives every test its own temporary folder, so files named alike never meet across
// tests and whatever a test leaves behind can be counted with Entries.
class ProfileTest : public ::testing::Test {
protected:
    // Every path below lies inside dir_, so a folder that failed to be made must stop the test
    // before anything is written.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // Kestrix.ini by default, the one entry the write cases expect to remain; other names give
    // side files such as Folder.ini, Fifo.ini or link.ini next to it.
    std::string File(const char* name = "Kestrix.ini") const { return Native(dir_.filePath(name)); }
    // The folder itself, whose write permission the read-only test takes away and gives back.
    std::string Folder() const { return Native(dir_.path()); }
    // Names of everything in the folder, to catch temporary files left behind.
    QStringList Entries() const
    {
        // Hidden entries are listed so that a dot-named temporary file left by a failed
        // replacement still counts; "." and ".." are dropped so an empty folder gives zero.
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
};

// One read case: the bytes that become the whole file, the lookup arguments, and what
// GetPrivateProfileString must return.
struct ReadCase {
    const char* name;
    // A std::string rather than a C string, so cases built with the s suffix carry their NUL bytes
    // into the file instead of ending there.
    std::string text;
    const char* section;
    const char* key;
    // Returned when the lookup finds nothing; the cases show trailing blanks are cut from it while
    // leading blanks stay.
    const char* defaultValue;
    std::string expected;
};

// clang-format off
const ReadCase kReadCases[] = {
    {"plain",                 "[Setting]\r\nLanguage=en\r\n",                      "Setting", "Language", "jp",   "en"},
    {"section and key case",  "[setting]\nlanguage=en\n",                          "SETTING", "LANGUAGE", "jp",   "en"},
    {"blanks around names",   "  [ Setting ]  \n \t Language \t=   en  \r\n",      "Setting", "Language", "jp",   "en"},
    {"inner blanks kept",     "[Setting]\nBackgroundImage = /My Pictures/a b.bmp \n", "Setting", "BackgroundImage", "", "/My Pictures/a b.bmp"},
    {"double quotes dropped", "[S]\nK=\" quoted value \"\n",                        "S",       "K",        "",     " quoted value "},
    {"single quotes dropped", "[S]\nK='x'\n",                                      "S",       "K",        "",     "x"},
    {"unmatched quote kept",  "[S]\nK=\"half\n",                                   "S",       "K",        "",     "\"half"},
    {"equals in value",       "[S]\nK=a=b\n",                                      "S",       "K",        "",     "a=b"},
    {"empty value",           "[Setting]\nLanguage=\n",                            "Setting", "Language", "jp",   ""},
    {"missing key",           "[Setting]\nGray=1\n",                               "Setting", "Language", "jp",   "jp"},
    {"missing section",       "[Other]\nLanguage=en\n",                            "Setting", "Language", "jp",   "jp"},
    {"key in later section",  "[Setting]\nGray=1\n[Other]\nLanguage=en\n",         "Setting", "Language", "jp",   "jp"},
    {"key before sections",   "Language=en\n[Setting]\nGray=1\n",                  "Setting", "Language", "jp",   "jp"},
    {"line without equals",   "[Setting]\nLanguage\n",                             "Setting", "Language", "jp",   "jp"},
    {"commented key",         "[Setting]\n;Language=en\n",                         "Setting", "Language", "jp",   "jp"},
    {"duplicate key",         "[Setting]\nLanguage=en\nLanguage=de\n",             "Setting", "Language", "jp",   "en"},
    {"duplicate section",     "[Setting]\nGray=1\n[Setting]\nGray=0\nLanguage=en\n", "Setting", "Gray",   "",     "1"},
    {"only in second dup",    "[Setting]\nGray=1\n[Setting]\nLanguage=en\n",       "Setting", "Language", "jp",   "jp"},
    {"no final line end",     "[Setting]\r\nLanguage=en",                          "Setting", "Language", "jp",   "en"},
    {"lone carriage return",  "[Setting]\nLanguage=en\r\r\n",                      "Setting", "Language", "jp",   "en"},
    {"byte order mark",       "\xEF\xBB\xBF[Setting]\nLanguage=en\n",              "Setting", "Language", "jp",   "en"},
    {"default right-trimmed", "",                                                  "Setting", "Language", "jp \t ", "jp"},
    {"default left kept",     "",                                                  "Setting", "Language", "  jp", "  jp"},
    {"garbage around",        "\x01\xff\x00\x7f\n[\x80\x81]\n\x00=\x00\n[Setting]\nLanguage=en\n\xfe\xfe"s,
                                                                                   "Setting", "Language", "jp",   "en"},
    {"value ends at NUL",     "[S]\nK=ab\0cd\n"s,                                  "S",       "K",        "",     "ab"},
};
// clang-format on

TEST_F(ProfileTest, ReadsValuesLikeWindows)
{
    // All cases share one file, and each WriteBytes replaces the previous text, so no case sees
    // another's contents.
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        WriteBytes(File(), c.text);
        // The form without a buffer size, which the buffer test shows cuts values at 255 bytes; no
        // case here comes near that length.
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, c.defaultValue, File()), c.expected);
    }
}

// Each way the file can fail to be read must give back the default, never an error or a hang.
TEST_F(ProfileTest, MissingOrUnreadableFileGivesDefault)
{
    // SetUp only makes the folder, so File() does not exist yet.
    EXPECT_EQ(GetPrivateProfileString("Setting", "Language", "jp", File()), "jp");
    // An empty path is treated like a missing file.
    EXPECT_EQ(GetPrivateProfileString("Setting", "Language", "jp", ""), "jp");
    // A folder in the file's place.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Folder.ini"));
    EXPECT_EQ(GetPrivateProfileString("Setting", "Language", "jp", File("Folder.ini")), "jp");
    // A FIFO must neither block nor be read.
    std::string fifo = File("Fifo.ini");
    // The FIFO has no writer, so a plain blocking open for reading would wait forever; the test
    // only finishes if the function declines to open it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(GetPrivateProfileString("Setting", "Language", "jp", fifo), "jp");
    // A path through a regular file.
    WriteBytes(File("plain"), "[Setting]\nLanguage=en\n");
    // A path whose parent is a regular file cannot be opened, so the default comes back.
    EXPECT_EQ(GetPrivateProfileString("Setting", "Language", "jp", File("plain") + "/x.ini"), "jp");
}

// The size counts a terminating NUL as a Windows buffer length does, so at most size - 1 bytes
// come back, for a found value and for the default alike.
TEST_F(ProfileTest, BufferSizeCutsValueAndDefault)
{
    // 300 bytes, longer than the 255-byte limit used when no size is given.
    std::string longValue(300, 'v');
    WriteBytes(File(), "[S]\nK=" + longValue + "\n");
    struct Case {
        std::size_t size;
        std::size_t expectedLength;
    };
    // Size and kept length: 256 keeps 255, 301 is exactly 300 plus the NUL, 1000 still keeps all
    // 300, and sizes 1 and 0 leave no room, giving an empty string.
    for (Case c : {Case{256, 255}, Case{260, 259}, Case{301, 300}, Case{1000, 300}, Case{2, 1},
                   Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(GetPrivateProfileString("S", "K", "", File(), c.size),
                  longValue.substr(0, c.expectedLength));
        // A missing key hands back the default under the same cut.
        EXPECT_EQ(GetPrivateProfileString("S", "Missing", longValue, File(), c.size),
                  longValue.substr(0, c.expectedLength));
    }
}

// The C-style form fills the caller's buffer and returns how many bytes it copied, not counting
// the NUL.
TEST_F(ProfileTest, CharBufferFormCountsAndTerminates)
{
    WriteBytes(File(), "[Setting]\nBackgroundImage=/pictures/sky.png\n");
    // Eight bytes hold seven characters and the NUL, so "/pictures/sky.png" becomes "/pictur" and
    // 7 is returned.
    char buffer[8];
    // Filled with 'x' first, so EXPECT_STREQ fails unless the function wrote the terminating NUL
    // itself.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(
        GetPrivateProfileString("Setting", "BackgroundImage", "", buffer, sizeof buffer, File()),
        7u);
    EXPECT_STREQ(buffer, "/pictur");
    char big[260];
    EXPECT_EQ(GetPrivateProfileString("Setting", "Missing", "dflt", big, sizeof big, File()), 4u);
    EXPECT_STREQ(big, "dflt");
    // A size of zero copies nothing and returns 0.
    EXPECT_EQ(GetPrivateProfileString("Setting", "Missing", "dflt", big, 0, File()), 0u);
}

// Lines of 1 MiB (1 << 20 bytes) must be neither cut nor dropped, by the reader or the writer.
TEST_F(ProfileTest, MegabyteLinesAreReadAndKept)
{
    // A junk line before the first section, to show that a long line ahead does not hide the
    // section after it.
    std::string noise(1 << 20, 'n');
    std::string value(1 << 20, 'w');
    std::string text = noise + "\r\n[Setting]\r\nBackgroundImage=" + value + "\r\nGray=1\r\n";
    WriteBytes(File(), text);
    EXPECT_EQ(GetPrivateProfileString("Setting", "BackgroundImage", "", File()),
              value.substr(0, 255));
    // value.size() + 1 leaves room for the whole value and its NUL.
    EXPECT_EQ(GetPrivateProfileString("Setting", "BackgroundImage", "", File(), value.size() + 1),
              value);
    EXPECT_EQ(GetPrivateProfileString("Setting", "Gray", "0", File()), "1");
    // Changing only Gray must leave the megabyte noise, the long value and every \r\n exactly as
    // they were.
    ASSERT_TRUE(WritePrivateProfileString("Setting", "Gray", "0", File()));
    EXPECT_EQ(ReadBytes(File()),
              noise + "\r\n[Setting]\r\nBackgroundImage=" + value + "\r\nGray=0\r\n");
}

// One write case; the cases show that a missing value removes the key and a missing key removes
// the whole section.
struct WriteCase {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    const char* section;
    std::optional<std::string_view> key;
    std::optional<std::string_view> value;
    // Compared with ReadBytes, so a missing file is expected to stay missing.
    std::optional<std::string> after;  // nullopt: still no file
};

// A comment, blank lines, a lowercase section, a padded key and no final line end, so each case
// shows what the text around the changed line keeps.
const std::string kMixed =
    "; comment\n[Other]\nA = 1\n\n[setting]\n  language = en  \n Gray=1\n\n[Tail]\nX=y";

// clang-format off
const WriteCase kWriteCases[] = {
    {"new file",              std::nullopt,                "Setting", "Language",  "jp",
                              "[Setting]\r\nLanguage=jp\r\n"},
    {"empty file",            "",                          "Setting", "Language",  "jp",
                              "[Setting]\r\nLanguage=jp\r\n"},
    {"key replaced",          kMixed,                      "Setting", "Language",  "jp",
                              "; comment\n[Other]\nA = 1\n\n[setting]\nlanguage=jp\n Gray=1\n\n[Tail]\nX=y"},
    {"key appended in section", kMixed,                    "SETTING", "TopMost",   "1",
                              "; comment\n[Other]\nA = 1\n\n[setting]\n  language = en  \n Gray=1\nTopMost=1\r\n\n[Tail]\nX=y"},
    {"key in last section",   kMixed,                      "tail",    "Z",         "2",
                              kMixed + "\r\nZ=2\r\n"},
    {"section appended",      "[Other]\nA=1\n",            "Setting", "Gray",      "0",
                              "[Other]\nA=1\n[Setting]\r\nGray=0\r\n"},
    {"section appended, no line end", "[Other]\nA=1",      "Setting", "Gray",      "0",
                              "[Other]\nA=1\r\n[Setting]\r\nGray=0\r\n"},
    {"empty section",         "[Setting]\n[Other]\nA=1\n", "Setting", "Gray",      "1",
                              "[Setting]\nGray=1\r\n[Other]\nA=1\n"},
    {"first duplicate key",   "[S]\nK=1\nK=2\n",           "S",       "K",         "3",
                              "[S]\nK=3\nK=2\n"},
    {"first duplicate section", "[S]\nA=1\n[S]\nK=2\n",    "S",       "K",         "3",
                              "[S]\nA=1\nK=3\r\n[S]\nK=2\n"},
    {"key spelling kept",     "[Setting]\r\nLANGUAGE=en\r\n", "Setting", "Language", "jp",
                              "[Setting]\r\nLANGUAGE=jp\r\n"},
    {"blanks around names",   "[Setting]\r\n",             " Setting ", " Gray ",  "1",
                              "[Setting]\r\nGray=1\r\n"},
    {"empty value",           "[Setting]\r\nTextColor=255\r\n", "Setting", "TextColor", "",
                              "[Setting]\r\nTextColor=\r\n"},
    {"value cut at line break", "",                        "S",       "K",         "a\r\n[Evil]\r\nX=1",
                              "[S]\r\nK=a\r\n"},
    {"blanks around value dropped",  "[S]\nK = 1 \n",             "S",       "k",         "1",
                              "[S]\nK=1\n"},
    {"key deleted",           "[S]\r\nA=1\r\nK=2\r\nB=3\r\n", "S",    "k",         std::nullopt,
                              "[S]\r\nA=1\r\nB=3\r\n"},
    {"absent key deleted",    "[S]\r\nA=1\r\n",            "S",       "K",         std::nullopt,
                              "[S]\r\nA=1\r\n"},
    {"delete without file",   std::nullopt,                "S",       "K",         std::nullopt,
                              std::nullopt},
    {"section deleted",       "[A]\nx=1\n[S]\nK=2\n\n[B]\ny=2\n", "s", std::nullopt, std::nullopt,
                              "[A]\nx=1\n[B]\ny=2\n"},
    {"last section deleted",  "[A]\nx=1\n[S]\nK=2",        "S",       std::nullopt, "ignored",
                              "[A]\nx=1\n"},
};
// clang-format on

TEST_F(ProfileTest, WritesOneKeyKeepingEverythingElse)
{
    // The cases reuse File(), so it is unlinked first; the new-file and delete-without-file cases
    // then start with nothing there.
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.name);
        ::unlink(File().c_str());
        if (c.before) WriteBytes(File(), *c.before);
        // Every case must report success, deleting an absent key or from a missing file included.
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, File()));
        EXPECT_EQ(ReadBytes(File()), c.after);
        // One entry when the file should exist and none otherwise; a temporary file left over from
        // the replacement would raise the count.
        EXPECT_EQ(Entries().size(), c.after ? 1 : 0) << Entries().join(' ').toStdString();
    }
}

// Round trip: UTF-8 bytes and spaces in a value come back unchanged.
TEST_F(ProfileTest, WrittenValuesReadBack)
{
    ASSERT_TRUE(
        WritePrivateProfileString("Setting", "BackgroundImage", "/Bilder/grün 1.png", File()));
    ASSERT_TRUE(WritePrivateProfileString("Setting", "TextColor", "255", File()));
    // A different case still matches TextColor, so its line is rewritten with the old spelling
    // instead of a second key being added.
    ASSERT_TRUE(WritePrivateProfileString("setting", "textcolor", "65280", File()));
    EXPECT_EQ(GetPrivateProfileString("Setting", "BackgroundImage", "", File()),
              "/Bilder/grün 1.png");
    EXPECT_EQ(GetPrivateProfileString("Setting", "TextColor", "", File()), "65280");
    EXPECT_EQ(ReadBytes(File()),
              "[Setting]\r\nBackgroundImage=/Bilder/grün 1.png\r\nTextColor=65280\r\n");
}

// Bytes that are not text must pass through a write untouched; only the Gray line changes.
TEST_F(ProfileTest, GarbageBytesSurviveAWrite)
{
    std::string garbage;
    // All 256 byte values in order, NUL, \r, \n, '[' and '=' among them, placed both before and
    // after the section.
    for (int i = 0; i < 256; ++i) garbage.push_back(static_cast<char>(i));
    std::string text = garbage + "\n[Setting]\nGray=1\n" + garbage;
    WriteBytes(File(), text);
    ASSERT_TRUE(WritePrivateProfileString("Setting", "Gray", "0", File()));
    std::string expected = garbage + "\n[Setting]\nGray=0\n" + garbage;
    EXPECT_EQ(ReadBytes(File()), expected);
    // A new section goes after the garbage, on a line of its own.
    ASSERT_TRUE(WritePrivateProfileString("New", "K", "v", File()));
    // The file ends in byte 0xFF rather than a line break, so \r\n goes in before the new section
    // header.
    EXPECT_EQ(ReadBytes(File()), expected + "\r\n[New]\r\nK=v\r\n");
    EXPECT_EQ(GetPrivateProfileString("New", "K", "", File()), "v");
}

// A name that could not be read back as given (holding '=', a bracket or a line break, or empty
// after trimming) makes the write fail and leaves the file untouched.
TEST_F(ProfileTest, NamesThatCannotBeReadBackAreRefused)
{
    const std::string before = "[Setting]\r\nGray=1\r\n";
    struct Case {
        const char* section;
        const char* key;
    };
    // "A=B" would be split at its first '=' when read, "[X]" would read as a section header,
    // "a\nb" would span two lines, and "" or "  " trim to an empty key.
    for (Case c : {Case{"Setting", "A=B"}, Case{"Setting", ""}, Case{"Setting", "  "},
                   Case{"Setting", "[X]"}, Case{"Setting", "a\nb"}, Case{"Set]ting", "K"},
                   Case{"", "K"}, Case{"Set\r\nting", "K"}}) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        WriteBytes(File(), before);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, "1", File()));
        EXPECT_EQ(ReadBytes(File()), before);
    }
}

// No value may be held over from an earlier call: each read and each write starts from what the
// file holds now.
TEST_F(ProfileTest, EveryCallReadsTheFileAgain)
{
    WriteBytes(File(), "[Setting]\nLanguage=en\n");
    EXPECT_EQ(GetPrivateProfileString("Setting", "Language", "jp", File()), "en");
    WriteBytes(File(), "[Setting]\nLanguage=jp\nGray=1\n");
    EXPECT_EQ(GetPrivateProfileString("Setting", "Language", "jp", File()), "jp");
    // A change made by someone else between two writes is kept.
    ASSERT_TRUE(WritePrivateProfileString("Setting", "Gray", "0", File()));
    // Another writer's change, appended outside the library.
    WriteBytes(File(), *ReadBytes(File()) + "Extra=1\n");
    ASSERT_TRUE(WritePrivateProfileString("Setting", "TopMost", "1", File()));
    // Extra=1 survives, so the write started from the current file; the added key ends in \r\n
    // while the older lines keep \n.
    EXPECT_EQ(ReadBytes(File()), "[Setting]\nLanguage=jp\nGray=0\nExtra=1\nTopMost=1\r\n");
}

// Replacing a file keeps its mode, and a file made from nothing gets 0666 less the umask.
TEST_F(ProfileTest, WriteKeepsPermissionsAndUsesUmaskForNewFiles)
{
    WriteBytes(File(), "[Setting]\nGray=1\n");
    ASSERT_EQ(::chmod(File().c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileString("Setting", "Gray", "0", File()));
    EXPECT_EQ(ModeOf(File()), 0640u);

    // Umask 027 turns 0666 into 0640 for the new file.
    mode_t old = ::umask(027);
    bool written = WritePrivateProfileString("Setting", "Gray", "0", File("New.ini"));
    ::umask(old);
    // Checked only after the umask is put back, since a failing ASSERT returns at once and would
    // leave 027 in force for later tests.
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf(File("New.ini")), 0640u);
}

// The link must remain a link and its target must change; replacing the link with a new regular
// file would fail both checks.
TEST_F(ProfileTest, WriteThroughSymlinkUpdatesTheTarget)
{
    WriteBytes(File("real.ini"), "[Setting]\nGray=1\n");
    // A relative target, resolved against the link's own folder.
    ASSERT_EQ(::symlink("real.ini", File("link.ini").c_str()), 0);
    ASSERT_TRUE(WritePrivateProfileString("Setting", "Gray", "0", File("link.ini")));
    struct stat st {};
    ASSERT_EQ(::lstat(File("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(File("real.ini")), "[Setting]\nGray=0\n");
}

// When the path cannot be read as a regular file, the write fails and nothing is replaced or
// created.
TEST_F(ProfileTest, WriteFailsWhenFileCannotBeReplaced)
{
    // A folder in the file's place: it cannot be read, so it must not be replaced.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Folder.ini"));
    EXPECT_FALSE(WritePrivateProfileString("Setting", "Gray", "1", File("Folder.ini")));
    EXPECT_TRUE(QFileInfo(dir_.filePath("Folder.ini")).isDir());
    // A folder path running through a regular file.
    WriteBytes(File("plain"), "x");
    EXPECT_FALSE(WritePrivateProfileString("Setting", "Gray", "1", File("plain") + "/K.ini"));
    EXPECT_EQ(ReadBytes(File("plain")), "x");
    // An empty path fails too.
    EXPECT_FALSE(WritePrivateProfileString("Setting", "Gray", "1", ""));
    // Only Folder.ini and plain remain: the failed writes created no file and left no temporary
    // one.
    EXPECT_EQ(Entries().size(), 2) << Entries().join(' ').toStdString();
}

TEST_F(ProfileTest, WriteInReadOnlyFolderFailsAndLeavesFile)
{
    const std::string before = "[Setting]\r\nGray=1\r\n";
    WriteBytes(File(), before);
    // The && attempts the write only when the helper reports that the folder blocks writes for
    // this user.
    bool blocked = ReadOnlyFolderBlocksWrites(Folder());
    bool written = blocked && WritePrivateProfileString("Setting", "Gray", "0", File());
    ::chmod(Folder().c_str(), 0700);
    if (!blocked) GTEST_SKIP() << "permissions do not stop this user (root)";
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_EQ(Entries().size(), 1);
}

// A file with mode 0444 must not be replaced, even though its folder stays writable.
TEST_F(ProfileTest, ReadOnlyFileIsNotReplaced)
{
    const std::string before = "[Setting]\r\nGray=1\r\n";
    WriteBytes(File(), before);
    ::chmod(File().c_str(), 0444);
    // access() reports write permission to root whatever the mode bits, so the test cannot show
    // anything there and is skipped.
    if (::access(File().c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not stop root";
    EXPECT_FALSE(WritePrivateProfileString("Setting", "Gray", "0", File()));
    EXPECT_EQ(ReadBytes(File()), before);
}

struct AtoiCase {
    const char* text;
    int expected;
};

// clang-format off
const AtoiCase kAtoiCases[] = {
    {"",                        0},
    {"0",                       0},
    {"42",                      42},
    {"007",                     7},
    {"   42",                   42},
    {"\t\n\v\f\r 7",            7},
    {"+5",                      5},
    {"-5",                      -5},
    {"12abc",                   12},
    {"12 34",                   12},
    {"abc",                     0},
    {"- 5",                     0},
    {"+-5",                     0},
    {"0x1A",                    0},
    {"65535",                   65535},
    {"4210752",                 4210752},
    {"2147483647",              INT_MAX},
    {"2147483648",              INT_MAX},
    {"99999999999999999999999", INT_MAX},
    {"-2147483648",             INT_MIN},
    {"-2147483649",             INT_MIN},
    {"-99999999999999999999",   INT_MIN},
};
// clang-format on

TEST(ProfileAtoi, ConvertsLikeTheCLibraryAndSaturates)
{
    // Atoi skips leading whitespace, takes one optional sign and decimal digits up to the first
    // other byte; "0x1A" stops at 'x', giving 0, and values past the int range clamp to INT_MAX or
    // INT_MIN instead of overflowing.
    for (const AtoiCase& c : kAtoiCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Atoi(c.text), c.expected);
    }
    // A five-byte view with a NUL inside: reading stops at the NUL, so the result is 12, not 1234.
    EXPECT_EQ(Atoi(std::string_view("12\0"
                                    "34",
                                    5)),
              12);
}

}  // namespace
