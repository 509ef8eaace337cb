// Pictures of the main window: Quick Save Image into temp.png and Save Image to a chosen
// PNG or BMP file, with the whole window (menu bar included) drawn afresh.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include <gtest/gtest.h>

#include "display/capture.h"
#include "display/customize_choosers.h"
#include "display/image_buffer.h"
#include "resources/dialog_102.h"
#include "resources/resource_ids.h"
#include "test_display_support.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/message_box.h"

namespace {

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFileChooserHook([this](const FileRequest& request) {
            requests_.push_back(request);
            return nextFile_;
        });
        ui::setMessageHook([](const ui::Message&) { return ui::kIdOk; });
        ui::clearShownMessages();
        window_.show();
        window_.setText(IDC_CPU_NAME, "Intel Pentium");
    }
    void TearDown() override
    {
        SetFileChooserHook({});
        ui::setMessageHook({});
        ui::clearShownMessages();
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Every pixel of a saved picture against a fresh rendering of the window.
    void ExpectShowsTheWindow(const CImageBuffer& saved)
    {
        const QImage expected = window_.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage actual = saved.ToImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(actual.size(), expected.size());
        int differences = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                if (actual.pixel(x, y) != expected.pixel(x, y)) ++differences;
            }
        }
        EXPECT_EQ(differences, 0);
    }

    QTemporaryDir dir_;
    ui::Dialog window_{kDialog102};
    std::vector<FileRequest> requests_;
    QString nextFile_;
};

TEST_F(CaptureTest, QuickSaveWritesTheWholeWindowToTempPng)
{
    ASSERT_TRUE(SaveImage(&window_, kSaveImageQuick, dir_.path()));
    EXPECT_TRUE(requests_.empty());
    EXPECT_TRUE(ui::shownMessages().empty());

    CImageBuffer saved;
    ASSERT_TRUE(saved.LoadPng(Path("temp.png")));
    EXPECT_EQ(saved.BitCount(), 24);
    EXPECT_EQ(QSize(saved.Width(), saved.Height()), window_.size());
    // The menu bar is part of the picture, above the client area.
    ASSERT_NE(window_.menu(), nullptr);
    EXPECT_EQ(saved.Height(), window_.menu()->bar()->height() + window_.client()->height());
    EXPECT_GT(window_.menu()->bar()->height(), 0);
    ExpectShowsTheWindow(saved);
}

// The picture is the window itself, whatever covers it and wherever it stands: a
// stay-on-top window over it does not show, nor does the screen beyond its edge. Run
// on X11 with a window manager too (the test display_capture_on_x11), where the
// screen holds other windows and frames.
TEST_F(CaptureTest, PictureIsTheWindowItselfWhateverCoversItOrWhereverItStands)
{
    window_.setBackgroundBrush(QBrush(QColor(255, 0, 0)));
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QPalette green = cover.palette();
    green.setColor(QPalette::Window, QColor(0, 255, 0));
    cover.setPalette(green);
    cover.setAutoFillBackground(true);

    const QRect screen = window_.screen()->geometry();
    const QSize size = window_.frameGeometry().size();
    struct Place {
        const char* what;
        QPoint topLeft;
    };
    const Place places[] = {
        {"on the screen", screen.topLeft() + QPoint(40, 40)},
        {"three quarters past the right edge", QPoint(screen.right() - size.width() / 4, 60)},
        {"three quarters below the bottom edge", QPoint(60, screen.bottom() - size.height() / 4)},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        window_.move(place.topLeft);
        window_.show();
        (void)QTest::qWaitForWindowExposed(&window_);
        cover.setGeometry(QRect(window_.mapToGlobal(QPoint(10, 10)), QSize(200, 120)));
        cover.show();
        cover.raise();
        (void)QTest::qWaitForWindowExposed(&cover);
        QCoreApplication::processEvents();

        ASSERT_TRUE(SaveImage(&window_, kSaveImageQuick, dir_.path()));
        CImageBuffer saved;
        ASSERT_TRUE(saved.LoadPng(Path("temp.png")));
        ExpectShowsTheWindow(saved);
    }
}

