// The buffer itself: layout by depth, grey conversion, copying from grabbed pictures and
// drawing through CImageDC.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <cstring>

#include "display/image_buffer.h"
#include "display/image_dc.h"
#include "test_image_support.h"

namespace {

// Expected row length in bytes for one depth and width; rows are padded up to a multiple of 4
// bytes, so 24 bits at width 5 needs 15 bytes and is stored in 16, while 16 bits at width 3 needs
// 6 and is stored in 8.
struct LayoutCase {
    int bitCount;
    int width;
    int stride;
};

// clang-format off
constexpr LayoutCase kLayoutCases[] = {
    {24, 1,  4}, {24, 2,  8}, {24, 3, 12}, {24, 4, 12}, {24, 5, 16},
    {32, 1,  4}, {32, 2,  8}, {32, 3, 12}, {32, 4, 16}, {32, 5, 20},
    {16, 1,  4}, {16, 2,  4}, {16, 3,  8}, {16, 4,  8}, {16, 5, 12},
};
// clang-format on

TEST(ImageBuffer, NewBufferHoldsNothing)
{
    CImageBuffer image;
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(image.Pixels(), nullptr);
    EXPECT_TRUE(image.ToImage().isNull());
}

// Each layout case is created 3 rows high, so biSizeImage must be stride times 3; for example, 24
// bits at width 4 gives 12 times 3, which is 36.
TEST(ImageBuffer, CreateLaysOutRowsAndHeaderPerDepth)
{
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(testing::Message() << c.bitCount << " bits, width " << c.width);
        CImageBuffer image;
        ASSERT_TRUE(image.Create(c.width, 3, c.bitCount));
        EXPECT_EQ(image.Stride(), c.stride);
        EXPECT_EQ(image.BytesPerPixel(), c.bitCount / 8);
        const BitmapInfoHeader& h = image.Header();
        // The header size is checked against the fixed value 40 for every depth.
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, c.width);
        EXPECT_EQ(h.biHeight, 3);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, c.bitCount);
        EXPECT_EQ(h.biSizeImage, uint32_t(c.stride * 3));
        EXPECT_EQ(h.biXPelsPerMeter, 0);
        EXPECT_EQ(h.biClrUsed, 0u);
        // A new picture is black, padding included.
        for (int i = 0; i < c.stride * 3; ++i) ASSERT_EQ(image.Pixels()[i], 0) << i;
    }
}

// Only 24-bit pictures have compression 0 and zero masks; 32 and 16 bits use compression 3 with
// per-channel masks, which are 8 bits each for 32-bit and 5 bits each, red above green above blue,
// for 16-bit.
TEST(ImageBuffer, CompressionAndMasksPerDepth)
{
    struct Case {
        int bitCount;
        uint32_t compression;
        std::array<uint32_t, 3> masks;
    };
    // clang-format off
    const Case cases[] = {
        {24, 0, {0,        0,      0   }},
        {32, 3, {0xFF0000, 0xFF00, 0xFF}},
        {16, 3, {0x7C00,   0x3E0,  0x1F}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitCount);
        CImageBuffer image;
        ASSERT_TRUE(image.Create(2, 2, c.bitCount));
        EXPECT_EQ(image.Header().biCompression, c.compression);
        EXPECT_EQ(image.Masks(), c.masks);
    }
}

// Each refused size or depth starts from a valid 4x4 picture, so the test shows that a failed
// Create also drops whatever the buffer held before; sides above 16384 and depths other than 16,
// 24 and 32 are refused.
TEST(ImageBuffer, CreateRefusesBadSizesAndDepthsAndLeavesItEmpty)
{
    struct Case {
        int width, height, bitCount;
    };
    // clang-format off
    const Case cases[] = {
        {0, 1, 24}, {1, 0, 24}, {-3, 2, 24}, {2, -3, 24},
        {16385, 1, 24}, {1, 16385, 24}, {100000, 100000, 24},
        {2, 2, 8}, {2, 2, 15}, {2, 2, 0}, {2, 2, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bitCount);
        CImageBuffer image;
        ASSERT_TRUE(image.Create(4, 4, 24));
        EXPECT_FALSE(image.Create(c.width, c.height, c.bitCount));
        EXPECT_TRUE(image.IsNull());
    }
    // 16384 is the widest accepted side; its 24-bit row of 49152 bytes is already a multiple of 4,
    // so there is no padding.
    CImageBuffer widest;
    EXPECT_TRUE(widest.Create(16384, 1, 24));
    EXPECT_EQ(widest.Stride(), 16384 * 3);
}

TEST(ImageBuffer, ReleaseForgetsThePicture)
{
    CImageBuffer image;
    ASSERT_TRUE(image.Create(3, 3, 24));
    image.Release();
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(image.Width(), 0);
    // A second Release on an already empty buffer must leave it empty without failing.
    image.Release();
    EXPECT_TRUE(image.IsNull());
}

