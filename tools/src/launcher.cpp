// Desktop launchers as files of the desktop entry format.
#include "launcher.h"
#include "ui/safe_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <string_view>

namespace {

// Characters that make an Exec argument need quotes.
constexpr std::u16string_view kReserved = u" \t\n\"'\\><~|&;$*?#()`";

bool IsReserved(QChar c)
{
    return kReserved.find(c.unicode()) != std::u16string_view::npos;
}

// The escapes every string value of a desktop entry takes.
QString EscapeStringValue(const QString& value)
{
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
    if (out.startsWith(QLatin1Char(' '))) out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

}  // namespace

QString DesktopExecArgument(const QString& argument)
{
    bool quote = argument.isEmpty();
    for (QChar c : argument) quote = quote || IsReserved(c);
    if (!quote) return argument;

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
        if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = QLatin1Char('_');
        }
    }
    if (base.isEmpty() || base.startsWith(QLatin1Char('.'))) base.prepend(QLatin1Char('_'));
    return base + QStringLiteral(".desktop");
}

QString DesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString WriteDesktopLauncher(const QString& folder, const DesktopLauncher& launcher)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return QString();
    const QString path = QDir(folder).filePath(LauncherFileName(launcher.name));

    if (!ui::IsReplaceableFile(path)) return QString();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    const QByteArray bytes = DesktopEntryText(launcher).toUtf8();
    if (file.write(bytes) != bytes.size() || !ui::CommitSaveFile(file)) return QString();

    // 0755: desktops run only launchers marked executable.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther;
    if (!QFile::setPermissions(path, mode)) return QString();
    return path;
}
