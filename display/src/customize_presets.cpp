/*
 * Makes a row of LCD preset panels usable from the keyboard. Each panel gets strong focus, a
 * numbered tooltip and accessible name, and this object as its event filter, and the panels are
 * chained into the tab order between two given widgets. The filter moves a shared focus frame onto
 * the focused panel and emits chosen(index) for Space, Return, Enter or Select. Arrow keys, Home
 * and End move focus along the row and stop at both ends.
 */
#include "display/customize_presets.h"

#include <QEvent>
#include <QFocusFrame>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

PresetKeys::PresetKeys(std::vector<QWidget*> panels, QWidget* before, QWidget* after,
                       QWidget* parent)
    : QObject(parent), m_panels(std::move(panels))
{
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        QWidget* panel = m_panels[i];
        // Names count from 1: the first panel is "LCD colours 1".
        const QString name = QStringLiteral("LCD colours %1").arg(i + 1);
        panel->setFocusPolicy(Qt::StrongFocus);
        panel->setToolTip(name);
        panel->setAccessibleName(name);
        panel->installEventFilter(this);
        // Each call links the previous widget to this panel, giving the order before, panel 0,
        // panel 1 and so on, then after.
        if (before) QWidget::setTabOrder(before, panel);
        before = panel;
    }
    if (before && after) QWidget::setTabOrder(before, after);
    // The frame exists only when there is at least one panel, and it is parented to the first
    // panel's parent.
    if (!m_panels.empty()) m_frame = new QFocusFrame(m_panels.front()->parentWidget());
}

int PresetKeys::IndexOf(const QObject* panel) const
{
    const auto found = std::find(m_panels.begin(), m_panels.end(), panel);
    return found == m_panels.end() ? -1 : static_cast<int>(found - m_panels.begin());
}

bool PresetKeys::eventFilter(QObject* watched, QEvent* event)
{
    const int index = IndexOf(watched);
    if (index < 0) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
            if (m_frame) m_frame->setWidget(m_panels[static_cast<std::size_t>(index)]);
            break;
        case QEvent::FocusOut:
            if (m_frame) m_frame->setWidget(nullptr);
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Ctrl and Alt combinations are left to normal handling.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) break;
            const int last = static_cast<int>(m_panels.size()) - 1;
            int next = -1;
            switch (key->key()) {
                case Qt::Key_Space:
                case Qt::Key_Return:
                case Qt::Key_Enter:
                case Qt::Key_Select:
                    emit chosen(index);
                    return true;
                case Qt::Key_Left:
                case Qt::Key_Up:
                    // Left on panel 0 stays on panel 0, but the key is still consumed.
                    next = std::max(index - 1, 0);
                    break;
                case Qt::Key_Right:
                case Qt::Key_Down:
                    next = std::min(index + 1, last);
                    break;
                case Qt::Key_Home:
                    next = 0;
                    break;
                case Qt::Key_End:
                    next = last;
                    break;
                default:
                    break;
            }
            if (next >= 0) {
                m_panels[static_cast<std::size_t>(next)]->setFocus(Qt::TabFocusReason);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
