// The main window's background: pictures from BMP, PNG and JPEG files tiled from the
// top-left corner, the grey option, files no loader reads, and oversized pictures.
#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdlib>

#include <gtest/gtest.h>

#include "display/background.h"
#include "test_display_support.h"

namespace {

// Each test gets a fresh temporary folder, and it is removed when the fixture is destroyed.
class BackgroundTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // An area painted with the background's brush, as the main window fills its client
    // area: brush origin at the top-left corner.
    static QImage PaintArea(const CBackground& background, int width, int height)
    {
        // The area is first filled with an odd colour, qRgb(1, 2, 3), so any pixel the brush
        // misses fails the comparison.
        QImage area(width, height, QImage::Format_RGB32);
        area.fill(qRgb(1, 2, 3));
        QPainter painter(&area);
        // The origin is fixed at (0, 0) so that tile coordinates are x modulo width and y modulo
        // height.
        painter.setBrushOrigin(0, 0);
        painter.fillRect(area.rect(), background.brush());
        return area;
    }

    QTemporaryDir dir_;
};

// Compares only red, green and blue, each within the tolerance; alpha is ignored.
bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST_F(BackgroundTest, PicturesTileFromTheTopLeftCorner)
{
    struct Case {
        const char* format;
        const char* name;
    };
    const Case cases[] = {{"BMP", "six.bmp"}, {"PNG", "six.png"}};
    const QImage picture = SixColours();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WritePicture(Path(c.name), picture, c.format));
        CBackground background;
        // The second argument 0 keeps the colours; 1 turns true-colour pictures grey, as tested
        // below.
        ASSERT_TRUE(background.Apply(Path(c.name), 0));
        EXPECT_TRUE(background.active());
        EXPECT_EQ(background.bitmap().size(), QSize(3, 2));

        const QImage area = PaintArea(background, 10, 7);
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
                // With the 3 x 2 picture, area pixel (7, 5) must equal picture pixel (1, 1).
                EXPECT_EQ(area.pixel(x, y), picture.pixel(x % 3, y % 2));
            }
        }
    }
}

TEST_F(BackgroundTest, JpegPictureTiles)
{
    // Two 8 x 8 blocks, so the lossy coding keeps their colours close.
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    for (int y = 0; y < 8; ++y) {
        for (int x = 8; x < 16; ++x) picture.setPixel(x, y, qRgb(40, 40, 200));
    }
    ASSERT_TRUE(WritePicture(Path("blocks.jpg"), picture, "JPG"));
    CBackground background;
    ASSERT_TRUE(background.Apply(Path("blocks.jpg"), 0));
    ASSERT_EQ(background.bitmap().size(), QSize(16, 8));

    // In a 40 x 20 area the 16 x 8 tile repeats: probe (19, 11) falls at tile point (3, 3), which
    // is red, and (28, 12) at (12, 4), which is blue.
    const QImage area = PaintArea(background, 40, 20);
    const struct {
        int x, y;
        QRgb expected;
    } probes[] = {
        {3, 3, qRgb(200, 40, 40)},   {12, 3, qRgb(40, 40, 200)},   // first tile
        {19, 11, qRgb(200, 40, 40)}, {28, 12, qRgb(40, 40, 200)},  // second column and row
        {35, 19, qRgb(200, 40, 40)},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << "x " << p.x << " y " << p.y);
        // The tolerance of 16 per channel absorbs JPEG coding error.
        EXPECT_TRUE(Near(area.pixel(p.x, p.y), p.expected, 16)) << std::hex << area.pixel(p.x, p.y);
    }
}

