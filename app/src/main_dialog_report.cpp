// The text report of the main window and where it goes: the clipboard, a chosen
// file, temp.txt opened in the text viewer, or temp.txt alone.
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QUrl>
#include <cstdio>

#include "main_dialog.h"
#include "model/report_cpuid.h"
#include "model/report_text.h"
#include "ui/desktop_open.h"
#include "ui/message_box.h"
#include "ui/safe_file.h"

namespace {

constexpr char kTempTextName[] = "temp.txt";

}  // namespace

QByteArray CMainDialog::ReportText()
{
    // 1. The texts exactly as the controls show them.
    updateData(true);

    ReportInput in;
    for (const auto& [id, text] : m_texts) in.texts[id] = text;
    for (std::size_t i = 0; i < kReportFeatures.size(); ++i) {
        in.features[i] = isControlEnabled(kReportFeatures[i].controlId);
    }
    in.versionText = m_versionText;
    in.transmetaText = m_transmetaText;
    in.msrLine = m_msrLine;
    const OsTexts os = m_setup.osName();
    in.osName = QString::fromStdString(os.name);
    in.osEdition = QString::fromStdString(os.edition);
    in.osServicePack = QString::fromStdString(os.servicePack);
    in.dateTime = m_setup.now();
    in.cpuid = ReportCpuidFromPort(Port());
    in.performanceFrequency = m_setup.counterFrequency();
    m_bios.ReadBios();
    in.biosText = QString::fromStdString(m_bios.biosText());
    return MakeReportText(in);
}

bool CMainDialog::MakeReport(int mode)
{
    const QByteArray text = ReportText();
    // No folder for it (none that is the user's own): the write fails with its message.
    const QString tempPath = m_setup.tempDir.isEmpty() ? QString()
                                                       : m_setup.tempDir + QLatin1Char('/') +
                                                             QLatin1String(kTempTextName);
    switch (mode) {
        case kReportClipboard:
            if (QClipboard* clipboard = QGuiApplication::clipboard()) {
                clipboard->setText(QString::fromUtf8(text));
            }
            return true;
        case kReportChosenFile: {
            const QString path = m_setup.chooseSaveTextFile(this);
            if (path.isEmpty()) return false;
            return WriteReportFile(path, text);
        }
        case kReportPreview:
            if (!WriteReportFile(tempPath, text)) return false;
            // The viewer is started, not waited for.
            return ui::OpenOrSay(this, m_setup.openUrl, QUrl::fromLocalFile(tempPath),
                                 QCoreApplication::applicationName());
        case kReportTempFile:
            if (!WriteReportFile(tempPath, text)) return false;
            std::printf("%s\n", qPrintable(QDir::toNativeSeparators(tempPath)));
            std::fflush(stdout);
            return true;
        default:
            return false;
    }
}

bool CMainDialog::WriteReportFile(const QString& path, const QByteArray& text)
{
    QSaveFile file(path);
    const QString refusal = path.isEmpty()
                                ? QStringLiteral("No folder of the user's own to write it in")
                                : ui::ReplaceRefusal(path);
    if (refusal.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(text) == text.size() &&
        ui::CommitSaveFile(file)) {
        return true;
    }
    const QString reason = refusal.isEmpty() ? file.errorString() : refusal;
    file.cancelWriting();
    // Without a folder there is no path to name: the file's own name says what failed.
    const QString name =
        path.isEmpty() ? QStringLiteral("temp.txt") : QDir::toNativeSeparators(path);
    Notify(QStringLiteral("\"%1\" could not be written.\n%2").arg(name, reason),
           ApplicationTitle());
    return false;
}
