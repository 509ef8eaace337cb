// The Customize dialog over a fake main window: what it shows at the start, and every
// control writing its key at once and applying the change to the main window and to an
// open Real Time Clock window.
#include <QAbstractButton>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/customize_choosers.h"
#include "display/customize_colors.h"
#include "display/customize_dialog.h"
#include "display/lcd_control.h"
#include "display/rtc_dialog.h"
#include "display/rtc_meter.h"
#include "resources/resource_ids.h"
#include "support/dump_text.h"
#include "support/fake_clock.h"
#include "support/fake_program_context.h"
#include "test_display_support.h"
#include "ui/controls.h"
#include "ui/message_box.h"

namespace {

// Builds the processor dump the fake main window is made from: one vendor entry and one leaf,
// serialised by DumpText into the text form FakeProgramContext takes.
std::string PentiumDump()
{
    return DumpText().Vendor("GenuineIntel", 1).Leaf(1, 0x00000543, 0, 0, 0x008001BF).str();
}

// A time-stamp counter that stands still: the Real Time Clock window never measures here.
class StillCounter final : public TimeStampCounter {
public:
    // Every read returns zero, so the counter never advances between two reads.
    uint64_t ReadTimeStamp() override { return 0; }
};

// Each test gets a fresh fake main window built from PentiumDump, a temporary directory for
// picture files, and hooks in place of the file chooser, colour chooser and message box, so a
// click never waits on a real modal window.
class CustomizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Records each request in order and answers with nextFile_; left empty, nextFile_ stands
        // for a cancelled choice, as CancelledChoicesChangeNothing relies on.
        SetFileChooserHook([this](const FileRequest& request) {
            fileRequests_.push_back(request);
            return nextFile_;
        });
        // Counts the calls and answers with nextColor_; a default-constructed QColor is invalid
        // and stands for a cancelled choice.
        SetColorChooserHook([this] {
            ++colorRequests_;
            return nextColor_;
        });
        // Every message box is answered with OK at once, and the list of shown messages starts
        // empty, so each test sees only the messages it caused.
        ui::setMessageHook([](const ui::Message&) { return ui::kIdOk; });
        ui::clearShownMessages();
    }
    void TearDown() override
    {
        // The windows are destroyed first, while the hooks they might call are still installed;
        // then every hook is reset to empty so the next test starts clean.
        dialog_.reset();
        rtc_.reset();
        SetFileChooserHook({});
        SetColorChooserHook({});
        ui::setMessageHook({});
        ui::clearShownMessages();
    }

    // The settings file sits where the fake main window says; Key returns nullopt for an absent
    // key, which the tests keep apart from a key that is present with an empty value.
    QString Ini() const { return main_.settingsPath(); }
    QString Path(const QString& name) const { return files_.filePath(name); }
    std::optional<std::string> Key(const char* key) const { return SettingInFile(Ini(), key); }
    void Set(const char* key, const char* value) { WriteSetting(Ini(), key, value); }

    // Replaces any earlier dialog, destroying it, so a loop can open a fresh dialog for each case
    // that reads the settings as they stand then.
    CCustomizeDialog& Open()
    {
        dialog_ = std::make_unique<CCustomizeDialog>(main_);
        dialog_->show();
        return *dialog_;
    }

    // A Real Time Clock window the main window knows as open.
    CRealTimeClockDialog& OpenRealTimeClock()
    {
        // Built on the fixture's fake clock, still counter and run state; setRealTimeClock makes
        // the main window know it as the open clock window, which is how dialog changes reach it.
        rtc_ = std::make_unique<CRealTimeClockDialog>(main_, RtcSources{clock_, counter_, state_});
        rtc_->showModeless();
        main_.setRealTimeClock(rtc_.get());
        return *rtc_;
    }

    // Clicks the control's centre so the click goes through Qt's real mouse path; a missing
    // control fails the current test, with the id in the message.
    void Click(int id)
    {
        QWidget* control = dialog_->control(id);
        ASSERT_NE(control, nullptr) << id;
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }

    QString Text(int id) const { return dialog_->text(id); }

    FakeProgramContext main_{PentiumDump()};
    QTemporaryDir files_;
    FakeClock clock_;
    StillCounter counter_;
    RtcRunState state_;
    std::unique_ptr<CRealTimeClockDialog> rtc_;
    std::unique_ptr<CCustomizeDialog> dialog_;

    // Every file request in order, so a test can check the options of the last one.
    std::vector<FileRequest> fileRequests_;
    QString nextFile_;
    // How many times the colour chooser was opened, cancelled choices included.
    int colorRequests_ = 0;
    QColor nextColor_;
};

