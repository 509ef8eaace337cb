// Pictures of the main window: "Save Image" (a chosen PNG or BMP file) and "Quick Save
// Image" ("temp.png" without asking). The window is drawn into the picture by itself,
// whole and with its menu bar, not copied from the screen.
#pragma once

#include <QPixmap>
#include <QString>

#include "platform/language.h"

class QWidget;

enum SaveImageMode : int {
    kSaveImageChoose = 2,  // menu command ID_FILE_SAVE_IMAGE
    kSaveImageQuick = 3,   // ID_EDIT_QUICK_SAVE_IMAGE, Ctrl+Q and the "/Q" switch
};

inline constexpr char kSaveImageFilter[] =
    "PNG - other names get .png added (*.png)|*.png|BMP (*.bmp)|*.bmp";
inline constexpr char kQuickSaveFileName[] = "temp.png";

// The top-level window of `widget` drawn afresh by itself, whole, with its menu bar and
// without the window manager's frame.
QPixmap CaptureWindow(QWidget* widget);

enum class SaveImageResult {
    Written,
    CaptureFailed,
    WriteFailed,  // the target is left as it was (files are replaced only when complete)
};

// The file a chosen name is saved to: itself when its extension is "png" or "bmp" in
// any case, otherwise the name with ".png" added.
QString ImageFilePath(const QString& chosen);

// Captures the window and writes it to `path`: BMP when its extension is "bmp" in any
// case, PNG otherwise.
SaveImageResult SaveWindowImage(QWidget* widget, const QString& path);

// The two commands. Mode 2 asks for the file (nothing happens when cancelled) and
// saves to ImageFilePath of the answer, mode 3
// writes `tempDir`/temp.png, overwriting it; any other mode does nothing. A picture
// that was not written is reported in a message box in `language`.
// Returns whether a file was written.
bool SaveImage(QWidget* widget, int mode, const QString& tempDir,
               Language language = Language::English);
