// File-dialog filters of the program's Save dialogs.
#pragma once

#include <QString>

// A file-dialog filter written the Windows way ("text (*.txt)|*.txt|All Files (*.*)|*.*")
// in Qt's form ("text (*.txt);;All Files (*)"): the pattern after each "|" becomes the
// one in parentheses, and "*.*" matches every file as it does on Windows.
QString QtFileFilter(const QString& windowsFilter);
// The filter of Save Text.
inline constexpr char kSaveTextFilter[] = "text (*.txt)|*.txt|All Files (*.*)|*.*";
