// The platform's file and colour choosers as the Customize dialog and the picture save
// use them. Each can be answered by a hook instead of the user (tests); without a hook
// and without a screen to show them on they answer "cancelled" at once.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>

class QWidget;

// A filter in the platform's "Description|*.a;*.b|...||" form as Qt name filters
// ("Description (*.a *.b)"). A description's own bracketed pattern list is replaced by
// the real one, and "*.*" (every file) becomes "*".
QStringList QtNameFilters(std::string_view filter);

struct FileRequest {
    bool save;              // save (overwrite prompt) or open (existing file)
    QStringList filters;    // Qt name filters, the first one selected
    QString defaultSuffix;  // appended to a name without an extension; may be empty
};

// Returns the chosen path, empty when cancelled.
using FileChooserHook = std::function<QString(const FileRequest&)>;
FileChooserHook SetFileChooserHook(FileChooserHook hook);
QString ChooseFile(QWidget* parent, const FileRequest& request);

// Returns the chosen colour, an invalid one when cancelled. The chooser starts on black;
// its custom colours are shared by every choice of the run.
using ColorChooserHook = std::function<QColor()>;
ColorChooserHook SetColorChooserHook(ColorChooserHook hook);
QColor ChooseColor(QWidget* parent);
