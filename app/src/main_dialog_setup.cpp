/*
 * Builds the main window's setup from the running process. Program, settings and temp paths are
 * resolved from the program's own file, and any paths refused on the way are written to stderr.
 * Every hook left empty is then filled with a process-backed default. The file also supplies the
 * Save Text file dialog and the message caption, which comes from the program file's name.
 */
#include "main_dialog_setup.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QUrl>
#include <cstdio>

#include "file_filter.h"
#include "model/bios_info.h"
#include "model/program_paths.h"
#include "platform/clock.h"
#include "ui/desktop_open.h"
#include "ui/native_name.h"

namespace {

QString AskSaveTextFile(QWidget* owner)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // The Windows-style filter is converted and then split on ";;", because setNameFilters takes a
    // list.
    dialog.setNameFilters(QtFileFilter(QString::fromLatin1(kSaveTextFilter)).split(";;"));
    // The overwrite question stays on (the dialog asks itself).
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    // Both a cancel and an empty selection give an empty string.
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

MainDialogSetup MainDialogSetup::FromProcess(const QStringList& arguments)
{
    MainDialogSetup setup;
    setup.arguments = arguments;
    setup.clockOnWorker = true;
    const std::string native = CurrentProgramFile();
    const QString programFile = ui::NameText(native);
    // A name that does not survive the turn into a string cannot be written to by it.
    const bool nameKept = ui::NativeName(programFile) == native;
    const ProgramPaths paths =
        ResolveProgramPaths(native, PathEnvironment::FromProcess(), nameKept);
    const size_t slash = native.rfind('/');
    // A slash at position 0 means the root folder, so "/" is kept instead of an empty string.
    // Without a slash, programDirNative stays empty and programDir's name is used.
    if (slash != std::string::npos) setup.programDirNative = native.substr(0, slash ? slash : 1);
    setup.programFile = ui::NameText(paths.programFile);
    setup.programDir = ui::NameText(paths.programDir);
    setup.settingsPath = ui::NameText(paths.settingsPath);
    setup.tempDir = ui::NameText(paths.tempDir);
    for (const std::string& refusal : paths.refusals)
        std::fprintf(stderr, "Kestrix: %s\n", refusal.c_str());
    setup.CompleteFromProcess();
    return setup;
}

void MainDialogSetup::CompleteFromProcess()
{
    // Only members that are still empty are filled, so a value set earlier, as in tests, is kept.
    if (biosFolder.isEmpty()) biosFolder = QString::fromLatin1(kDmiIdFolder);
    if (!totalMemory) totalMemory = TotalPhysicalMemory;
    if (!osName) osName = [] { return GetOsName(); };
    if (!now) now = LocalDateTimeNow;
    if (!counterFrequency) counterFrequency = [] { return RealClock().PerformanceFrequency(); };
    if (!openUrl) openUrl = ui::DesktopOpen;
    if (!chooseSaveTextFile) chooseSaveTextFile = AskSaveTextFile;
}

QString MainDialogSetup::applicationTitle() const
{
    QString name = QFileInfo(programFile).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The check dot > 0 keeps a leading dot, so ".kx" stays as it is while "kestrix.bin" becomes
    // "kestrix".
    if (dot > 0) name.truncate(dot);
    // An empty file name falls back to the fixed caption.
    return name.isEmpty() ? QStringLiteral("Kestrix") : name;
}