// The interval list after its first entry: 100 ... 900, then 1000 ... 10000.
std::vector<std::string> FixedIntervals()
{
    // Nine entries from 100 to 900 in steps of 100, then ten from 1000 to 10000 in steps of 1000:
    // 19 in all, 20 with the current value in front.
    std::vector<std::string> entries;
    for (int ms = 100; ms < 1000; ms += 100) entries.push_back(std::to_string(ms));
    for (int ms = 1000; ms <= 10000; ms += 1000) entries.push_back(std::to_string(ms));
    return entries;
}

// Reads each entry through lbText in list order, so the comparison also checks the order.
std::vector<std::string> ListEntries(ui::ComboBox* list)
{
    std::vector<std::string> entries;
    entries.reserve(static_cast<size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i) entries.push_back(list->lbText(i).toStdString());
    return entries;
}

// Compares all three panel colours at once; the argument order, grid then on then off, matches the
// order of the Rgb arguments in the calls below.
bool SameColors(const LcdColors& colors, uint32_t grid, uint32_t on, uint32_t off)
{
    return colors.grid == grid && colors.on == on && colors.off == off;
}

// Without a settings file the dialog shows the defaults: no picture, a 480 x 390 window, the
// palette's window text colour, yellow on, grey off and a black grid; opening must neither create
// the file nor touch the background.
TEST_F(CustomizeTest, StartsFromDefaultsWithoutWritingAnything)
{
    CCustomizeDialog& dialog = Open();
    const uint32_t system = SystemWindowTextColor();
    const QColor systemColour = QGuiApplication::palette().color(QPalette::WindowText);

    EXPECT_EQ(Text(IDC_PICTURE_PATH), "");
    EXPECT_EQ(Text(IDC_PICTURE_SIZE), "");
    EXPECT_EQ(Text(IDC_WINDOW_SIZE), "480 x 390");
    // Colour texts put spaces inside the parentheses, as in "RGB( 255, 255, 0 )".
    EXPECT_EQ(Text(IDC_TEXT_COLOR), QStringLiteral("RGB( %1, %2, %3 )")
                                        .arg(systemColour.red())
                                        .arg(systemColour.green())
                                        .arg(systemColour.blue()));
    EXPECT_EQ(main_.textColor(), system);
    EXPECT_EQ(Text(IDC_LCD_ON_COLOR), "RGB( 255, 255, 0 )");
    EXPECT_EQ(Text(IDC_LCD_OFF_COLOR), "RGB( 64, 64, 64 )");
    EXPECT_EQ(Text(IDC_LCD_GRID_COLOR), "RGB( 0, 0, 0 )");
    EXPECT_FALSE(dialog.isChecked(IDC_GRAY));
    EXPECT_TRUE(dialog.isControlEnabled(IDC_GRAY));
    EXPECT_TRUE(dialog.isChecked(IDC_NO_LOAD));
    EXPECT_FALSE(dialog.isChecked(IDC_WITH_LOAD));
    EXPECT_TRUE(dialog.isChecked(IDC_TOP_MOST));
    EXPECT_TRUE(SameColors(dialog.Preview()->Panel().Colors(), Rgb(0, 0, 0), Rgb(255, 255, 0),
                           Rgb(64, 64, 64)));
    EXPECT_TRUE(main_.backgroundCalls().empty());
    EXPECT_FALSE(QFile::exists(Ini()));
}

