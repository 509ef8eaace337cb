/*
 * Holds a device-independent bitmap made of an info header, colour masks for 16 and 32 bits, a
 * colour table for 8 bits or fewer, and a bottom-up pixel array with each row padded to a multiple
 * of 4 bytes. Allocate is where the array and header are set up; Create, KeepTopLeft and the
 * loaders go through it, and Release returns the object to empty. ToImage and StoreImage convert
 * between the bottom-up array and Qt's top-down images. LoadPictureData decodes non-PNG files with
 * Qt and draws them into a new 24-bit buffer, and CopyFromDC paints a Qt image in through
 * CImageDC.
 */
#include "display/image_buffer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "display/image_check.h"
#include "display/image_dc.h"
#include "display/image_limits.h"

namespace {

// The Qt format that holds one pixel of a buffer depth (4-bit pictures as one
// index per byte); Format_Invalid for a depth the buffer does not have.
QImage::Format QtFormatFor(int bitCount)
{
    switch (bitCount) {
        case 1:
            return QImage::Format_Mono;
        case 4:
        case 8:
            return QImage::Format_Indexed8;
        case 16:
            return QImage::Format_RGB555;
        case 24:
            return QImage::Format_BGR888;
        case 32:
            return QImage::Format_RGB32;
        default:
            return QImage::Format_Invalid;
    }
}

}  // namespace

// Rounds the row's bit width up to a multiple of 32 and returns bytes. For example, width 3 at 24
// bits is 72 bits, which rounds to 96 bits, or 12 bytes. The 64-bit product keeps width times
// depth from overflowing.
int ImageStride(int width, int bitCount)
{
    const int64_t bits = int64_t(width) * bitCount;
    return int((bits + 31) / 32 * 4);
}

CImageBuffer::CImageBuffer(CImageBuffer&& other) noexcept
    : m_header(other.m_header),
      m_masks(other.m_masks),
      m_bits(std::move(other.m_bits)),
      m_colorTable(std::move(other.m_colorTable)),
      m_stride(other.m_stride),
      m_bytesPerPixel(other.m_bytesPerPixel)
{
    // The moved-from buffer is left empty and ready for reuse.
    other.Release();
}

CImageBuffer& CImageBuffer::operator=(CImageBuffer&& other) noexcept
{
    if (this != &other) {
        m_header = other.m_header;
        m_masks = other.m_masks;
        m_bits = std::move(other.m_bits);
        m_colorTable = std::move(other.m_colorTable);
        m_stride = other.m_stride;
        m_bytesPerPixel = other.m_bytesPerPixel;
        other.Release();
    }
    return *this;
}

bool CImageBuffer::Create(int width, int height, int bitCount)
{
    Release();
    // Create makes only direct-colour buffers; palette depths come only from loading.
    if (bitCount != 16 && bitCount != 24 && bitCount != 32) return false;
    return Allocate(width, height, bitCount, {});
}

// Crops to the top-left corner. Sizes larger than the picture are clipped, and when both cover the
// whole picture the buffer is kept as it is and true is returned.
bool CImageBuffer::KeepTopLeft(int width, int height)
{
    if (!m_bits || width <= 0 || height <= 0) return false;
    if (width >= Width() && height >= Height()) return true;
    width = std::min(width, Width());
    height = std::min(height, Height());
    CImageBuffer kept;
    if (!kept.Allocate(width, height, BitCount(), m_colorTable)) return false;
    // The source's compression and masks are carried over so that the copied pixels are read the
    // same way.
    kept.m_header.biCompression = m_header.biCompression;
    kept.m_masks = m_masks;
    // Rows are stored bottom-up: the top rows are the last ones in memory. A row starts
    // with its leftmost pixel.
    const size_t rowBytes = (size_t(width) * size_t(BitCount()) + 7) / 8;
    // Only whole bytes of each row are copied; for example, 3 pixels at 4 bits copy (12 + 7) / 8 =
    // 2 bytes. Cropping 10 rows to 4 copies memory rows 9 to 6 into new rows 3 to 0.
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = m_bits.get() + size_t(Height() - 1 - y) * size_t(m_stride);
        uint8_t* to = kept.m_bits.get() + size_t(height - 1 - y) * size_t(kept.m_stride);
        std::memcpy(to, from, rowBytes);
    }
    *this = std::move(kept);
    return true;
}

