// PNG files: every colour type LoadPng meets, the refusals, damaged and oversized files,
// and what SavePng writes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QDir>
#include <QSize>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "display/image_buffer.h"
#include "test_image_support.h"

namespace {

// The colour a test picture has at (x, y) before it is stored in the file's format.
Bgr Colour(int x, int y)
{
    // uint8_t wraps each channel, so (0,0) gives blue 1, green 200, red 0, and larger coordinates
    // wrap past 255.
    return {uint8_t(x * 23 + y * 5 + 1), uint8_t(200 - x * 11 - y * 29), uint8_t(x * 41 + y * 67)};
}

// Describes one PNG format: its depth, colour type and interlacing, whether LoadPng must accept
// it, and the functions that fill the file's data.
struct ColourTypeCase {
    const char* name;
    int bitDepth;
    int colorType;
    bool interlaced;
    // When this is false, LoadPng must return false and leave the buffer without a picture.
    bool loads;
    // Fills the fixture's samples (and palette or tRNS) and gives the colour expected at
    // (x, y) after loading.
    std::function<Bgr(PngFixture&, int x, int y)> pixel;
    std::function<void(PngFixture&)> extras;
};

Bgr Grey(uint8_t v)
{
    return {v, v, v};
}

Bgr RgbPixel(PngFixture& f, int x, int y)
{
    const Bgr c = Colour(x, y);
    const unsigned r = c.r, g = c.g, b = c.b;
    // A pixel's samples begin at x times the channel count, which is 3 for RGB and 4 for RGBA.
    const int i = x * f.Channels();
    if (f.bitDepth == 16) {
        // The low byte is dropped on loading.
        f.SetSample(y, i, r << 8 | 0xFF);
        f.SetSample(y, i + 1, g << 8 | 0x80);
        f.SetSample(y, i + 2, b << 8 | 0x7F);
    } else {
        f.SetSample(y, i, r);
        f.SetSample(y, i + 1, g);
        f.SetSample(y, i + 2, b);
    }
    // The alpha sample varies with x but plays no part in the expected colour, so RGBA loads as if
    // the alpha were absent.
    if (f.Channels() == 4)
        f.SetSample(y, i + 3, unsigned(x * 60) & (f.bitDepth == 16 ? 0xFFFF : 0xFF));
    return c;
}

// Grey samples of n bits: sample s loads as s * 255 / (2^n - 1); 16-bit keep their high byte.
Bgr GreyPixel(PngFixture& f, int x, int y)
{
    const int i = x * f.Channels();
    // levels is 2^depth - 1 for depths up to 8; 16-bit samples use only the 256 values of their
    // high byte.
    const unsigned levels = (1u << std::min(f.bitDepth, 8)) - 1;
    // s stays within 0 to levels; for example, depth 2 at (1,1) gives 10 % 4 = 2, which loads as
    // 2*85 = 170.
    const unsigned s = unsigned(x * 3 + y * 7) % (levels + 1);
    switch (f.bitDepth) {
        case 1:
            f.SetSample(y, i, s);
            return Grey(s ? 255 : 0);
        case 2:
            f.SetSample(y, i, s);
            return Grey(uint8_t(s * 85));
        case 4:
            f.SetSample(y, i, s);
            return Grey(uint8_t(s * 17));
        case 8:
            f.SetSample(y, i, s);
            return Grey(uint8_t(s));
        default:
            // The high byte holds s and the low byte 0xEE must be dropped, so s = 5 is written as
            // 0x05EE and loads as 5.
            f.SetSample(y, i, s << 8 | 0xEE);
            return Grey(uint8_t(s));
    }
}

Bgr GreyAlphaPixel(PngFixture& f, int x, int y)
{
    const Bgr c = GreyPixel(f, x, y);
    // Grey sits in sample 2x and alpha 0x40 in sample 2x+1; both grey-with-alpha cases are
    // expected to be refused.
    f.SetSample(y, x * 2 + 1, 0x40);
    return c;
}

void Palette(PngFixture& f)
{
    // The palette has one entry for each value a sample can take, for example 16 entries at depth
    // 4.
    const int entries = 1 << f.bitDepth;
    for (int i = 0; i < entries; ++i)
        f.palette.push_back({uint8_t(i * 7 + 3), uint8_t(250 - i * 5), uint8_t(i * 13 % 256)});
}

Bgr PalettePixel(PngFixture& f, int x, int y)
{
    const unsigned index = unsigned(x * 5 + y * 3) % (1u << f.bitDepth);
    f.SetSample(y, x, index);
    // The expected Bgr puts the palette entry's first value last, so entries are given red first
    // and expected blue first.
    return {uint8_t(index * 13 % 256), uint8_t(250 - index * 5), uint8_t(index * 7 + 3)};
}

void PaletteWithAlpha(PngFixture& f)
{
    Palette(f);
    // Two transparency entries on the palette make this a case LoadPng must refuse.
    f.paletteAlpha = {0, 128};
}

void GreyKey(PngFixture& f)
{
    // A colour-key transparency makes the grey case refused.
    f.colorKey = true;
    f.key.gray = 0;
}

void RgbKey(PngFixture& f)
{
    // Likewise makes the RGB case refused.
    f.colorKey = true;
    f.key.red = 1;
    f.key.green = 2;
    f.key.blue = 3;
}

void None(PngFixture&) {}

// WriteRgb relies on entry 0 being rgb8 and RefusedFileKeepsTheEarlierPicture on entry 16 being
// paletteTrns.
const ColourTypeCase kColourTypeCases[] = {
    // clang-format off
    {"rgb8",             8,  PNG_COLOR_TYPE_RGB,        false, true,  RgbPixel,       None},
    {"rgb16",            16, PNG_COLOR_TYPE_RGB,        false, true,  RgbPixel,       None},
    {"rgba8",            8,  PNG_COLOR_TYPE_RGB_ALPHA,  false, true,  RgbPixel,       None},
    {"rgba16",           16, PNG_COLOR_TYPE_RGB_ALPHA,  false, true,  RgbPixel,       None},
    {"grey1",            1,  PNG_COLOR_TYPE_GRAY,       false, true,  GreyPixel,      None},
    {"grey2",            2,  PNG_COLOR_TYPE_GRAY,       false, true,  GreyPixel,      None},
    {"grey4",            4,  PNG_COLOR_TYPE_GRAY,       false, true,  GreyPixel,      None},
    {"grey8",            8,  PNG_COLOR_TYPE_GRAY,       false, true,  GreyPixel,      None},
    {"grey16",           16, PNG_COLOR_TYPE_GRAY,       false, true,  GreyPixel,      None},
    {"palette1",         1,  PNG_COLOR_TYPE_PALETTE,    false, true,  PalettePixel,   Palette},
    {"palette2",         2,  PNG_COLOR_TYPE_PALETTE,    false, true,  PalettePixel,   Palette},
    {"palette4",         4,  PNG_COLOR_TYPE_PALETTE,    false, true,  PalettePixel,   Palette},
    {"palette8",         8,  PNG_COLOR_TYPE_PALETTE,    false, true,  PalettePixel,   Palette},
    {"rgb8Interlaced",   8,  PNG_COLOR_TYPE_RGB,        true,  true,  RgbPixel,       None},
    {"grey16Interlaced", 16, PNG_COLOR_TYPE_GRAY,       true,  true,  GreyPixel,      None},
    {"palette4Interlaced", 4, PNG_COLOR_TYPE_PALETTE,   true,  true,  PalettePixel,   Palette},
    {"paletteTrns",      8,  PNG_COLOR_TYPE_PALETTE,    false, false, PalettePixel,   PaletteWithAlpha},
    {"palette4Trns",     4,  PNG_COLOR_TYPE_PALETTE,    false, false, PalettePixel,   PaletteWithAlpha},
    {"greyTrns",         8,  PNG_COLOR_TYPE_GRAY,       false, false, GreyPixel,      GreyKey},
    {"rgbTrns",          8,  PNG_COLOR_TYPE_RGB,        false, false, RgbPixel,       RgbKey},
    {"greyAlpha8",       8,  PNG_COLOR_TYPE_GRAY_ALPHA, false, false, GreyAlphaPixel, None},
    {"greyAlpha16",      16, PNG_COLOR_TYPE_GRAY_ALPHA, false, false, GreyAlphaPixel, None},
    // clang-format on
};

class PngFiles : public testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // A picture of `width` x `height` in the case's format, and the colours it should load as.
    std::vector<Bgr> WriteCase(const ColourTypeCase& c, const QString& path, int width, int height)
    {
        PngFixture f;
        f.width = width;
        f.height = height;
        f.bitDepth = c.bitDepth;
        f.colorType = c.colorType;
        f.interlaced = c.interlaced;
        // Rows start zeroed, so bits left unset in partial bytes are 0; extras run before any
        // pixel so the palette and transparency are set before the file is written.
        f.rows.assign(f.RowBytes() * size_t(height), 0);
        c.extras(f);
        std::vector<Bgr> expected;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) expected.push_back(c.pixel(f, x, y));
        EXPECT_TRUE(WritePng(path, f));
        return expected;
    }

    QString WriteRgb(const QString& name, int width, int height)
    {
        QString path = Path(name);
        WriteCase(kColourTypeCases[0], path, width, height);
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(PngFiles, EachColourTypeLoadsAsBgrOrIsRefused)
{
    for (const ColourTypeCase& c : kColourTypeCases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QString::fromLatin1(c.name) + ".png");
        const int width = 9, height = 7;  // odd sizes: padded rows, partial bytes, all passes
        const std::vector<Bgr> expected = WriteCase(c, path, width, height);

        CImageBuffer image;
        ASSERT_EQ(image.LoadPng(path), c.loads);
        if (!c.loads) {
            EXPECT_TRUE(image.IsNull());
            continue;
        }
        ASSERT_EQ(image.Width(), width);
        ASSERT_EQ(image.Height(), height);
        EXPECT_EQ(image.BitCount(), 24);
        // 9 pixels times 3 bytes is 27, padded up to 28.
        EXPECT_EQ(image.Stride(), 28);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(BgrAt(image, x, y), expected[size_t(y * width + x)])
                    << "at " << x << "," << y;
    }
}

