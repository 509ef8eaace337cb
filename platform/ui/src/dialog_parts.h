// Pieces shared by the files of ui::Dialog: the client area and the small rules
// about control kinds.
#pragma once

#include "ui/dialog_template.h"

#include <QBrush>
#include <QLabel>
#include <QWidget>

namespace ui {

// Dynamic property holding a control's id on its widget.
inline constexpr const char* kControlIdProperty = "controlId";

// Statics: the kinds that report clicks only with kNotify.
inline bool isStaticKind(ControlKind kind)
{
    return kind == ControlKind::Label || kind == ControlKind::ValueBox ||
           kind == ControlKind::Custom;
}

// The client area: holds the controls and paints the optional background brush.
class ClientArea : public QWidget {
public:
    explicit ClientArea(QWidget* parent) : QWidget(parent) {}

    void setBrush(const QBrush& brush)
    {
        brush_ = brush;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBrush brush_;
};

// A value box: a sunken static whose text can be selected and copied and stands in
// its tooltip whole (an empty one gives its reason there, when it has one). A text wider than the
// box is shown from its beginning, whatever the template's alignment (which holds for texts that
// fit).
class ValueBox : public QLabel {
public:
    ValueBox(const QString& text, Qt::Alignment alignment, QWidget* parent);

    // Alignment and tooltip for the current text, font and size; setText calls it,
    // and painting does for a text changed on the label directly.
    void fitText();
    void setEmptyReason(const QString& reason);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Alignment alignment_;
    QString emptyReason_;
};

}  // namespace ui
