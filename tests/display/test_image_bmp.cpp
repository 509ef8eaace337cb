// BMP files: the layout SaveBmp writes, round trips per depth, palette pictures keeping
// their bit count, and the files LoadBmp must refuse.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "display/image_buffer.h"
#include "test_image_support.h"

namespace {

// Fixture giving each test its own temporary folder; the loops inside a test reuse one file name
// there, so each pass overwrites the file the previous pass wrote.
class BmpFiles : public testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // QTemporaryDir removes the folder and its files when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// Fills every pixel byte the depth uses with varied values: 16-bit pixels keep their top
// bit clear (555 layout), 32-bit pixels their unused fourth byte.
void FillPixels(CImageBuffer& image)
{
    // Only the bytes of real pixels are filled; the padding up to Stride() keeps whatever Create
    // left there, and AllBytes still compares it.
    const int rowBytes = image.Width() * image.BytesPerPixel();
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* row = image.Pixels() + y * image.Stride();
        for (int i = 0; i < rowBytes; ++i) {
            // The byte wraps modulo 256: row 0 starts 3, 32, 61; i 9 gives 264, stored as 8; row 1
            // starts at 74.
            uint8_t v = uint8_t(i * 29 + y * 71 + 3);
            // A 16-bit pixel is stored little-endian, so its odd byte is the high one; clearing
            // bit 7 there clears pixel bit 15.
            if (image.BitCount() == 16 && i % 2 == 1) v &= 0x7F;
            if (image.BitCount() == 32 && i % 4 == 3) v = 0;
            row[i] = v;
        }
    }
}

// Copies Stride() * Height() bytes, row padding included, so a comparison also covers padding.
std::vector<uint8_t> AllBytes(const CImageBuffer& image)
{
    return {image.Pixels(), image.Pixels() + size_t(image.Stride()) * image.Height()};
}

// Expected header of a 3 x 2 picture per depth: 24 bits give 9 bytes padded to 12, 16 bits 6
// padded to 8, 32 bits 12. The offset is 14 + 40 = 54, plus three 4-byte colour masks (66) when
// compression 3, bit fields, is used.
struct HeaderCase {
    int bitCount;
    int stride;       // of a 3-pixel row
    uint32_t offset;  // of the pixels
    uint32_t compression;
    bool masks;
};

// clang-format off
constexpr HeaderCase kHeaderCases[] = {
    {24, 12, 54, 0, false},
    {32, 12, 66, 3, true },
    {16,  8, 66, 3, true },
};
// clang-format on

TEST_F(BmpFiles, HeaderFieldsSitAtTheirOffsets)
{
    for (const HeaderCase& c : kHeaderCases) {
        SCOPED_TRACE(c.bitCount);
        CImageBuffer image;
        ASSERT_TRUE(image.Create(3, 2, c.bitCount));
        FillPixels(image);
        const QString path = Path("header.bmp");
        ASSERT_TRUE(image.SaveBmp(path));
        const QByteArray file = ReadBytes(path);
        // Two rows: 24 pixel bytes at 24 bits, so the whole file is 54 + 24 = 78 bytes.
        const uint32_t pixelBytes = uint32_t(c.stride * 2);
        ASSERT_EQ(uint32_t(file.size()), c.offset + pixelBytes);

        EXPECT_EQ(file.left(2), QByteArray("BM"));
        EXPECT_EQ(LeU32(file, 2), c.offset + pixelBytes);  // file size
        EXPECT_EQ(LeU32(file, 6), 0u);
        EXPECT_EQ(LeU32(file, 10), c.offset);
        EXPECT_EQ(LeU32(file, 14), 40u);
        EXPECT_EQ(LeU32(file, 18), 3u);
        EXPECT_EQ(LeU32(file, 22), 2u);  // positive: bottom-up
        EXPECT_EQ(LeU16(file, 26), 1);
        EXPECT_EQ(LeU16(file, 28), c.bitCount);
        EXPECT_EQ(LeU32(file, 30), c.compression);
        EXPECT_EQ(LeU32(file, 34), pixelBytes);
        // Offsets 38 to 50 (resolutions, colours used, important colours) must all be zero.
        for (int offset = 38; offset < 54; offset += 4) EXPECT_EQ(LeU32(file, offset), 0u);
        // The masks: 8 bits each of red, green and blue at 32 bits, and the 5-5-5 layout at 16
        // bits.
        if (c.bitCount == 32) {
            EXPECT_EQ(LeU32(file, 54), 0xFF0000u);
            EXPECT_EQ(LeU32(file, 58), 0xFF00u);
            EXPECT_EQ(LeU32(file, 62), 0xFFu);
        }
        if (c.bitCount == 16) {
            EXPECT_EQ(LeU32(file, 54), 0x7C00u);
            EXPECT_EQ(LeU32(file, 58), 0x3E0u);
            EXPECT_EQ(LeU32(file, 62), 0x1Fu);
        }
        // The pixel bytes after the offset equal the buffer's memory byte for byte, so SaveBmp
        // writes the rows in buffer order with their padding.
        const QByteArray pixels = file.mid(int(c.offset));
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.end()), AllBytes(image));
    }
}

