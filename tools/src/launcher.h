// Desktop launchers: a ".desktop" file that starts a program with arguments, written
// into the desktop folder so that a double click re-runs the program with them. The
// texts written follow the desktop entry format: string values escaped, each Exec
// argument quoted when it needs it, percent signs doubled.
#pragma once

#include <QString>
#include <QStringList>

struct DesktopLauncher {
    QString name;           // shown under the icon
    QString program;        // full path of the program file
    QStringList arguments;  // passed to it as they are
    QString icon = QStringLiteral("kestrix");
};

// One Exec argument: unchanged when it holds no reserved character, otherwise in
// double quotes with '"', '`', '$' and '\' escaped by a backslash. Field codes are not
// applied here (see DesktopExecLine).
QString DesktopExecArgument(const QString& argument);

// The Exec value: program and arguments quoted and joined by blanks, '%' doubled and
// the string escapes of the format applied ("\\" for a backslash, "\n", "\t", "\r").
QString DesktopExecLine(const QString& program, const QStringList& arguments);

// The whole file: group "[Desktop Entry]", Type, Version, Name, Exec, Icon, Terminal.
QString DesktopEntryText(const DesktopLauncher& launcher);

// File name for a launcher called `name`: "/" and control characters become "_", a
// leading "." becomes "_", and ".desktop" is appended. An empty name gives "_.desktop".
QString LauncherFileName(const QString& name);

// The user's desktop folder; empty when the system names none.
QString DesktopFolder();

// Writes the launcher as `folder`/LauncherFileName(name), replacing a file of that
// name, and makes it executable (0755) so that desktops run it. Returns the path
// written, or an empty text when the folder is missing or the file cannot be
// written or made executable.
QString WriteDesktopLauncher(const QString& folder, const DesktopLauncher& launcher);
