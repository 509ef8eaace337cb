// The About box: its panel texts line by line, the scrolling acknowledgements, the
// layout and the LCD colours.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "corvane/sysinfo.h"
#include "display/about_dialog.h"
#include "display/about_text.h"
#include "display/lcd_control.h"
#include "model/settings.h"
#include "support/dump_text.h"
#include "support/fake_program_context.h"

namespace {

// Cuts the text into 36-character rows, the panels' column count. A short last piece is kept as
// is, so a text whose length is not a multiple of 36 shows up as a short final line and fails the
// comparisons.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size(); at += 36) lines.push_back(text.substr(at, 36));
    return lines;
}

// The same 0x00BBGGRR unpacking as LcdRgb. It turns the colours the settings hold into the qRgb
// that a grabbed pixel should have.
QRgb Rgb(uint32_t color)
{
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

// Labels sit at the left and values at the right of 36 columns. The two arguments fill the version
// line and the engine-date line; the other five lines are fixed.
TEST(AboutText, UpperLinesInTheirColumns)
{
    // clang-format off
    const std::vector<std::string> want = {
        "Author                        Oriwen",
        "Modified                            ",
        "Version                    2.3.1.999",
        "Kestrix                   2003/11/22",
        "libCorvane.so                  1/2/3",
        "                         MIT License",
        "          Copyright (c) 2026 Arvelle",
    };
    // clang-format on
    EXPECT_EQ(Lines(AboutUpperText("2.3.1.999", "1/2/3")), want);
}

// Values that are too long are cut so that the text stays 7 x 36 = 252 characters: the version
// keeps the first 24 characters of its value, and the engine date keeps its first 10, with the
// time dropped.
TEST(AboutText, OverlongValuesKeepTheColumns)
{
    const std::string text = AboutUpperText("2.3.1.123456789012345678901234", "2003/11/22 12:00");
    ASSERT_EQ(text.size(), 252u);
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(lines[2], "Version     2.3.1.123456789012345678");
    EXPECT_EQ(lines[4], "libCorvane.so             2003/11/22");
}

TEST(AboutText, LowerThirteenLines)
{
    const std::string text = AboutLowerText();
    ASSERT_EQ(text.size(), 468u);
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(lines[0], "[ Special Thanks ]                  ");
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i][0], ' ');  // names start after one blank
        EXPECT_NE(lines[i][1], ' ');
    }
    EXPECT_EQ(lines[5], std::string(36, ' '));
    EXPECT_EQ(lines[6], "[ Reference ]                       ");
    EXPECT_EQ(lines[7], " https://www.arvelle.example/       ");
    EXPECT_EQ(lines[8][0], ' ');
    EXPECT_NE(lines[8].find("https://"), std::string::npos);
    EXPECT_EQ(lines[9], " Intel                              ");
    EXPECT_EQ(lines[10], " AMD                                ");
    EXPECT_EQ(lines[11], " VIA                                ");
    EXPECT_EQ(lines[12], std::string(36, ' '));
}

// A minimal replay dump with a vendor, leaf 1 and a 1000 MHz counter rate, for the fake context
// behind each About box test.
std::string PlainDump()
{
    DumpText d;
    d.Vendor("GenuineIntel", 1).Leaf(1, 0x6B1, 0, 0, 1u << 4).TscHz(1000e6);
    return d.str();
}

// SetUp builds a fresh context. Open gives the dialog the main window as its parent and shows it
// without a modal loop, so a test can inspect it straight away. TearDown deletes the dialog before
// the context, since the dialog was built from *m_main.
class AboutBox : public testing::Test {
protected:
    void SetUp() override { m_main = std::make_unique<FakeProgramContext>(PlainDump()); }
    void Open()
    {
        m_about = new CAboutDialog(*m_main, m_main->mainWindow());
        m_about->show();  // as doModal does, without waiting
    }
    void TearDown() override
    {
        // If the dialog was never opened or is already gone, the QPointer is null and this delete
        // does nothing, so TearDown may run twice.
        delete m_about.data();
        m_main.reset();
    }

    std::unique_ptr<FakeProgramContext> m_main;
    QPointer<CAboutDialog> m_about;
};

// The version comes from the main window's text, not from the AboutUpperText default, and the
// engine date from the replay's SI_ENGINE_DATE, which must be 10 characters to fill the right
// column exactly. The upper panel uses the small sheet 152 and does not scroll.
TEST_F(AboutBox, UpperPanelShowsVersionAndDates)
{
    Open();
    const std::string engineDate = m_main->replay().String(SI_ENGINE_DATE);
    ASSERT_EQ(engineDate.size(), 10u);
    // clang-format off
    const std::vector<std::string> want = {
        "Author                        Oriwen",
        "Modified                            ",
        "Version                     2.3.1.31",  // the main window's version text
        "Kestrix                   2003/11/22",
        "libCorvane.so             " + engineDate,
        "                         MIT License",
        "          Copyright (c) 2026 Arvelle",
    };
    // clang-format on
    const CLcdControl& upper = *m_about->mainPanel();
    EXPECT_EQ(Lines(upper.Text()), want);
    EXPECT_EQ(upper.Panel().LineCount(), 7);
    EXPECT_EQ(upper.Panel().ColumnCount(), 36);
    EXPECT_EQ(upper.Panel().Sheet(), 152);
    EXPECT_FALSE(upper.Panel().IsScrolling());
    EXPECT_EQ(m_about->windowTitle(), "About Kestrix");
}

