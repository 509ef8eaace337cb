// The settings keys of section "Setting": names, defaults, reading rules and writes.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/settings.h"
#include "test_settings_files.h"

namespace {

// Each test gets its own empty temporary folder, so no settings file exists until a test writes
// one, and nothing carries over between tests.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // Native turns the Qt path into local 8-bit bytes, the form the Settings constructor and the
    // byte helpers take.
    std::string Path() const { return Native(dir_.filePath("Kestrix.ini")); }
    // The whole file is replaced in binary mode, so the "\r\n" line ends reach the disk exactly as
    // given.
    void WriteFile(const std::string& text) const { WriteBytes(Path(), text); }
    // A file that cannot be opened yields "<missing>" rather than "", so a missing file can never
    // match an expected empty text.
    std::string FileText() const { return ReadBytes(Path()).value_or("<missing>"); }

    QTemporaryDir dir_;
};

// The defaulted operator== compares all three channels, which lets EXPECT_EQ compare whole colours
// and print both sides.
struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};

// Takes red from the low byte, green from the next and blue from the third; the top byte is
// dropped. Example: 65535 = 0x00FFFF gives {255, 255, 0}, and 4210752 = 0x404040 gives {64, 64,
// 64}.
Rgb RgbOf(uint32_t colorRef)
{
    return {static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
            static_cast<int>((colorRef >> 16) & 0xFF)};
}

// One row per key: the key, the name expected on its line in the file, and the text read back when
// that line is absent.
struct KeyCase {
    SettingKey key;
    const char* name;
    const char* defaultText;
};

// clang-format off
const KeyCase kKeys[] = {
    {SettingKey::Language,        "Language",        "jp"},
    {SettingKey::Gray,            "Gray",            "0"},
    {SettingKey::BackgroundImage, "BackgroundImage", ""},
    {SettingKey::TextColor,       "TextColor",       ""},
    {SettingKey::LcdOn,           "LcdOn",           "65535"},
    {SettingKey::LcdOff,          "LcdOff",          "4210752"},
    {SettingKey::LcdGrid,         "LcdGrid",         "0"},
    {SettingKey::IntervalTime,    "IntervalTime",    "1000"},
    {SettingKey::MethodType,      "MethodType",      "0"},
    {SettingKey::TopMost,         "TopMost",         "1"},
    {SettingKey::HideDriverFailure, "HideDriverFailure", "0"},
};
// clang-format on

TEST_F(SettingsTest, EveryKeyReadsItsDefaultWithoutFile)
{
    Settings settings(Path());
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.name);
        // With no file, text() gives the raw default text; BackgroundImage and TextColor default
        // to an empty text.
        EXPECT_EQ(settings.text(c.key), c.defaultText);
    }
    EXPECT_FALSE(ReadBytes(Path()));  // reading never creates the file
}

TEST_F(SettingsTest, EveryKeyIsReadFromItsLineInSectionSetting)
{
    // The same key name under "[Other]" with the value "no" must be ignored, because only the line
    // in "[Setting]" counts. The file is rewritten on each pass, so lines from earlier keys never
    // linger.
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.name);
        WriteFile("[Other]\r\n" + std::string(c.name) + "=no\r\n[Setting]\r\n" + c.name +
                  "=12345\r\n");
        // A new Settings is built for each read. number() parses 12345 for every key, Language and
        // BackgroundImage included.
        EXPECT_EQ(Settings(Path()).text(c.key), "12345");
        EXPECT_EQ(Settings(Path()).number(c.key), 12345);
    }
}

// The typed getters turn the default texts into values: "jp" is not English, 65535 is yellow, a
// method type of 0 means no load, and "1" means top-most.
TEST_F(SettingsTest, TypedDefaults)
{
    Settings settings(Path());
    EXPECT_FALSE(settings.english());
    EXPECT_EQ(settings.gray(), 0);
    EXPECT_TRUE(settings.backgroundImage().empty());
    EXPECT_EQ(settings.textColor(), std::nullopt);
    EXPECT_EQ(RgbOf(settings.lcdOn()), (Rgb{255, 255, 0}));
    EXPECT_EQ(RgbOf(settings.lcdOff()), (Rgb{64, 64, 64}));
    EXPECT_EQ(RgbOf(settings.lcdGrid()), (Rgb{0, 0, 0}));
    EXPECT_EQ(settings.intervalTime(), 1000);
    EXPECT_EQ(settings.methodType(), 0);
    EXPECT_FALSE(settings.withLoad());
    EXPECT_TRUE(settings.topMost());
}

