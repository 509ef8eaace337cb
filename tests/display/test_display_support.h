// Helpers of the display tests: picture files of each format written from a QImage, file
// bytes, keys read back from the settings file, and colour values from red, green, blue.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/profile.h"

// A colour as the settings file stores it: red + 256 green + 65536 blue.
constexpr uint32_t Rgb(int red, int green, int blue)
{
    return uint32_t(red) + 256u * uint32_t(green) + 65536u * uint32_t(blue);
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// `picture` saved as "BMP", "PNG" or "JPG".
inline bool WritePicture(const QString& path, const QImage& picture, const char* format)
{
    return picture.save(path, format, 100);
}

// 3 x 2 pixels, all different: the top row red, green, blue, the bottom row white, black,
// grey (128).
inline QImage SixColours()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(2, 0, qRgb(0, 0, 255));
    image.setPixel(0, 1, qRgb(255, 255, 255));
    image.setPixel(1, 1, qRgb(0, 0, 0));
    image.setPixel(2, 1, qRgb(128, 128, 128));
    return image;
}

// A picture of one colour.
inline QImage Plain(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// `picture` as an 8-bit palette BMP file (one palette entry per colour, at most 256; the
// other entries black), rows bottom-up, each padded to 4 bytes.
inline QByteArray Bmp8(const QImage& picture)
{
    QList<QRgb> palette;
    std::vector<uint8_t> indices;
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb colour = picture.pixel(x, y) | 0xFF000000u;
            qsizetype index = palette.indexOf(colour);
            if (index < 0) {
                index = palette.size();
                palette.append(colour);
            }
            indices.push_back(uint8_t(index));
        }
    }
    const int stride = (picture.width() + 3) / 4 * 4;
    const uint32_t offset = 14 + 40 + 256 * 4;
    QByteArray bytes;
    auto put16 = [&bytes](uint32_t v) {
        for (int i = 0; i < 2; ++i) bytes.append(char((v >> (8 * i)) & 0xFF));
    };
    auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.append(char((v >> (8 * i)) & 0xFF));
    };
    bytes.append("BM");
    put32(offset + uint32_t(stride * picture.height()));
    put32(0);
    put32(offset);
    put32(40);
    put32(uint32_t(picture.width()));
    put32(uint32_t(picture.height()));
    put16(1);
    put16(8);
    put32(0);
    put32(uint32_t(stride * picture.height()));
    put32(2835);
    put32(2835);
    put32(256);
    put32(0);
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0;
        bytes.append(char(qBlue(c)));
        bytes.append(char(qGreen(c)));
        bytes.append(char(qRed(c)));
        bytes.append('\0');
    }
    for (int row = 0; row < picture.height(); ++row) {
        for (int x = 0; x < stride; ++x) {
            const bool pixel = x < picture.width();
            bytes.append(pixel ? char(indices[size_t(row) * size_t(picture.width()) + size_t(x)])
                               : '\0');
        }
    }
    return bytes;
}

// A key of section "Setting" as the file holds it; nothing when the key is absent.
inline std::optional<std::string> SettingInFile(const QString& iniPath, const char* key)
{
    constexpr char kAbsent[] = "<absent>";
    std::string value =
        GetPrivateProfileString("Setting", key, kAbsent, QFile::encodeName(iniPath).toStdString());
    if (value == kAbsent) return std::nullopt;
    return value;
}

inline void WriteSetting(const QString& iniPath, const char* key, const char* value)
{
    WritePrivateProfileString("Setting", key, value, QFile::encodeName(iniPath).toStdString());
}
