/*
 * Builds a non-native menu bar from a template and addresses its items by command id. Each title
 * becomes one popup. Each item row is appended to the popup at the row's index, and its action is
 * recorded in actions_ under its command. The title and item accessors take a position or a
 * command and report a miss with a null, empty or false result. Picking an item goes through
 * picked to the installed handler_, and the destructor cuts those callbacks if the bar outlives
 * the Menu.
 */
#include "ui/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace ui {

Menu::Menu(const MenuTemplate& menuTemplate, QWidget* parent)
    : id_(menuTemplate.id), bar_(new QMenuBar(parent))
{
    // Drop-down menus are windows of their own and would not inherit the font.
    const QFont font = parent ? parent->font() : bar_->font();
    bar_->setFont(font);
    // This keeps the bar drawn inside its window, so positions and fonts stay under this class's
    // control on every platform.
    bar_->setNativeMenuBar(false);
    for (const char* title : menuTemplate.titles) {
        QMenu* popup = bar_->addMenu(QString::fromUtf8(title));
        popup->setFont(font);
    }
    for (const MenuItemRow& row : menuTemplate.items) {
        // A row whose popup index matches no title is dropped.
        QMenu* menu = popup(row.popup);
        if (!menu) continue;
        if (row.flags & kMenuSeparator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(row.text));
        action->setEnabled(!(row.flags & kMenuGrayed));
        // Only rows that start checked are checkable, the same rule that check() keeps.
        action->setCheckable(row.flags & kMenuChecked);
        action->setChecked(row.flags & kMenuChecked);
        const int command = row.command;
        // The bar is the connection's context, so the connection ends when the bar is destroyed.
        // The lambda captures this, which is why the destructor disconnects while the bar still
        // lives.
        QObject::connect(action, &QAction::triggered, bar_,
                         [this, action, command] { picked(action, command); });
        actions_.emplace(command, action);  // the first item of an id wins
    }
}

Menu::~Menu()
{
    // The bar may outlive this object inside its window: cut the calls back.
    if (!bar_) return;
    for (const auto& [command, action] : actions_) {
        QObject::disconnect(action, nullptr, bar_, nullptr);
    }
}

QMenuBar* Menu::bar() const
{
    return bar_.data();
}

int Menu::titleCount() const
{
    // This counts every action on the bar, so it equals the number of template titles only while
    // nothing else adds actions to it.
    return static_cast<int>(bar_->actions().size());
}

QString Menu::title(int position) const
{
    const QList<QAction*> titles = bar_->actions();
    if (position < 0 || position >= titles.size()) return QString();
    return titles[position]->text();
}

bool Menu::setTitle(int position, const QString& text)
{
    const QList<QAction*> titles = bar_->actions();
    if (position < 0 || position >= titles.size()) return false;
    titles[position]->setText(text);
    // The popup's own title is updated too, so the menu and its bar entry keep the same text.
    if (QMenu* menu = titles[position]->menu()) menu->setTitle(text);
    return true;
}

QMenu* Menu::popup(int position) const
{
    const QList<QAction*> titles = bar_->actions();
    if (position < 0 || position >= titles.size()) return nullptr;
    return titles[position]->menu();
}

QAction* Menu::action(int command) const
{
    auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

QString Menu::text(int command) const
{
    QAction* item = action(command);
    return item ? item->text() : QString();
}

bool Menu::setText(int command, const QString& text)
{
    QAction* item = action(command);
    if (!item) return false;
    item->setText(text);
    return true;
}

// Besides the text, this resets the item to plain: unchecked, not checkable and enabled, whatever
// it was before.
bool Menu::modifyItem(int command, const QString& text)
{
    QAction* item = action(command);
    if (!item) return false;
    item->setText(text);
    item->setChecked(false);
    item->setCheckable(false);
    item->setEnabled(true);
    return true;
}

bool Menu::enable(int command, bool enabled)
{
    QAction* item = action(command);
    if (!item) return false;
    item->setEnabled(enabled);
    return true;
}

bool Menu::isEnabled(int command) const
{
    QAction* item = action(command);
    return item && item->isEnabled();
}

bool Menu::check(int command, bool checked)
{
    QAction* item = action(command);
    if (!item) return false;
    // Only a checked item is checkable, so unchecked items draw no indicator.
    item->setCheckable(checked);
    item->setChecked(checked);
    return true;
}

bool Menu::isChecked(int command) const
{
    QAction* item = action(command);
    // An item that is not checkable counts as unchecked even if its checked flag was left set.
    return item && item->isCheckable() && item->isChecked();
}

// Rows with command 0 rename a bar title by position, and other rows rewrite an item by command
// through modifyItem, which also clears its check and enables it. Rows that match nothing are
// skipped without notice.
void Menu::applyTexts(std::span<const MenuTextRow> rows, Language language)
{
    for (const MenuTextRow& row : rows) {
        const QString text =
            QString::fromUtf8(language == Language::Japanese ? row.japanese : row.english);
        if (row.command == 0) {
            setTitle(row.position, text);
        } else {
            modifyItem(row.command, text);
        }
    }
}

bool Menu::trigger(int command)
{
    QAction* item = action(command);
    // A disabled or unknown item is refused, just as a click on a grayed item would be.
    if (!item || !item->isEnabled()) return false;
    // This emits triggered, so it takes the same path through picked to the handler as a pick by
    // the user.
    item->trigger();
    return true;
}

void Menu::picked(QAction* action, int command)
{
    // Qt toggles a checkable item when it is picked; the owner decides instead.
    if (action->isCheckable()) action->setChecked(true);
    if (handler_) handler_(command);
}

}  // namespace ui
