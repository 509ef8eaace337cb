// CLcdControl: a static control drawn as a character LCD panel. The text, its layout and
// the scrolling live in LcdPanel; this widget paints the panel's cells from the font
// sheet and drives the scroll timer.
#pragma once

#include <QFrame>
#include <QImage>
#include <QString>
#include <cstdint>
#include <string_view>

#include "display/lcd_panel.h"

class QMouseEvent;
class QPaintEvent;
class QTimer;

class CLcdControl : public QFrame {
    Q_OBJECT

public:
    explicit CLcdControl(QWidget* parent = nullptr);
    ~CLcdControl() override;

    // Takes the place of a placeholder control of a dialog: its parent, geometry, object
    // name and dynamic properties; the placeholder is hidden.
    void Attach(QWidget* placeholder);

    // Replaces the text (one byte per character); the same text again changes nothing.
    void SetText(const char* text);
    void SetText(std::string_view text);
    void SetText(const QString& text);  // Latin-1 bytes
    void SetLineCount(int n);
    void SetColumnCount(int n);
    // LcdFontMedium, LcdFontLarge or LcdFontSmall. Does not repaint.
    void SetFontSize(int size);
    // Colours 0x00BBGGRR.
    void SetColors(uint32_t grid, uint32_t on, uint32_t off);
    // Resize, position kept, so that n columns (lines) fill the client area.
    void FitWidthToColumns(int n);
    void FitHeightToLines(int n);
    void SetFill(bool enable, char fill);
    // Starts the repeating scroll timer once; later calls change nothing.
    void StartScroll(int periodMs, int mode);

    // One scroll tick, as the timer delivers it.
    void ScrollStep();

    const LcdPanel& Panel() const { return m_panel; }
    const std::string& Text() const { return m_panel.Text(); }

signals:
    // A left-button press on the panel (the static's click notification).
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void TextChanged();
    const QImage& PaintSheet();

    LcdPanel m_panel;
    QTimer* m_timer;
    // The sheet as stored, and recoloured and converted for drawing; rebuilt when the
    // font size or a colour changes.
    QImage m_sheet;
    QImage m_paintSheet;
    int m_paintSheetId = 0;
    LcdColors m_paintColors{};
};