TEST_F(PngFiles, RefusedFileKeepsTheEarlierPicture)
{
    const QString refused = Path("trns.png");
    // Entry 16 is paletteTrns, a format LoadPng refuses.
    WriteCase(kColourTypeCases[16], refused, 3, 3);
    CImageBuffer image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    PixelAt(image, 1, 1)[0] = 99;
    EXPECT_FALSE(image.LoadPng(refused));
    ASSERT_EQ(image.Width(), 2);
    // Blue 99 at (1,1) of the earlier 2x2 picture must still be there after the refusal.
    EXPECT_EQ(BgrAt(image, 1, 1), (Bgr{99, 0, 0}));
}

TEST_F(PngFiles, SaveThenLoadGivesTheSamePixels)
{
    for (const QSize size : {QSize(1, 1), QSize(5, 3), QSize(13, 17)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        CImageBuffer image;
        ASSERT_TRUE(image.Create(size.width(), size.height(), 24));
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const Bgr c = Colour(x, y);
                uint8_t* p = PixelAt(image, x, y);
                p[0] = c.b;
                p[1] = c.g;
                p[2] = c.r;
            }
        }
        const QString path = Path("round.png");
        ASSERT_TRUE(image.SavePng(path));
        CImageBuffer back;
        ASSERT_TRUE(back.LoadPng(path));
        ASSERT_EQ(back.Width(), size.width());
        ASSERT_EQ(back.Height(), size.height());
        const size_t bytes = size_t(image.Stride()) * size.height();
        // Comparing stride times height bytes includes each row's padding, so for width 5 the 16th
        // byte of every row must match too.
        EXPECT_EQ(std::vector<uint8_t>(back.Pixels(), back.Pixels() + bytes),
                  std::vector<uint8_t>(image.Pixels(), image.Pixels() + bytes));
    }
}

