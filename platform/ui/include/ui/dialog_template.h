// Dialog templates as data: the layout a dialog resource describes, in dialog
// units, ready to be built into widgets by ui::Dialog.
#pragma once

#include <span>

namespace ui {

struct MenuTemplate;

// Ids shared by every dialog.
inline constexpr int kIdStatic = -1;  // a control nobody addresses
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// What a control is. The builder picks the Qt widget:
//   Label          QLabel, plain text, top-aligned unless kVCenter
//   ValueBox       QLabel with a sunken edge, text vertically centred
//   GroupBox       QGroupBox (a frame; it does not own the controls inside it)
//   Rule           QFrame, horizontal sunken line
//   ComboBox       ui::ComboBox, a drop-down list (kSorted keeps entries sorted)
//   Button         QPushButton; DefaultButton is pressed by Enter
//   CheckBox       QCheckBox, toggles itself
//   Radio          QRadioButton; consecutive radios form one exclusive group,
//                  kGroup starts a new one
//   Edit           QLineEdit (kReadOnly)
//   ListView       ui::ListView, a report view; columns are added at run time
//   Custom         an empty QFrame that the dialog replaces with its own widget
//                  (Dialog::replaceControl), for example an LCD panel
enum class ControlKind {
    Label,
    ValueBox,
    GroupBox,
    Rule,
    ComboBox,
    Button,
    DefaultButton,
    CheckBox,
    Radio,
    Edit,
    ListView,
    Custom,
};

// Style flags of a control. Without an alignment flag texts are left-aligned.
enum ControlStyle : unsigned {
    kLeft = 0x0001,
    kCenter = 0x0002,
    kRight = 0x0004,
    kVCenter = 0x0008,   // text vertically centred (labels)
    kHidden = 0x0010,    // created invisible
    kDisabled = 0x0020,  // created disabled (statics draw grey)
    kBorder = 0x0040,    // thin plain frame around a static
    kSunken = 0x0080,    // sunken edge around a static
    kNotify = 0x0100,    // a static reports clicks (kClicked)
    kSorted = 0x0200,    // a combo box keeps its entries sorted
    kReadOnly = 0x0400,  // an edit the user cannot change
    kVScroll = 0x0800,   // vertical scroll bar (combo lists scroll by themselves)
    kGroup = 0x1000,     // a radio button that starts a new group
};

// Style flags of the dialog window.
enum DialogStyle : unsigned {
    kPopup = 0x01,
    kCaption = 0x02,
    kSystemMenu = 0x04,  // system menu and close box
    kMinimizeBox = 0x08,
    kModalFrame = 0x10,
    kAppWindow = 0x20,  // a top-level window of its own (taskbar button)
};

// One control: id (kIdStatic when not addressed), kind, initial text, position
// and size in dialog units, style flags.
struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;  // UTF-8
    int x;
    int y;
    int width;
    int height;
    unsigned style;
};

// One dialog: resource number, caption, client size in dialog units, font,
// window styles, optional menu and the controls in creation (tab) order.
struct DialogTemplate {
    int id;
    const char* caption;  // UTF-8
    int width;
    int height;
    const char* fontFace;
    int fontPoints;
    unsigned style;
    const MenuTemplate* menu;  // null when the dialog has no menu bar
    std::span<const ControlTemplate> controls;
};

}  // namespace ui