TEST_F(BmpFiles, SaveThenLoadKeepsDepthAndPixels)
{
    for (int bits : {16, 24, 32}) {
        // Odd widths force padding: at 24 bits width 1 takes 3 bytes padded to 4, width 5 15 to
        // 16, width 7 21 to 24.
        for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(5, 4), QSize(7, 1)}) {
            SCOPED_TRACE(testing::Message()
                         << bits << " bits, " << size.width() << "x" << size.height());
            CImageBuffer image;
            ASSERT_TRUE(image.Create(size.width(), size.height(), bits));
            FillPixels(image);
            const QString path = Path("round.bmp");
            ASSERT_TRUE(image.SaveBmp(path));
            CImageBuffer back;
            ASSERT_TRUE(back.LoadBmp(path));
            EXPECT_EQ(back.BitCount(), bits);
            EXPECT_EQ(back.Width(), size.width());
            EXPECT_EQ(back.Height(), size.height());
            // Equal strides show the loader works out the same padding SaveBmp used.
            EXPECT_EQ(back.Stride(), image.Stride());
            EXPECT_EQ(back.Header().biCompression, image.Header().biCompression);
            EXPECT_EQ(back.Header().biSizeImage, image.Header().biSizeImage);
            EXPECT_EQ(back.Masks(), image.Masks());
            EXPECT_EQ(AllBytes(back), AllBytes(image));
        }
    }
}

// An indexed picture whose pixel pattern shows orientation.
QImage IndexedPicture(int width, int height, int colours)
{
    QImage picture(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    // Entry i has red 255 - 9i, green 12i and blue 77i modulo 256; pixel (x, y) takes entry (x +
    // 2y) modulo the count.
    for (int i = 0; i < colours; ++i) table.append(qRgb(255 - i * 9, i * 12, (i * 77) % 256));
    picture.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, uint((x + 2 * y) % colours));
    return picture;
}

void ExpectSameColours(const QImage& expected, const QImage& actual)
{
    // A failing ASSERT here returns only from this helper; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
}

TEST_F(BmpFiles, PaletteFileKeepsItsBitCountAndColours)
{
    struct Case {
        int colours;
        int bitCount;  // Qt writes 4 bits for up to 16 colours
        int stride;    // of 5 pixels
    };
    // 20 colours need 8 bits, 5 pixels padded to a stride of 8; 5 colours fit 4 bits, 5 nibbles in
    // 3 bytes padded to 4.
    for (const Case c : {Case{20, 8, 8}, Case{5, 4, 4}}) {
        SCOPED_TRACE(c.bitCount);
        const QImage picture = IndexedPicture(5, 3, c.colours);
        const QString path = Path("palette.bmp");
        ASSERT_TRUE(picture.save(path, "BMP"));
        // Guards the premise: if Qt chose another depth, the checks below would not test that
        // depth.
        ASSERT_EQ(LeU16(ReadBytes(path), 28), c.bitCount) << "Qt wrote another depth";

        CImageBuffer image;
        ASSERT_TRUE(image.LoadBmp(path));
        EXPECT_EQ(image.BitCount(), c.bitCount);
        EXPECT_EQ(image.BytesPerPixel(), 1);
        EXPECT_EQ(image.Stride(), c.stride);
        EXPECT_EQ(image.Header().biCompression, 0u);
        // The table is always full size, 256 or 16 entries, although the picture uses only 20 or 5
        // colours.
        EXPECT_EQ(image.ColorTable().size(), 1 << c.bitCount);
        ExpectSameColours(picture, image.ToImage());

        // Saved again with its colour table, and read back unchanged.
        const QString again = Path("again.bmp");
        ASSERT_TRUE(image.SaveBmp(again));
        const QByteArray file = ReadBytes(again);
        // Headers plus 4 bytes per table entry: 54 + 1024 = 1078 at 8 bits, 54 + 64 = 118 at 4
        // bits.
        EXPECT_EQ(LeU32(file, 10), 14u + 40u + (4u << c.bitCount));
        // Entry 0 is qRgb(255, 0, 0), stored as blue, green, red, 0, which reads little-endian as
        // 0x00FF0000.
        EXPECT_EQ(LeU32(file, 54), 0xFF0000u);  // first colour: blue 0, green 0, red 255, 0
        CImageBuffer back;
        ASSERT_TRUE(back.LoadBmp(again));
        EXPECT_EQ(back.BitCount(), c.bitCount);
        EXPECT_EQ(AllBytes(back), AllBytes(image));
        ExpectSameColours(picture, back.ToImage());
    }
}