// The panel shows 12 of the 13 lines. Each ScrollStep moves the text up one line and puts the top
// line at the end, so after tick t the first line is lines[t % 13]; after 13 steps the whole text
// is back where it started.
TEST_F(AboutBox, LowerPanelScrollsUpOneLinePerTick)
{
    Open();
    CLcdControl& lower = *m_about->subPanel();
    const std::vector<std::string> lines = Lines(AboutLowerText());
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lower.Panel().LineCount(), 12);
    EXPECT_EQ(lower.Panel().ColumnCount(), 36);
    EXPECT_TRUE(lower.Panel().IsScrolling());
    EXPECT_EQ(lower.Panel().ScrollMode(), ScrollUp);
    EXPECT_EQ(lower.Text().substr(0, 36), "[ Special Thanks ]                  ");

    for (int tick = 1; tick <= 13; ++tick) {
        SCOPED_TRACE(tick);
        lower.ScrollStep();
        EXPECT_EQ(lower.Text().substr(0, 36), lines[tick % 13]);
        EXPECT_EQ(lower.Text().size(), 468u);
    }
    EXPECT_EQ(lower.Text(), AboutLowerText());  // a whole turn
}

TEST_F(AboutBox, PanelsAndBoxSizes)
{
    Open();
    EXPECT_EQ(m_about->mainPanel()->geometry(), QRect(0, 0, 400, 109));
    // Two pixels below the upper panel's 105-pixel client height.
    EXPECT_EQ(m_about->subPanel()->geometry(), QRect(0, 107, 400, 185));
    EXPECT_EQ(m_about->client()->size(), QSize(405, 294));
}

// One settings case. A null text leaves the key unset and an empty text writes an empty value;
// both cases expect the same defaults.
struct AboutColors {
    const char* name;
    const char* grid;  // setting text; null: key missing
    const char* on;
    const char* off;
    uint32_t wantGrid;
    uint32_t wantOn;
    uint32_t wantOff;
};

// clang-format off
const AboutColors kAboutColors[] = {
    // name        grid      on         off        grid      on        off
    {"defaults",   nullptr,  nullptr,   nullptr,   0x000000, 0x00FFFF, 0x404040},
    {"empty",      "",       "",        "",        0x000000, 0x00FFFF, 0x404040},
    {"amber",      "0",      "4175359", "1523815", 0x000000, 0x3FB5FF, 0x174067},
    {"custom",     "8421376","65280",   "128",     0x808000, 0x00FF00, 0x000080},
};
// clang-format on

TEST_F(AboutBox, PanelColoursFromTheSettings)
{
    // SetUp runs again for each case, so every case gets a fresh context and settings file, and
    // TearDown at the end of the loop clears it. The fixture's own TearDown after the loop then
    // finds a null dialog and an empty context.
    for (const AboutColors& c : kAboutColors) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The settings are written before Open, so the new dialog sees them.
        Settings settings(m_main->settingsPath().toStdString());
        if (c.grid) settings.setText(SettingKey::LcdGrid, c.grid);
        if (c.on) settings.setText(SettingKey::LcdOn, c.on);
        if (c.off) settings.setText(SettingKey::LcdOff, c.off);
        Open();
        // "A" of "Author": row 1 lights dots 2 to 4 of 5. Small dots are 1 x 2 pixels
        // every 2 pixels from (1, 0) of an 11 x 15 cell.
        for (CLcdControl* panel : {m_about->mainPanel(), m_about->subPanel()}) {
            // grab renders the panel to a pixmap, and the contents origin skips any frame. OR-ing
            // in 0xFF000000 makes the alpha opaque, so only the colour is compared with qRgb.
            const QImage image = panel->grab().toImage();
            const QPoint origin = panel->contentsRect().topLeft();
            auto pixel = [&](int x, int y) {
                return image.pixel(origin + QPoint(x, y)) | 0xFF000000u;
            };
            if (panel == m_about->mainPanel()) {
                // With dots every 2 pixels from x = 1, x = 1 + 2 * 2 = 5 is the third dot of row
                // 1, lit in this glyph; x = 1 is the first dot, unlit.
                EXPECT_EQ(pixel(1 + 2 * 2, 0), Rgb(c.wantOn));
                EXPECT_EQ(pixel(1, 0), Rgb(c.wantOff));
            }
            // Pixel (0, 0) lies before the first dot column, so it shows the grid colour on both
            // panels. The lit and unlit probes depend on the upper panel's first letter, so only
            // that panel gets them.
            EXPECT_EQ(pixel(0, 0), Rgb(c.wantGrid));
        }
        TearDown();
    }
}

}  // namespace