TEST(ImageBuffer, MoveHandsOverThePixels)
{
    CImageBuffer a;
    ASSERT_TRUE(a.Create(2, 2, 24));
    // Byte 2 of a 24-bit pixel is red, because pixels are stored blue, green, red.
    PixelAt(a, 1, 0)[2] = 200;
    CImageBuffer b(std::move(a));
    EXPECT_TRUE(a.IsNull());  // NOLINT(bugprone-use-after-move): the emptied source is checked
    ASSERT_FALSE(b.IsNull());
    EXPECT_EQ(BgrAt(b, 1, 0), (Bgr{0, 0, 200}));
}

TEST(ImageBuffer, ToGrayUsesIntegerWeights)
{
    struct Case {
        Bgr in;
        uint8_t grey;
    };
    // grey = (29 red + 61 green + 10 blue) / 100, truncated.
    // clang-format off
    const Case cases[] = {
        {{0,   0,   255}, 73},   // 7395
        {{0,   255, 0  }, 155},  // 15555
        {{255, 0,   0  }, 25},   // 2550
        {{255, 255, 255}, 255},
        {{0,   0,   0  }, 0},
        {{30,  20,  10 }, 18},   // 290 + 1220 + 300
        {{0,   1,   3  }, 1},    // 87 + 61
        {{9,   0,   0  }, 0},    // 90
        {{1,   1,   1  }, 1},
    };
    // clang-format on
    const int count = int(std::size(cases));
    CImageBuffer image;
    // The buffer is two rows high: row 1 carries the cases, and row 0 stays black to show that
    // black converts to 0.
    ASSERT_TRUE(image.Create(count, 2, 24));
    // Blue goes in byte 0 and red in byte 2, so the case {30, 20, 10} has red 10 and blue 30:
    // 29*10 + 61*20 + 10*30 = 1810, and 1810 / 100 gives 18.
    for (int i = 0; i < count; ++i) {
        uint8_t* p = PixelAt(image, i, 1);
        p[0] = cases[i].in.b;
        p[1] = cases[i].in.g;
        p[2] = cases[i].in.r;
    }
    image.ToGray();
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const uint8_t g = cases[i].grey;
        EXPECT_EQ(BgrAt(image, i, 1), (Bgr{g, g, g}));
        EXPECT_EQ(BgrAt(image, i, 0), (Bgr{0, 0, 0}));
    }
}

TEST(ImageBuffer, ToGrayLeavesOtherDepthsAlone)
{
    for (int bits : {16, 32}) {
        SCOPED_TRACE(bits);
        CImageBuffer image;
        ASSERT_TRUE(image.Create(3, 2, bits));
        // Every byte of both rows, padding included, gets an arbitrary value, so any change ToGray
        // made to a 16- or 32-bit buffer would show up in the comparison.
        for (int i = 0; i < image.Stride() * 2; ++i) image.Pixels()[i] = uint8_t(i * 37 + 5);
        std::vector<uint8_t> before(image.Pixels(), image.Pixels() + image.Stride() * 2);
        image.ToGray();
        EXPECT_EQ(std::vector<uint8_t>(image.Pixels(), image.Pixels() + image.Stride() * 2),
                  before);
    }
}

// Each pixel gets its own colour: red from x, green from y and blue from both, so (0,0) is red 10,
// green 20, blue 8 and (1,1) is red 50, green 70, blue 40.
QImage Pattern(int width, int height)
{
    QImage source(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            source.setPixel(x, y, qRgb(x * 40 + 10, y * 50 + 20, (x + y) * 16 + 8));
    return source;
}

TEST(ImageBuffer, CopyFromDCStoresRowsBottomUpInEachDepth)
{
    const QImage source = Pattern(5, 3);
    for (int bits : {16, 24, 32}) {
        SCOPED_TRACE(bits);
        CImageBuffer image;
        ASSERT_TRUE(image.Create(5, 3, bits));
        ASSERT_TRUE(image.CopyFromDC(source));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                const QRgb c = source.pixel(x, y);
                // Source row y is read from buffer row 2 - y, because the 3-row buffer stores its
                // rows bottom-up; the column offset is x times the bytes per pixel.
                const uint8_t* p = image.Pixels() + (2 - y) * image.Stride() + x * bits / 8;
                if (bits == 16) {
                    // A 16-bit pixel is a little-endian word holding the top 5 bits of each
                    // channel; at (0,0) that is 10>>3 = 1, 20>>3 = 2 and 8>>3 = 1, giving 1<<10 |
                    // 2<<5 | 1 = 1089.
                    const unsigned word = p[0] | p[1] << 8;
                    EXPECT_EQ(word, unsigned((qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 |
                                             qBlue(c) >> 3));
                } else {
                    EXPECT_EQ((Bgr{p[0], p[1], p[2]}),
                              (Bgr{uint8_t(qBlue(c)), uint8_t(qGreen(c)), uint8_t(qRed(c))}));
                }
            }
        }
    }
}