TEST_F(PngFiles, WrittenFileHoldsOnlyHeaderDataAndEnd)
{
    // Every row the same horizontal ramp: the first row is best filtered from the left,
    // the others from above.
    const int width = 16, height = 8;
    CImageBuffer image;
    ASSERT_TRUE(image.Create(width, height, 24));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = PixelAt(image, x, y);
            p[0] = uint8_t(x * 16);
            p[1] = uint8_t(x * 8);
            p[2] = uint8_t(x * 4);
        }
    const QString path = Path("chunks.png");
    ASSERT_TRUE(image.SavePng(path));
    const QByteArray file = ReadBytes(path);
    ASSERT_GT(file.size(), 8);
    // The 8-byte PNG signature.
    EXPECT_EQ(file.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));

    std::vector<std::string> types;
    QByteArray ihdr, idat;
    int offset = 8;
    // Every chunk is a 4-byte big-endian length, a 4-byte type, its data and a 4-byte CRC, so it
    // takes 12 + length bytes; the CRC covers the type and data only.
    while (offset + 12 <= file.size()) {
        const uint32_t length = BeU32(file, offset);
        // Stops the walk if a declared length would run past the end of the file.
        ASSERT_LE(int64_t(offset) + 12 + length, file.size());
        const QByteArray typeAndData = file.mid(offset + 4, int(4 + length));
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()),
                                uInt(typeAndData.size()));
        EXPECT_EQ(BeU32(file, offset + 8 + int(length)), uint32_t(crc));
        types.push_back(typeAndData.left(4).toStdString());
        if (types.back() == "IHDR") ihdr = typeAndData.mid(4);
        if (types.back() == "IDAT") idat += typeAndData.mid(4);
        offset += 12 + int(length);
    }
    // Landing exactly on the file's end shows there are no stray bytes after IEND.
    EXPECT_EQ(offset, file.size());
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");
    for (size_t i = 1; i + 1 < types.size(); ++i) EXPECT_EQ(types[i], "IDAT") << i;

    ASSERT_EQ(ihdr.size(), 13);
    EXPECT_EQ(BeU32(ihdr, 0), uint32_t(width));
    EXPECT_EQ(BeU32(ihdr, 4), uint32_t(height));
    // Depth 8, colour type 2 (RGB), then compression, filter and interlace all 0.
    EXPECT_EQ(ihdr.mid(8), QByteArray("\x08\x02\x00\x00\x00", 5));  // 8 bits, RGB, plain

    // zlib header: FLEVEL 3 is what levels 7 to 9 write.
    ASSERT_GE(idat.size(), 2);
    // FLEVEL is the top two bits of the zlib stream's second byte.
    EXPECT_EQ((uint8_t(idat[1]) >> 6) & 3, 3);

    // Each row uncompresses to a filter-type byte followed by width*3 data bytes, here 8 times 49,
    // which is 392 bytes.
    std::vector<Bytef> raw(size_t(height) * (1 + width * 3));
    uLongf rawSize = uLongf(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.constData()),
                         uLong(idat.size())),
              Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    std::set<int> filters;
    for (int y = 0; y < height; ++y) filters.insert(raw[size_t(y) * (1 + width * 3)]);
    // Filter type 1 is Sub and 2 is Up.
    EXPECT_TRUE(filters.count(1)) << "Sub on the first row";
    EXPECT_TRUE(filters.count(2)) << "Up on the following rows";
}

