// Desktop launchers as files of the desktop entry format.
#include "tools/launcher.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "ui/safe_file.h"

namespace {

// Characters that make an Exec argument need quotes.
constexpr std::u16string_view kReserved = u" \t\n\"'\\><~|&;$*?#()`";

bool IsReserved(QChar c)
{
    // Compares the UTF-16 code unit with each reserved character.
    return kReserved.find(c.unicode()) != std::u16string_view::npos;
}

// The escapes every string value of a desktop entry takes.
QString EscapeStringValue(const QString& value)
{
    // Each backslash, line feed, tab and carriage return becomes a two-character escape, so a
    // value holding a backslash and a line feed takes four characters; all else is copied
    // unchanged.
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\t':
                out += QStringLiteral("\\t");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

// A name value also keeps a leading blank through "\s".
QString EscapeName(const QString& name)
{
    QString out = EscapeStringValue(name);
    // Only the first character is touched: " Tool" becomes "\sTool", while blanks inside stay as
    // they are.
    if (out.startsWith(QLatin1Char(' '))) out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

bool NeedsQuotes(const QString& argument)
{
    // An empty argument also needs quotes, so it is written as "" and still counts as a word.
    bool quote = argument.isEmpty();
    for (QChar c : argument) quote = quote || IsReserved(c);
    return quote;
}

// Control characters other than tab and line feed have no escape in a string value.
bool HasBareControl(const QString& text)
{
    // Codes below 0x20 other than tab and line feed count, and so does 0x7F.
    for (QChar c : text) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')) ||
            c.unicode() == 0x7F) {
            return true;
        }
    }
    return false;
}

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString ErrnoText(int error)
{
    // Callers pass errno straight after the failing call, before anything else can change it.
    return QString::fromLocal8Bit(std::strerror(error));
}

// Creates `folder` and the folders above it that are missing (mode 0755). Empty on
// success, else which folder could not be made and why.
QString MakeFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isDir()) return QString();
    // An existing non-folder stops the walk, as does a link whose target is missing, since isDir
    // is false for it.
    if (info.exists() || info.isSymLink()) return folder + QStringLiteral(": not a folder");
    const QString parent = info.absolutePath();
    // The root's parent is the root itself, which ends the recursion; the folders above are made
    // first.
    if (parent != info.absoluteFilePath()) {
        QString failed = MakeFolder(parent);
        if (!failed.isEmpty()) return failed;
    }
    // EEXIST counts as success, so a folder that appears between the check and mkdir is accepted.
    if (::mkdir(QFile::encodeName(folder).constData(), 0755) != 0 && errno != EEXIST) {
        return folder + QStringLiteral(": cannot create the folder: ") + ErrnoText(errno);
    }
    return QString();
}

// One value of user-dirs.dirs: double quotes removed, a backslash takes the next
// character literally, "$HOME" at the start becomes the home folder. Empty when the
// value names no absolute folder.
QString UserDirValue(QString value, const QString& home)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
        value.endsWith(QLatin1Char('"'))) {
        value = value.mid(1, value.size() - 2);
    }
    QString plain;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash as the last character has nothing to take and is kept as it is.
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) ++i;
        plain += value[i];
    }
    // "$HOME/Desktop" with home "/home/a" gives "/home/a/Desktop"; "$HOMEX" is not expanded and,
    // being relative, yields empty.
    if (plain == QLatin1String("$HOME") || plain.startsWith(QLatin1String("$HOME/"))) {
        return home + plain.mid(5);
    }
    return plain.startsWith(QLatin1Char('/')) ? plain : QString();
}

}  // namespace

QString DesktopExecRefusal(const QString& program, const QStringList& arguments)
{
    // Returns a reason text; empty means the launcher can be written.
    if (program.isEmpty()) return QStringLiteral("no program to start");
    if (program.contains(QLatin1Char('='))) {
        return QStringLiteral("the program's path ") + Quoted(program) +
               QStringLiteral(" holds \"=\", which a launcher's program may not contain");
    }
    // The program is checked along with its arguments.
    for (const QString& word : QStringList{program} + arguments) {
        if (HasBareControl(word)) {
            return Quoted(word) + QStringLiteral(" holds a control character");
        }
        // A word that needs quotes and holds "%" is refused rather than written.
        if (word.contains(QLatin1Char('%')) && NeedsQuotes(word)) {
            return Quoted(word) +
                   QStringLiteral(
                       " holds \"%\" together with a blank, quote or other "
                       "character that needs quotes, which a launcher cannot express");
        }
    }
    return QString();
}

QString DesktopExecArgument(const QString& argument)
{
    // For example, a b becomes "a b", and say "hi" becomes "say \"hi\"", since a double quote is
    // itself reserved.
    if (!NeedsQuotes(argument)) return argument;

    QString out = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
        }
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

