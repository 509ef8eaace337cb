// A true-colour picture in plain memory, laid out as a device-independent bitmap: rows
// bottom-up, each padded to a multiple of 4 bytes, 24-bit pixels stored blue, green, red.
// Filled from a grabbed picture or a BMP, PNG or other picture file; written as PNG or BMP.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QSize>
#include <array>
#include <cstdint>
#include <memory>

class QImage;
class QPixmap;
class QString;

// The 40-byte bitmap information header, fields as the BMP file stores them.
struct BitmapInfoHeader {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

inline constexpr uint32_t kBiRgb = 0;
inline constexpr uint32_t kBiBitfields = 3;

// Pictures wider or higher than this are refused before any pixel memory is taken.
inline constexpr int kImageMaxSide = 16384;

// Bytes per row of a bitmap: whole 32-bit words.
int ImageStride(int width, int bitCount);

class CImageBuffer {
public:
    CImageBuffer() = default;
    CImageBuffer(CImageBuffer&& other) noexcept;
    CImageBuffer& operator=(CImageBuffer&& other) noexcept;
    CImageBuffer(const CImageBuffer&) = delete;
    CImageBuffer& operator=(const CImageBuffer&) = delete;
    ~CImageBuffer() = default;

    // A zeroed picture of 16, 24 or 32 bits; any held picture is released first.
    bool Create(int width, int height, int bitCount);
    void Release();

    // Loaders; users try them in this order and stop at the first success.
    // LoadBmp keeps the file's bit count (1, 4, 8, 16, 24 or 32) and leaves the buffer
    // empty when it fails; the other two give 24 bits and keep the earlier picture when
    // they fail.
    bool LoadBmp(const QString& path);
    bool LoadPng(const QString& path);
    bool LoadPicture(const QString& path);
    // The same over a file's bytes. `keep` (when valid) limits the PNG loader to the
    // picture's top-left part of that size, so a huge picture never takes its full memory.
    bool LoadBmpData(const QByteArray& file);
    bool LoadPngData(const QByteArray& file, QSize keep = QSize());
    bool LoadPictureData(const QByteArray& file);

    // Drops all but the top-left width x height pixels (nothing when already that small);
    // the depth and colours stay.
    bool KeepTopLeft(int width, int height);

    // Writers: the target is replaced only by a complete file.
    bool SavePng(const QString& path) const;  // 24-bit buffers only
    bool SaveBmp(const QString& path) const;

    // Copies the source's top-left width x height pixels into the buffer.
    bool CopyFromDC(const QImage& source);
    bool CopyFromDC(const QPixmap& source);

    // Grey by weights 29/61/10 per hundred; only 24-bit buffers change.
    void ToGray();

    // A top-down copy for drawing: BGR888, RGB32, RGB555, or indexed with the colour table.
    QImage ToImage() const;

    bool IsNull() const { return !m_bits; }
    int Width() const { return m_header.biWidth; }
    int Height() const { return m_header.biHeight; }
    int BitCount() const { return m_header.biBitCount; }
    int Stride() const { return m_stride; }
    int BytesPerPixel() const { return m_bytesPerPixel; }
    // First byte of the bottom row.
    uint8_t* Pixels() { return m_bits.get(); }
    const uint8_t* Pixels() const { return m_bits.get(); }
    const BitmapInfoHeader& Header() const { return m_header; }
    // Red, green and blue masks, used with bit-field compression.
    const std::array<uint32_t, 3>& Masks() const { return m_masks; }
    // Colours of pictures of 8 bits or fewer, 2^bits entries.
    const QList<QRgb>& ColorTable() const { return m_colorTable; }

private:
    friend class CImageDC;

    bool Allocate(int width, int height, int bitCount, const QList<QRgb>& colorTable);
    // Converts a top-down picture of the buffer's size to the buffer's depth.
    void StoreImage(const QImage& topDown);

    BitmapInfoHeader m_header;
    std::array<uint32_t, 3> m_masks{};
    std::unique_ptr<uint8_t[]> m_bits;
    QList<QRgb> m_colorTable;
    int m_stride = 0;
    int m_bytesPerPixel = 0;
};
