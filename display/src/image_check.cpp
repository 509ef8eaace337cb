/*
 * Checks BMP and JPEG bytes before Qt's decoders see them. CheckBmpFile reads the 14-byte file
 * header and then either a 12-byte core header or a full info header, and accepts only the listed
 * depths and compressions. It requires the pixel offset to fall inside the file and enough
 * uncompressed bytes, or a complete RLE stream, to follow; on success it fills the layout.
 * CheckJpegFile walks the marker segments to the first start of scan and requires an end marker
 * after it.
 */
#include "display/image_check.h"

#include <cstddef>
#include <cstdint>

#include "display/image_buffer.h"
#include "display/image_limits.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kCoreHeaderSize = 12;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;

// Reads little-endian values, lowest byte first.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// Walks run-length data to its end-of-bitmap code, or through `height` end-of-line codes
// when the data stops right there.
bool RleComplete(const uint8_t* p, size_t size, bool rle4, int height)
{
    // Reads count/code pairs. For example, "00 00 00 01" with height 1 counts one line end and
    // then returns true at the end-of-bitmap code. A 4-bit literal with code 5 needs 3 bytes,
    // which padding makes 4.
    size_t i = 0;
    int lines = 0;
    while (i + 2 <= size) {
        const uint8_t count = p[i];
        const uint8_t code = p[i + 1];
        i += 2;
        if (count > 0) continue;  // a run
        if (code == 0) {          // end of line
            ++lines;
            continue;
        }
        if (code == 1) return true;  // end of bitmap
        if (code == 2) {             // move by (dx, dy)
            i += 2;
            continue;
        }
        // Literal pixels, padded to 16 bits.
        const size_t bytes = rle4 ? (size_t(code) + 1) / 2 : code;
        i += (bytes + 1) & ~size_t(1);
    }
    // A step that runs past the end leaves i larger than size, and the data is rejected.
    return i == size && lines >= height;
}

}  // namespace

bool CheckBmpFile(const QByteArray& file, BmpLayout* layout)
{
    const auto* p = reinterpret_cast<const uint8_t*>(file.constData());
    const size_t size = size_t(file.size());
    // The file must hold at least the file header and a core header, 26 bytes.
    if (size < kFileHeaderSize + kCoreHeaderSize) return false;
    if (p[0] != 'B' || p[1] != 'M') return false;
    const uint32_t pixelOffset = ReadU32(p + 10);
    const uint32_t headerSize = ReadU32(p + 14);

    int64_t width = 0;
    int64_t height = 0;
    int bitCount = 0;
    uint32_t compression = kBiRgb;
    // A core header has 16-bit width and height; a larger header has signed 32-bit ones.
    if (headerSize == kCoreHeaderSize) {
        width = ReadU16(p + 18);
        height = ReadU16(p + 20);
        bitCount = ReadU16(p + 24);
    } else if (headerSize >= sizeof(BitmapInfoHeader) &&
               size >= kFileHeaderSize + sizeof(BitmapInfoHeader)) {
        width = int32_t(ReadU32(p + 18));
        height = int32_t(ReadU32(p + 22));
        bitCount = ReadU16(p + 28);
        compression = ReadU32(p + 30);
    } else {
        return false;
    }
    // A negative height marks top-down rows, and only its size is checked.
    if (height < 0) height = -height;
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
    // Bitfields are accepted only for 16 and 32 bits, RLE8 only for 8 bits and RLE4 only for 4
    // bits.
    const bool uncompressed = compression == kBiRgb ||
                              (compression == kBiBitfields && (bitCount == 16 || bitCount == 32));
    const bool rle =
        (compression == kBiRle8 && bitCount == 8) || (compression == kBiRle4 && bitCount == 4);
    if (!uncompressed && !rle) return false;

    // Pixel data must start after both headers and no later than the end of the file.
    if (pixelOffset < kFileHeaderSize + headerSize || pixelOffset > size) return false;
    const size_t available = size - pixelOffset;
    // For example, 100 by 50 at 24 bits has a 300-byte stride and needs 15000 bytes.
    if (uncompressed && available < size_t(ImageStride(int(width), bitCount)) * size_t(height))
        return false;
    if (rle && !RleComplete(p + pixelOffset, available, bitCount == 4, int(height))) return false;

    layout->width = int(width);
    layout->height = int(height);
    layout->bitCount = bitCount;
    return true;
}

bool CheckJpegFile(const QByteArray& file)
{
    const auto* p = reinterpret_cast<const uint8_t*>(file.constData());
    const size_t size = size_t(file.size());
    // The file must start with the FF D8 start-of-image marker.
    if (size < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;

    // Marker segments up to the first start of scan.
    size_t i = 2;
    for (;;) {
        // Each segment must begin with FF; extra FF fill bytes are skipped.
        if (i >= size || p[i] != 0xFF) return false;
        while (i < size && p[i] == 0xFF) ++i;  // fill bytes
        if (i >= size) return false;
        const uint8_t marker = p[i++];
        if (marker == 0xDA) break;
        // An end-of-image marker before any scan rejects the file.
        if (marker == 0xD9) return false;
        // Markers 01 and D0 to D7 stand alone and have no length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (i + 2 > size) return false;
        // The length includes its own two bytes, so adding it to i lands on the next marker.
        i += size_t(p[i]) << 8 | p[i + 1];
    }
    // Scan data never holds FF D9 (FF is followed by 00 or a restart number there), so the
    // first one after the scan starts ends the picture.
    return file.indexOf(QByteArrayView("\xFF\xD9", 2), qsizetype(i)) >= 0;
}
