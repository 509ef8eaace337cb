#include "display/customize_choosers.h"

#include <QColorDialog>
#include <QFileDialog>

#include <utility>

#include "ui/message_box.h"

namespace {

// Module-wide, like the message box hook: one pair of hooks for the whole program.
struct ChooserHooks {
    FileChooserHook file;
    ColorChooserHook color;
};

ChooserHooks g_hooks;

QString QtPatterns(const QString& patterns)
{
    QStringList list = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : list) {
        pattern = pattern.trimmed();
        if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    }
    return list.join(QLatin1Char(' '));
}

}  // namespace

QStringList QtNameFilters(std::string_view filter)
{
    const QStringList parts =
        QString::fromUtf8(filter.data(), qsizetype(filter.size())).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        if (description.isEmpty()) break;  // the "||" that ends the list
        if (description.endsWith(QLatin1Char(')'))) {
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            if (open >= 0) description = description.left(open).trimmed();
        }
        filters << QStringLiteral("%1 (%2)").arg(description, QtPatterns(parts[i + 1]));
    }
    return filters;
}

FileChooserHook SetFileChooserHook(FileChooserHook hook)
{
    return std::exchange(g_hooks.file, std::move(hook));
}

ColorChooserHook SetColorChooserHook(ColorChooserHook hook)
{
    return std::exchange(g_hooks.color, std::move(hook));
}

QString ChooseFile(QWidget* parent, const FileRequest& request)
{
    if (g_hooks.file) return g_hooks.file(request);
    if (ui::messagesAreHeadless()) return QString();

    QFileDialog dialog(parent);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

QColor ChooseColor(QWidget* parent)
{
    if (g_hooks.color) return g_hooks.color();
    if (ui::messagesAreHeadless()) return QColor();
    return QColorDialog::getColor(QColor(0, 0, 0), parent);
}