TEST_F(PngFiles, SavePngNeedsA24BitPictureAndLeavesTheOldFile)
{
    const QString path = Path("keep.png");
    // The existing file's contents must survive every refused save.
    ASSERT_TRUE(WriteBytes(path, "old contents"));
    CImageBuffer empty;
    EXPECT_FALSE(empty.SavePng(path));
    for (int bits : {16, 32}) {
        CImageBuffer image;
        ASSERT_TRUE(image.Create(2, 2, bits));
        EXPECT_FALSE(image.SavePng(path)) << bits;
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("old contents"));
    // Listing hidden files too shows that no leftover file stays next to the kept one.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.png"});
}

TEST_F(PngFiles, SavePngReplacesALongerFileWhole)
{
    const QString path = Path("over.png");
    // The 100000-byte file must be replaced, not partly overwritten, so the result is small and
    // ends in IEND.
    ASSERT_TRUE(WriteBytes(path, QByteArray(100000, 'x')));
    CImageBuffer image;
    ASSERT_TRUE(image.Create(3, 2, 24));
    ASSERT_TRUE(image.SavePng(path));
    const QByteArray file = ReadBytes(path);
    EXPECT_LT(file.size(), 1000);
    // The last 8 bytes are the IEND type followed by its CRC.
    EXPECT_EQ(file.right(8), QByteArray("IEND\xAE\x42\x60\x82", 8));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"over.png"});
}

TEST_F(PngFiles, SavePngIntoAMissingFolderFails)
{
    CImageBuffer image;
    ASSERT_TRUE(image.Create(3, 2, 24));
    EXPECT_FALSE(image.SavePng(Path("missing/out.png")));
}

