// A dialog built from a dialog template: the controls are created at once, at
// the template's positions scaled by the dialog font's base units, inside a
// fixed-size window (with the template's menu bar above them, if any).
//
// Use it like a framework dialog class:
//
//   class CSerialNumberDialog : public ui::Dialog {
//   public:
//       explicit CSerialNumberDialog(QWidget* parent) : ui::Dialog(kDialog148, parent)
//       {
//           bindText(1119, &m_serial);              // data exchange
//       }
//   protected:
//       void onInitDialog() override
//       {
//           m_serial = ...;
//           ui::Dialog::onInitDialog();             // puts members into controls
//       }
//       bool onCommand(int id, int code) override   // every command in one place
//       {
//           if (id == 1115 && code == ui::kClicked) { ...; return true; }
//           return ui::Dialog::onCommand(id, code); // OK and Cancel
//       }
//   private:
//       QString m_serial;
//   };
//
//   CSerialNumberDialog dialog(main);
//   dialog.doModal();
//
// Commands arrive through onCommand(id, code): menu items, accelerators, button,
// check box and radio clicks and clicks on kNotify statics with kClicked; a
// combo box choice by the user with kSelChange; an edit changed by the user with
// kEditChange. Enter sends kIdOk (or presses the default or focused button),
// Esc and the close box send kIdCancel; the base class ends the dialog on both.
#pragma once

#include "ui/dialog_template.h"
#include "ui/dialog_units.h"

#include <QColor>
#include <QDialog>
#include <QString>

#include <memory>
#include <span>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace ui {

class AcceleratorTable;
class ClientArea;
class ComboBox;
class ListView;
class Menu;
struct AcceleratorRow;

// Notification codes that come with a control's id.
inline constexpr int kClicked = 0;  // also every menu command and accelerator
inline constexpr int kSelChange = 1;
inline constexpr int kEditChange = 0x300;

class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~Dialog() override;

    const DialogTemplate& dialogTemplate() const { return template_; }
    int templateId() const { return template_.id; }
    BaseUnits baseUnits() const { return units_; }
    // A rectangle in dialog units as pixels of the client area.
    QRect mapDialogRect(const QRect& dialogUnits) const;
    // The area the controls live in: the whole window below the menu bar.
    QWidget* client() const;

    // Controls by resource number; null when the id is not in the template or
    // the control is not of the asked type.
    QWidget* control(int id) const;
    template <class T>
    T* controlAs(int id) const
    {
        return qobject_cast<T*>(control(id));
    }
    QLabel* label(int id) const;
    ComboBox* comboBox(int id) const;
    ListView* listView(int id) const;
    QAbstractButton* button(int id) const;
    QLineEdit* edit(int id) const;
    // Ids the dialog was asked for (lookups and bindings) that its template does not
    // have, each once, in the order first asked: a control the code names but the
    // template lacks. Empty when every id asked for exists.
    const std::vector<int>& unknownControlIds() const { return unknownIds_; }

    // The template row of a control, null when the id is unknown.
    const ControlTemplate* controlTemplate(int id) const;
    // Every control in template order, unnamed ones included.
    int controlCount() const { return static_cast<int>(controls_.size()); }
    QWidget* controlAt(int index) const;

    // A control's text: label and button captions, edit contents, the selected
    // entry of a combo box, a group box title. Unknown ids read as empty.
    QString text(int id) const;
    bool setText(int id, const QString& text);
    // What a value box's tooltip says while its text is empty (why it is empty).
    bool setEmptyReason(int id, const QString& reason);
    bool showControl(int id, bool show);
    bool enableControl(int id, bool enable);
    bool isControlVisible(int id) const;
    bool isControlEnabled(int id) const;
    bool isChecked(int id) const;
    bool setChecked(int id, bool checked);

    // Puts widget in the place of a control (same geometry, visibility, state and
    // id, clicks reported when the template has kNotify); the old one is deleted.
    // Returns widget, or null (and deletes widget) when the id is unknown.
    QWidget* replaceControl(int id, QWidget* widget);

    // Data exchange: members bound to controls, copied by updateData.
    void bindText(int id, QString* value);
    void bindCheck(int id, int* value);       // 0 or 1
    void bindComboIndex(int id, int* value);  // selected index, -1 when none
    // false: members to controls; true: controls to members.
    void updateData(bool saveAndValidate);

    // The menu bar built from the template's menu, null when it has none.
    Menu* menu() const { return menu_.get(); }
    // Keys of rows send their commands to this dialog (see AcceleratorTable).
    void setAccelerators(std::span<const AcceleratorRow> rows);

    // Routes a command as if it came from a control or the menu.
    void sendCommand(int id, int code = kClicked);

    // Runs onInitDialog once, then the dialog modally; returns kIdOk or kIdCancel.
    int doModal();
    // Runs onInitDialog once, then shows the dialog without waiting.
    void showModeless();
    // Runs onInitDialog unless it already ran (showing the dialog does it too).
    void initDialog();
    // Shows the dialog and waits until it ends (kIdOk or kIdCancel). Unlike
    // QDialog::exec, the wait goes on while the dialog is hidden for a while.
    int runUntilFinished();
    // Deletes the windows this one owns (children that are windows) now, before
    // anything the owner holds goes, rather than after as Qt would.
    void closeOwnedWindows();

    // Colour of static texts (labels, value boxes, group boxes, check boxes and
    // radios). An invalid colour restores the default. Disabled ones are drawn
    // half-way between the text colour and the background (the brush's mean colour),
    // so they stand out less than enabled ones under any colours.
    void setStaticTextColor(const QColor& color);
    // Brush behind the controls, tiled from the client area's top-left corner;
    // statics are transparent, so it shows through them. Qt::NoBrush restores
    // the plain background.
    void setBackgroundBrush(const QBrush& brush);

protected:
    // Base: updateData(false).
    virtual void onInitDialog();
    // Base: kIdOk runs onOK, kIdCancel onCancel. Returns whether it was handled.
    virtual bool onCommand(int id, int code);
    // Base: ends the dialog with kIdOk.
    virtual void onOK();
    // Base: ends the dialog with kIdCancel.
    virtual void onCancel();
    // The close box. Base: sendCommand(kIdCancel).
    virtual void onClose();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Control {
        const ControlTemplate* row;
        QWidget* widget;
    };
    struct Binding;

    void buildControls();
    void applyStaticColors();
    void fitToScreen();
    int menuBarHeight(int width) const;
    QWidget* createControl(const ControlTemplate& row, QButtonGroup*& radios);
    void connectControl(const ControlTemplate& row, QWidget* widget);
    const Control* find(int id) const;
    Control* find(int id);

    const DialogTemplate& template_;
    BaseUnits units_{};
    ClientArea* client_ = nullptr;
    std::unique_ptr<Menu> menu_;
    AcceleratorTable* accelerators_ = nullptr;
    std::vector<Control> controls_;
    std::vector<Binding> bindings_;
    bool initialized_ = false;
    QScrollArea* scroll_ = nullptr;  // holds the client area when the screen is too small
    QColor staticColor_;             // invalid: the default text colour
    QColor groundColor_;             // the background brush's mean colour; invalid: no brush
    mutable std::vector<int> unknownIds_;
};

// Centres a window on the available area of its screen (the primary screen when it
// has none yet), sized to its contents first.
void CenterOnScreen(QWidget& window);

// The wait cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace ui