// line is placed alone under "[Setting]"; check then runs against a Settings that was newly read
// from that file.
struct RuleCase {
    const char* line;  // the key's line in section "Setting"
    std::function<void(const Settings&)> check;
};

// Language is English only for exactly "en", which is case-sensitive; spaces around the key and
// the value are trimmed. Numbers take their leading digits, so "1x" gives 1 and "abc" gives 0.
// Only an empty or blank value falls back to a colour default. An IntervalTime below 1, or one
// that cannot be parsed, reads as 1000. A positive MethodType means load. TopMost is true only
// when positive, so an empty value gives false even though the default text is "1".
TEST_F(SettingsTest, ReadingRules)
{
    // clang-format off
    const RuleCase cases[] = {
        {"Language=en",        [](const Settings& s) { EXPECT_TRUE(s.english()); }},
        {"Language = en ",     [](const Settings& s) { EXPECT_TRUE(s.english()); }},
        {"Language=EN",        [](const Settings& s) { EXPECT_FALSE(s.english()); }},
        {"Language=english",   [](const Settings& s) { EXPECT_FALSE(s.english()); }},
        {"Language=",          [](const Settings& s) { EXPECT_FALSE(s.english()); }},
        {"Language=jp",        [](const Settings& s) { EXPECT_FALSE(s.english()); }},
        {"Gray=",              [](const Settings& s) { EXPECT_EQ(s.gray(), 0); }},
        {"Gray=1",             [](const Settings& s) { EXPECT_EQ(s.gray(), 1); }},
        {"Gray=1x",            [](const Settings& s) { EXPECT_EQ(s.gray(), 1); }},
        {"TextColor=",         [](const Settings& s) { EXPECT_EQ(s.textColor(), std::nullopt); }},
        {"TextColor=   ",      [](const Settings& s) { EXPECT_EQ(s.textColor(), std::nullopt); }},
        {"TextColor=255",      [](const Settings& s) { EXPECT_EQ(RgbOf(*s.textColor()), (Rgb{255, 0, 0})); }},
        {"TextColor=0",        [](const Settings& s) { EXPECT_EQ(s.textColor(), 0u); }},
        {"TextColor=abc",      [](const Settings& s) { EXPECT_EQ(s.textColor(), 0u); }},
        {"LcdOn=",             [](const Settings& s) { EXPECT_EQ(s.lcdOn(), 65535u); }},
        {"LcdOn=  ",           [](const Settings& s) { EXPECT_EQ(s.lcdOn(), 65535u); }},
        {"LcdOn=255",          [](const Settings& s) { EXPECT_EQ(s.lcdOn(), 255u); }},
        {"LcdOn=abc",          [](const Settings& s) { EXPECT_EQ(s.lcdOn(), 0u); }},
        {"LcdOff=",            [](const Settings& s) { EXPECT_EQ(s.lcdOff(), 4210752u); }},
        {"LcdOff=1523815",     [](const Settings& s) { EXPECT_EQ(RgbOf(s.lcdOff()), (Rgb{103, 64, 23})); }},
        {"LcdGrid=",           [](const Settings& s) { EXPECT_EQ(s.lcdGrid(), 0u); }},
        {"LcdGrid=36095",      [](const Settings& s) { EXPECT_EQ(RgbOf(s.lcdGrid()), (Rgb{255, 140, 0})); }},
        {"IntervalTime=250",   [](const Settings& s) { EXPECT_EQ(s.intervalTime(), 250); }},
        {"IntervalTime=0",     [](const Settings& s) { EXPECT_EQ(s.intervalTime(), 1000); }},
        {"IntervalTime=-5",    [](const Settings& s) { EXPECT_EQ(s.intervalTime(), 1000); }},
        {"IntervalTime=",      [](const Settings& s) { EXPECT_EQ(s.intervalTime(), 1000); }},
        {"IntervalTime=fast",  [](const Settings& s) { EXPECT_EQ(s.intervalTime(), 1000); }},
        {"IntervalTime=1",     [](const Settings& s) { EXPECT_EQ(s.intervalTime(), 1); }},
        {"MethodType=1",       [](const Settings& s) { EXPECT_TRUE(s.withLoad()); }},
        {"MethodType=2",       [](const Settings& s) { EXPECT_TRUE(s.withLoad()); }},
        {"MethodType=0",       [](const Settings& s) { EXPECT_FALSE(s.withLoad()); }},
        {"MethodType=-1",      [](const Settings& s) { EXPECT_FALSE(s.withLoad()); }},
        {"MethodType=",        [](const Settings& s) { EXPECT_FALSE(s.withLoad()); }},
        {"TopMost=0",          [](const Settings& s) { EXPECT_FALSE(s.topMost()); }},
        {"TopMost=1",          [](const Settings& s) { EXPECT_TRUE(s.topMost()); }},
        {"TopMost=5",          [](const Settings& s) { EXPECT_TRUE(s.topMost()); }},
        {"TopMost=-1",         [](const Settings& s) { EXPECT_FALSE(s.topMost()); }},
        {"TopMost=",           [](const Settings& s) { EXPECT_FALSE(s.topMost()); }},
        {"HideDriverFailure=1", [](const Settings& s) { EXPECT_TRUE(s.hideDriverFailure()); }},
        {"HideDriverFailure=0", [](const Settings& s) { EXPECT_FALSE(s.hideDriverFailure()); }},
        {"HideDriverFailure=",  [](const Settings& s) { EXPECT_FALSE(s.hideDriverFailure()); }},
    };
    // clang-format on
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case rewrites the file so that it holds only this one line.
        WriteFile(std::string("[Setting]\r\n") + c.line + "\r\n");
        c.check(Settings(Path()));
    }
}

