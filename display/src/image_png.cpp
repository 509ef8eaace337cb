// PNG reading and writing through libpng.
//
// libpng reports errors by longjmp. Every libpng call that can fail runs inside one of the
// Png* step functions below; their frames hold only plain values, and the file, the png
// structures and the row table belong to the caller, so a longjmp skips no destructor.
#include <png.h>

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include "ui/safe_file.h"
#include "image_buffer.h"
#include "image_limits.h"

namespace {

[[noreturn]] void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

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
};

// Reads the header chunks and sets up the conversions towards 8-bit BGR.
bool PngReadHeaderSteps(png_structp png, png_infop info, std::FILE* file, PngHeader* header)
{
    png_init_io(png, file);
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, kImageMaxSide, kImageMaxSide);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int type = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
    if (!ImageSizeAllowed(width, height)) return false;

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

bool PngReadHeader(png_structp png, png_infop info, std::FILE* file, PngHeader* header)
{
    if (setjmp(png_jmpbuf(png))) return false;
    return PngReadHeaderSteps(png, info, file, header);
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
    if (!PictureFileReadable(path)) return false;
    const QByteArray name = QFile::encodeName(path);
    FilePtr file(std::fopen(name.constData(), "rb"));
    if (!file) return false;
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature) return false;
    if (png_sig_cmp(signature, 0, sizeof signature) != 0) return false;

    PngReadHolder holder;
    if (!holder.ok()) return false;
    PngHeader header;
    if (!PngReadHeader(holder.png(), holder.info(), file.get(), &header)) return false;
    // Palette and grey pictures with transparency, and grey pictures with alpha, end here.
    if (header.colorType != PNG_COLOR_TYPE_RGB || header.bitDepth != 8) return false;

    CImageBuffer loaded;
    if (!loaded.Create(int(header.width), int(header.height), 24)) return false;
    const auto rows = RowTable(loaded.Pixels(), loaded.Height(), loaded.Stride());
    if (!rows) return false;
    if (!PngReadRows(holder.png(), rows.get())) return false;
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
