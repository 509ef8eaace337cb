// A background picture that cannot be used is said when the window starts, not silently
// dropped: the file is gone, or it is no picture.
#include <gtest/gtest.h>

#include <QFile>

#include "main_dialog.h"
#include "support/program_rig.h"
#include "ui/message_box.h"

namespace {

std::vector<ui::Message> BackgroundMessages()
{
    std::vector<ui::Message> found;
    for (const ui::Message& m : ui::shownMessages()) {
        if (m.text.contains("background picture")) found.push_back(m);
    }
    return found;
}

TEST(BackgroundMessage, UnusableFileIsSaidAtStart)
{
    struct Case {
        const char* what;
        const char* file;  // written with text when not null
        const char* reason;
    };
    const Case cases[] = {
        {"not a picture", "notes.bmp", "not a picture"},
        {"gone", nullptr, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppRig machine(rig::Northwood());
        const QString picture = machine.path(c.file ? c.file : "gone.png");
        if (c.file) {
            QFile f(picture);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("just some words\n");
        }
        QFile ini(machine.path("Kestrix.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Setting]\r\nBackgroundImage=" + QFile::encodeName(picture) + "\r\n");
        ini.close();

        auto window = machine.Start();
        const std::vector<ui::Message> said = BackgroundMessages();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(said[0].text.contains(picture)) << said[0].text.toStdString();
        EXPECT_TRUE(said[0].text.contains(c.reason)) << said[0].text.toStdString();
    }
}

TEST(BackgroundMessage, NoPictureSetSaysNothing)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    EXPECT_TRUE(BackgroundMessages().empty());
}

// Customize hands the chosen file to the main window, which says when it is no picture.
TEST(BackgroundMessage, ChosenFileThatIsNoPictureIsSaid)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    const QString notes = machine.path("notes.jpg");
    QFile f(notes);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no picture here\n");
    f.close();
    EXPECT_FALSE(window->ApplyBackground(notes, 0));
    const std::vector<ui::Message> said = BackgroundMessages();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].text.contains("not a picture")) << said[0].text.toStdString();
    // Clearing the picture says nothing.
    EXPECT_FALSE(window->ApplyBackground(QString(), 0));
    EXPECT_EQ(BackgroundMessages().size(), 1u);
}

}  // namespace