TEST_F(BackgroundTest, GrayTurnsTrueColourPicturesGrey)
{
    // grey = (29 red + 61 green + 10 blue) / 100, truncated.
    struct Case {
        QRgb colour;
        int grey;
    };
    // Pure red: 29 x 255 / 100 = 73.95, truncated to 73.
    const Case cases[] = {
        {qRgb(255, 0, 0), 73},      {qRgb(0, 255, 0), 155}, {qRgb(0, 0, 255), 25},
        {qRgb(255, 255, 255), 255}, {qRgb(10, 20, 30), 18},  // (290 + 1220 + 300) / 100
        {qRgb(1, 1, 1), 1},         {qRgb(0, 1, 0), 0},      // 61 / 100
    };
    for (const Case& c : cases) {
        for (const char* format : {"BMP", "PNG"}) {
            SCOPED_TRACE(testing::Message() << format << " " << std::hex << c.colour);
            const QString path = Path(QStringLiteral("plain.") + QString::fromLatin1(format));
            ASSERT_TRUE(WritePicture(path, Plain(2, 2, c.colour), format));
            CBackground background;
            ASSERT_TRUE(background.Apply(path, 1));
            const QImage shown = background.bitmap().toImage();
            EXPECT_EQ(shown.pixel(1, 1), qRgb(c.grey, c.grey, c.grey));

            // Applying the same file with 0 gives back the exact colour, so the grey result is not
            // carried over from the earlier call.
            ASSERT_TRUE(background.Apply(path, 0));
            EXPECT_EQ(background.bitmap().toImage().pixel(1, 1), c.colour);
        }
    }
}

TEST_F(BackgroundTest, GrayJpegHasEqualChannels)
{
    ASSERT_TRUE(WritePicture(Path("warm.jpg"), Plain(8, 8, qRgb(220, 120, 30)), "JPG"));
    CBackground background;
    ASSERT_TRUE(background.Apply(Path("warm.jpg"), 1));
    const QImage shown = background.bitmap().toImage();
    const QRgb pixel = shown.pixel(4, 4);
    EXPECT_EQ(qRed(pixel), qGreen(pixel));
    EXPECT_EQ(qGreen(pixel), qBlue(pixel));
    // (29 x 220 + 61 x 120 + 10 x 30) / 100 = 139, give or take the coding.
    EXPECT_NEAR(qRed(pixel), 139, 6);
}

TEST_F(BackgroundTest, GrayLeavesPalettePicturesAsTheyAre)
{
    ASSERT_TRUE(WriteBytes(Path("palette.bmp"), Bmp8(SixColours())));
    CBackground background;
    ASSERT_TRUE(background.Apply(Path("palette.bmp"), 1));
    // The palette picture stays 8 bits per pixel, and its colours pass through the grey option
    // unchanged.
    EXPECT_EQ(background.image().BitCount(), 8);
    const QImage shown = background.bitmap().toImage();
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(2, 0), qRgb(0, 0, 255));
}

TEST_F(BackgroundTest, UnreadableFilesGiveNoBackground)
{
    const QImage picture = Plain(40, 30, qRgb(10, 200, 90));
    ASSERT_TRUE(WritePicture(Path("whole.bmp"), picture, "BMP"));
    ASSERT_TRUE(WritePicture(Path("whole.png"), picture, "PNG"));
    ASSERT_TRUE(WritePicture(Path("whole.jpg"), picture, "JPG"));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QByteArray bmp = ReadBytes(Path("whole.bmp"));
    const QByteArray png = ReadBytes(Path("whole.png"));
    const QByteArray jpg = ReadBytes(Path("whole.jpg"));
    // The bad files are half-length copies of valid ones, a 14-byte BMP file header with no info
    // header, a bare 8-byte PNG signature, plain text and an empty file.
    const Case cases[] = {
        {"cut.bmp", bmp.left(bmp.size() / 2)}, {"cut.png", png.left(png.size() / 2)},
        {"cut.jpg", jpg.left(jpg.size() / 2)}, {"header.bmp", bmp.left(14)},
        {"signature.png", png.left(8)},        {"text.png", QByteArray("this is not a picture\n")},
        {"empty.jpg", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteBytes(Path(c.name), c.bytes));
        CBackground background;
        // An earlier picture goes away whatever the new file holds.
        ASSERT_TRUE(background.Apply(Path("whole.png"), 0));
        // A failed Apply returns false, leaves the background inactive, and clears the brush and
        // the bitmap.
        EXPECT_FALSE(background.Apply(Path(c.name), 0));
        EXPECT_FALSE(background.active());
        EXPECT_EQ(background.brush().style(), Qt::NoBrush);
        EXPECT_TRUE(background.bitmap().isNull());
    }
}