TEST_F(CustomizeTest, StartsFromTheSettings)
{
    // Bmp8 writes the six-colour picture as an 8-bit palette BMP, which the dialog reports below
    // as 3 x 2 x 8.
    ASSERT_TRUE(WriteBytes(Path("palette.bmp"), Bmp8(SixColours())));
    Set("BackgroundImage", Path("palette.bmp").toLocal8Bit().constData());
    Set("Gray", "1");
    // Colours are stored as decimal numbers with red in the low byte: 255 reads as red, 65280 as
    // green and 16711680 as blue, as the texts below show.
    Set("TextColor", "255");
    Set("LcdOn", "16711680");
    Set("LcdOff", "");
    Set("LcdGrid", "65280");
    // A stored 2 still checks With Load, although clicking With Load writes 1.
    Set("MethodType", "2");
    Set("TopMost", "0");

    CCustomizeDialog& dialog = Open();
    EXPECT_EQ(Text(IDC_PICTURE_PATH), Path("palette.bmp"));
    EXPECT_EQ(Text(IDC_PICTURE_SIZE), "3 x 2 x 8");
    EXPECT_TRUE(dialog.isChecked(IDC_GRAY));
    EXPECT_FALSE(dialog.isControlEnabled(IDC_GRAY));  // only 24-bit pictures turn grey
    EXPECT_EQ(Text(IDC_TEXT_COLOR), "RGB( 255, 0, 0 )");
    EXPECT_EQ(main_.textColor(), Rgb(255, 0, 0));
    EXPECT_EQ(Text(IDC_LCD_ON_COLOR), "RGB( 0, 0, 255 )");
    EXPECT_EQ(Text(IDC_LCD_OFF_COLOR), "RGB( 64, 64, 64 )");  // empty reads as the default
    EXPECT_EQ(Text(IDC_LCD_GRID_COLOR), "RGB( 0, 255, 0 )");
    EXPECT_TRUE(SameColors(dialog.Preview()->Panel().Colors(), Rgb(0, 255, 0), Rgb(0, 0, 255),
                           Rgb(64, 64, 64)));
    EXPECT_TRUE(dialog.isChecked(IDC_WITH_LOAD));
    EXPECT_FALSE(dialog.isChecked(IDC_NO_LOAD));
    EXPECT_FALSE(dialog.isChecked(IDC_TOP_MOST));
    // Opening applies nothing to the background.
    EXPECT_TRUE(main_.backgroundCalls().empty());
}

// Size texts read width x height x bit depth, and BMP, PNG and JPG files written from the same
// picture all report 24 bits; a file that does not decode, a missing file and the path "#150" give
// an empty size yet leave Gray enabled.
TEST_F(CustomizeTest, PictureSizeOfTheStoredPicture)
{
    ASSERT_TRUE(WritePicture(Path("true.bmp"), Plain(5, 4, qRgb(1, 2, 3)), "BMP"));
    ASSERT_TRUE(WritePicture(Path("true.png"), Plain(7, 3, qRgb(1, 2, 3)), "PNG"));
    ASSERT_TRUE(WritePicture(Path("true.jpg"), Plain(9, 8, qRgb(1, 2, 3)), "JPG"));
    ASSERT_TRUE(WriteBytes(Path("broken.png"), "not a picture"));
    struct Case {
        QString path;
        const char* sizeText;
        bool grayEnabled;
    };
    const Case cases[] = {
        {Path("true.bmp"), "5 x 4 x 24", true}, {Path("true.png"), "7 x 3 x 24", true},
        {Path("true.jpg"), "9 x 8 x 24", true}, {Path("broken.png"), "", true},
        {Path("absent.png"), "", true},         {"#150", "", true},
    };
    // Each pass writes the path and opens a fresh dialog, so every case is read at open time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Set("BackgroundImage", c.path.toLocal8Bit().constData());
        CCustomizeDialog& dialog = Open();
        EXPECT_EQ(Text(IDC_PICTURE_PATH), c.path);
        EXPECT_EQ(Text(IDC_PICTURE_SIZE), c.sizeText);
        EXPECT_EQ(dialog.isControlEnabled(IDC_GRAY), c.grayEnabled);
    }
}

