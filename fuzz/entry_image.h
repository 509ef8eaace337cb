// Fuzz entry: the picture loaders on arbitrary file contents. A load either fails, leaving
// the buffer as its loader promises, or gives a picture of sane size and layout that
// survives being saved and loaded again.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "display/image_buffer.h"
#include "entry_support.h"

enum class FuzzImageLoader { Png, Bmp, Picture };

namespace fuzz_image {

// Pictures up to this many pixels are also saved, loaded again and drawn.
constexpr int64_t kRoundTripPixels = 4096;

// No picture format packs more than 4096 pixels into 3 bits (GIF's LZW at its best: every
// code at least 3 bits wide, every string at most 4096 long). A picture with more pixels
// than that for its file is not backed by data: a file cut short that the reader filled in,
// or a tiny frame on a huge GIF screen. Bitmaps are the exception: run-length data may skip
// over pixels or end the picture early, and the bitmap loader keeps the file's depth.
constexpr int64_t kMaxPixelsPerFileByte = 8 * 4096 / 3;

inline bool WriteBytes(const QString& path, const uint8_t* data, std::size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const auto length = static_cast<qint64>(size);
    return file.write(reinterpret_cast<const char*>(data), length) == length;
}

inline bool Load(CImageBuffer& image, FuzzImageLoader loader, const QString& path)
{
    switch (loader) {
        case FuzzImageLoader::Png:
            return image.LoadPng(path);
        case FuzzImageLoader::Bmp:
            return image.LoadBmp(path);
        case FuzzImageLoader::Picture:
            return image.LoadPicture(path);
    }
    return false;
}

// The same picture: the same layout, and the same colour at every pixel. Palette pictures
// compare colours, not indices: a reader may order a palette its own way (Qt puts the
// lighter colour first in two-colour bitmaps).
inline bool SamePixels(const CImageBuffer& a, const CImageBuffer& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.BitCount() != b.BitCount() ||
        a.Stride() != b.Stride())
        return false;
    if (a.BitCount() <= 8)
        return a.ToImage().convertToFormat(QImage::Format_RGB32) ==
               b.ToImage().convertToFormat(QImage::Format_RGB32);
    const std::size_t used = std::size_t(a.Width()) * std::size_t(a.BytesPerPixel());
    for (int y = 0; y < a.Height(); ++y) {
        const uint8_t* pa = a.Pixels() + std::size_t(y) * a.Stride();
        const uint8_t* pb = b.Pixels() + std::size_t(y) * b.Stride();
        if (std::memcmp(pa, pb, used) != 0) return false;
    }
    return true;
}

inline void CheckLayout(const CImageBuffer& image, FuzzImageLoader loader, std::size_t fileSize,
                        FuzzFailure& failure)
{
    if (loader != FuzzImageLoader::Bmp)
        failure.Expect(
            int64_t(image.Width()) * image.Height() <= int64_t(fileSize) * kMaxPixelsPerFileByte,
            "a picture with more pixels than its file holds data for loaded (a cut file "
            "filled in by the reader, or a tiny frame on a huge screen)");
    const int bits = image.BitCount();
    failure.Expect(image.Width() >= 1 && image.Height() >= 1 && image.Width() <= kImageMaxSide &&
                       image.Height() <= kImageMaxSide,
                   "a loaded picture of impossible size");
    if (loader == FuzzImageLoader::Bmp)
        failure.Expect(
            bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32,
            "a loaded bitmap of impossible depth");
    else
        failure.Expect(bits == 24, "a loaded picture not of 24 bits");
    failure.Expect(image.Stride() == ImageStride(image.Width(), bits) && image.Stride() % 4 == 0,
                   "a loaded picture with a wrong row stride");
    failure.Expect(image.BytesPerPixel() == (bits + 7) / 8, "wrong bytes per pixel");
    failure.Expect(image.ColorTable().size() == (bits <= 8 ? (qsizetype(1) << bits) : 0),
                   "a colour table of the wrong size");
    const BitmapInfoHeader& h = image.Header();
    failure.Expect(h.biWidth == image.Width() && h.biHeight == image.Height() &&
                       h.biBitCount == bits && h.biPlanes == 1 &&
                       h.biSizeImage == uint32_t(image.Stride()) * uint32_t(image.Height()),
                   "a bitmap header that does not describe the picture");
}

inline void CheckRoundTrip(const CImageBuffer& image, const QString& folder, FuzzFailure& failure)
{
    const QImage shown = image.ToImage();
    failure.Expect(
        !shown.isNull() && shown.width() == image.Width() && shown.height() == image.Height(),
        "a loaded picture cannot be drawn");

    const QString bmp = folder + QStringLiteral("/again.bmp");
    failure.Expect(image.SaveBmp(bmp), "a loaded picture cannot be saved as BMP");
    CImageBuffer fromBmp;
    failure.Expect(fromBmp.LoadBmp(bmp) && SamePixels(image, fromBmp),
                   "a picture saved as BMP does not load back the same");
    if (image.BitCount() == 24) {
        const QString png = folder + QStringLiteral("/again.png");
        failure.Expect(image.SavePng(png), "a loaded picture cannot be saved as PNG");
        CImageBuffer fromPng;
        failure.Expect(fromPng.LoadPng(png) && SamePixels(image, fromPng),
                       "a picture saved as PNG does not load back the same");
        fromPng.ToGray();
        bool grey = true;
        for (int y = 0; y < fromPng.Height() && grey; ++y) {
            const uint8_t* p = fromPng.Pixels() + std::size_t(y) * fromPng.Stride();
            for (int x = 0; x < fromPng.Width() && grey; ++x, p += 3)
                grey = p[0] == p[1] && p[1] == p[2];
        }
        failure.Expect(grey, "a picture turned grey still has colour");
    }
}

}  // namespace fuzz_image

// Returns the first broken invariant, or an empty text. `folder` is a scratch folder the
// run writes its files into.
inline std::string FuzzImage(FuzzImageLoader loader, const uint8_t* data, std::size_t size,
                             const QString& folder)
{
    using namespace fuzz_image;
    FuzzFailure failure;
    try {
        const QString path = folder + QStringLiteral("/input");
        if (!WriteBytes(path, data, size))
            return "cannot write the scratch file " + path.toStdString();

        // A picture held before the load: LoadBmp always drops it, the others keep it
        // when they fail.
        CImageBuffer image;
        image.Create(1, 1, 24);
        image.Pixels()[0] = 0x12;
        image.Pixels()[1] = 0x34;
        image.Pixels()[2] = 0x56;
        if (!Load(image, loader, path)) {
            if (loader == FuzzImageLoader::Bmp) {
                failure.Expect(image.IsNull(), "a failed BMP load kept a picture");
            } else {
                failure.Expect(!image.IsNull() && image.Width() == 1 && image.Height() == 1 &&
                                   image.Pixels()[0] == 0x12 && image.Pixels()[1] == 0x34 &&
                                   image.Pixels()[2] == 0x56,
                               "a failed load did not keep the earlier picture");
            }
            return failure.message();
        }
        failure.Expect(!image.IsNull(), "a successful load left no picture");
        if (failure.failed()) return failure.message();
        CheckLayout(image, loader, size, failure);
        if (!failure.failed() && int64_t(image.Width()) * image.Height() <= kRoundTripPixels)
            CheckRoundTrip(image, folder, failure);
    } catch (const std::exception& e) {
        return std::string("exception: ") + e.what();
    } catch (...) {
        return "exception of unknown type";
    }
    return failure.message();
}