// A window fitted to a small screen (an 800 x 600 screen at scale 2, the test
// display_capture_800x600_at_2x) scrolls its client area; its picture is still the
// whole window: the menu bar laid out at the client's width above the whole client area.
TEST_F(CaptureTest, WindowFittedToASmallScreenIsPicturedWhole)
{
    window_.setBackgroundBrush(QBrush(QColor(255, 0, 0)));
    (void)QTest::qWaitForWindowExposed(&window_);
    QWidget* client = window_.client();
    if (client->parentWidget() == &window_) GTEST_SKIP() << "the window fits this screen";

    ASSERT_TRUE(SaveImage(&window_, kSaveImageQuick, dir_.path()));
    CImageBuffer saved;
    ASSERT_TRUE(saved.LoadPng(Path("temp.png")));
    const QImage picture = saved.ToImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.width(), whole.width());
    ASSERT_GT(picture.height(), whole.height());
    const int bar = picture.height() - whole.height();
    int differences = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            if (picture.pixel(x, bar + y) != whole.pixel(x, y)) ++differences;
        }
    }
    EXPECT_EQ(differences, 0);
    // The menu bar shows every menu at that width: none is moved to an overflow button.
    QMenuBar* menuBar = window_.menu()->bar();
    const qreal ratio = window_.devicePixelRatioF();
    EXPECT_EQ(bar, qRound(menuBar->heightForWidth(client->width()) * ratio));
}

TEST_F(CaptureTest, QuickSaveFromAControlCapturesItsWindow)
{
    ASSERT_TRUE(SaveImage(window_.control(IDC_CPU_NAME), kSaveImageQuick, dir_.path()));
    CImageBuffer saved;
    ASSERT_TRUE(saved.LoadPng(Path("temp.png")));
    ExpectShowsTheWindow(saved);
}

TEST_F(CaptureTest, SecondQuickSaveReplacesTheFirst)
{
    ASSERT_TRUE(SaveImage(&window_, kSaveImageQuick, dir_.path()));
    const QByteArray first = ReadBytes(Path("temp.png"));
    window_.setBackgroundBrush(QBrush(QColor(255, 0, 0)));
    ASSERT_TRUE(SaveImage(&window_, kSaveImageQuick, dir_.path()));
    EXPECT_NE(ReadBytes(Path("temp.png")), first);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"temp.png"});

    CImageBuffer saved;
    ASSERT_TRUE(saved.LoadPng(Path("temp.png")));
    ExpectShowsTheWindow(saved);
    // A point of the client area below the menu bar, clear of the controls.
    const QPoint corner = window_.client()->mapTo(&window_, QPoint(1, 1));
    EXPECT_EQ(saved.ToImage().pixel(corner), qRgb(255, 0, 0));
}

TEST_F(CaptureTest, SaveImageWritesTheFormatItsExtensionNames)
{
    // The extension chooses the format in any case; any other name gets ".png".
    struct Case {
        const char* chosen;
        const char* written;  // the file that holds the picture
        const char* format;
    };
    const Case cases[] = {
        {"shot.png", "shot.png", "png"},
        {"shot.bmp", "shot.bmp", "bmp"},
        {"shot.PNG", "shot.PNG", "png"},
        {"shot.Bmp", "shot.Bmp", "bmp"},
        {"shot.BMP", "shot.BMP", "bmp"},
        {"shot.jpg", "shot.jpg.png", "png"},
        {"shot", "shot.png", "png"},
        {"shot.", "shot.png", "png"},
        {"shot.png.txt", "shot.png.txt.png", "png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        ui::clearShownMessages();
        nextFile_ = Path(c.chosen);
        const QString written = Path(c.written);
        EXPECT_TRUE(SaveImage(&window_, kSaveImageChoose, QString()));
        EXPECT_TRUE(ui::shownMessages().empty());
        EXPECT_TRUE(QFile::exists(written));
        if (nextFile_ != written) {
            EXPECT_FALSE(QFile::exists(nextFile_));
        }
        CImageBuffer saved;
        const bool png = std::string(c.format) == "png";
        ASSERT_TRUE(png ? saved.LoadPng(written) : saved.LoadBmp(written));
        EXPECT_EQ(saved.BitCount(), 24);
        ExpectShowsTheWindow(saved);
        if (!png) {
            // 14 + 40 header bytes, then rows of whole 32-bit words.
            const QByteArray bytes = ReadBytes(written);
            const int stride = (window_.width() * 3 + 3) / 4 * 4;
            EXPECT_EQ(bytes.size(), 54 + window_.height() * stride);
            EXPECT_EQ(uint8_t(bytes[10]), 54);
        }
        QFile::remove(written);
    }
    EXPECT_FALSE(QFile::exists(Path("temp.png")));

    ASSERT_FALSE(requests_.empty());
    const FileRequest& request = requests_.front();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultSuffix, "png");
    // The filter tells what happens to other names.
    EXPECT_EQ(request.filters,
              (QStringList{"PNG - other names get .png added (*.png)", "BMP (*.bmp)"}));
}

