/*
 * Sends a finished text report to the clipboard, to a file the user picks, or to temp.txt in the
 * setup's temporary folder. That temp.txt is then either opened in a viewer or has its path
 * printed to standard output. Every file goes through WriteReportFile, which writes through
 * QSaveFile so that a failed write leaves any existing file untouched. DeliverReport turns each
 * failure's message into one notify call and a false result.
 */
#include "report_output.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QUrl>
#include <cstdio>

#include "main_dialog_setup.h"
#include "ui/desktop_open.h"
#include "ui/safe_file.h"

namespace {

constexpr char kTempTextName[] = "temp.txt";

}  // namespace

QString WriteReportFile(const QString& path, const QByteArray& text)
{
    QSaveFile file(path);
    // An empty path means the caller had no folder for temp.txt. A non-empty refusal stops the &&
    // chain below at its first term, so the file is neither opened nor written.
    const QString refusal = path.isEmpty()
                                ? QStringLiteral("No folder of the user's own to write it in")
                                : ui::ReplaceRefusal(path);
    // The chain stops at the first failing step, so the commit is reached only after exactly
    // text.size() bytes were written.
    if (refusal.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(text) == text.size() &&
        ui::CommitSaveFile(file)) {
        return {};
    }
    const QString reason = refusal.isEmpty() ? file.errorString() : refusal;
    // Drops the unfinished temporary file, so whatever was at the path before stays as it was.
    file.cancelWriting();
    // Without a folder there is no path to name: the file's own name says what failed.
    const QString name =
        path.isEmpty() ? QString::fromLatin1(kTempTextName) : QDir::toNativeSeparators(path);
    return QStringLiteral("\"%1\" could not be written.\n%2").arg(name, reason);
}

bool DeliverReport(QWidget* owner, int mode, const QByteArray& text, const MainDialogSetup& setup,
                   const std::function<void(const QString&)>& notify)
{
    // No folder for it (none that is the user's own): the write fails with its message.
    const QString tempPath = setup.tempDir.isEmpty()
                                 ? QString()
                                 : setup.tempDir + QLatin1Char('/') + QLatin1String(kTempTextName);
    // The lambda borrows notify and text, which outlive the switch. A failure is reported once and
    // the result says whether the write succeeded.
    const auto write = [&notify, &text](const QString& path) {
        const QString failure = WriteReportFile(path, text);
        if (!failure.isEmpty()) notify(failure);
        return failure.isEmpty();
    };
    switch (mode) {
        case kReportClipboard:
            if (QClipboard* clipboard = QGuiApplication::clipboard()) {
                clipboard->setText(QString::fromUtf8(text));
            }
            return true;
        case kReportChosenFile: {
            const QString path = setup.chooseSaveTextFile(owner);
            // An empty path from the chooser is a cancel: false without any notify.
            return !path.isEmpty() && write(path);
        }
        case kReportPreview:
            if (!write(tempPath)) return false;
            // The viewer is started, not waited for.
            return ui::OpenOrSay(owner, setup.openUrl, QUrl::fromLocalFile(tempPath),
                                 QCoreApplication::applicationName());
        case kReportTempFile:
            if (!write(tempPath)) return false;
            // The path is printed so that a batch caller can find the report. Flushing makes it
            // visible at once, even when stdout is a pipe.
            std::printf("%s\n", qPrintable(QDir::toNativeSeparators(tempPath)));
            std::fflush(stdout);
            return true;
        default:
            return false;
    }
}
