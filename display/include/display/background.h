// The main window's background picture: loaded from a file (or one of the program's own
// bitmaps), optionally turned grey, and handed out as a brush that tiles it from the
// top-left corner of the window's client area.
//
//   bool CMainDialog::ApplyBackground(const QString& path, int gray)
//   {
//       const bool active = m_background.Apply(path, gray);
//       setBackgroundBrush(m_background.brush());  // Qt::NoBrush when none
//       return active;
//   }
#pragma once

#include <QBrush>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "display/image_buffer.h"

// Tries the picture loaders in their fixed order, BMP, PNG, then any other picture file
// (JPEG among them), and stops at the first that reads the file, which is read once and
// never waited for. `keep` (when valid) keeps only the picture's top-left part of that
// size. When none reads it, `reason` (if given) says why.
bool LoadPictureFile(CImageBuffer& image, const QString& path, QString* reason = nullptr,
                     QSize keep = QSize());

// The largest area a window can show: the biggest screen's size, or an invalid size when
// there is no screen.
QSize LargestScreenSize();

// The program's own bitmap a background name refers to: "#150", "#151" and "#152" are the
// LCD font sheets. A null image for any other name.
QImage ResourceBitmap(const QString& name);

class CBackground {
public:
    // Drops the current picture first. An empty path, or a file none of the loaders reads,
    // leaves no background (failure() then says why). With gray set, a 24-bit picture is
    // turned grey; other depths are shown as they are. Only the part of the picture that
    // `visible` (by default the largest screen) can show is kept: the brush tiles from the
    // top-left corner. Returns whether a background is now active.
    bool Apply(const QString& path, int gray, QSize visible = LargestScreenSize());
    void Clear();
    // Frees the loaded file's pixels: the brush holds its own copy of the picture, so a
    // window that only paints the brush keeps the picture once. image() is empty after.
    void ReleaseImage() { m_image.Release(); }

    bool active() const { return m_active; }
    // The picture as a pattern brush; Qt::NoBrush while no background is active.
    const QBrush& brush() const { return m_brush; }
    // The picture the brush tiles; null while none is active.
    const QPixmap& bitmap() const { return m_bitmap; }
    // The loaded picture file (m_image of the main window); empty for resource bitmaps.
    const CImageBuffer& image() const { return m_image; }
    // Why the last Apply left no background; empty after a success or an empty path.
    const QString& failure() const { return m_failure; }

private:
    CImageBuffer m_image;
    QPixmap m_bitmap;
    QBrush m_brush;
    QString m_failure;
    bool m_active = false;
};
