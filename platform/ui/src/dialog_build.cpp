// Building a dialog's controls from its template, and swapping one for another.
#include "dialog_parts.h"
#include "ui/controls.h"
#include "ui/dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace ui {

// With no brush set, nothing is painted and the parent's background shows through.
void ClientArea::paintEvent(QPaintEvent*)
{
    if (brush_.style() == Qt::NoBrush) return;
    QPainter painter(this);
    // Anchoring the brush at the area's top-left keeps a patterned or textured brush lined up with
    // the area itself.
    painter.setBrushOrigin(0, 0);
    painter.fillRect(rect(), brush_);
}

ValueBox::ValueBox(const QString& text, Qt::Alignment alignment, QWidget* parent)
    : QLabel(text, parent), alignment_(alignment)
{
    // Plain text stops a value that looks like markup from being rendered as rich text.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The alignment and tooltip are set right away, before any resize or paint.
    fitText();
}

void ValueBox::fitText()
{
    const QString shown = text();
    // An empty box shows emptyReason_ as its tooltip, which is itself empty until setEmptyReason
    // is called.
    const QString tip = shown.isEmpty() ? emptyReason_ : shown;
    // Each setter is guarded by a comparison because paintEvent calls this function. An
    // unconditional setAlignment would request another repaint from inside every paint.
    if (toolTip() != tip) setToolTip(tip);
    // For example, a 40 px box with a 1 px frame and margin 0 leaves 38 px of room. A 45 px text
    // then falls back to AlignLeft.
    const int room = contentsRect().width() - 2 * margin();
    const bool fits = fontMetrics().horizontalAdvance(shown) <= room;
    const Qt::Alignment wanted = (fits ? alignment_ : Qt::AlignLeft) | Qt::AlignVCenter;
    if (alignment() != wanted) setAlignment(wanted);
}

void ValueBox::setEmptyReason(const QString& reason)
{
    emptyReason_ = reason;
    fitText();
}

void ValueBox::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fitText();
}

void ValueBox::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // A new font changes the text's advance width, so whether it fits must be checked again.
    if (event->type() == QEvent::FontChange) fitText();
}

void ValueBox::paintEvent(QPaintEvent* event)
{
    // This runs before the base paint so the label draws with the alignment that fits its current
    // text.
    fitText();
    QLabel::paintEvent(event);
}

namespace {

// Check boxes and radios answer clicks anywhere in their rectangle, not only on
// the box and the text.
class WholeCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class WholeRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

Qt::Alignment horizontalAlignment(unsigned style)
{
    // If both bits are set, kCenter wins over kRight.
    if (style & kCenter) return Qt::AlignHCenter;
    if (style & kRight) return Qt::AlignRight;
    return Qt::AlignLeft;
}

QLabel* makeLabel(const ControlTemplate& row, QWidget* parent)
{
    const QString text = QString::fromUtf8(row.text ? row.text : "");
    const bool valueBox = row.kind == ControlKind::ValueBox;
    // A value box takes only the horizontal alignment from the style. Its frame and vertical
    // centring are fixed by ValueBox, so kVCenter, kSunken and kBorder do not apply.
    if (valueBox) return new ValueBox(text, horizontalAlignment(row.style), parent);
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    const bool centred = (row.style & kVCenter) != 0;
    label->setAlignment(horizontalAlignment(row.style) |
                        (centred ? Qt::AlignVCenter : Qt::AlignTop));
    // kSunken is checked first, so a style with both bits gets the sunken panel.
    if (row.style & kSunken) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
    } else if (row.style & kBorder) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
    }
    return label;
}

}  // namespace

void Dialog::buildControls()
{
    // The open radio group is carried from row to row, so a run of radio rows shares one exclusive
    // group.
    QButtonGroup* radios = nullptr;
    // Each Control keeps a pointer to its row inside template_.controls, so those rows must stay
    // where they are for as long as controls_ is used.
    controls_.reserve(template_.controls.size());
    for (const ControlTemplate& row : template_.controls) {
        QWidget* widget = createControl(row, radios);
        widget->setProperty(kControlIdProperty, row.id);
        // Hidden and disabled are applied after createControl, so every kind honours them in the
        // same way.
        if (row.style & kHidden) widget->setHidden(true);
        if (row.style & kDisabled) widget->setEnabled(false);
        controls_.push_back(Control{&row, widget});
        connectControl(row, widget);
    }
}

