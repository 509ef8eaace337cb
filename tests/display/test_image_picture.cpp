// LoadPicture: JPEG and the other formats Qt reads, as 24-bit pictures.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstdlib>

#include "display/image_buffer.h"
#include "test_image_support.h"

namespace {

// Each test gets a fresh temporary folder, which QTemporaryDir deletes together with its files.
class PictureFiles : public testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// Top half red, bottom half blue; the left column of the top half green.
QImage TwoBands(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 230));
    // With a height of 16, rows 0 to 7 form the top band, and columns 0 to 7 of it are green.
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, x < 8 ? qRgb(0, 220, 0) : qRgb(230, 0, 0));
    return picture;
}

// Compares each channel within a tolerance; 0 demands an exact match.
void ExpectNear(const Bgr& actual, const Bgr& expected, int tolerance)
{
    EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << actual << " vs " << expected;
    EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << actual << " vs " << expected;
    EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << actual << " vs " << expected;
}

TEST_F(PictureFiles, FormatsQtWritesLoadAs24BitUpright)
{
    struct Case {
        const char* format;
        const char* name;
        int tolerance;  // JPEG is lossy
    };
    // clang-format off
    const Case cases[] = {
        {"JPG", "picture.jpg",  12},
        {"JPG", "picture.jpeg", 12},
        {"JPG", "no-extension", 12},
        {"BMP", "picture.bmp",  0},
        {"PPM", "picture.ppm",  0},
    };
    // clang-format on
    const QImage picture = TwoBands(32, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(c.name);
        // Quality 100 keeps JPEG error within the tolerance of 12.
        ASSERT_TRUE(picture.save(path, c.format, 100));
        CImageBuffer image;
        ASSERT_TRUE(image.LoadPicture(path));
        EXPECT_EQ(image.BitCount(), 24);
        ASSERT_EQ(image.Width(), 32);
        ASSERT_EQ(image.Height(), 16);
        // 32 pixels times 3 bytes is 96, already a multiple of 4, so rows have no padding.
        EXPECT_EQ(image.Stride(), 96);
        // (1,1) lies in the green strip; (28,2) in the top band is red, which reads {0, 0, 230} in
        // blue, green, red order; (20,13) lies in the blue bottom band.
        ExpectNear(BgrAt(image, 1, 1), {0, 220, 0}, c.tolerance);
        ExpectNear(BgrAt(image, 28, 2), {0, 0, 230}, c.tolerance);
        ExpectNear(BgrAt(image, 20, 13), {230, 0, 0}, c.tolerance);
    }
}

TEST_F(PictureFiles, PngIsLeftToLoadPng)
{
    const QString path = Path("picture.png");
    ASSERT_TRUE(TwoBands(4, 4).save(path, "PNG"));
    CImageBuffer image;
    // LoadPicture refuses a valid PNG, which only LoadPng accepts.
    EXPECT_FALSE(image.LoadPicture(path));
    EXPECT_TRUE(image.LoadPng(path));
}

TEST_F(PictureFiles, UnreadableFilesFailAndKeepTheEarlierPicture)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(TwoBands(16, 16).save(&buffer, "JPG"));
    }
    // clang-format off
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty",       QByteArray()},
        {"text",        QByteArray("plain words, no picture here\n")},
        {"zeros",       QByteArray(4096, '\0')},
        {"jpeg start",  jpeg.left(4)},
    };
    // clang-format on
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString path = Path("bad.jpg");
        ASSERT_TRUE(WriteBytes(path, bytes));
        CImageBuffer image;
        ASSERT_TRUE(image.Create(1, 1, 24));
        // Red 77 is set in the 1x1 picture so the test can check that a failed load leaves the
        // earlier picture untouched.
        PixelAt(image, 0, 0)[2] = 77;
        EXPECT_FALSE(image.LoadPicture(path));
        ASSERT_FALSE(image.IsNull());
        EXPECT_EQ(BgrAt(image, 0, 0), (Bgr{0, 0, 77}));
    }
    CImageBuffer image;
    // A missing file and a path naming a folder must both fail.
    EXPECT_FALSE(image.LoadPicture(Path("absent.jpg")));
    EXPECT_FALSE(image.LoadPicture(m_dir.path()));
}

// Varied colours keep every encoding larger than the 1000 bytes that CutFilesFail asserts before
// cutting.
QImage Noise(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) * 4 % 256));
    return picture;
}

QByteArray Encoded(const QImage& picture, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    // Returns an empty array if encoding fails; the progressive flag asks for a progressive scan
    // where the format supports it.
    return writer.write(picture) ? bytes : QByteArray();
}

TEST_F(PictureFiles, CutFilesFail)
{
    const QImage picture = Noise(64, 48);
    struct Case {
        const char* name;
        QByteArray whole;
    };
    const Case cases[] = {
        {"jpeg", Encoded(picture, "JPG")},
        {"progressive jpeg", Encoded(picture, "JPG", true)},
        {"bmp", Encoded(picture, "BMP")},
        {"ppm", Encoded(picture, "PPM")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.whole.size(), 1000);
        const QString path = Path("cut");
        ASSERT_TRUE(WriteBytes(path, c.whole));
        CImageBuffer image;
        // The whole file must load first, so that a failure of the cut versions can be put down to
        // the cut.
        ASSERT_TRUE(image.LoadPicture(path));
        // The same buffer is reused for each cut at three quarters, half, and two bytes short of
        // the full length, and every one of them must fail.
        for (qsizetype length : {c.whole.size() * 3 / 4, c.whole.size() / 2, c.whole.size() - 2}) {
            SCOPED_TRACE(length);
            ASSERT_TRUE(WriteBytes(path, c.whole.left(length)));
            EXPECT_FALSE(image.LoadPicture(path));
        }
    }
}

// Start-of-frame marker of a baseline JPEG: FF C0, length, precision, height, width.
int FrameHeaderOffset(const QByteArray& jpeg)
{
    // The search starts after the 2-byte start marker, and i + 9 < size keeps every byte up to i +
    // 8 that the caller patches inside the array; the function returns -1 if there is no FF C0.
    for (int i = 2; i + 9 < jpeg.size(); ++i)
        if (uint8_t(jpeg[i]) == 0xFF && uint8_t(jpeg[i + 1]) == 0xC0) return i;
    return -1;
}

TEST_F(PictureFiles, OversizedDeclaredJpegIsRefused)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(TwoBands(16, 16).save(&buffer, "JPG"));
    }
    const int sof = FrameHeaderOffset(jpeg);
    ASSERT_GT(sof, 0);
    for (const QSize size : {QSize(16385, 8), QSize(8, 16385), QSize(60000, 60000)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        QByteArray patched = jpeg;
        // Bytes 5 and 6 after the marker hold the big-endian height and bytes 7 and 8 the width;
        // 16385 is one over the largest accepted side.
        patched[sof + 5] = char(size.height() >> 8);
        patched[sof + 6] = char(size.height());
        patched[sof + 7] = char(size.width() >> 8);
        patched[sof + 8] = char(size.width());
        const QString path = Path("huge.jpg");
        ASSERT_TRUE(WriteBytes(path, patched));
        CImageBuffer image;
        EXPECT_FALSE(image.LoadPicture(path));
        // The refusal must leave the buffer without a picture.
        EXPECT_TRUE(image.IsNull());
    }
}

}  // namespace
