// PNG reading and writing through libpng.
//
// libpng reports errors by longjmp. Every libpng call that can fail runs inside one of the
// Png* step functions below; their frames hold only plain values, and the file, the png
// structures and the row table belong to the caller, so a longjmp skips no destructor.
#include <png.h>

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "display/image_buffer.h"
#include "display/image_limits.h"
#include "ui/safe_file.h"

namespace {

[[noreturn]] void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// The file's bytes as libpng reads them.
struct PngSource {
    const png_byte* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

void PngReadData(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->pos) png_error(png, "file cut short");
    std::memcpy(out, source->data + source->pos, length);
    source->pos += length;
}

uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Bytes of compressed image data (all IDAT chunks) in a PNG file.
uint64_t ImageDataBytes(const QByteArray& file)
{
    const auto* p = reinterpret_cast<const uint8_t*>(file.constData());
    const size_t size = size_t(file.size());
    uint64_t total = 0;
    for (uint64_t i = 8; i + 8 <= size;) {
        const uint32_t length = BigEndian32(p + i);
        if (std::memcmp(p + i + 4, "IDAT", 4) == 0) total += length;
        if (std::memcmp(p + i + 4, "IEND", 4) == 0) break;
        i += 12 + uint64_t(length);
    }
    return total;
}

// Deflate packs at most 1032 bytes into one (runs of 258 bytes in codes of at least two
// bits); image data that could not hold the picture's rows is refused before any pixel
// memory is taken.
constexpr uint64_t kDeflateMaxRatio = 1032;

bool PngDataFitsSize(const QByteArray& file, png_uint_32 width, png_uint_32 height, int depth,
                     int colorType)
{
    int channels = 1;
    if (colorType == PNG_COLOR_TYPE_RGB) channels = 3;
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) channels = 2;
    if (colorType == PNG_COLOR_TYPE_RGB_ALPHA) channels = 4;
    const uint64_t rowBytes = (uint64_t(width) * uint64_t(channels) * uint64_t(depth) + 7) / 8;
    const uint64_t raw = uint64_t(height) * (rowBytes + 1);  // a filter byte per row
    return ImageDataBytes(file) * kDeflateMaxRatio >= raw &&
           ImageFitsFile(int64_t(width), int64_t(height), int64_t(file.size()));
}

class PngReadHolder {
public:
    PngReadHolder()
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
        if (m_png) m_info = png_create_info_struct(m_png);
    }
    ~PngReadHolder() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
    PngReadHolder(const PngReadHolder&) = delete;
    PngReadHolder& operator=(const PngReadHolder&) = delete;

    bool ok() const { return m_png && m_info; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

class PngWriteHolder {
public:
    PngWriteHolder()
    {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
        if (m_png) m_info = png_create_info_struct(m_png);
    }
    ~PngWriteHolder() { png_destroy_write_struct(&m_png, &m_info); }
    PngWriteHolder(const PngWriteHolder&) = delete;
    PngWriteHolder& operator=(const PngWriteHolder&) = delete;

    bool ok() const { return m_png && m_info; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    bool interlaced = false;
};

// Reads the header chunks and sets up the conversions towards 8-bit BGR.
bool PngReadHeaderSteps(png_structp png, png_infop info, PngSource* source, const QByteArray& file,
                        PngHeader* header)
{
    png_set_read_fn(png, source, PngReadData);
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, kImageMaxSide, kImageMaxSide);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int type = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
    if (!ImageSizeAllowed(width, height)) return false;
    if (!PngDataFitsSize(file, width, height, depth, type)) return false;
    header->interlaced = interlace != PNG_INTERLACE_NONE;

    if (type & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
    if (depth > 8) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_set_bgr(png);
    png_read_update_info(png, info);

    png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth, &header->colorType,
                 nullptr, nullptr, nullptr);
    return true;
}

bool PngReadHeader(png_structp png, png_infop info, PngSource* source, const QByteArray& file,
                   PngHeader* header)
{
    if (setjmp(png_jmpbuf(png))) return false;
    return PngReadHeaderSteps(png, info, source, file, header);
}

// Reads the first rows.size() rows of a picture that is not interlaced, each through
// `scratch` (a whole row), keeping the first `keepBytes` bytes of each; the rest of the
// file is not decoded.
bool PngReadTopRows(png_structp png, png_bytep scratch, png_bytepp rows, int count,
                    size_t keepBytes)
{
    if (setjmp(png_jmpbuf(png))) return false;
    for (int i = 0; i < count; ++i) {
        png_read_row(png, scratch, nullptr);
        std::memcpy(rows[i], scratch, keepBytes);
    }
    return true;
}

bool PngReadRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

void PngWriteData(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<QSaveFile*>(png_get_io_ptr(png));
    bool written = false;
    try {
        written = out->write(reinterpret_cast<const char*>(data), qint64(length)) == qint64(length);
    } catch (...) {
        written = false;
    }
    if (!written) png_error(png, "write error");
}

void PngFlush(png_structp) {}

bool PngWriteImage(png_structp png, png_infop info, QSaveFile* out, png_uint_32 width,
                   png_uint_32 height, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, PngWriteData, PngFlush);
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    png_set_bgr(png);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// Row i of libpng (top to bottom) is row height - 1 - i of the bottom-up buffer.
std::unique_ptr<png_bytep[]> RowTable(uint8_t* pixels, int height, int stride)
{
    std::unique_ptr<png_bytep[]> rows(new (std::nothrow) png_bytep[size_t(height)]);
    if (!rows) return rows;
    for (int i = 0; i < height; ++i) rows[i] = pixels + size_t(height - 1 - i) * stride;
    return rows;
}

}  // namespace