TEST(ImageBuffer, CopyFromDCTakesTheTopLeftOfALargerPixmap)
{
    const QPixmap source = QPixmap::fromImage(Pattern(6, 5));
    CImageBuffer image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    ASSERT_TRUE(image.CopyFromDC(source));
    // BgrAt counts y from the picture's top, as the expected values show: (0,0) is the source's
    // red 10, green 20, blue 8, and (1,1) is red 50, green 70, blue 40, so only the top-left 2x2
    // of the 6x5 source is copied.
    EXPECT_EQ(BgrAt(image, 0, 0), (Bgr{8, 20, 10}));
    EXPECT_EQ(BgrAt(image, 1, 1), (Bgr{40, 70, 50}));
}

TEST(ImageBuffer, CopyFromDCOfASmallerPictureKeepsTheRest)
{
    CImageBuffer image;
    ASSERT_TRUE(image.Create(3, 3, 24));
    // Filling with 0x77 marks every byte a copy must leave alone; only the 2x1 top-left area may
    // change.
    std::memset(image.Pixels(), 0x77, size_t(image.Stride()) * 3);
    ASSERT_TRUE(image.CopyFromDC(Pattern(2, 1)));
    EXPECT_EQ(BgrAt(image, 0, 0), (Bgr{8, 20, 10}));
    // Source pixel (1,0) has red 50, green 20 and blue 24, which is stored as Bgr{24, 20, 50}.
    EXPECT_EQ(BgrAt(image, 1, 0), (Bgr{24, 20, 50}));
    EXPECT_EQ(BgrAt(image, 2, 0), (Bgr{0x77, 0x77, 0x77}));
    EXPECT_EQ(BgrAt(image, 0, 1), (Bgr{0x77, 0x77, 0x77}));
    EXPECT_EQ(BgrAt(image, 2, 2), (Bgr{0x77, 0x77, 0x77}));
}

TEST(ImageBuffer, CopyFromDCNeedsAPictureOnBothSides)
{
    CImageBuffer empty;
    // Both directions must be refused: an empty buffer as the target, and an empty QImage as the
    // source.
    EXPECT_FALSE(empty.CopyFromDC(Pattern(2, 2)));
    CImageBuffer image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    EXPECT_FALSE(image.CopyFromDC(QImage()));
}

TEST(ImageDC, DrawingLandsUprightInTheBuffer)
{
    CImageBuffer image;
    ASSERT_TRUE(image.Create(3, 2, 24));
    {
        // The pixels are read only after dc is destroyed at the end of the block.
        CImageDC dc(image);
        ASSERT_TRUE(dc.isActive());
        dc.fillRect(0, 0, 1, 1, QColor(255, 0, 0));
        dc.fillRect(2, 1, 1, 1, QColor(0, 0, 255));
    }
    // The red square drawn at the top-left appears at top-down (0,0) in blue, green, red byte
    // order, so drawing is not flipped by the buffer's bottom-up rows.
    EXPECT_EQ(BgrAt(image, 0, 0), (Bgr{0, 0, 255}));
    EXPECT_EQ(BgrAt(image, 2, 1), (Bgr{255, 0, 0}));
    EXPECT_EQ(BgrAt(image, 1, 0), (Bgr{0, 0, 0}));
    EXPECT_EQ(BgrAt(image, 0, 1), (Bgr{0, 0, 0}));
}

TEST(ImageDC, KeepsWhatTheBufferHeldBeforeDrawing)
{
    CImageBuffer image;
    ASSERT_TRUE(image.Create(2, 1, 32));
    // On a 32-bit buffer, pixel (1,0) is set before drawing and must survive the fill of pixel
    // (0,0).
    uint8_t* p = PixelAt(image, 1, 0);
    p[0] = 1;
    p[1] = 2;
    p[2] = 3;
    {
        CImageDC dc(image);
        dc.fillRect(0, 0, 1, 1, QColor(9, 8, 7));
    }
    EXPECT_EQ(BgrAt(image, 0, 0), (Bgr{7, 8, 9}));
    EXPECT_EQ(BgrAt(image, 1, 0), (Bgr{1, 2, 3}));
}

TEST(ImageDC, IsInactiveOverAnEmptyBuffer)
{
    CImageBuffer empty;
    // A painter over a buffer with no picture reports itself inactive.
    CImageDC dc(empty);
    EXPECT_FALSE(dc.isActive());
}

TEST(ImageBuffer, ToImageIsTopDown)
{
    CImageBuffer image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    // PixelAt(image, 0, 0) is the top row of the picture, and the QImage must show it at row 0.
    uint8_t* top = PixelAt(image, 0, 0);
    top[2] = 255;  // red at the top-left
    const QImage view = image.ToImage();
    ASSERT_EQ(view.size(), QSize(2, 2));
    EXPECT_EQ(view.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(view.pixel(0, 1), qRgb(0, 0, 0));
}

}  // namespace
