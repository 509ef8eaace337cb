// How much of a background picture is kept: only the part a screen can show (the brush
// tiles from the top-left corner, so nothing past the largest screen is ever seen), and a
// PNG that declares more pixels than its compressed data could hold is refused before
// any pixel memory is taken. Files that cannot be used say why.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <string>

#include "display/background.h"
#include "display/image_buffer.h"
#include "support/fault_files.h"
#include "test_display_support.h"

namespace {

void PutBig32(QByteArray& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((v >> shift) & 0xFF));
}

void Chunk(QByteArray& out, const char* type, const QByteArray& data)
{
    PutBig32(out, uint32_t(data.size()));
    QByteArray body(type, 4);
    body += data;
    out += body;
    PutBig32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                                 uInt(body.size()))));
}

// An 8-bit RGB PNG of width x height. Each row is filter 0 and pixels of one colour
// (red over the first `redRows` rows, blue below), compressed by zlib at `level`.
// `idatOverride`, when not empty, replaces the image data (a picture that lies about
// its size).
QByteArray MakePng(uint32_t width, uint32_t height, uint32_t redRows, int level,
                   const QByteArray& idatOverride = QByteArray())
{
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    PutBig32(ihdr, width);
    PutBig32(ihdr, height);
    ihdr.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    Chunk(file, "IHDR", ihdr);

    QByteArray idat = idatOverride;
    if (idat.isEmpty()) {
        z_stream z{};
        deflateInit(&z, level);
        QByteArray red(1 + 3 * int(width), '\0');
        QByteArray blue = red;
        for (uint32_t x = 0; x < width; ++x) {
            red[1 + 3 * int(x)] = char(0xFF);
            blue[1 + 3 * int(x) + 2] = char(0xFF);
        }
        std::string out;
        char buffer[1 << 16];
        for (uint32_t y = 0; y <= height; ++y) {
            const bool last = y == height;
            const QByteArray& row = y < redRows ? red : blue;
            z.next_in =
                last ? nullptr : reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
            z.avail_in = last ? 0 : uInt(row.size());
            do {
                z.next_out = reinterpret_cast<Bytef*>(buffer);
                z.avail_out = sizeof buffer;
                deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
                out.append(buffer, sizeof buffer - z.avail_out);
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        idat = QByteArray(out.data(), qsizetype(out.size()));
    }
    Chunk(file, "IDAT", idat);
    Chunk(file, "IEND", QByteArray());
    return file;
}

QSize LargestScreen()
{
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->size());
    return largest;
}

// Peak memory of this process, in bytes.
long PeakMemory()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

TEST(BackgroundLimits, OnlyWhatTheScreenCanShowIsKept)
{
    const QSize screen = LargestScreen();
    ASSERT_TRUE(screen.isValid());
    // Twice the screen, red over about its top half: the screen's part is all red.
    const QSize size = screen * 2;
    QTemporaryDir dir;
    const QString png = dir.filePath("wide.png");
    // Red a little past the screen's part, so the JPEG's blocks keep it red to the edge.
    const int redRows = screen.height() + 16;
    ASSERT_TRUE(WriteBytes(
        png, MakePng(uint32_t(size.width()), uint32_t(size.height()), uint32_t(redRows), 9)));
    QImage big(size, QImage::Format_RGB32);
    big.fill(qRgb(0, 0, 255));
    for (int y = 0; y < redRows; ++y)
        for (int x = 0; x < size.width(); ++x) big.setPixel(x, y, qRgb(255, 0, 0));
    const QString bmp = dir.filePath("wide.bmp");
    const QString jpg = dir.filePath("wide.jpg");
    ASSERT_TRUE(WritePicture(bmp, big, "BMP"));
    ASSERT_TRUE(WritePicture(jpg, big, "JPG"));

    for (const QString& path : {png, bmp, jpg}) {
        SCOPED_TRACE(path.toStdString());
        CBackground background;
        ASSERT_TRUE(background.Apply(path, 0));
        EXPECT_EQ(background.bitmap().size(), screen);
        EXPECT_EQ(background.image().Width(), screen.width());
        EXPECT_EQ(background.image().Height(), screen.height());
        const QImage shown = background.bitmap().toImage();
        const QPoint corner(screen.width() - 1, screen.height() - 1);
        EXPECT_EQ(shown.pixel(0, 0) & 0xF0F0F0, qRgb(255, 0, 0) & 0xF0F0F0);
        EXPECT_EQ(shown.pixel(corner) & 0xF0F0F0, qRgb(255, 0, 0) & 0xF0F0F0);
    }
    // A picture smaller than the screen stays whole.
    const QString smallPng = dir.filePath("small.png");
    ASSERT_TRUE(WriteBytes(
        smallPng, MakePng(uint32_t(screen.width() / 2), uint32_t(screen.height() / 2), 1, 9)));
    CBackground small;
    ASSERT_TRUE(small.Apply(smallPng, 0));
    EXPECT_EQ(small.bitmap().size(), screen / 2);
}

// 16384 x 16384 pixels in well under a megabyte (rows that deflate packs 1000 to 1): the
// picture alone would take 768 MiB as 24 bits and more again as a pixmap. Shown as a
// background it must fit in a small part of that.
// The largest resident size of this process since the last reset, in bytes (VmHWM).
long ResidentPeak()
{
    long kb = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
        std::fclose(f);
    }
    return kb * 1024L;
}