bool CImageBuffer::LoadPng(const QString& path)
{
    QByteArray bytes;
    return ReadPictureBytes(path, &bytes) && LoadPngData(bytes);
}

bool CImageBuffer::LoadPngData(const QByteArray& file, QSize keep)
{
    if (file.size() < 8) return false;
    if (png_sig_cmp(reinterpret_cast<png_const_bytep>(file.constData()), 0, 8) != 0) return false;
    PngSource source{reinterpret_cast<const png_byte*>(file.constData()), size_t(file.size()), 8};

    PngReadHolder holder;
    if (!holder.ok()) return false;
    PngHeader header;
    if (!PngReadHeader(holder.png(), holder.info(), &source, file, &header)) return false;
    // Palette and grey pictures with transparency, and grey pictures with alpha, end here.
    if (header.colorType != PNG_COLOR_TYPE_RGB || header.bitDepth != 8) return false;

    int width = int(header.width);
    int height = int(header.height);
    // Only the top-left part is wanted: rows past it are never decoded, columns past it
    // never stored. An interlaced picture has to be decoded whole first.
    const bool part =
        keep.isValid() && !header.interlaced && (keep.width() < width || keep.height() < height);
    if (part) {
        width = std::min(width, keep.width());
        height = std::min(height, keep.height());
    }
    CImageBuffer loaded;
    if (!loaded.Create(width, height, 24)) return false;
    const auto rows = RowTable(loaded.Pixels(), loaded.Height(), loaded.Stride());
    if (!rows) return false;
    if (part) {
        std::unique_ptr<png_byte[]> scratch(new (std::nothrow) png_byte[size_t(header.width) * 3]);
        if (!scratch) return false;
        if (!PngReadTopRows(holder.png(), scratch.get(), rows.get(), height, size_t(width) * 3))
            return false;
    } else {
        if (!PngReadRows(holder.png(), rows.get())) return false;
        if (keep.isValid()) loaded.KeepTopLeft(keep.width(), keep.height());
    }
    *this = std::move(loaded);
    return true;
}

bool CImageBuffer::SavePng(const QString& path) const
{
    if (!m_bits || BitCount() != 24 || !ui::IsReplaceableFile(path)) return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    const auto rows = RowTable(m_bits.get(), Height(), m_stride);
    if (!rows) return false;
    {
        PngWriteHolder holder;
        if (!holder.ok()) return false;
        if (!PngWriteImage(holder.png(), holder.info(), &out, png_uint_32(Width()),
                           png_uint_32(Height()), rows.get()))
            return false;
    }
    return ui::CommitSaveFile(out);
}