// The first entry is the stored interval when it is a positive number and 1000 otherwise: zero,
// negative, non-numeric, empty and absent all give 1000, and a stored 100 shows twice, first and
// second.
TEST_F(CustomizeTest, IntervalListStartsWithTheCurrentValue)
{
    struct Case {
        const char* stored;  // null: the key is absent
        const char* first;
    };
    const Case cases[] = {
        {"250", "250"}, {"3000", "3000"}, {"100", "100"}, {"0", "1000"},
        {"-5", "1000"}, {"abc", "1000"},  {"", "1000"},   {nullptr, "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // Removing the file lets the absent case really have no key.
        QFile::remove(Ini());
        if (c.stored) Set("IntervalTime", c.stored);
        Open();
        ui::ComboBox* list = dialog_->comboBox(IDC_INTERVAL);
        ASSERT_NE(list, nullptr);
        std::vector<std::string> expected{c.first};
        for (const std::string& entry : FixedIntervals()) expected.push_back(entry);
        EXPECT_EQ(ListEntries(list), expected);
        EXPECT_EQ(list->count(), 20);
        // The current value, the first entry, starts selected.
        EXPECT_EQ(list->curSel(), 0);
    }
}

// Every choice writes BackgroundImage and applies it once with the current Gray state; a file that
// does not decode still has its path written, shown and applied, but the size text and Gray's
// enabled state stay as the previous choice left them.
TEST_F(CustomizeTest, SelectFileWritesThePathAndAppliesIt)
{
    ASSERT_TRUE(WritePicture(Path("true.bmp"), Plain(4, 3, qRgb(9, 8, 7)), "BMP"));
    ASSERT_TRUE(WriteBytes(Path("palette.bmp"), Bmp8(Plain(6, 5, qRgb(9, 8, 7)))));
    ASSERT_TRUE(WritePicture(Path("true.png"), Plain(2, 9, qRgb(9, 8, 7)), "PNG"));
    ASSERT_TRUE(WritePicture(Path("photo.jpeg"), Plain(8, 8, qRgb(9, 8, 7)), "JPG"));
    ASSERT_TRUE(WriteBytes(Path("junk.png"), "junk"));
    struct Case {
        const char* name;
        const char* sizeText;  // after the choice
        bool grayEnabled;      // after the choice
    };
    // In this order: a failed probe keeps what the previous choice showed.
    const Case cases[] = {
        {"true.bmp", "4 x 3 x 24", true}, {"palette.bmp", "6 x 5 x 8", false},
        {"junk.png", "6 x 5 x 8", false}, {"true.png", "2 x 9 x 24", true},
        {"junk.png", "2 x 9 x 24", true}, {"photo.jpeg", "8 x 8 x 24", true},
    };
    CCustomizeDialog& dialog = Open();
    // Gray is turned on before any choice, so every background call carries gray 1, even after an
    // 8-bit picture disables the box.
    Click(IDC_GRAY);  // grey on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextFile_ = Path(c.name);
        const std::size_t calls = main_.backgroundCalls().size();
        Click(IDC_SELECT_FILE);
        EXPECT_EQ(Key("BackgroundImage"), nextFile_.toStdString());
        EXPECT_EQ(Text(IDC_PICTURE_PATH), nextFile_);
        EXPECT_EQ(Text(IDC_PICTURE_SIZE), c.sizeText);
        EXPECT_EQ(dialog.isControlEnabled(IDC_GRAY), c.grayEnabled);
        ASSERT_EQ(main_.backgroundCalls().size(), calls + 1);
        EXPECT_EQ(main_.backgroundCalls().back().path, nextFile_);
        EXPECT_EQ(main_.backgroundCalls().back().gray, 1);
    }

    // Only the last request is checked: an open, not save, dialog with no default suffix and the
    // filters in this order.
    ASSERT_FALSE(fileRequests_.empty());
    const FileRequest& request = fileRequests_.back();
    EXPECT_FALSE(request.save);
    EXPECT_TRUE(request.defaultSuffix.isEmpty());
    const QStringList filters{
        "Supported Image Files (*.bmp *.png *.jpg *.jpeg)",
        "BMP (*.bmp)",
        "PNG (*.png)",
        "JPEG (*.jpg *.jpeg)",
        "All Files (*)",
    };
    EXPECT_EQ(request.filters, filters);
}