// Releases first, so any failure leaves an empty buffer. The array is zero-filled, and a failed
// allocation returns false instead of throwing.
bool CImageBuffer::Allocate(int width, int height, int bitCount, const QList<QRgb>& colorTable)
{
    Release();
    if (!ImageSizeAllowed(width, height)) return false;
    switch (bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return false;
    }
    const int stride = ImageStride(width, bitCount);
    const size_t size = size_t(stride) * size_t(height);
    m_bits.reset(new (std::nothrow) uint8_t[size]());
    if (!m_bits) return false;

    const bool bitfields = bitCount == 16 || bitCount == 32;
    m_header.biSize = sizeof(BitmapInfoHeader);
    m_header.biWidth = width;
    m_header.biHeight = height;
    m_header.biPlanes = 1;
    m_header.biBitCount = uint16_t(bitCount);
    // 16 and 32 bits use bitfields with 5-5-5 and 8-8-8 masks; other depths are plain RGB.
    m_header.biCompression = bitfields ? kBiBitfields : kBiRgb;
    m_header.biSizeImage = uint32_t(size);
    if (bitCount == 32) m_masks = {0xFF0000, 0xFF00, 0xFF};
    if (bitCount == 16) m_masks = {0x7C00, 0x3E0, 0x1F};
    if (bitCount <= 8) {
        // A full table, so that every index the pixels can hold has a colour.
        m_colorTable = colorTable.mid(0, 1 << bitCount);
        while (m_colorTable.size() < (1 << bitCount)) m_colorTable.append(qRgb(0, 0, 0));
    }
    m_stride = stride;
    // Rounds up, so 1-bit and 4-bit pictures count as 1 byte per pixel.
    m_bytesPerPixel = (bitCount + 7) / 8;
    return true;
}

void CImageBuffer::Release()
{
    m_bits.reset();
    m_header = BitmapInfoHeader{};
    m_masks = {};
    m_colorTable.clear();
    m_stride = 0;
    m_bytesPerPixel = 0;
}

// Works only on 24-bit buffers, whose bytes are blue, green, red. Red counts 29 percent, green 61
// and blue 10, so pure red becomes 29 * 255 / 100 = 73. Row padding is left untouched.
void CImageBuffer::ToGray()
{
    if (!m_bits || BitCount() != 24) return;
    for (int y = 0; y < Height(); ++y) {
        uint8_t* p = m_bits.get() + size_t(y) * m_stride;
        for (int x = 0; x < Width(); ++x, p += 3) {
            const int grey = (29 * p[2] + 61 * p[1] + 10 * p[0]) / 100;
            p[0] = p[1] = p[2] = uint8_t(grey);
        }
    }
}

// Returns a top-down copy, or a null image when the buffer is empty.
QImage CImageBuffer::ToImage() const
{
    if (!m_bits) return {};
    const int width = Width();
    const int height = Height();
    const uint8_t* bits = m_bits.get();

    if (BitCount() == 4) {
        // Qt has no 4-bit format: one index per byte.
        QImage image(width, height, QImage::Format_Indexed8);
        image.setColorTable(m_colorTable);
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = bits + size_t(height - 1 - y) * m_stride;
            uint8_t* dst = image.scanLine(y);
            for (int x = 0; x < width; ++x)
                dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
        }
        return image;
    }

    const QImage::Format format = QtFormatFor(BitCount());
    if (format == QImage::Format_Invalid) return {};
    // The view wraps the buffer without copying, and mirrored() returns a separate top-down image,
    // so the result does not depend on m_bits.
    const QImage view(bits, width, height, m_stride, format);
    QImage image = view.mirrored(false, true);
    if (BitCount() <= 8) image.setColorTable(m_colorTable);
    if (BitCount() == 32) {
        // The fourth byte is unused in the buffer; Qt wants it opaque.
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) line[x] |= 0xFF000000u;
        }
    }
    return image;
}