TEST_F(PngFiles, TruncatedFilesFail)
{
    const QString whole = WriteRgb("whole.png", 32, 32);
    const QByteArray bytes = ReadBytes(whole);
    ASSERT_GT(bytes.size(), 100);
    // In the signature, in IHDR, after IHDR, inside the data, before IEND, inside IEND.
    for (int length : {0, 5, 8, 20, 33, 60, int(bytes.size()) / 2, int(bytes.size()) - 12,
                       int(bytes.size()) - 1}) {
        SCOPED_TRACE(length);
        const QString cut = Path("cut.png");
        ASSERT_TRUE(WriteBytes(cut, bytes.left(length)));
        CImageBuffer image;
        ASSERT_TRUE(image.Create(1, 1, 24));
        // Green 42 marks the earlier 1x1 picture, which must survive each failed load.
        PixelAt(image, 0, 0)[1] = 42;
        EXPECT_FALSE(image.LoadPng(cut));
        ASSERT_EQ(image.Width(), 1);
        EXPECT_EQ(BgrAt(image, 0, 0), (Bgr{0, 42, 0}));
    }
    CImageBuffer image;
    EXPECT_TRUE(image.LoadPng(whole));
}

TEST_F(PngFiles, NonPngBytesFail)
{
    const QString good = WriteRgb("good.png", 4, 4);
    QByteArray badSignature = ReadBytes(good);
    badSignature[1] = 'Q';
    QByteArray badCrc = ReadBytes(good);
    // Byte 29 is 8 signature bytes + 4 length + 4 type + 13 IHDR data, the first byte of IHDR's
    // CRC.
    badCrc[29] = char(badCrc[29] ^ 0x01);  // a byte of IHDR's CRC
    // clang-format off
    const std::pair<const char*, QByteArray> cases[] = {
        {"bad signature", badSignature},
        {"bad IHDR crc",  badCrc},
        {"text",          QByteArray("This is not a picture at all, just words.")},
        {"bmp",           QByteArray("BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00", 12)},
        {"empty",         QByteArray()},
    };
    // clang-format on
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString path = Path("bad.png");
        ASSERT_TRUE(WriteBytes(path, bytes));
        CImageBuffer image;
        EXPECT_FALSE(image.LoadPng(path));
        EXPECT_TRUE(image.IsNull());
    }
    CImageBuffer image;
    EXPECT_FALSE(image.LoadPng(Path("absent.png")));
    // A missing file and a folder path must both fail.
    EXPECT_FALSE(image.LoadPng(m_dir.path()));
}

// A file with a valid signature and IHDR chunk declaring the given size, then a tiny IDAT
// and IEND.
QByteArray CraftedPng(uint32_t width, uint32_t height)
{
    // Writes v big-endian, most significant byte first.
    auto be32 = [](uint32_t v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i) b[i] = char(v >> (24 - 8 * i));
        return b;
    };
    // Builds a chunk as length, type plus data, then a CRC over the type and data.
    auto chunk = [&](const char* type, const QByteArray& data) {
        QByteArray body = QByteArray(type, 4) + data;
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
        return be32(uint32_t(data.size())) + body + be32(uint32_t(crc));
    };
    // The declared size is followed by depth 8, colour type 2 and three zero fields.
    QByteArray ihdr = be32(width) + be32(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    const QByteArray idat("\x78\xda\x63\x00\x00\x00\x01\x00\x01", 9);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) +
           chunk("IEND", {});
}

// Sizes above 16384 on either side, and sides of 0, must be refused, with the buffer left empty.
TEST_F(PngFiles, OversizedDeclaredPictureIsRefusedBeforeAllocating)
{
    // clang-format off
    const std::pair<uint32_t, uint32_t> sizes[] = {
        {100000, 100000}, {16385, 1}, {1, 16385}, {0x7FFFFFFF, 1}, {0, 4}, {4, 0},
    };
    // clang-format on
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        const QString path = Path("huge.png");
        ASSERT_TRUE(WriteBytes(path, CraftedPng(width, height)));
        CImageBuffer image;
        EXPECT_FALSE(image.LoadPng(path));
        EXPECT_TRUE(image.IsNull());
    }
}

TEST_F(PngFiles, LargestAllowedSideLoads)
{
    for (const QSize size : {QSize(16384, 1), QSize(1, 16384)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QString path = WriteRgb("edge.png", size.width(), size.height());
        CImageBuffer image;
        ASSERT_TRUE(image.LoadPng(path));
        EXPECT_EQ(image.Width(), size.width());
        EXPECT_EQ(image.Height(), size.height());
        // rgb8 stores Colour unchanged, so the first pixel loads as Colour(0, 0).
        EXPECT_EQ(BgrAt(image, 0, 0), Colour(0, 0));
    }
    // One pixel past the limit on the width must be refused.
    const QString tooWide = WriteRgb("wide.png", 16385, 1);
    CImageBuffer image;
    EXPECT_FALSE(image.LoadPng(tooWide));
}

}  // namespace