QString DesktopExecLine(const QString& program, const QStringList& arguments)
{
    QStringList words{DesktopExecArgument(program)};
    for (const QString& argument : arguments) words << DesktopExecArgument(argument);
    QString line = words.join(QLatin1Char(' '));
    // Order matters: quoting runs first and the string escapes last, so backslashes added by
    // quoting are doubled again. An argument a\b becomes "a\\b" when quoted and "a\\\\b" in the
    // file.
    line.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return EscapeStringValue(line);
}

QString DesktopEntryText(const DesktopLauncher& launcher)
{
    QString text = QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=") + EscapeName(launcher.name) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + DesktopExecLine(launcher.program, launcher.arguments) +
            QLatin1Char('\n');
    // With an empty icon the Icon line is left out entirely.
    if (!launcher.icon.isEmpty()) {
        text += QStringLiteral("Icon=") + EscapeStringValue(launcher.icon) + QLatin1Char('\n');
    }
    text += QStringLiteral("Terminal=false\n");
    return text;
}

QString LauncherFileName(const QString& name)
{
    QString base = name;
    for (QChar& c : base) {
        // For example, "My/App" gives "My_App.desktop" and ".hidden" gives "_.hidden.desktop".
        if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = QLatin1Char('_');
        }
    }
    if (base.isEmpty() || base.startsWith(QLatin1Char('.'))) base.prepend(QLatin1Char('_'));
    return base + QStringLiteral(".desktop");
}

QString XdgDesktopFolder(const QString& home, const QString& configHome)
{
    // An empty config folder falls back to home plus "/.config".
    const QString config = configHome.isEmpty() ? home + QStringLiteral("/.config") : configHome;
    QFile file(config + QStringLiteral("/user-dirs.dirs"));
    QString desktop;
    if (file.open(QIODevice::ReadOnly)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            // Lines are trimmed, so leading blanks before the key are allowed.
            const QString line = in.readLine().trimmed();
            if (!line.startsWith(QLatin1String("XDG_DESKTOP_DIR="))) continue;
            // The last assignment wins, as when the shell reads the file.
            desktop = UserDirValue(line.mid(16), home);
        }
    }
    // A missing or unreadable file, no assignment, or a value naming no absolute folder all give
    // home plus "/Desktop".
    return desktop.isEmpty() ? home + QStringLiteral("/Desktop") : desktop;
}

QString DesktopFolder()
{
    const QString home = QFile::decodeName(qgetenv("HOME"));
    // An unset HOME is the only case that gives an empty folder.
    if (home.isEmpty()) return QString();
    return XdgDesktopFolder(home, QFile::decodeName(qgetenv("XDG_CONFIG_HOME")));
}

QString WriteDesktopLauncher(const QString& folder, const DesktopLauncher& launcher, QString* error)
{
    QString reason;
    // Each failure stores its reason and returns an empty path; only the full sequence returns the
    // target.
    QString path = [&]() -> QString {
        if (folder.isEmpty()) {
            reason = QStringLiteral("no desktop folder: $HOME is not set");
            return QString();
        }
        QString target = QDir(folder).filePath(LauncherFileName(launcher.name));
        // The refusal is checked before any folder is created, so a refused launcher leaves
        // nothing behind.
        const QString refusal = DesktopExecRefusal(launcher.program, launcher.arguments);
        if (!refusal.isEmpty()) {
            reason = target + QStringLiteral(": not written: ") + refusal;
            return QString();
        }
        reason = MakeFolder(folder);
        if (!reason.isEmpty()) return QString();

        if (!ui::IsReplaceableFile(target)) {
            reason = target + QStringLiteral(": not a plain file, left as it is");
            return QString();
        }
        // QSaveFile writes apart from the target until it is committed, so a write that fails
        // first leaves an existing launcher as it was.
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly)) {
            reason = target + QStringLiteral(": ") + file.errorString();
            return QString();
        }
        const QByteArray bytes = DesktopEntryText(launcher).toUtf8();
        if (file.write(bytes) != bytes.size() || !ui::CommitSaveFile(file)) {
            reason = target + QStringLiteral(": ") + file.errorString();
            return QString();
        }
        // 0755: desktops run only launchers marked executable.
        if (::chmod(QFile::encodeName(target).constData(), 0755) != 0) {
            reason = target + QStringLiteral(": cannot make it executable: ") + ErrnoText(errno);
            return QString();
        }
        return target;
    }();
    // error may be null; it gets the reason on failure and is cleared on success.
    if (error) *error = path.isEmpty() ? reason : QString();
    return path;
}