// Starts a new peak at the present resident size.
bool ResetResidentPeak()
{
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool written = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && written;
}

TEST(BackgroundLimits, HugeButValidPngTakesOnlyTheScreensWorth)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.png");
    const QByteArray file = MakePng(16384, 16384, 16384, 9);
    ASSERT_LT(file.size(), 1 << 20);
    ASSERT_TRUE(WriteBytes(path, file));
    // Measured in this process: Qt's image conversions use threads a forked child lacks.
    if (!ResetResidentPeak()) GTEST_SKIP() << "the resident peak cannot be reset here";
    const long before = ResidentPeak();
    CBackground background;
    ASSERT_TRUE(background.Apply(path, 0));
    EXPECT_EQ(background.bitmap().size(), LargestScreen());
    EXPECT_LT(ResidentPeak() - before, 128L << 20) << "bytes taken at the peak";
}

// A header that declares 16384 x 16384 pixels over the data of a few: deflate cannot pack
// more than 1032 bytes into one, so the data cannot hold the rows. Refused before any
// pixel memory is taken (768 MiB for this one).
TEST(BackgroundLimits, PngDataTooShortForItsSizeIsRefused)
{
    const QByteArray tiny = MakePng(1, 1, 1, 9);
    // The image data of the 1 x 1 picture under a header of 16384 x 16384.
    const qsizetype idatAt = tiny.indexOf("IDAT");
    const uint32_t idatLength =
        uint32_t(uint8_t(tiny[idatAt - 4])) << 24 | uint32_t(uint8_t(tiny[idatAt - 3])) << 16 |
        uint32_t(uint8_t(tiny[idatAt - 2])) << 8 | uint8_t(tiny[idatAt - 1]);
    const QByteArray idat = tiny.mid(idatAt + 4, idatLength);
    QTemporaryDir dir;
    const QString liar = dir.filePath("liar.png");
    ASSERT_TRUE(WriteBytes(liar, MakePng(16384, 16384, 0, 9, idat)));
    const ChildOutcome outcome = RunInChild([liar] {
        const long before = PeakMemory();
        CImageBuffer image;
        const bool refused = !image.LoadPng(liar) && image.IsNull();
        CBackground background;
        const bool noBackground = !background.Apply(liar, 0);
        return refused && noBackground && PeakMemory() - before < (64L << 20);
    });
    EXPECT_FALSE(outcome.Hung());
    EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
    // The same kind of file with data that can hold its rows is read.
    const QString honest = dir.filePath("honest.png");
    ASSERT_TRUE(WriteBytes(honest, MakePng(300, 200, 100, 9)));
    CImageBuffer image;
    EXPECT_TRUE(image.LoadPng(honest));
    EXPECT_EQ(image.Width(), 300);
}

TEST(BackgroundLimits, FileThatCannotBeUsedSaysWhy)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.png");
    ASSERT_TRUE(WriteBytes(text, QByteArray("these are notes, not a picture\n")));
    struct Case {
        const char* what;
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {"not a picture", text, "not a picture"},
        {"gone", dir.filePath("gone.bmp"), "does not exist"},
        {"folder", dir.path(), "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBackground background;
        EXPECT_FALSE(background.Apply(c.path, 0));
        EXPECT_TRUE(background.failure().contains(QLatin1String(c.reason)))
            << background.failure().toStdString();
    }
    CBackground none;
    EXPECT_FALSE(none.Apply(QString(), 0));
    EXPECT_TRUE(none.failure().isEmpty());
}

}  // namespace