// The first setter creates the file with a "[Setting]" header and CRLF line ends. A second write
// to the same key replaces that key's line rather than adding a new one. setEnglish(false) writes
// "jp".
TEST_F(SettingsTest, FirstWriteCreatesTheSection)
{
    Settings settings(Path());
    ASSERT_TRUE(settings.setEnglish(false));
    EXPECT_EQ(FileText(), "[Setting]\r\nLanguage=jp\r\n");
    ASSERT_TRUE(settings.setEnglish(true));
    EXPECT_EQ(FileText(), "[Setting]\r\nLanguage=en\r\n");
    EXPECT_TRUE(settings.english());
}

// write returns the setter's success flag; line is the text expected after the existing
// "Language=en" line.
struct WriteCase {
    const char* name;
    std::function<bool(Settings&)> write;
    const char* line;  // the key's line afterwards
};

// A setter appends its key after the lines already in the section and leaves them untouched. clear
// writes "Key=" and keeps the line. Colours are written in decimal: 0x3FB5FF becomes 4175359.
// 0xFF000000 is written as the signed 32-bit value -16777216. A path containing a space is written
// unquoted.
TEST_F(SettingsTest, SettersWriteTheirKeyAtOnce)
{
    // clang-format off
    const WriteCase cases[] = {
        {"gray on",         [](Settings& s) { return s.setGray(1); },                     "Gray=1"},
        {"gray cleared",    [](Settings& s) { return s.clear(SettingKey::Gray); },        "Gray="},
        {"picture",         [](Settings& s) { return s.setBackgroundImage("/pics/a b.png"); },
                                                                                          "BackgroundImage=/pics/a b.png"},
        {"picture cleared", [](Settings& s) { return s.clear(SettingKey::BackgroundImage); },
                                                                                          "BackgroundImage="},
        {"text red",        [](Settings& s) { return s.setTextColor(255); },              "TextColor=255"},
        {"text high byte",  [](Settings& s) { return s.setTextColor(0xFF000000u); },      "TextColor=-16777216"},
        {"text cleared",    [](Settings& s) { return s.clear(SettingKey::TextColor); },   "TextColor="},
        {"amber on",        [](Settings& s) { return s.setLcdOn(0x3FB5FF); },             "LcdOn=4175359"},
        {"amber off",       [](Settings& s) { return s.setLcdOff(0x174067); },            "LcdOff=1523815"},
        {"orange grid",     [](Settings& s) { return s.setLcdGrid(0x008CFF); },           "LcdGrid=36095"},
        {"interval",        [](Settings& s) { return s.setIntervalTime(100); },           "IntervalTime=100"},
        {"interval text",   [](Settings& s) { return s.setText(SettingKey::IntervalTime, "250"); },
                                                                                          "IntervalTime=250"},
        {"with load",       [](Settings& s) { return s.setMethodType(1); },               "MethodType=1"},
        {"no load",         [](Settings& s) { return s.setMethodType(0); },               "MethodType=0"},
        {"not on top",      [](Settings& s) { return s.setTopMost(false); },              "TopMost=0"},
        {"on top",          [](Settings& s) { return s.setTopMost(true); },               "TopMost=1"},
    };
    // clang-format on
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same one-line file, so the expected text is that line plus the
        // line written by this case.
        WriteFile("[Setting]\r\nLanguage=en\r\n");
        Settings settings(Path());
        // ASSERT stops this case at a failed write, before its file text is compared.
        ASSERT_TRUE(c.write(settings));
        EXPECT_EQ(FileText(), std::string("[Setting]\r\nLanguage=en\r\n") + c.line + "\r\n");
    }
}