// Each chooser is still opened once, one file request and four colour requests, but a cancelled
// answer writes nothing, applies nothing, changes no text and leaves the dialog open.
TEST_F(CustomizeTest, CancelledChoicesChangeNothing)
{
    CCustomizeDialog& dialog = Open();
    nextFile_.clear();
    nextColor_ = QColor();
    for (int id : {IDC_SELECT_FILE, IDC_SELECT_TEXT_COLOR, IDC_SELECT_LCD_ON, IDC_SELECT_LCD_OFF,
                   IDC_SELECT_LCD_GRID}) {
        SCOPED_TRACE(id);
        Click(id);
    }
    EXPECT_EQ(fileRequests_.size(), 1u);
    EXPECT_EQ(colorRequests_, 4);
    EXPECT_FALSE(QFile::exists(Ini()));
    EXPECT_TRUE(main_.backgroundCalls().empty());
    EXPECT_EQ(Text(IDC_LCD_ON_COLOR), "RGB( 255, 255, 0 )");
    EXPECT_TRUE(dialog.isVisible());
}

// Each click writes "1" or "0" and applies the stored path again with the new value; the path need
// not exist for it to be applied.
TEST_F(CustomizeTest, GrayBoxWritesAndApplies)
{
    Set("BackgroundImage", "/pictures/stone.png");
    CCustomizeDialog& dialog = Open();
    Click(IDC_GRAY);
    EXPECT_TRUE(dialog.isChecked(IDC_GRAY));
    EXPECT_EQ(Key("Gray"), "1");
    ASSERT_EQ(main_.backgroundCalls().size(), 1u);
    EXPECT_EQ(main_.backgroundCalls().back().path, "/pictures/stone.png");
    EXPECT_EQ(main_.backgroundCalls().back().gray, 1);

    Click(IDC_GRAY);
    EXPECT_EQ(Key("Gray"), "0");
    ASSERT_EQ(main_.backgroundCalls().size(), 2u);
    EXPECT_EQ(main_.backgroundCalls().back().gray, 0);
}

TEST_F(CustomizeTest, TextColourWritesAndApplies)
{
    Open();
    nextColor_ = QColor(10, 20, 30);
    Click(IDC_SELECT_TEXT_COLOR);
    EXPECT_EQ(Key("TextColor"), "1971210");  // 10 + 20 x 256 + 30 x 65536
    EXPECT_EQ(Text(IDC_TEXT_COLOR), "RGB( 10, 20, 30 )");
    EXPECT_EQ(main_.textColor(), Rgb(10, 20, 30));
    // Choosing one colour writes only its key.
    EXPECT_EQ(Key("LcdOn"), std::nullopt);
}

