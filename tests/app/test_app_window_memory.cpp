// The window keeps only what it paints: once a background picture is the window's brush,
// the loaded file's pixels are not kept beside it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPixmap>

#include "main_dialog.h"
#include "support/program_rig.h"

namespace {

TEST(WindowMemory, BackgroundPictureIsKeptOnceAsTheBrush)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    const QString path = machine.path("back.bmp");
    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(QColor(10, 120, 200));
    ASSERT_TRUE(picture.save(path, "BMP"));

    ASSERT_TRUE(window->ApplyBackground(path, 0));
    EXPECT_TRUE(window->background().image().IsNull());
    EXPECT_EQ(window->background().bitmap().size(), QSize(64, 48));
    // Still painted: a corner of the client area that no control covers.
    const QImage shown = window->client()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(10, 120, 200));

    // Grey, from the same file: the picture is read again, then dropped again.
    ASSERT_TRUE(window->ApplyBackground(path, 1));
    EXPECT_TRUE(window->background().image().IsNull());
    const QColor grey = window->client()->grab().toImage().pixelColor(1, 1);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
}

}  // namespace