// Writes only the area the image and buffer share, turning Qt's top-down rows into bottom-up ones.
// An empty buffer or a null image changes nothing.
void CImageBuffer::StoreImage(const QImage& topDown)
{
    if (!m_bits || topDown.isNull()) return;
    const int width = std::min(Width(), topDown.width());
    const int height = std::min(Height(), topDown.height());
    const int bitCount = BitCount();

    const QImage::Format format = QtFormatFor(bitCount);
    if (format == QImage::Format_Invalid) return;
    QImage src;
    // MonoLSB converts to Mono with its indices unchanged, so it counts as already matching.
    if (bitCount > 8 || topDown.format() == format ||
        (format == QImage::Format_Mono && topDown.format() == QImage::Format_MonoLSB)) {
        // Direct colour, or already indices into this buffer's colour table.
        src = topDown.convertToFormat(format);
    } else {
        // Nearest colour of the table, without dithering.
        src = topDown.convertToFormat(format, m_colorTable, Qt::ThresholdDither | Qt::AvoidDither);
    }
    if (src.isNull()) return;

    for (int y = 0; y < height; ++y) {
        const uint8_t* line = src.constScanLine(y);
        uint8_t* dst = m_bits.get() + size_t(Height() - 1 - y) * m_stride;
        switch (bitCount) {
            case 1:
                std::memcpy(dst, line, size_t(width + 7) / 8);
                break;
            case 4:
                for (int x = 0; x < width; ++x) {
                    const uint8_t index = line[x] & 0x0F;
                    dst[x / 2] = (x & 1) ? uint8_t((dst[x / 2] & 0xF0) | index)
                                         : uint8_t((dst[x / 2] & 0x0F) | (index << 4));
                }
                break;
            case 32:
                std::memcpy(dst, line, size_t(width) * 4);
                // The fourth byte of each pixel is cleared, so the buffer keeps it unused.
                for (int x = 0; x < width; ++x) dst[x * 4 + 3] = 0;
                break;
            default:
                std::memcpy(dst, line, size_t(width) * m_bytesPerPixel);
                break;
        }
    }
}

// Source composition replaces the buffer's pixels instead of blending with them. A device pixel
// ratio of 1 maps one image pixel to one buffer pixel, and only the buffer's Width by Height area
// is copied.
bool CImageBuffer::CopyFromDC(const QImage& source)
{
    if (!m_bits || source.isNull()) return false;
    QImage pixels = source;
    pixels.setDevicePixelRatio(1.0);
    CImageDC dc(*this);
    if (!dc.isActive()) return false;
    dc.setCompositionMode(QPainter::CompositionMode_Source);
    dc.drawImage(QPoint(0, 0), pixels, QRect(0, 0, Width(), Height()));
    return true;
}

bool CImageBuffer::CopyFromDC(const QPixmap& source)
{
    return CopyFromDC(source.toImage());
}

bool CImageBuffer::LoadPicture(const QString& path)
{
    QByteArray bytes;
    return ReadPictureBytes(path, &bytes) && LoadPictureData(bytes);
}

// Works on a separate buffer, so on failure the current picture stays as it was.
bool CImageBuffer::LoadPictureData(const QByteArray& bytes)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    // Pixels are kept in their stored orientation.
    reader.setAutoTransform(false);
    QImageReader::setAllocationLimit(kReaderAllocationLimitMb);
    // PNG belongs to LoadPng alone, so the pictures it refuses stay refused.
    const QByteArray format = reader.format();
    if (format.isEmpty() || format == "png") return false;
    BmpLayout layout;
    if (format == "bmp" && !CheckBmpFile(bytes, &layout)) return false;
    if (format == "jpeg" && !CheckJpegFile(bytes)) return false;
    // The declared size is checked before decoding when the format reports one; the decoded image
    // is checked again below.
    const QSize declared = reader.size();
    if (declared.isValid() && !ImageSizeAllowed(declared.width(), declared.height())) return false;
    if (declared.isValid() && !ImageFitsFile(declared.width(), declared.height(), bytes.size()))
        return false;

    QImage picture = reader.read();
    if (picture.isNull() || !ImageSizeAllowed(picture.width(), picture.height()) ||
        !ImageFitsFile(picture.width(), picture.height(), bytes.size()))
        return false;
    picture.setDevicePixelRatio(1.0);

    CImageBuffer loaded;
    if (!loaded.Create(picture.width(), picture.height(), 24)) return false;
    {
        // The picture renders itself over the black of the new buffer.
        CImageDC dc(loaded);
        if (!dc.isActive()) return false;
        dc.drawImage(QPoint(0, 0), picture);
    }
    *this = std::move(loaded);
    return true;
}
