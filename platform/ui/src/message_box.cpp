/*
 * Shows messages to the user and returns which of the kId answers was chosen. Both entry points
 * build a Message and pass it to deliver. deliver gives the message to an installed hook if there
 * is one. Otherwise it prints to stderr when no window can be shown, and failing that it opens a
 * modal box centred by CentredBox. Messages taken by the hook or printed are appended to a single
 * program-wide record that tests can read and clear; boxes shown on screen are not recorded.
 */
#include "ui/message_box.h"

#include "ui/dialog_template.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>

namespace ui {

namespace {

// Module-wide: one hook and one record for the whole program.
struct MessageState {
    // When set, every message goes to this hook instead of the screen, and the hook's return value
    // becomes the answer.
    MessageHook hook;
    // When true, messages are treated as headless even though a GUI exists.
    bool batch = false;
    // Copies of the messages given to the hook or printed, each with its checked pointer cleared.
    std::vector<Message> shown;
};

MessageState g_messages;

int firstAnswer(MessageButtons buttons)
{
    // This is the headless answer: Yes for YesNo, and Ok for both Ok and OkCancel.
    return buttons == MessageButtons::YesNo ? kIdYes : kIdOk;
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Qt centres a box on its owner; an owner not shown yet (a message during start-up) has
// no place on the screen, and the box would open at the screen's top-left corner. Such a
// box, and one without an owner, opens in the middle of the screen instead.
class CentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        // The base call runs first so that width() and height() are final before the box is
        // placed.
        QMessageBox::showEvent(event);  // gives the box its final size
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (owner && owner->isVisible()) return;
        // The owner's screen is preferred, then the box's own screen, then the primary one.
        QScreen* screen = owner && owner->screen() ? owner->screen() : this->screen();
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (!screen) return;
        const QRect area = screen->availableGeometry();
        // For example, on an available area of 1920 x 1040 at (0, 0), a 400 x 150 box moves to
        // (760, 445).
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
};

int showBox(QWidget* owner, const Message& message)
{
    CentredBox box(owner);
    box.setWindowTitle(message.caption);
    box.setTextFormat(Qt::PlainText);
    QString text = message.text;
    // CRLF pairs would otherwise show as doubled line breaks in the plain-text label.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(text);
    box.setIcon(boxIcon(message.icon));
    QCheckBox* check = nullptr;
    // A check box is added only when there is both a text and a place to write its state back to.
    if (!message.checkText.isEmpty() && message.checked) {
        check = new QCheckBox(message.checkText, &box);
        check->setChecked(*message.checked);
        box.setCheckBox(check);
    }
    switch (message.buttons) {
        case MessageButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
    }
    const int answer = box.exec();
    // The state is written back only after exec returns and only if the box had a check box. A
    // checked pointer without text stays untouched.
    if (check) *message.checked = check->isChecked();
    switch (answer) {
        case QMessageBox::Yes:
            return kIdYes;
        case QMessageBox::No:
            return kIdNo;
        case QMessageBox::Cancel:
            return kIdCancel;
        case QMessageBox::Ok:
            return kIdOk;
        default:
            break;
    }
    // Closed by Esc or the close box.
    return message.buttons == MessageButtons::YesNo      ? kIdNo
           : message.buttons == MessageButtons::OkCancel ? kIdCancel
                                                         : kIdOk;
}

}  // namespace

void setBatchMessages(bool batch)
{
    g_messages.batch = batch;
}

bool messagesAreHeadless()
{
    if (g_messages.batch) return true;
    // A QCoreApplication or QGuiApplication cannot host widgets, so this counts as headless too.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    const QString platform = QGuiApplication::platformName();
    // These platform plugins draw nothing visible, so a modal box would wait for input no one can
    // give.
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

namespace {

int deliver(QWidget* owner, const Message& message)
{
    const QString& text = message.text;
    const QString& caption = message.caption;
    // The record drops the caller's pointer so that no stored message points into storage that may
    // not outlive the call.
    Message recorded = message;
    recorded.checked = nullptr;
    if (g_messages.hook) {
        g_messages.shown.push_back(recorded);
        // The hook still receives the original message, including the checked pointer, so it can
        // answer for the check box.
        return g_messages.hook(message);
    }
    if (messagesAreHeadless()) {
        g_messages.shown.push_back(recorded);
        // Nobody can see a window here: the text goes to the terminal instead, its
        // lines ending as the terminal's do.
        QString lines = text;
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // qPrintable converts with the local 8-bit encoding, and each message ends in one newline.
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(lines));
        // The check box state is not written back on this path.
        return firstAnswer(message.buttons);
    }
    return showBox(owner, message);
}

}  // namespace

int messageBox(QWidget* owner, const QString& text, const QString& caption, MessageButtons buttons,
               MessageIcon icon)
{
    return deliver(owner, Message{text, caption, buttons, icon});
}

int messageBoxWithCheck(QWidget* owner, const QString& text, const QString& caption,
                        const QString& checkText,
                        bool* checked,  // NOLINT(readability-non-const-parameter): written back
                        MessageButtons buttons, MessageIcon icon)
{
    return deliver(owner, Message{text, caption, buttons, icon, checkText, checked});
}

MessageHook setMessageHook(MessageHook hook)
{
    // The previous hook is returned so a caller can put it back later; passing an empty hook
    // brings back the normal screen or terminal path.
    MessageHook previous = std::move(g_messages.hook);
    g_messages.hook = std::move(hook);
    return previous;
}

const std::vector<Message>& shownMessages()
{
    return g_messages.shown;
}

void clearShownMessages()
{
    // Only the record is cleared; the hook and the batch setting stay as they are.
    g_messages.shown.clear();
}

}  // namespace ui
