// Desktop launchers: a ".desktop" file that starts a program with arguments, written
// into the desktop folder so that a double click re-runs the program with them. The
// texts written follow the desktop entry format: string values escaped, each Exec
// argument quoted when it needs it, percent signs doubled. A command the format cannot
// express (a "%" in a word that needs quotes: field codes inside quotes are undefined;
// a "=" in the program's path; control characters) is refused, never written.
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

// Why the Exec line of program and arguments cannot be written so that every desktop
// runs it; empty when it can.
QString DesktopExecRefusal(const QString& program, const QStringList& arguments);

// The whole file: group "[Desktop Entry]", Type, Version, Name, Exec, Icon, Terminal.
QString DesktopEntryText(const DesktopLauncher& launcher);

// File name for a launcher called `name`: "/" and control characters become "_", a
// leading "." becomes "_", and ".desktop" is appended. An empty name gives "_.desktop".
QString LauncherFileName(const QString& name);

// The desktop folder as `xdg-user-dir DESKTOP` finds it: XDG_DESKTOP_DIR in
// `configHome`/user-dirs.dirs ("$HOME/..." or an absolute path), otherwise
// `home`/Desktop. `configHome` empty means `home`/.config.
QString XdgDesktopFolder(const QString& home, const QString& configHome);

// The user's desktop folder, from $HOME and $XDG_CONFIG_HOME; empty without $HOME.
QString DesktopFolder();

// Writes the launcher as `folder`/LauncherFileName(name), replacing a file of that
// name, and makes it executable (0755) so that desktops run it. A missing folder is
// created. Returns the path written, or an empty text when the launcher is refused
// (DesktopExecRefusal) or the folder or file cannot be made; then `error`, if given,
// names the file or folder and says why.
QString WriteDesktopLauncher(const QString& folder, const DesktopLauncher& launcher,
                             QString* error = nullptr);