// Each button writes only its own key and updates its text and the matching colour in the preview;
// with the clock window open its panel takes the same three colours.
TEST_F(CustomizeTest, LcdColourButtonsWriteTheirKey)
{
    struct Case {
        int button;
        const char* key;
        int text;
        LcdColors expected;  // in the preview
    };
    const uint32_t chosen = Rgb(1, 2, 3);
    const Case cases[] = {
        {IDC_SELECT_LCD_ON, "LcdOn", IDC_LCD_ON_COLOR, {Rgb(0, 0, 0), chosen, Rgb(64, 64, 64)}},
        {IDC_SELECT_LCD_OFF, "LcdOff", IDC_LCD_OFF_COLOR, {Rgb(0, 0, 0), Rgb(255, 255, 0), chosen}},
        {IDC_SELECT_LCD_GRID,
         "LcdGrid",
         IDC_LCD_GRID_COLOR,
         {chosen, Rgb(255, 255, 0), Rgb(64, 64, 64)}},
    };
    for (const bool rtcOpen : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.key << (rtcOpen ? " with" : " without") << " the clock window");
            // Removing the file lets the other two keys be checked as absent.
            QFile::remove(Ini());
            // The clock window is opened before the dialog; on each pass a fresh one replaces the
            // last.
            CRealTimeClockDialog* rtc = rtcOpen ? &OpenRealTimeClock() : nullptr;
            CCustomizeDialog& dialog = Open();
            nextColor_ = QColor(1, 2, 3);
            Click(c.button);
            EXPECT_EQ(Key(c.key), "197121");  // 1 + 2 x 256 + 3 x 65536
            for (const char* other : {"LcdOn", "LcdOff", "LcdGrid"}) {
                if (std::string(other) != c.key) {
                    EXPECT_EQ(Key(other), std::nullopt) << other;
                }
            }
            EXPECT_EQ(Text(c.text), "RGB( 1, 2, 3 )");
            const LcdColors& e = c.expected;
            EXPECT_TRUE(SameColors(dialog.Preview()->Panel().Colors(), e.grid, e.on, e.off));
            if (rtc) {
                EXPECT_TRUE(SameColors(rtc->panel()->Panel().Colors(), e.grid, e.on, e.off));
            }
        }
    }
}

// Preset i answers to IDC_PRESET_1 + i, so the preset ids must be consecutive. Each preset panel
// shows "*" in its own colours, and clicking it writes all three keys and updates the texts, the
// preview and the open clock window.
TEST_F(CustomizeTest, PresetsSetTheThreeColours)
{
    // Grid, on and off as red, green, blue.
    struct Case {
        int grid[3];
        int on[3];
        int off[3];
    };
    const Case presets[10] = {
        {{0, 0, 0}, {255, 255, 0}, {64, 64, 64}},    {{0, 0, 0}, {0, 255, 0}, {64, 64, 64}},
        {{0, 0, 0}, {255, 255, 50}, {103, 103, 30}}, {{0, 0, 0}, {0, 255, 50}, {0, 103, 30}},
        {{0, 0, 0}, {60, 0, 255}, {30, 0, 103}},     {{0, 0, 0}, {255, 181, 63}, {103, 64, 23}},
        {{0, 0, 0}, {255, 60, 0}, {103, 30, 0}},     {{255, 140, 0}, {0, 0, 0}, {223, 123, 0}},
        {{172, 229, 0}, {0, 0, 0}, {150, 200, 0}},   {{0, 255, 128}, {0, 0, 0}, {0, 200, 80}},
    };
    auto colour = [](const int(&rgb)[3]) { return Rgb(rgb[0], rgb[1], rgb[2]); };
    auto text = [](const int(&rgb)[3]) {
        return QStringLiteral("RGB( %1, %2, %3 )").arg(rgb[0]).arg(rgb[1]).arg(rgb[2]);
    };

    CRealTimeClockDialog& rtc = OpenRealTimeClock();
    CCustomizeDialog& dialog = Open();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(testing::Message() << "preset " << i + 1);
        const Case& p = presets[i];
        const uint32_t grid = colour(p.grid), on = colour(p.on), off = colour(p.off);
        // Each panel shows its own set.
        ASSERT_NE(dialog.Preset(i), nullptr);
        EXPECT_EQ(dialog.Preset(i)->Text(), "*");
        EXPECT_TRUE(SameColors(dialog.Preset(i)->Panel().Colors(), grid, on, off));

        Click(IDC_PRESET_1 + i);
        // Keys hold the decimal value of the Rgb colour, as for the single colour buttons.
        EXPECT_EQ(Key("LcdGrid"), std::to_string(grid));
        EXPECT_EQ(Key("LcdOn"), std::to_string(on));
        EXPECT_EQ(Key("LcdOff"), std::to_string(off));
        EXPECT_EQ(Text(IDC_LCD_GRID_COLOR), text(p.grid));
        EXPECT_EQ(Text(IDC_LCD_ON_COLOR), text(p.on));
        EXPECT_EQ(Text(IDC_LCD_OFF_COLOR), text(p.off));
        EXPECT_TRUE(SameColors(dialog.Preview()->Panel().Colors(), grid, on, off));
        EXPECT_TRUE(SameColors(rtc.panel()->Panel().Colors(), grid, on, off));
    }
}

