// Checks on picture files before a reader decodes them: declared sizes within the limits,
// known layouts, and data that is all there (Qt's readers fill in what a cut file lacks).
#pragma once

#include <QByteArray>

struct BmpLayout {
    int width = 0;
    int height = 0;  // rows, whatever the storage order
    int bitCount = 0;
};

// A BMP file of 1, 4, 8, 16, 24 or 32 bits, uncompressed, bit fields or RLE, whose pixel
// data is complete.
bool CheckBmpFile(const QByteArray& file, BmpLayout* layout);

// A JPEG file whose image data runs to its end-of-image marker.
bool CheckJpegFile(const QByteArray& file);
