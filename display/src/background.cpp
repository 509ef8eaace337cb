#include "display/background.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "display/image_limits.h"
#include "display/lcd_sheet.h"

bool LoadPictureFile(CImageBuffer& image, const QString& path, QString* reason, QSize keep)
{
    QByteArray bytes;
    if (!ReadPictureBytes(path, &bytes, reason)) {
        image.Release();
        return false;
    }
    bool read = image.LoadBmpData(bytes);
    if (read && keep.isValid()) image.KeepTopLeft(keep.width(), keep.height());
    read = read || image.LoadPngData(bytes, keep);
    if (!read && image.LoadPictureData(bytes)) {
        read = true;
        if (keep.isValid()) image.KeepTopLeft(keep.width(), keep.height());
    }
    if (!read && reason)
        *reason = QStringLiteral("The file is not a picture Kestrix can show (BMP, PNG or JPEG).");
    return read;
}

QSize LargestScreenSize()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Logical pixels, as the window lays out and the brush tiles; a bigger virtual
        // desktop does not widen what one window shows.
        largest = largest.expandedTo(screen->size());
    }
    return largest.isEmpty() ? QSize() : largest;
}

QImage ResourceBitmap(const QString& name)
{
    // Resource names in the "#number" form, as the platform's bitmap loader takes them.
    if (!name.startsWith(QLatin1Char('#'))) return QImage();
    bool ok = false;
    const int id = name.mid(1).toInt(&ok, 10);
    if (!ok || name.size() < 2 || !name.at(1).isDigit()) return QImage();
    return BuildLcdSheet(id);  // null for anything but 150, 151 and 152
}

void CBackground::Clear()
{
    m_active = false;
    m_bitmap = QPixmap();
    m_brush = QBrush();
}

bool CBackground::Apply(const QString& path, int gray, QSize visible)
{
    Clear();
    m_failure.clear();
    if (path.isEmpty()) return false;

    QImage picture = ResourceBitmap(path);
    if (picture.isNull()) {
        if (!LoadPictureFile(m_image, path, &m_failure, visible)) return false;
        if (gray) m_image.ToGray();
        picture = m_image.ToImage();
        if (picture.isNull()) {
            m_failure = QStringLiteral("The picture cannot be shown.");
            return false;
        }
    }
    m_bitmap = QPixmap::fromImage(picture);
    if (m_bitmap.isNull()) return false;
    m_brush = QBrush(m_bitmap);
    m_active = true;
    return true;
}