// The file dialog asked about replacing the chosen name, not the one with ".png"
// added: an existing file of that name is replaced only when the user says so.
TEST_F(CaptureTest, AddedExtensionAsksBeforeReplacingAFile)
{
    const QString target = Path("shot.jpg.png");
    for (int answer : {ui::kIdNo, ui::kIdYes}) {
        SCOPED_TRACE(answer);
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("an older file");
        old.close();
        std::vector<ui::Message> asked;
        ui::setMessageHook([&](const ui::Message& m) {
            asked.push_back(m);
            return answer;
        });
        nextFile_ = Path("shot.jpg");
        EXPECT_EQ(SaveImage(&window_, kSaveImageChoose, QString()), answer == ui::kIdYes);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.front().buttons, ui::MessageButtons::YesNo);
        EXPECT_TRUE(asked.front().text.contains(target)) << asked.front().text.toStdString();
        CImageBuffer saved;
        EXPECT_EQ(saved.LoadPng(target), answer == ui::kIdYes);
        EXPECT_EQ(ReadBytes(target) == "an older file", answer == ui::kIdNo);
        EXPECT_FALSE(QFile::exists(nextFile_));
    }
    // A name the dialog itself confirmed is not asked about again.
    std::vector<ui::Message> asked;
    ui::setMessageHook([&](const ui::Message& m) {
        asked.push_back(m);
        return ui::kIdYes;
    });
    nextFile_ = target;
    EXPECT_TRUE(SaveImage(&window_, kSaveImageChoose, QString()));
    EXPECT_TRUE(asked.empty());
}

TEST_F(CaptureTest, CancelledSaveImageDoesNothing)
{
    nextFile_.clear();
    EXPECT_FALSE(SaveImage(&window_, kSaveImageChoose, dir_.path()));
    EXPECT_EQ(requests_.size(), 1u);
    EXPECT_TRUE(ui::shownMessages().empty());
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(CaptureTest, OtherModesDoNothing)
{
    for (int mode : {0, 1, 4, -1}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(SaveImage(&window_, mode, dir_.path()));
    }
    EXPECT_TRUE(requests_.empty());
    EXPECT_TRUE(ui::shownMessages().empty());
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(CaptureTest, UnwritableTargetsAreReported)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.png"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.bmp"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("temp.png"));  // a folder where temp.png goes
    struct Case {
        const char* what;
        int mode;
        QString chosen;
        QString tempDir;
        QString named;  // the path the message names
    };
    const Case cases[] = {
        {"folder as png", kSaveImageChoose, Path("folder.png"), QString(), Path("folder.png")},
        {"folder as bmp", kSaveImageChoose, Path("folder.bmp"), QString(), Path("folder.bmp")},
        {"missing folder", kSaveImageChoose, Path("absent/shot.png"), QString(),
         Path("absent/shot.png")},
        {"quick into folder", kSaveImageQuick, QString(), dir_.path(), Path("temp.png")},
        {"quick, missing temp folder", kSaveImageQuick, QString(), Path("absent"),
         Path("absent/temp.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::clearShownMessages();
        nextFile_ = c.chosen;
        EXPECT_FALSE(SaveImage(&window_, c.mode, c.tempDir));
        ASSERT_EQ(ui::shownMessages().size(), 1u);
        const ui::Message& message = ui::shownMessages().front();
        EXPECT_TRUE(message.text.startsWith("The picture could not be saved."));
        EXPECT_TRUE(message.text.contains(c.named)) << message.text.toStdString();
        EXPECT_EQ(message.caption, "Kestrix");
    }
    EXPECT_TRUE(QFileInfo(Path("folder.png")).isDir());
    EXPECT_TRUE(QFileInfo(Path("temp.png")).isDir());
    EXPECT_FALSE(QFileInfo::exists(Path("absent")));
}

TEST_F(CaptureTest, FailureMessageInJapanese)
{
    EXPECT_FALSE(SaveImage(&window_, kSaveImageQuick, Path("absent"), Language::Japanese));
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_TRUE(ui::shownMessages().front().text.startsWith(
        QString::fromUtf8("画像を保存できませんでした。")));
}

}  // namespace