TEST_F(BmpFiles, EightBitIndicesAreStoredBottomRowFirst)
{
    const QImage picture = IndexedPicture(5, 3, 20);
    const QString path = Path("eight.bmp");
    ASSERT_TRUE(picture.save(path, "BMP"));
    CImageBuffer image;
    ASSERT_TRUE(image.LoadBmp(path));
    ASSERT_EQ(image.BitCount(), 8);
    // The bottom row comes first in memory; x 0, y 2 gives (0 + 4) % 20 = 4, and the top row is
    // the third stored row, at 2 * stride 8.
    EXPECT_EQ(image.Pixels()[0], 4);          // x 0 of the bottom row (y 2)
    EXPECT_EQ(image.Pixels()[2 * 8 + 1], 1);  // x 1 of the top row
}

TEST_F(BmpFiles, OneBitFileKeepsItsBitCount)
{
    QImage picture(11, 3, QImage::Format_Mono);
    picture.setColorTable({qRgb(0, 0, 0), qRgb(250, 240, 230)});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 11; ++x) picture.setPixel(x, y, uint((x * y + x) % 3 == 0));
    const QString path = Path("mono.bmp");
    ASSERT_TRUE(picture.save(path, "BMP"));
    ASSERT_EQ(LeU16(ReadBytes(path), 28), 1) << "Qt wrote another depth";

    CImageBuffer image;
    ASSERT_TRUE(image.LoadBmp(path));
    EXPECT_EQ(image.BitCount(), 1);
    EXPECT_EQ(image.Stride(), 4);
    EXPECT_EQ(image.ColorTable().size(), 2);
    ExpectSameColours(picture, image.ToImage());
}

QByteArray Le32(uint32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i) b[i] = char(v >> (8 * i));
    return b;
}

QByteArray Le16(uint16_t v)
{
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8));
}

// A BMP from its parts: the header fields that matter, colour table and pixel rows.
QByteArray CraftedBmp(int32_t width, int32_t height, uint16_t bits, const QByteArray& colours,
                      const QByteArray& pixels, uint32_t compression = 0)
{
    // The pixels start after both headers and the colour table; colours.size() / 4 becomes the
    // colours-used count.
    const uint32_t offset = 14 + 40 + uint32_t(colours.size());
    QByteArray out = "BM" + Le32(offset + uint32_t(pixels.size())) + Le32(0) + Le32(offset);
    out += Le32(40) + Le32(uint32_t(width)) + Le32(uint32_t(height)) + Le16(1) + Le16(bits);
    out += Le32(compression) + Le32(uint32_t(pixels.size())) + Le32(2835) + Le32(2835);
    out += Le32(uint32_t(colours.size() / 4)) + Le32(0);
    return out + colours + pixels;
}

