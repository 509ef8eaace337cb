// Accelerator tables: keys that send menu commands to a window before the
// window's own keyboard handling sees them.
//
//   ui::AcceleratorTable keys(kAccelerators145, window, &menu,
//                             [&](int id) { window.sendCommand(id); });
//
// A key whose command is a grayed item of the menu is swallowed and sends
// nothing. Keys pressed in a drop-down menu or in another window are left alone.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <span>

class QWidget;

namespace ui {

class Menu;

enum AcceleratorModifiers : unsigned {
    kAccelControl = 0x1,
    kAccelShift = 0x2,
    kAccelAlt = 0x4,
};

// One key: a Qt::Key value, the exact modifiers that must be held, and the command.
struct AcceleratorRow {
    int key;
    unsigned modifiers;
    int command;
};

class AcceleratorTable : public QObject {
    Q_OBJECT
public:
    AcceleratorTable(std::span<const AcceleratorRow> rows, QWidget* window, const Menu* menu,
                     std::function<void(int)> send);
    ~AcceleratorTable() override;

    // The command of a key, 0 when the table has none.
    int commandFor(int key, Qt::KeyboardModifiers modifiers) const;
    // Sends the command of the key unless its menu item is grayed. True when the
    // key belongs to the table (and so is used up).
    bool translate(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::span<const AcceleratorRow> rows_;
    QPointer<QWidget> window_;
    const Menu* menu_;
    std::function<void(int)> send_;
};

}  // namespace ui
