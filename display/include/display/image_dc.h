// A painter over a CImageBuffer. Drawing goes to a top-down working copy of the picture,
// which is written back into the buffer (in the buffer's depth) when the painter ends.
#pragma once

#include <QImage>
#include <QPainter>

class CImageBuffer;

class CImageDC : public QPainter {
public:
    // Not active (isActive() false) over an empty buffer.
    explicit CImageDC(CImageBuffer& buffer);
    ~CImageDC();
    CImageDC(const CImageDC&) = delete;
    CImageDC& operator=(const CImageDC&) = delete;

private:
    CImageBuffer& m_buffer;
    QImage m_canvas;
};
