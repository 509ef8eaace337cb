#include "display/image_dc.h"

#include "display/image_buffer.h"

CImageDC::CImageDC(CImageBuffer& buffer) : m_buffer(buffer)
{
    if (m_buffer.IsNull()) return;
    m_canvas = m_buffer.ToImage().convertToFormat(QImage::Format_RGB32);
    if (!m_canvas.isNull()) begin(&m_canvas);
}

CImageDC::~CImageDC()
{
    if (!isActive()) return;
    end();
    m_buffer.StoreImage(m_canvas);
}
