// Size limits shared by the picture loaders.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

#include "display/image_buffer.h"
#include "platform/file_read.h"

// Width and height both in 1 .. kImageMaxSide.
inline bool ImageSizeAllowed(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kImageMaxSide && height <= kImageMaxSide;
}

// No picture format packs more than 4096 pixels into 3 bits of data (GIF's LZW at its best:
// codes of 3 bits or more, strings of 4096 pixels at most). A file with less data than that
// for its picture's size is cut short (the readers fill in what is missing) or a tiny frame
// on a huge screen: either way a few bytes must not cost the memory of a huge picture.
inline bool ImageFitsFile(int64_t width, int64_t height, int64_t fileBytes)
{
    return width * height <= fileBytes * (8 * 4096 / 3);
}

// Qt's readers may take up to one 32-bit picture of the largest allowed size.
inline constexpr int kReaderAllocationLimitMb =
    int(int64_t(kImageMaxSide) * kImageMaxSide * 4 / (1024 * 1024));

// A picture file read whole, never waiting on it: a regular file (not a FIFO or device,
// which could block or never end, nor a special file that does not answer) no larger
// than the biggest picture allowed could need. False with the reason when refused.
inline bool ReadPictureBytes(const QString& path, QByteArray* bytes, QString* reason = nullptr)
{
    std::string text;
    FileReadLimits limits;
    limits.maxBytes = std::size_t(kImageMaxSide) * kImageMaxSide * 4 + 65536;
    limits.timeoutMs = 5000;
    const FileReadResult read =
        ReadFileBounded(QFile::encodeName(path).toStdString(), &text, limits);
    if (!read.ok()) {
        if (reason) {
            *reason = read.status == FileReadStatus::Missing
                          ? QStringLiteral("The file does not exist.")
                          : QStringLiteral("The file cannot be read: %1.")
                                .arg(QString::fromLocal8Bit(read.Reason().c_str()));
        }
        bytes->clear();
        return false;
    }
    *bytes = QByteArray(text.data(), qsizetype(text.size()));
    return true;
}
