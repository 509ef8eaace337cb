// BMP reading (Qt's reader, keeping the file's bit count) and writing.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>
#include <cstdint>

#include "display/image_buffer.h"
#include "display/image_check.h"
#include "display/image_limits.h"
#include "ui/safe_file.h"

namespace {

// Size of the BMP file header that comes before the info header.
constexpr uint32_t kFileHeaderSize = 14;

// Writes little-endian, lowest byte first: 0x01020304 becomes 04 03 02 01.
void PutU32(QByteArray& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.append(char((value >> (8 * i)) & 0xFF));
}

void PutU16(QByteArray& out, uint16_t value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

}  // namespace

// Release comes first, so a failed read leaves the buffer empty.
bool CImageBuffer::LoadBmp(const QString& path)
{
    Release();
    QByteArray bytes;
    return ReadPictureBytes(path, &bytes) && LoadBmpData(bytes);
}

bool CImageBuffer::LoadBmpData(const QByteArray& bytes)
{
    Release();
    BmpLayout layout;
    // CheckBmpFile checks the headers and that the pixel data is present before Qt decodes
    // anything, and the decoded size must match what it found.
    if (!CheckBmpFile(bytes, &layout)) return false;

    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, "bmp");
    reader.setAutoDetectImageFormat(false);
    // The allocation limit is a static setting, so it applies to every QImageReader in the
    // process.
    QImageReader::setAllocationLimit(kReaderAllocationLimitMb);
    const QImage picture = reader.read();
    if (picture.isNull() || picture.width() != layout.width || picture.height() != layout.height)
        return false;

    QList<QRgb> colorTable;
    // Palette pictures keep their file depth, which makes Allocate build a buffer of the same bit
    // count with Qt's colour table.
    if (layout.bitCount <= 8) {
        // Qt gives the indices and the file's colours; anything else is not a palette picture.
        const QImage::Format format = picture.format();
        if (format != QImage::Format_Indexed8 && format != QImage::Format_Mono &&
            format != QImage::Format_MonoLSB)
            return false;
        colorTable = picture.colorTable();
    }
    if (!Allocate(layout.width, layout.height, layout.bitCount, colorTable)) return false;
    StoreImage(picture);
    return true;
}

// Builds the file from the buffer's header. The pixel offset is 14, plus the header size, plus 12
// bytes of masks for bitfields, plus 4 bytes per table colour. For example, an 8-bit picture with
// a 40-byte header and 256 colours gets 14 + 40 + 1024 = 1078.
bool CImageBuffer::SaveBmp(const QString& path) const
{
    if (!m_bits) return false;
    const bool masks = m_header.biCompression == kBiBitfields;
    const uint32_t colors = BitCount() <= 8 ? uint32_t(m_colorTable.size()) : 0;
    const uint32_t pixelOffset = kFileHeaderSize + m_header.biSize + (masks ? 12 : 0) + 4 * colors;
    const uint32_t pixelBytes = uint32_t(m_stride) * uint32_t(Height());

    QByteArray head;
    head.reserve(int(pixelOffset));
    PutU16(head, 0x4D42);  // "BM"
    PutU32(head, pixelOffset + pixelBytes);
    PutU32(head, 0);
    PutU32(head, pixelOffset);
    PutU32(head, m_header.biSize);
    PutU32(head, uint32_t(m_header.biWidth));
    PutU32(head, uint32_t(m_header.biHeight));
    PutU16(head, m_header.biPlanes);
    PutU16(head, m_header.biBitCount);
    PutU32(head, m_header.biCompression);
    PutU32(head, m_header.biSizeImage);
    PutU32(head, uint32_t(m_header.biXPelsPerMeter));
    PutU32(head, uint32_t(m_header.biYPelsPerMeter));
    PutU32(head, m_header.biClrUsed);
    PutU32(head, m_header.biClrImportant);
    if (masks)
        for (uint32_t mask : m_masks) PutU32(head, mask);
    for (uint32_t i = 0; i < colors; ++i)
        PutU32(head, m_colorTable[int(i)] & 0xFFFFFF);  // blue, green, red, 0

    // The target must pass IsReplaceableFile before anything is opened.
    if (!ui::IsReplaceableFile(path)) return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (out.write(head) != head.size()) return false;
    // Rows are written as held in memory: bottom-up and including their padding.
    if (out.write(reinterpret_cast<const char*>(m_bits.get()), pixelBytes) != qint64(pixelBytes))
        return false;
    return ui::CommitSaveFile(out);
}
