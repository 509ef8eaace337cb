// Message boxes without a screen, the test hook, and the program icon.
#include "resources/icon_128.h"
#include "ui/dialog_template.h"
#include "ui/message_box.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, OffscreenBoxesAreRecordedAndAnsweredWithTheirFirstButton)
{
    // These expectations assume a run without a display, where boxes are recorded and answered
    // instead of shown.
    ASSERT_TRUE(ui::messagesAreHeadless());
    // Clears messages left by earlier tests, so the counts below start from zero.
    ui::clearShownMessages();
    // Given only text and caption, the box defaults to an Ok button and no icon. The headless
    // answer is the first button.
    EXPECT_EQ(ui::messageBox(nullptr, "1193.182000 MHz", "QueryPerformanceFrequency"), ui::kIdOk);
    // With YesNo the first button is Yes, so the answer is kIdYes.
    EXPECT_EQ(ui::messageBox(nullptr, "Replace?", "Kestrix", ui::MessageButtons::YesNo,
                             ui::MessageIcon::Question),
              ui::kIdYes);
    EXPECT_EQ(ui::messageBox(nullptr, "Go on?", "Kestrix", ui::MessageButtons::OkCancel),
              ui::kIdOk);
    const std::vector<ui::Message>& shown = ui::shownMessages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "1193.182000 MHz");
    EXPECT_EQ(shown[0].caption, "QueryPerformanceFrequency");
    EXPECT_EQ(shown[0].buttons, ui::MessageButtons::Ok);
    EXPECT_EQ(shown[0].icon, ui::MessageIcon::None);
    EXPECT_EQ(shown[1].buttons, ui::MessageButtons::YesNo);
    EXPECT_EQ(shown[1].icon, ui::MessageIcon::Question);
    ui::clearShownMessages();
    EXPECT_TRUE(ui::shownMessages().empty());
}

// Texts written for a box end their lines with CR LF; on the terminal lines end in LF.
TEST(MessageBox, HeadlessTextGoesToStandardErrorWithLinuxLineEnds)
{
    ASSERT_TRUE(ui::messagesAreHeadless());
    ui::clearShownMessages();
    // The headless box writes "caption: text" to standard error, with each CR LF turned into LF
    // and a final LF added.
    testing::internal::CaptureStderr();
    ui::messageBox(nullptr, "The picture could not be saved.\r\n/tmp/shot.png", "Kestrix");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Kestrix: The picture could not be saved.\n/tmp/shot.png\n");
    ui::clearShownMessages();
}

TEST(MessageBox, HookChoosesTheAnswerAndSeesTheMessage)
{
    ui::clearShownMessages();
    ui::Message seen{};
    // The previous hook is kept and restored at the end, so later tests get the headless answers
    // again.
    ui::MessageHook previous = ui::setMessageHook([&](const ui::Message& message) {
        seen = message;
        return ui::kIdNo;
    });
    const QString text =
        "Only when clock cannot measure correctly, Please choose With Load.\r\n"
        "Although load increases a little, clock can measure correctly.";
    EXPECT_EQ(ui::messageBox(nullptr, text, "Kestrix", ui::MessageButtons::YesNo,
                             ui::MessageIcon::Warning),
              ui::kIdNo);
    // The hook receives the text unchanged, CR LF included. Only the standard error output
    // converts line ends.
    EXPECT_EQ(seen.text, text);  // line breaks as given
    EXPECT_EQ(seen.icon, ui::MessageIcon::Warning);
    // A message answered by the hook is still recorded.
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_EQ(ui::shownMessages()[0].caption, "Kestrix");
    ui::setMessageHook(previous);
    ui::clearShownMessages();
}

TEST(ProgramIcon, ChipIsDrawnAtEverySizeWithClearCorners)
{
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // Transparent outside the pins, an opaque blue die in the middle.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        // Samples the point at three eighths of the side, for example (6,6) at size 16 and (96,96)
        // at size 256. It must be opaque and bluer than it is red.
        const QColor centre = image.pixelColor(size * 3 / 8, size * 3 / 8);
        EXPECT_EQ(centre.alpha(), 255);
        EXPECT_GT(centre.blue(), centre.red());
    }
}

}  // namespace