TEST_F(BackgroundTest, EmptyOrMissingPathGivesNoBackground)
{
    ASSERT_TRUE(WritePicture(Path("six.png"), SixColours(), "PNG"));
    // The cases are an empty path, a missing file and a folder; each must fail after a valid
    // picture was applied.
    for (const QString& path : {QString(), Path("absent.png"), dir_.path()}) {
        SCOPED_TRACE(path.toStdString());
        CBackground background;
        ASSERT_TRUE(background.Apply(Path("six.png"), 0));
        EXPECT_FALSE(background.Apply(path, 0));
        EXPECT_FALSE(background.active());
        EXPECT_EQ(background.brush().style(), Qt::NoBrush);
    }
}

// A BMP header declaring width x height at 24 bits, with a few bytes of pixels.
QByteArray BmpHeader(int32_t width, int32_t height)
{
    // 54 bytes: the 14-byte file header and the 40-byte info header, with fields stored
    // little-endian by put32.
    QByteArray bytes(54, '\0');
    auto put32 = [&bytes](int offset, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Declared file size: the header plus the 64 filler bytes appended below.
    put32(2, 54 + 64);
    // Pixel data starts right after the headers, at offset 54.
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    // A negative height is stored in two's complement, e.g. -2 as 0xFFFFFFFE.
    put32(22, uint32_t(height));
    bytes[26] = 1;
    // 1 plane and 24 bits per pixel.
    bytes[28] = 24;
    return bytes + QByteArray(64, '\x7f');
}

// Refusal depends on the declared size alone: 16384 pixels per side is accepted and 16385 is
// refused, in either direction.
TEST_F(BackgroundTest, OversizedPicturesAreRefused)
{
    struct Case {
        const char* name;
        int width;
        int height;
        bool accepted;
    };
    // Real PNG files, small on disk whatever their size.
    const Case pngs[] = {
        {"wide.png", 16385, 1, false},
        {"tall.png", 1, 16385, false},
        {"widest.png", 16384, 1, true},
    };
    for (const Case& c : pngs) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WritePicture(Path(c.name), Plain(c.width, c.height, qRgb(9, 9, 9)), "PNG"));
        CBackground background;
        EXPECT_EQ(background.Apply(Path(c.name), 0), c.accepted);
        EXPECT_EQ(background.active(), c.accepted);
    }
    // Headers that declare huge pictures over almost no data.
    const Case bmps[] = {
        {"huge.bmp", 20000, 20000, false},
        {"negative.bmp", 16385, -2, false},
        {"enormous.bmp", 0x7FFFFFFF, 0x7FFFFFFF, false},
    };
    // The BMP headers promise far more pixels than the 64 bytes that follow, so loading must fail
    // without reading pixels for the declared size.
    for (const Case& c : bmps) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteBytes(Path(c.name), BmpHeader(c.width, c.height)));
        CBackground background;
        EXPECT_FALSE(background.Apply(Path(c.name), 0));
        EXPECT_FALSE(background.active());
    }
}

TEST_F(BackgroundTest, ProgramBitmapsByResourceName)
{
    struct Case {
        const char* name;
        bool found;
        QSize size;
    };
    // The LCD font sheets: 32 x 3 cells of 22 x 30, 16 x 22 and 11 x 15 pixels.
    const Case cases[] = {
        {"#150", true, QSize(704, 90)}, {"#151", true, QSize(512, 66)},
        {"#152", true, QSize(352, 45)}, {"#149", false, QSize(0, 0)},
        {"#", false, QSize(0, 0)},      {"#x150", false, QSize(0, 0)},
        {"150", false, QSize(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBackground background;
        // Only "#" followed by the digits of a known ID loads a bitmap; "150" without "#", "#x150"
        // and "#149" all fail.
        EXPECT_EQ(background.Apply(QString::fromLatin1(c.name), 1), c.found);
        EXPECT_EQ(background.active(), c.found);
        EXPECT_EQ(background.bitmap().size(), c.size);
    }
}

}  // namespace
