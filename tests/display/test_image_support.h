// Helpers of the image tests: pixel access in picture (top-down) coordinates, file bytes,
// and a small PNG writer over libpng for fixtures of every colour type.
#pragma once

#include <png.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <vector>

#include "display/image_buffer.h"

// Three colour bytes in the order BgrAt reads them from a pixel; the defaulted == lets EXPECT_EQ
// compare two pixels field by field.
struct Bgr {
    uint8_t b = 0;
    uint8_t g = 0;
    uint8_t r = 0;
    bool operator==(const Bgr&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Bgr& p)
{
    // The int casts print each channel as a number; streamed as uint8_t the bytes would come out
    // as characters.
    return os << "(b " << int(p.b) << ", g " << int(p.g) << ", r " << int(p.r) << ")";
}

// Address of pixel (x, y), y counted from the top of the picture.
inline const uint8_t* PixelAt(const CImageBuffer& image, int x, int y)
{
    // Buffer rows run bottom-up, so picture row y sits at buffer row Height() - 1 - y: with a
    // height of 4, y = 0 lands on buffer row 3. The size_t casts keep the offset from overflowing
    // int.
    return image.Pixels() + size_t(image.Height() - 1 - y) * image.Stride() +
           size_t(x) * image.BytesPerPixel();
}

inline uint8_t* PixelAt(CImageBuffer& image, int x, int y)
{
    return image.Pixels() + size_t(image.Height() - 1 - y) * image.Stride() +
           size_t(x) * image.BytesPerPixel();
}

inline Bgr BgrAt(const CImageBuffer& image, int x, int y)
{
    const uint8_t* p = PixelAt(image, x, y);
    // Takes the first three bytes of the pixel, so the buffer needs at least three bytes per
    // pixel; any fourth byte is not read.
    return {p[0], p[1], p[2]};
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which the caller cannot tell apart from
    // an empty file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opens and write() reports every byte, so a short write counts as
    // failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline uint32_t LeU32(const QByteArray& bytes, int offset)
{
    // There is no bounds check: the caller must keep offset + 4 within the array.
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + offset;
    // Little-endian: bytes 01 02 00 00 give 0x0201 = 513.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint16_t LeU16(const QByteArray& bytes, int offset)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + offset;
    // The OR is done in int and then cut to 16 bits: bytes 34 12 give 0x1234.
    return uint16_t(p[0] | p[1] << 8);
}

inline uint32_t BeU32(const QByteArray& bytes, int offset)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + offset;
    // Big-endian, the byte order PNG uses for its integers: bytes 00 00 01 00 give 256.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// A PNG to write: rows top-down, samples packed as the file stores them (big-endian
// 16-bit samples, sub-byte samples from the high bits down).
struct PngFixture {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    // Must already have this size and start zeroed before SetSample, which neither resizes nor
    // clears and ORs packed samples into place.
    std::vector<uint8_t> rows;  // height * RowBytes()
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;  // tRNS of a palette picture
    bool colorKey = false;               // tRNS of a grey or RGB picture
    // Written as tRNS only when colorKey is set.
    png_color_16 key{};

    int Channels() const
    {
        // Palette and grey pictures take the default: one sample per pixel, a grey level or a
        // palette index.
        switch (colorType) {
            case PNG_COLOR_TYPE_RGB:
                return 3;
            case PNG_COLOR_TYPE_RGB_ALPHA:
                return 4;
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                return 2;
            default:
                return 1;
        }
    }
    // Bits per row rounded up to whole bytes: width 5, one channel, depth 2 is 10 bits, and (10 +
    // 7) / 8 = 2 bytes.
    size_t RowBytes() const { return (size_t(width) * Channels() * bitDepth + 7) / 8; }

    // Stores sample number `index` of row y.
    void SetSample(int y, int index, unsigned value)
    {
        uint8_t* row = rows.data() + size_t(y) * RowBytes();
        if (bitDepth == 16) {
            // index counts samples, so 16-bit sample i fills bytes 2i and 2i + 1, high byte first.
            row[index * 2] = uint8_t(value >> 8);
            row[index * 2 + 1] = uint8_t(value);
        } else if (bitDepth == 8) {
            row[index] = uint8_t(value);
        } else {
            const int perByte = 8 / bitDepth;
            // The first sample of a byte takes its top bits: at depth 2, perByte is 4, and index 5
            // goes to byte 1 with shift 8 - 2 * (1 + 1) = 4.
            const int shift = 8 - bitDepth * (index % perByte + 1);
            // ORed rather than assigned, so each packed sample can be set only once on a zeroed
            // row, and value must fit in bitDepth bits or it reaches the neighbouring sample.
            row[index / perByte] |= uint8_t(value << shift);
        }
    }
};

namespace image_test_detail {

[[noreturn]] inline void FixtureError(png_structp png, png_const_charp)
{
    // libpng's error handler must not return; this jumps back to the setjmp in WritePngSteps,
    // which then answers false. The message is dropped.
    png_longjmp(png, 1);
}

inline void FixtureWarning(png_structp, png_const_charp) {}

// Plain locals only: libpng's longjmp lands here.
inline bool WritePngSteps(png_structp png, png_infop info, std::FILE* file,
                          const PngFixture* fixture, png_bytepp rows)
{
    // setjmp returns 0 on the first pass and nonzero when FixtureError jumps back; the jump would
    // skip destructors, hence only pointers and parameters here.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(fixture->width), png_uint_32(fixture->height),
                 fixture->bitDepth, fixture->colorType,
                 fixture->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (!fixture->palette.empty())
        png_set_PLTE(png, info, fixture->palette.data(), int(fixture->palette.size()));
    if (!fixture->paletteAlpha.empty())
        png_set_tRNS(png, info, fixture->paletteAlpha.data(), int(fixture->paletteAlpha.size()),
                     nullptr);
    if (fixture->colorKey) png_set_tRNS(png, info, nullptr, 0, &fixture->key);
    // The header and the chunks set above go out before the image rows, and the end chunk after
    // them.
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace image_test_detail

inline bool WritePng(const QString& path, const PngFixture& fixture)
{
    std::vector<png_bytep> rows(size_t(fixture.height));
    for (int y = 0; y < fixture.height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(fixture.rows.data()) + y * fixture.RowBytes();
    // encodeName gives the path in the local 8-bit encoding that fopen takes.
    const QByteArray name = QFile::encodeName(path);
    std::FILE* file = std::fopen(name.constData(), "wb");
    // Returns before any libpng struct exists, so nothing needs freeing.
    if (!file) return false;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, image_test_detail::FixtureError,
                                image_test_detail::FixtureWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Without an info struct no step runs and written stays false.
    const bool written =
        info && image_test_detail::WritePngSteps(png, info, file, &fixture, rows.data());
    // Reached after success and after a libpng error alike, so both structs are freed either way.
    png_destroy_write_struct(&png, &info);
    // fclose is checked as well, since buffered bytes that fail to flush leave the file
    // incomplete; a failed write can leave a partial file behind.
    return std::fclose(file) == 0 && written;
}
