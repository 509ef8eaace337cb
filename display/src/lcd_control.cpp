// Painting and timer of the LCD panel widget.
#include "display/lcd_control.h"

#include <QByteArray>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "display/lcd_sheet.h"

CLcdControl::CLcdControl(QWidget* parent) : QFrame(parent), m_timer(new QTimer(this))
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(kLcdBorder);
    setAutoFillBackground(false);
    connect(m_timer, &QTimer::timeout, this, &CLcdControl::ScrollStep);
}

CLcdControl::~CLcdControl() = default;

void CLcdControl::Attach(QWidget* placeholder)
{
    if (!placeholder || placeholder == this) return;
    QWidget* parent = placeholder->parentWidget();
    const bool visible = parent ? placeholder->isVisibleTo(parent) : placeholder->isVisible();
    setParent(parent);
    setGeometry(placeholder->geometry());
    setObjectName(placeholder->objectName());
    for (const QByteArray& name : placeholder->dynamicPropertyNames()) {
        setProperty(name.constData(), placeholder->property(name.constData()));
    }
    stackUnder(placeholder);
    placeholder->hide();
    setVisible(visible);
}

void CLcdControl::SetText(const char* text)
{
    SetText(std::string_view(text ? text : ""));
}

void CLcdControl::SetText(std::string_view text)
{
    if (m_panel.SetText(text)) TextChanged();
}

void CLcdControl::SetText(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    SetText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void CLcdControl::TextChanged()
{
    // A panel with text covers its whole area; an empty one leaves the parent's
    // background showing.
    setAttribute(Qt::WA_OpaquePaintEvent, !m_panel.Text().empty());
    update();
}

void CLcdControl::SetLineCount(int n)
{
    m_panel.SetLineCount(n);
}

void CLcdControl::SetColumnCount(int n)
{
    m_panel.SetColumnCount(n);
}

void CLcdControl::SetFontSize(int size)
{
    m_panel.SetFontSize(size);
}

void CLcdControl::SetColors(uint32_t grid, uint32_t on, uint32_t off)
{
    m_panel.SetColors({grid, on, off});
    update();
}

void CLcdControl::FitWidthToColumns(int n)
{
    const int width = m_panel.FitWidthToColumns(n);
    resize(width, contentsRect().height() + 2 * kLcdBorder);
}

void CLcdControl::FitHeightToLines(int n)
{
    const int height = m_panel.FitHeightToLines(n);
    resize(contentsRect().width() + 2 * kLcdBorder, height);
}

void CLcdControl::SetFill(bool enable, char fill)
{
    m_panel.SetFill(enable, fill);
}

void CLcdControl::StartScroll(int periodMs, int mode)
{
    if (m_panel.StartScroll(mode)) m_timer->start(periodMs);
}

void CLcdControl::ScrollStep()
{
    if (m_panel.ScrollStep()) TextChanged();
}

const QImage& CLcdControl::PaintSheet()
{
    const LcdColors& colors = m_panel.Colors();
    const bool sameColors = colors.grid == m_paintColors.grid && colors.on == m_paintColors.on &&
                            colors.off == m_paintColors.off;
    if (m_paintSheet.isNull() || m_paintSheetId != m_panel.Sheet() || !sameColors) {
        if (m_paintSheetId != m_panel.Sheet() || m_sheet.isNull()) {
            m_sheet = BuildLcdSheet(m_panel.Sheet());
        }
        m_paintSheet = MapLcdSheet(m_sheet, colors).convertToFormat(QImage::Format_RGB32);
        m_paintSheetId = m_panel.Sheet();
        m_paintColors = colors;
    }
    return m_paintSheet;
}

void CLcdControl::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (!m_panel.Text().empty()) {
        const QRect client = contentsRect();
        painter.save();
        painter.setClipRect(client);
        painter.fillRect(client, QColor::fromRgb(LcdRgb(m_panel.Colors().grid)));
        const QImage& sheet = PaintSheet();
        const int pitchX = m_panel.PitchX();
        const int pitchY = m_panel.PitchY();
        for (const LcdCell& cell : m_panel.Layout()) {
            const LcdSourceRect source = m_panel.GlyphSource(cell.code);
            painter.drawImage(
                QPoint(client.x() + cell.column * pitchX, client.y() + cell.line * pitchY), sheet,
                QRect(source.x, source.y, source.width, source.height));
        }
        painter.restore();
    }
    drawFrame(&painter);
}

void CLcdControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) emit clicked();
    QFrame::mousePressEvent(event);
}