QWidget* Dialog::createControl(const ControlTemplate& row, QButtonGroup*& radios)
{
    const QRect rect = dialogToPixels(row.x, row.y, row.width, row.height, units_);
    const QString text = QString::fromUtf8(row.text ? row.text : "");
    // Any other kind ends the current run of radios, so a radio after it starts a new group.
    if (row.kind != ControlKind::Radio) radios = nullptr;

    QWidget* widget = nullptr;
    switch (row.kind) {
        case ControlKind::Label:
        case ControlKind::ValueBox:
            widget = makeLabel(row, client_);
            break;
        case ControlKind::GroupBox:
            widget = new QGroupBox(text, client_);
            break;
        case ControlKind::Rule: {
            auto* rule = new QFrame(client_);
            rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
            widget = rule;
            break;
        }
        case ControlKind::ComboBox: {
            auto* combo = new ComboBox((row.style & kSorted) != 0, client_);
            // The template's height is the dropped list's; the closed box keeps its
            // natural height.
            const int closed = std::min(combo->sizeHint().height(), std::max(rect.height(), 1));
            const int itemHeight = std::max(1, combo->fontMetrics().height() + 2);
            combo->setMaxVisibleItems(std::max(1, (rect.height() - closed) / itemHeight));
            combo->setGeometry(rect.x(), rect.y(), rect.width(), closed);
            // This returns early because the combo's geometry is already set, and the common
            // setGeometry below would stretch it to the full height.
            return combo;
        }
        case ControlKind::Button:
        case ControlKind::DefaultButton: {
            auto* button = new QPushButton(text, client_);
            // With auto-default off, moving focus onto another button never makes it the default,
            // so only a DefaultButton row is one.
            button->setAutoDefault(false);
            button->setDefault(row.kind == ControlKind::DefaultButton);
            widget = button;
            break;
        }
        case ControlKind::CheckBox:
            widget = new WholeCheckBox(text, client_);
            break;
        case ControlKind::Radio: {
            auto* radio = new WholeRadioButton(text, client_);
            // Exclusivity comes only from the QButtonGroup, so two adjacent groups do not clear
            // each other's buttons.
            radio->setAutoExclusive(false);
            if (!radios || (row.style & kGroup)) {
                // The group is parented to the dialog and lives as long as the dialog does.
                radios = new QButtonGroup(this);
                radios->setExclusive(true);
            }
            radios->addButton(radio);
            widget = radio;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(text, client_);
            edit->setReadOnly(row.style & kReadOnly);
            edit->setAlignment(horizontalAlignment(row.style) | Qt::AlignVCenter);
            widget = edit;
            break;
        }
        case ControlKind::ListView:
            widget = new ListView(client_);
            break;
        case ControlKind::Custom: {
            auto* frame = new QFrame(client_);
            if (row.style & kBorder) frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            // Applied after kBorder, so a custom frame with both bits ends up sunken, the same
            // precedence as in makeLabel.
            if (row.style & kSunken) frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            widget = frame;
            break;
        }
    }
    widget->setGeometry(rect);
    return widget;
}

void Dialog::connectControl(const ControlTemplate& row, QWidget* widget)
{
    const int id = row.id;
    // Rows with the static id get no connections and no event filter.
    if (id == kIdStatic) return;
    // The casts are tried in a fixed order: buttons, which cover push buttons, check boxes and
    // radios, then combos, then line edits.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, id] { sendCommand(id, kClicked); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // activated and textEdited fire only on user action, so setting a combo index or an edit's
        // text from code sends no command.
        connect(combo, &QComboBox::activated, this, [this, id] { sendCommand(id, kSelChange); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        connect(edit, &QLineEdit::textEdited, this, [this, id] { sendCommand(id, kEditChange); });
    } else if (isStaticKind(row.kind) && (row.style & kNotify)) {
        // Statics report clicks only through the dialog's event filter, and only when the row has
        // kNotify.
        widget->installEventFilter(this);
    }
}

QWidget* Dialog::replaceControl(int id, QWidget* widget)
{
    Control* found = find(id);
    // The caller gives up ownership of widget either way: it is deleted when the id is unknown,
    // and null is returned.
    if (!found || !widget) {
        delete widget;
        return nullptr;
    }
    QWidget* old = found->widget;
    // Reparenting hides a widget in Qt, which is why visibility is restored only at the end, from
    // the old widget.
    widget->setParent(client_);
    widget->setGeometry(old->geometry());
    widget->setEnabled(old->isEnabled());
    widget->setProperty(kControlIdProperty, id);
    // Stacking directly under the old widget puts the new one at the same depth among its siblings
    // once the old one is deleted.
    widget->stackUnder(old);
    if (old->hasFocus()) widget->setFocus();
    found->widget = widget;
    // The event filter follows the template row, not the widget's type, so a replaced notifying
    // static keeps reporting.
    if (isStaticKind(found->row->kind) && (found->row->style & kNotify)) {
        widget->installEventFilter(this);
    }
    widget->setVisible(!old->isHidden());
    // The old widget is deleted last, after all of its state has been read.
    delete old;
    return widget;
}

}  // namespace ui
