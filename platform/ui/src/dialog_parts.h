// Pieces shared by the files of ui::Dialog: the client area and the small rules
// about control kinds.
#pragma once

#include "ui/dialog_template.h"

#include <QBrush>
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

}  // namespace ui