// Clear writes BackgroundImage, TextColor and Gray as empty values rather than removing them,
// leaves LcdOn and IntervalTime alone, falls back to the system text colour and applies one
// background call with an empty path and gray 0.
TEST_F(CustomizeTest, ClearRemovesPictureTextColourAndGray)
{
    ASSERT_TRUE(WritePicture(Path("true.png"), Plain(2, 2, qRgb(9, 8, 7)), "PNG"));
    Set("BackgroundImage", Path("true.png").toLocal8Bit().constData());
    Set("Gray", "1");
    Set("TextColor", "255");
    Set("LcdOn", "16711680");
    Set("IntervalTime", "300");
    CCustomizeDialog& dialog = Open();
    ASSERT_EQ(Text(IDC_PICTURE_SIZE), "2 x 2 x 24");

    Click(IDC_CLEAR);
    EXPECT_EQ(Key("BackgroundImage"), "");
    EXPECT_EQ(Key("TextColor"), "");
    EXPECT_EQ(Key("Gray"), "");
    EXPECT_EQ(Key("LcdOn"), "16711680");
    EXPECT_EQ(Key("IntervalTime"), "300");
    EXPECT_EQ(Text(IDC_PICTURE_PATH), "");
    EXPECT_EQ(Text(IDC_PICTURE_SIZE), "");
    EXPECT_FALSE(dialog.isChecked(IDC_GRAY));
    EXPECT_EQ(Text(IDC_TEXT_COLOR), ColorRefText(SystemWindowTextColor()));
    EXPECT_EQ(main_.textColor(), SystemWindowTextColor());
    ASSERT_EQ(main_.backgroundCalls().size(), 1u);
    EXPECT_EQ(main_.backgroundCalls().back().path, "");
    EXPECT_EQ(main_.backgroundCalls().back().gray, 0);
    EXPECT_EQ(Text(IDC_LCD_ON_COLOR), "RGB( 0, 0, 255 )");
}

// A selection writes the interval and sets both the clock window's interval and its timer
// interval.
TEST_F(CustomizeTest, IntervalChoiceWritesAndReachesTheClockWindow)
{
    Set("IntervalTime", "250");
    CRealTimeClockDialog& rtc = OpenRealTimeClock();
    ASSERT_EQ(rtc.interval(), 250);
    Open();
    ui::ComboBox* list = dialog_->comboBox(IDC_INTERVAL);
    ASSERT_NE(list, nullptr);
    list->setFocus();
    // The first entry is the stored 250, so Down moves from index 0 to index 1, the fixed "100".
    QTest::keyClick(list, Qt::Key_Down);  // the user picks the next entry, "100"
    EXPECT_EQ(list->curSel(), 1);
    EXPECT_EQ(Key("IntervalTime"), "100");
    EXPECT_EQ(rtc.interval(), 100);
    EXPECT_EQ(rtc.timerInterval(), 100);

    // setCurSel alone sends no notice, so the selection change is sent by hand; index 19 is the
    // last entry, "10000".
    list->setCurSel(19);
    dialog_->sendCommand(IDC_INTERVAL, ui::kSelChange);
    EXPECT_EQ(Key("IntervalTime"), "10000");
    EXPECT_EQ(rtc.timerInterval(), 10000);
}