// The negative stored text -16777216 reads back as 0xFF000000u. A cleared TextColor reads back as
// nullopt. LcdOn=0 reads as 0, because only an empty value falls back to 65535.
TEST_F(SettingsTest, WrittenValuesReadBackTyped)
{
    Settings settings(Path());
    ASSERT_TRUE(settings.setTextColor(0xFF000000u));
    EXPECT_EQ(settings.textColor(), 0xFF000000u);
    ASSERT_TRUE(settings.clear(SettingKey::TextColor));
    EXPECT_EQ(settings.textColor(), std::nullopt);
    ASSERT_TRUE(settings.setLcdOn(0));
    EXPECT_EQ(settings.lcdOn(), 0u);  // black is a colour, not "empty"
    ASSERT_TRUE(settings.setBackgroundImage("/Bilder/gr\xC3\xBCn.png"));
    EXPECT_EQ(settings.backgroundImage(), "/Bilder/gr\xC3\xBCn.png");
    // A name that is no UTF-8 is kept byte for byte, as the file system names it.
    ASSERT_TRUE(settings.setBackgroundImage("/Bilder/gr\xFCn.png"));
    // Keys appear in the order they were first written. Rewriting BackgroundImage replaced its
    // line in place, and the non-UTF-8 byte \xFC is stored unchanged.
    EXPECT_EQ(FileText(),
              "[Setting]\r\nTextColor=\r\nLcdOn=0\r\nBackgroundImage=/Bilder/gr\xFCn.png\r\n");
    EXPECT_EQ(settings.backgroundImage(), "/Bilder/gr\xFCn.png");
    // The 0 is stored, but it reads back as 1000 under the same rule that applies to values found
    // in the file.
    ASSERT_TRUE(settings.setIntervalTime(0));
    EXPECT_EQ(settings.intervalTime(), 1000);
}

// The path is 300 characters long. The default read returns its first 255; with 260 passed, the
// read returns 259, one less than the given size.
TEST_F(SettingsTest, LongPathCutToBufferSize)
{
    const std::string longPath = "/" + std::string(299, 'p');
    Settings settings(Path());
    ASSERT_TRUE(settings.setBackgroundImage(longPath));
    EXPECT_EQ(settings.backgroundImage(), longPath.substr(0, 255));
    EXPECT_EQ(settings.backgroundImage(260), longPath.substr(0, 259));
}

// The getters read the file again on every call, so a change made after construction is seen at
// once, with no cached value in between.
TEST_F(SettingsTest, ChangesByOthersAreSeenAtOnce)
{
    Settings settings(Path());
    WriteFile("[Setting]\r\nTopMost=0\r\n");
    EXPECT_FALSE(settings.topMost());
    WriteFile("[Setting]\r\nTopMost=1\r\n");
    EXPECT_TRUE(settings.topMost());
}

// "file" is a regular file, so a settings file inside it can never be created. Every setter then
// returns false, and every getter returns its default.
TEST_F(SettingsTest, UnwritableFileReadsDefaultsAndWritesFail)
{
    WriteBytes(Native(dir_.filePath("file")), "x");
    Settings settings(Native(dir_.filePath("file/Kestrix.ini")));
    EXPECT_FALSE(settings.setEnglish(true));
    EXPECT_FALSE(settings.setLcdOn(1));
    EXPECT_FALSE(settings.english());
    EXPECT_EQ(settings.lcdOn(), 65535u);
    // Braces make this an object; with parentheses, the line would declare a function.
    Settings nowhere{std::string()};
    EXPECT_FALSE(nowhere.setGray(1));
    EXPECT_EQ(nowhere.intervalTime(), 1000);
}

}  // namespace
