// Where the text report goes: the clipboard, a chosen file, temp.txt opened in the
// text viewer, or temp.txt alone.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;
struct MainDialogSetup;

enum ReportMode : int {
    kReportClipboard = 1,   // Copy
    kReportChosenFile = 2,  // Save Text
    kReportPreview = 3,     // temp.txt, then opened
    kReportTempFile = 4,    // temp.txt only ("/S")
};

// Sends `text` where `mode` says; false when a file could not be written (said
// through `notify`) or the user cancelled.
bool DeliverReport(QWidget* owner, int mode, const QByteArray& text, const MainDialogSetup& setup,
                   const std::function<void(const QString&)>& notify);

// Writes the whole file or leaves what was there; the failure's text, empty on success.
QString WriteReportFile(const QString& path, const QByteArray& text);
