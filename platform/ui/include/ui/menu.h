// Menu bars built from a menu template, addressed like Windows menus: top-level
// titles by position, items by command id.
//
// Item texts are written as on Windows: "&" marks the mnemonic, "&&" is a
// literal "&", and the text after "\t" is the key hint shown at the right
// ("Real Time Clock (&R)\tCtrl + R"). Qt reads them the same way, so texts are
// stored unchanged and text() gives back what was set. The hint is display text
// only: keys are handled by an AcceleratorTable.
//
//   ui::Menu menu(kMenu140, window);          // bar owned by window
//   menu.setCommandHandler([&](int id) { ... });
//   menu.enable(32802, true);
//   menu.check(32791, true);
//   menu.setTitle(1, "Edit (&P)");
#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <span>
#include <unordered_map>

#include "platform/language.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace ui {

enum MenuFlags : unsigned {
    kMenuGrayed = 0x1,
    kMenuChecked = 0x2,
    kMenuSeparator = 0x4,
};

// One item: the position of its drop-down menu, command id, text (UTF-8) and
// initial state. A separator has command 0 and no text.
struct MenuItemRow {
    int popup;
    int command;
    const char* text;
    unsigned flags;
};

struct MenuTemplate {
    int id;
    std::span<const char* const> titles;  // top-level titles, by position
    std::span<const MenuItemRow> items;   // in order within each drop-down menu
};

// A text in both languages: a top-level title by position (command 0), or an
// item by command id (position -1).
struct MenuTextRow {
    int position;
    int command;
    const char* japanese;
    const char* english;
};

class Menu {
public:
    // Builds the bar as a child of parent; the bar is the parent's to place.
    Menu(const MenuTemplate& menuTemplate, QWidget* parent);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    int id() const { return id_; }
    QMenuBar* bar() const;
    // Called with the command id when the user picks an enabled item.
    void setCommandHandler(std::function<void(int)> handler) { handler_ = std::move(handler); }

    // Top-level titles. Setters return false when there is no such position.
    int titleCount() const;
    QString title(int position) const;
    bool setTitle(int position, const QString& text);
    QMenu* popup(int position) const;

    // Items by command id. Setters return false when the id is not in the menu.
    bool contains(int command) const { return actions_.count(command) != 0; }
    QAction* action(int command) const;
    QString text(int command) const;
    bool setText(int command, const QString& text);
    // Like rewriting the item: new text, check mark removed, enabled.
    bool modifyItem(int command, const QString& text);
    bool enable(int command, bool enabled);
    bool isEnabled(int command) const;
    bool check(int command, bool checked);
    bool isChecked(int command) const;

    // Rewrites every title and item named in rows with the texts of the
    // language; items through modifyItem.
    void applyTexts(std::span<const MenuTextRow> rows, Language language);

    // As if the user picked the item: nothing happens while it is grayed.
    bool trigger(int command);

private:
    void picked(QAction* action, int command);

    int id_;
    QPointer<QMenuBar> bar_;
    std::unordered_map<int, QAction*> actions_;
    std::function<void(int)> handler_;
};

}  // namespace ui