// No Load writes 0 and With Load writes 1; the clock window's method follows only when one is
// open.
TEST_F(CustomizeTest, MethodRadiosWriteAndReachTheClockWindow)
{
    for (const bool rtcOpen : {false, true}) {
        SCOPED_TRACE(rtcOpen ? "with the clock window" : "without the clock window");
        QFile::remove(Ini());
        CRealTimeClockDialog* rtc = rtcOpen ? &OpenRealTimeClock() : nullptr;
        CCustomizeDialog& dialog = Open();
        Click(IDC_WITH_LOAD);
        EXPECT_TRUE(dialog.isChecked(IDC_WITH_LOAD));
        EXPECT_EQ(Key("MethodType"), "1");
        if (rtc) {
            EXPECT_EQ(rtc->method(), 1);
        }
        Click(IDC_NO_LOAD);
        EXPECT_TRUE(dialog.isChecked(IDC_NO_LOAD));
        EXPECT_EQ(Key("MethodType"), "0");
        if (rtc) {
            EXPECT_EQ(rtc->method(), 0);
        }
    }
}

// Top most starts on in both windows, and each click flips the key and the clock window together.
TEST_F(CustomizeTest, TopMostWritesAndReachesTheClockWindow)
{
    CRealTimeClockDialog& rtc = OpenRealTimeClock();
    ASSERT_TRUE(rtc.isTopMost());
    CCustomizeDialog& dialog = Open();
    Click(IDC_TOP_MOST);
    EXPECT_FALSE(dialog.isChecked(IDC_TOP_MOST));
    EXPECT_EQ(Key("TopMost"), "0");
    EXPECT_FALSE(rtc.isTopMost());
    Click(IDC_TOP_MOST);
    EXPECT_EQ(Key("TopMost"), "1");
    EXPECT_TRUE(rtc.isTopMost());
}

// The help button shows one OK message with the caption "Kestrix" in the main window's language
// and writes no settings.
TEST_F(CustomizeTest, MethodHelpInBothLanguages)
{
    struct Case {
        Language language;
        const char* text;
    };
    const Case cases[] = {
        {Language::Japanese,
         "クロックが正確に測定できない場合のみ With Load を選択してください。\r\n"
         "若干負荷は増えますが、クロックが正確に測定できるようになるはずです。"},
        {Language::English,
         "Only when clock cannot measure correctly, Please choose With Load.\r\n"
         "Although load increases a little, clock can measure correctly."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        main_.setLanguage(c.language);
        ui::clearShownMessages();
        Open();
        Click(IDC_METHOD_HELP);
        ASSERT_EQ(ui::shownMessages().size(), 1u);
        const ui::Message& message = ui::shownMessages().front();
        EXPECT_EQ(message.text, QString::fromUtf8(c.text));
        EXPECT_EQ(message.caption, "Kestrix");
        EXPECT_EQ(message.buttons, ui::MessageButtons::Ok);
    }
    EXPECT_FALSE(QFile::exists(Ini()));
}

// The preview text is 117 characters, and each ScrollStep moves the first three to the end: after
// two steps "CPUMMX" sits at the tail, from index 111 = 117 - 6.
TEST_F(CustomizeTest, PreviewScrollsUpThreeCharactersAtATime)
{
    CCustomizeDialog& dialog = Open();
    CLcdControl* preview = dialog.Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Text().size(), 117u);
    EXPECT_EQ(preview->Panel().LineCount(), 2);
    EXPECT_EQ(preview->Panel().ColumnCount(), 3);
    EXPECT_EQ(preview->Text().substr(0, 6), "CPUMMX");
    preview->ScrollStep();
    EXPECT_EQ(preview->Text().substr(0, 6), "MMXSSE");
    preview->ScrollStep();
    EXPECT_EQ(preview->Text().substr(0, 6), "SSEHTT");
    EXPECT_EQ(preview->Text().substr(111), "CPUMMX");
    // Large glyphs: 3 columns of 22 and 2 lines of 30 pixels inside a 2-pixel border.
    EXPECT_EQ(preview->size(), QSize(70, 64));
    EXPECT_EQ(dialog.Preset(0)->size(), QSize(26, 34));
}

// Escape rejects the dialog and closes it without creating the settings file.
TEST_F(CustomizeTest, EscapeClosesWithoutWriting)
{
    CCustomizeDialog& dialog = Open();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(Ini()));
}

}  // namespace
