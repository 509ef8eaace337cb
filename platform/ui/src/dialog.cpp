#include "ui/dialog.h"

#include "dialog_parts.h"
#include "ui/accelerators.h"
#include "ui/controls.h"
#include "ui/menu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdint>

namespace ui {

struct Dialog::Binding {
    enum Kind { Text, Check, ComboIndex };
    int id;
    Kind kind;
    QString* text;
    int* number;
};

namespace {

Qt::WindowFlags windowFlagsFor(unsigned style)
{
    Qt::WindowFlags flags = (style & kAppWindow) ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint;
    if (style & kCaption) {
        flags |= Qt::WindowTitleHint;
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    if (style & kSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

// The colour a brush shows on average: its colour, or its picture's mean; invalid
// for no brush.
QColor meanColor(const QBrush& brush)
{
    if (brush.style() == Qt::NoBrush) return QColor();
    QImage picture = brush.textureImage();
    if (picture.isNull() && !brush.texture().isNull()) picture = brush.texture().toImage();
    if (picture.isNull()) return brush.color();
    // Summed, not scaled: a scaled-down picture may skip rows and columns.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    uint64_t red = 0;
    uint64_t green = 0;
    uint64_t blue = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            red += qRed(row[x]);
            green += qGreen(row[x]);
            blue += qBlue(row[x]);
        }
    }
    const uint64_t count = uint64_t(pixels.width()) * uint64_t(pixels.height());
    return QColor(int(red / count), int(green / count), int(blue / count));
}

QColor halfway(const QColor& a, const QColor& b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

bool takesStaticColor(ControlKind kind)
{
    return kind == ControlKind::Label || kind == ControlKind::ValueBox ||
           kind == ControlKind::GroupBox || kind == ControlKind::CheckBox ||
           kind == ControlKind::Radio;
}

}  // namespace

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), template_(dialogTemplate)
{
    setWindowFlags(windowFlagsFor(template_.style));
    setWindowTitle(QString::fromUtf8(template_.caption ? template_.caption : ""));
    setSizeGripEnabled(false);

    const QFont font =
        dialogFont(QString::fromUtf8(template_.fontFace ? template_.fontFace : "MS Shell Dlg"),
                   template_.fontPoints > 0 ? template_.fontPoints : 8);
    setFont(font);
    units_ = baseUnitsOf(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (template_.menu) {
        menu_ = std::make_unique<Menu>(*template_.menu, this);
        menu_->setCommandHandler([this](int id) { sendCommand(id, kClicked); });
        layout->setMenuBar(menu_->bar());
    }
    client_ = new ClientArea(this);
    client_->setFixedSize(mulDiv(template_.width, units_.x, 4),
                          mulDiv(template_.height, units_.y, 8));
    layout->addWidget(client_);

    buildControls();
}

Dialog::~Dialog()
{
    // The accelerators watch the application; stop before the controls go.
    delete accelerators_;
}

QWidget* Dialog::client() const
{
    return client_;
}

QRect Dialog::mapDialogRect(const QRect& dialogUnits) const
{
    return dialogToPixels(dialogUnits, units_);
}

const Dialog::Control* Dialog::find(int id) const
{
    if (id == kIdStatic) return nullptr;
    auto found = std::find_if(controls_.begin(), controls_.end(),
                              [id](const Control& c) { return c.row->id == id; });
    if (found != controls_.end()) return &*found;
    if (std::find(unknownIds_.begin(), unknownIds_.end(), id) == unknownIds_.end()) {
        unknownIds_.push_back(id);
    }
    return nullptr;
}

Dialog::Control* Dialog::find(int id)
{
    return const_cast<Control*>(std::as_const(*this).find(id));
}

QWidget* Dialog::control(int id) const
{
    const Control* found = find(id);
    return found ? found->widget : nullptr;
}

QLabel* Dialog::label(int id) const
{
    return controlAs<QLabel>(id);
}

ComboBox* Dialog::comboBox(int id) const
{
    return controlAs<ComboBox>(id);
}

ListView* Dialog::listView(int id) const
{
    return controlAs<ListView>(id);
}

QAbstractButton* Dialog::button(int id) const
{
    return controlAs<QAbstractButton>(id);
}

QLineEdit* Dialog::edit(int id) const
{
    return controlAs<QLineEdit>(id);
}

const ControlTemplate* Dialog::controlTemplate(int id) const
{
    const Control* found = find(id);
    return found ? found->row : nullptr;
}

QWidget* Dialog::controlAt(int index) const
{
    if (index < 0 || index >= controlCount()) return nullptr;
    return controls_[index].widget;
}

QString Dialog::text(int id) const
{
    QWidget* widget = control(id);
    if (!widget) return QString();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
    // A widget put in by replaceControl may carry a text property.
    return widget->property("text").toString();
}

bool Dialog::setEmptyReason(int id, const QString& reason)
{
    auto* value = dynamic_cast<ValueBox*>(control(id));
    if (!value) return false;
    value->setEmptyReason(reason);
    return true;
}

bool Dialog::setText(int id, const QString& text)
{
    QWidget* widget = control(id);
    if (!widget) return false;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
        if (auto* value = dynamic_cast<ValueBox*>(label)) value->fitText();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // A drop-down list selects the entry with that text, or none.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else {
        return widget->setProperty("text", text);
    }
    return true;
}

bool Dialog::showControl(int id, bool show)
{
    QWidget* widget = control(id);
    if (!widget) return false;
    widget->setHidden(!show);
    return true;
}

bool Dialog::enableControl(int id, bool enable)
{
    QWidget* widget = control(id);
    if (!widget) return false;
    widget->setEnabled(enable);
    return true;
}

bool Dialog::isControlVisible(int id) const
{
    QWidget* widget = control(id);
    return widget && !widget->isHidden();
}

bool Dialog::isControlEnabled(int id) const
{
    QWidget* widget = control(id);
    return widget && widget->isEnabled();
}

bool Dialog::isChecked(int id) const
{
    QAbstractButton* box = button(id);
    return box && box->isChecked();
}

bool Dialog::setChecked(int id, bool checked)
{
    QAbstractButton* box = button(id);
    if (!box) return false;
    // An exclusive group refuses to uncheck its checked button; open it briefly.
    QButtonGroup* group = box->group();
    const bool exclusive = group && group->exclusive();
    if (exclusive && !checked) group->setExclusive(false);
    box->setChecked(checked);
    if (exclusive && !checked) group->setExclusive(true);
    return true;
}

void Dialog::bindText(int id, QString* value)
{
    find(id);  // notes an id the template lacks
    bindings_.push_back(Binding{id, Binding::Text, value, nullptr});
}

void Dialog::bindCheck(int id, int* value)
{
    find(id);
    bindings_.push_back(Binding{id, Binding::Check, nullptr, value});
}

void Dialog::bindComboIndex(int id, int* value)
{
    find(id);
    bindings_.push_back(Binding{id, Binding::ComboIndex, nullptr, value});
}

void Dialog::updateData(bool saveAndValidate)
{
    for (const Binding& binding : bindings_) {
        switch (binding.kind) {
            case Binding::Text:
                if (saveAndValidate) {
                    *binding.text = text(binding.id);
                } else {
                    setText(binding.id, *binding.text);
                }
                break;
            case Binding::Check:
                if (saveAndValidate) {
                    *binding.number = isChecked(binding.id) ? 1 : 0;
                } else {
                    setChecked(binding.id, *binding.number != 0);
                }
                break;
            case Binding::ComboIndex:
                if (ComboBox* combo = comboBox(binding.id)) {
                    if (saveAndValidate) {
                        *binding.number = combo->curSel();
                    } else {
                        combo->setCurSel(*binding.number);
                    }
                }
                break;
        }
    }
}

void Dialog::setAccelerators(std::span<const AcceleratorRow> rows)
{
    delete accelerators_;
    accelerators_ = new AcceleratorTable(rows, this, menu_.get(),
                                         [this](int id) { sendCommand(id, kClicked); });
}

void Dialog::sendCommand(int id, int code)
{
    onCommand(id, code);
}

int Dialog::doModal()
{
    initDialog();
    // Modal to its owner only, as a dialog disables just its owner: other windows of
    // the program (the Real Time Clock window) stay usable and closable.
    if (parentWidget() && windowModality() == Qt::NonModal) setWindowModality(Qt::WindowModal);
    return exec() == QDialog::Accepted ? kIdOk : kIdCancel;
}

void Dialog::showModeless()
{
    initDialog();
    show();
}

void Dialog::initDialog()
{
    if (initialized_) return;
    initialized_ = true;
    onInitDialog();
}

void Dialog::setStaticTextColor(const QColor& color)
{
    staticColor_ = color;
    applyStaticColors();
}

void Dialog::setBackgroundBrush(const QBrush& brush)
{
    client_->setBrush(brush);
    groundColor_ = meanColor(brush);
    applyStaticColors();
}

void Dialog::applyStaticColors()
{
    const QPalette plain = client_->palette();
    const QColor text =
        staticColor_.isValid() ? staticColor_ : plain.color(QPalette::Active, QPalette::WindowText);
    const QColor ground =
        groundColor_.isValid() ? groundColor_ : plain.color(QPalette::Active, QPalette::Window);
    // The style's own grey is made for its own text on its own background.
    const bool plainLook = !staticColor_.isValid() && !groundColor_.isValid();
    const QColor disabled =
        plainLook ? plain.color(QPalette::Disabled, QPalette::WindowText) : halfway(text, ground);
    for (const Control& control : controls_) {
        if (!takesStaticColor(control.row->kind)) continue;
        QPalette palette = control.widget->palette();
        palette.setColor(QPalette::Active, QPalette::WindowText, text);
        palette.setColor(QPalette::Inactive, QPalette::WindowText, text);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
        // Selectable texts draw a disabled text in the text role.
        palette.setColor(QPalette::Disabled, QPalette::Text,
                         plainLook ? plain.color(QPalette::Disabled, QPalette::Text) : disabled);
        // No etched highlight under disabled texts: on a dark background it is what shows.
        palette.setColor(QPalette::Disabled, QPalette::Light,
                         plainLook ? plain.color(QPalette::Disabled, QPalette::Light) : ground);
        control.widget->setPalette(palette);
    }
}

void Dialog::onInitDialog()
{
    updateData(false);
}

bool Dialog::onCommand(int id, int code)
{
    if (code != kClicked) return false;
    if (id == kIdOk) {
        onOK();
        return true;
    }
    if (id == kIdCancel) {
        onCancel();
        return true;
    }
    return false;
}

void Dialog::onOK()
{
    accept();
}

void Dialog::onCancel()
{
    reject();
}

void Dialog::onClose()
{
    sendCommand(kIdCancel);
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (focused && focused->isEnabled() && client_->isAncestorOf(focused)) {
            focused->click();
            return;
        }
        for (const Control& control : controls_) {
            auto* button = qobject_cast<QPushButton*>(control.widget);
            if (button && button->isDefault() && button->isEnabled() && !button->isHidden()) {
                button->click();
                return;
            }
        }
        sendCommand(kIdOk);
        return;
    }
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        sendCommand(kIdCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

void Dialog::closeEvent(QCloseEvent* event)
{
    onClose();
    // Closed when the handler ended or hid the dialog; then a dialog that deletes
    // itself on close goes too.
    event->setAccepted(isHidden());
}

void Dialog::showEvent(QShowEvent* event)
{
    initDialog();
    if (!event->spontaneous()) fitToScreen();
    QDialog::showEvent(event);
}

namespace {

// The window manager's frame: known once the window has been framed, else a usual
// title bar and border.
QMargins frameAllowance(const QWidget* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint) return {};
    if (const QWindow* handle = window->windowHandle()) {
        const QMargins known = handle->frameMargins();
        if (!known.isNull()) return known;
    }
    return QMargins(8, 32, 8, 8);
}

}  // namespace

int Dialog::menuBarHeight(int width) const
{
    if (!menu_) return 0;
    const int wrapped = menu_->bar()->heightForWidth(width);
    return wrapped > 0 ? wrapped : menu_->bar()->sizeHint().height();
}

// A dialog larger than the free area of its screen shows its client area in a
// scrolled area of the size that fits, and is kept inside that area.
void Dialog::fitToScreen()
{
    QScreen* screen = parentWidget() ? parentWidget()->window()->screen() : nullptr;
    if (!screen) screen = this->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameAllowance(this);
    const QSize room = area.size().shrunkBy(frame);
    const QSize client = client_->size();

    if (!scroll_ && client.width() <= room.width() &&
        client.height() + menuBarHeight(client.width()) <= room.height()) {
        return;
    }
    if (!scroll_) {
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(false);
        delete layout()->replaceWidget(client_, scroll_);
        scroll_->setWidget(client_);
        // Children are shown before the show event that got here.
        scroll_->show();
    }
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    bool horizontal = client.width() > room.width();
    bool vertical = client.height() + (horizontal ? bar : 0) >
                    room.height() - menuBarHeight(std::min(client.width(), room.width()));
    if (vertical && client.width() + bar > room.width()) horizontal = true;
    const int width = std::min(client.width() + (vertical ? bar : 0), room.width());
    const int height =
        std::min(client.height() + (horizontal ? bar : 0), room.height() - menuBarHeight(width));
    scroll_->setFixedSize(width, std::max(height, 1));
    layout()->activate();

    // A dialog placed by its owner is kept on the screen; one not yet placed is
    // placed by QDialog within the screen.
    // The client rectangle is placed, so the frame's room is certain whatever the
    // window system makes of a frame position given before the window is framed.
    if (testAttribute(Qt::WA_Moved)) {
        const QRect outer = geometry().marginsAdded(frame);
        const int right = std::max(area.left(), area.right() + 1 - outer.width());
        const int bottom = std::max(area.top(), area.bottom() + 1 - outer.height());
        const int x = std::clamp(outer.x(), area.left(), right);
        const int y = std::clamp(outer.y(), area.top(), bottom);
        setGeometry(QRect(QPoint(x + frame.left(), y + frame.top()), size()));
    }
}

bool Dialog::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        watched->isWidgetType()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QVariant id = watched->property(kControlIdProperty);
        if (mouse->button() == Qt::LeftButton && id.isValid() &&
            static_cast<QWidget*>(watched)->isEnabled()) {
            sendCommand(id.toInt(), kClicked);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CenterOnScreen(QWidget& window)
{
    window.adjustSize();
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize size = window.frameGeometry().size().expandedTo(window.size());
    window.move(area.x() + (area.width() - size.width()) / 2,
                area.y() + (area.height() - size.height()) / 2);
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

int Dialog::runUntilFinished()
{
    QEventLoop run;
    connect(this, &QDialog::finished, &run, [&run](int result) { run.exit(result); });
    setResult(QDialog::Rejected);
    show();
    return run.exec(QEventLoop::DialogExec) == QDialog::Accepted ? kIdOk : kIdCancel;
}

void Dialog::closeOwnedWindows()
{
    QList<QPointer<QWidget>> owned;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) owned << child;
    }
    for (const QPointer<QWidget>& child : owned) delete child.data();
}

}  // namespace ui