TEST_F(BmpFiles, FourBitFileKeepsItsBitCount)
{
    QByteArray colours;
    for (int i = 0; i < 16; ++i) colours += Le32(uint32_t(i * 0x100F01));
    // 3 x 2, rows of 2 bytes padded to 4; bottom row first.
    const QByteArray pixels("\x01\x20\x00\x00\xF7\xA0\x00\x00", 8);
    const QString path = Path("four.bmp");
    ASSERT_TRUE(WriteBytes(path, CraftedBmp(3, 2, 4, colours, pixels)));

    CImageBuffer image;
    ASSERT_TRUE(image.LoadBmp(path));
    EXPECT_EQ(image.BitCount(), 4);
    EXPECT_EQ(image.Stride(), 4);
    // The buffer keeps the packed nibbles as stored; the low nibble of byte 1 is row padding after
    // the third pixel, so only the high one is checked.
    EXPECT_EQ(image.Pixels()[0], 0x01);
    EXPECT_EQ(image.Pixels()[1] & 0xF0, 0x20);
    EXPECT_EQ(image.Pixels()[4], 0xF7);
    EXPECT_EQ(image.Pixels()[5] & 0xF0, 0xA0);
    const QImage view = image.ToImage();
    auto colour = [](int i) { return QRgb(0xFF000000u | uint32_t(i * 0x100F01)); };
    // ToImage puts the second stored row on top: 0xF7 gives entries 15 and 7, 0xA0 gives 10.
    EXPECT_EQ(view.pixel(0, 0), colour(15));  // top row
    EXPECT_EQ(view.pixel(1, 0), colour(7));
    EXPECT_EQ(view.pixel(2, 0), colour(10));
    EXPECT_EQ(view.pixel(0, 1), colour(0));
    EXPECT_EQ(view.pixel(1, 1), colour(1));
    EXPECT_EQ(view.pixel(2, 1), colour(2));
}

TEST_F(BmpFiles, RunLengthFilesLoadUncompressedAndCutOnesFail)
{
    QByteArray colours;
    for (int i = 0; i < 16; ++i) colours += Le32(uint32_t(i * 0x0A0B0C));
    auto colour = [](int i) { return QRgb(0xFF000000u | uint32_t(i * 0x0A0B0C)); };
    // In the data, "04 05" is a run of 4 of entry 5 (rle8) and "04 9A" a run of 4 alternating 9
    // and 10 (rle4); "00 00" ends a line, "00 04" starts 4 literal pixels, "00 01" ends the
    // bitmap. Compression 1 is RLE8 and 2 is RLE4.
    struct Case {
        const char* name;
        uint16_t bits;
        uint32_t compression;
        QByteArray data;  // bottom row first
        int stride;
        std::vector<int> top, bottom;  // colour indices of 4 pixels
    };
    // clang-format off
    const Case cases[] = {
        {"rle8", 8, 1, QByteArray("\x04\x05\x00\x00\x00\x04\x01\x02\x03\x04\x00\x01", 12),
         4, {1, 2, 3, 4}, {5, 5, 5, 5}},
        {"rle4", 4, 2, QByteArray("\x04\x9A\x00\x00\x00\x04\x12\x34\x00\x01", 10),
         4, {1, 2, 3, 4}, {9, 10, 9, 10}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path("rle.bmp");
        ASSERT_TRUE(WriteBytes(path, CraftedBmp(4, 2, c.bits, colours, c.data, c.compression)));
        CImageBuffer image;
        ASSERT_TRUE(image.LoadBmp(path));
        EXPECT_EQ(image.BitCount(), c.bits);
        // The loaded buffer holds decoded rows, so it records no compression.
        EXPECT_EQ(image.Header().biCompression, 0u);
        EXPECT_EQ(image.Stride(), c.stride);
        const QImage view = image.ToImage();
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(view.pixel(x, 0), colour(c.top[size_t(x)])) << x;
            EXPECT_EQ(view.pixel(x, 1), colour(c.bottom[size_t(x)])) << x;
        }
        // Without the end-of-bitmap code, or cut inside the literal pixels.
        for (int cut : {2, 5}) {
            SCOPED_TRACE(cut);
            ASSERT_TRUE(WriteBytes(
                path, CraftedBmp(4, 2, c.bits, colours, c.data.chopped(cut), c.compression)));
            EXPECT_FALSE(image.LoadBmp(path));
            // LoadPicture must refuse the same files as LoadBmp.
            EXPECT_FALSE(image.LoadPicture(path));
        }
    }
}

