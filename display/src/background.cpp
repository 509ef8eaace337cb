#include "background.h"

#include <QImage>

#include "lcd_sheet.h"

bool LoadPictureFile(CImageBuffer& image, const QString& path)
{
    return image.LoadBmp(path) || image.LoadPng(path) || image.LoadPicture(path);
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

bool CBackground::Apply(const QString& path, int gray)
{
    Clear();
    if (path.isEmpty()) return false;

    QImage picture = ResourceBitmap(path);
    if (picture.isNull()) {
        if (!LoadPictureFile(m_image, path)) return false;
        if (gray) m_image.ToGray();
        picture = m_image.ToImage();
        if (picture.isNull()) return false;
    }
    m_bitmap = QPixmap::fromImage(picture);
    if (m_bitmap.isNull()) return false;
    m_brush = QBrush(m_bitmap);
    m_active = true;
    return true;
}
