// Message boxes through one function. Without a screen to show them on (the
// offscreen or minimal platform, or no application object) and whenever a hook
// is set, nothing blocks: the message is recorded and answered at once.
//
//   int answer = ui::messageBox(window, "Really?", "Kestrix",
//                               ui::MessageButtons::YesNo, ui::MessageIcon::Question);
//   if (answer == ui::kIdYes) ...
//
// Tests set a hook to choose the answer and read shownMessages() afterwards.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace ui {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Information, Warning, Error, Question };

struct Message {
    QString text;  // as given, "\r\n" included
    QString caption;
    MessageButtons buttons;
    MessageIcon icon;
    // A check box beneath the text (empty: none), and where its state goes when the box
    // closes; a hook may tick it. Null in the recorded messages.
    QString checkText = {};
    bool* checked = nullptr;
};

// Returns kIdOk, kIdCancel, kIdYes or kIdNo. A box that is not shown answers
// with its first button (OK or Yes). "\r\n" in the text shows as a line break.
int messageBox(QWidget* owner, const QString& text, const QString& caption,
               MessageButtons buttons = MessageButtons::Ok, MessageIcon icon = MessageIcon::None);

// The same box with a check box labelled `checkText` beneath the text ("Do not show
// this again"). *checked is the box's state when it closes; a box that is not shown
// leaves it as it was (unless a hook sets it).
int messageBoxWithCheck(QWidget* owner, const QString& text, const QString& caption,
                        const QString& checkText, bool* checked,
                        MessageButtons buttons = MessageButtons::Ok,
                        MessageIcon icon = MessageIcon::None);

// A hook answers instead of the user; an empty hook restores normal boxes.
// Returns the hook it replaces.
using MessageHook = std::function<int(const Message&)>;
MessageHook setMessageHook(MessageHook hook);

// A batch run (one that shows no window) never waits for a person, whatever display
// there is: with this set at start-up, every message goes to standard error.
void setBatchMessages(bool batch);

// True when boxes are not shown: a batch run, or a platform without a screen.
bool messagesAreHeadless();

// The messages that were recorded instead of shown, oldest first.
const std::vector<Message>& shownMessages();
void clearShownMessages();

}  // namespace ui