TEST_F(BmpFiles, TopDownFileIsStoredBottomUp)
{
    // Two rows of one pixel, the top row (first in the file) red, the bottom row blue.
    const QByteArray pixels("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
    const QString path = Path("topdown.bmp");
    // The negative height marks the rows as stored top first; each 1-pixel 24-bit row is 3 bytes
    // padded to 4.
    ASSERT_TRUE(WriteBytes(path, CraftedBmp(1, -2, 24, {}, pixels)));
    CImageBuffer image;
    ASSERT_TRUE(image.LoadBmp(path));
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(BgrAt(image, 0, 0), (Bgr{0, 0, 255}));
    EXPECT_EQ(BgrAt(image, 0, 1), (Bgr{255, 0, 0}));
}

TEST_F(BmpFiles, BadFilesFailAndLeaveTheBufferEmpty)
{
    CImageBuffer source;
    ASSERT_TRUE(source.Create(4, 4, 24));
    FillPixels(source);
    ASSERT_TRUE(source.SaveBmp(Path("good.bmp")));
    const QByteArray good = ReadBytes(Path("good.bmp"));
    QByteArray badDepth = good;
    // Byte 28 is the low byte of the bit count; 7 is no valid depth.
    badDepth[28] = 7;
    QByteArray badOffset = good;
    // The offset becomes 0xF0 = 240, past the end of this 102-byte file (54 header bytes plus 4
    // rows of 12).
    badOffset[10] = char(0xF0);
    // One 4-pixel 24-bit row; the crafted cases carry only these 12 bytes whatever size their
    // header declares.
    const QByteArray row(12, '\x10');
    // clang-format off
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty",            QByteArray()},
        {"text",             QByteArray("BM but then nothing that makes sense")},
        {"png signature",    QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)},
        {"only file header", good.left(14)},
        {"cut in header",    good.left(30)},
        {"cut in pixels",    good.left(good.size() - 1)},
        {"no pixels",        good.left(54)},
        {"depth 7",          badDepth},
        {"offset past end",  badOffset},
        {"zero width",       CraftedBmp(0, 4, 24, {}, row)},
        {"zero height",      CraftedBmp(4, 0, 24, {}, row)},
        {"negative width",   CraftedBmp(-4, 1, 24, {}, row)},
        {"huge",             CraftedBmp(100000, 100000, 24, {}, row)},
        {"too wide",         CraftedBmp(16385, 1, 24, {}, row)},
        {"too high",         CraftedBmp(1, -16385, 24, {}, row)},
        {"jpeg inside",      CraftedBmp(4, 1, 24, {}, row, 4)},
    };
    // clang-format on
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString path = Path("bad.bmp");
        ASSERT_TRUE(WriteBytes(path, bytes));
        CImageBuffer image;
        // The buffer holds a picture first, so IsNull shows that a failed load also drops earlier
        // contents.
        ASSERT_TRUE(image.Create(2, 2, 24));
        EXPECT_FALSE(image.LoadBmp(path));
        EXPECT_TRUE(image.IsNull());
    }
    CImageBuffer image;
    EXPECT_FALSE(image.LoadBmp(Path("absent.bmp")));
    // A folder path is no file to load.
    EXPECT_FALSE(image.LoadBmp(m_dir.path()));
    // After the failures the same object still loads a good file.
    EXPECT_TRUE(image.LoadBmp(Path("good.bmp")));
}

TEST_F(BmpFiles, SaveBmpNeedsAPictureAndReplacesTheFileWhole)
{
    const QString path = Path("keep.bmp");
    ASSERT_TRUE(WriteBytes(path, QByteArray(5000, 'x')));
    CImageBuffer empty;
    // An empty buffer is refused and the existing file keeps all 5000 bytes.
    EXPECT_FALSE(empty.SaveBmp(path));
    EXPECT_EQ(ReadBytes(path), QByteArray(5000, 'x'));

    CImageBuffer image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    ASSERT_TRUE(image.SaveBmp(path));
    // 2 x 2 at 24 bits: 6 bytes per row padded to 8, so 54 + 16 = 70 bytes; no tail of the longer
    // old file remains.
    EXPECT_EQ(ReadBytes(path).size(), 54 + 2 * 8);
    // No temporary or other stray file is left beside the picture.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.bmp"});
    // Saving into a folder that does not exist fails.
    EXPECT_FALSE(image.SaveBmp(Path("missing/out.bmp")));
}

}  // namespace
