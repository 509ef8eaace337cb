// The main window's menu commands, routed by id in one place.
#include <QCoreApplication>
#include <QMenuBar>
#include <QUrl>
#include <functional>
#include <map>

#include "bios_dialog.h"
#include "cpuid_dialog.h"
#include "details_dialog.h"
#include "display/about_dialog.h"
#include "display/capture.h"
#include "display/customize_dialog.h"
#include "model/report_cpuid.h"
#include "serial_dialog.h"
#include "tools/feature_flags_dialog.h"
#include "tools/multiplier_dialog.h"
#include "tools/transmeta_dialog.h"

#include "main_dialog.h"
#include "model/language.h"
#include "model/settings.h"
#include "model/window_texts.h"
#include "resources/menu_140.h"
#include "ui/desktop_open.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/native_name.h"

// Every command of the menu and the accelerators but the help documents, by id.
bool CMainDialog::RunCommand(int id)
{
    // Each report entry holds a closure made here that calls MakeReport with its own mode only
    // when the command runs; for example, report(kReportClipboard) yields a call to
    // MakeReport(kReportClipboard).
    const auto report = [this](int mode) { return [this, mode] { MakeReport(mode); }; };
    // The CPUID dump is read through the session's port each time a dialog opens, so it follows
    // the processor currently replayed or detected; the [&] entries below capture this lambda by
    // reference, which holds because the map lives only for this call.
    const auto cpuid = [this] { return ReportCpuidFromPort(m_session.Port()); };
    // The table is rebuilt on every call, so each entry sees the window's state at the moment it
    // runs.
    const std::map<int, std::function<void()>> commands = {
        {ID_FILE_CUSTOMIZE, [this] { CCustomizeDialog(*this, this).doModal(); }},
        {ID_FILE_SAVE_TEXT, report(kReportChosenFile)},
        {ID_FILE_SAVE_IMAGE, [this] { SaveImage(this, kSaveImageChoose, tempDir(), m_language); }},
        {ID_FILE_EXIT, [this] { sendCommand(ui::kIdCancel); }},
        {ID_EDIT_REFRESH, [this] { Refresh(); }},
        {ID_EDIT_COPY, report(kReportClipboard)},
        {ID_EDIT_PREVIEW, report(kReportPreview)},
        {ID_EDIT_QUICK_SAVE_IMAGE, [this] { QuickSaveImage(); }},
        {ID_FUNCTION_FEATURE_FLAGS, [&] { CFeatureFlagsDialog(*this, cpuid(), this).doModal(); }},
        {ID_FUNCTION_CPUID, [&] { CCpuidDialog(*this, cpuid(), this).doModal(); }},
        {ID_FUNCTION_DETAILS, [this] { OpenDetails(); }},
        {ID_FUNCTION_BIOS,
         [this] {
             m_bios.ReadBios();  // once per run; later calls do nothing
             CBiosInfoDialog(*this, m_bios, this).doModal();
         }},
        {ID_FUNCTION_REAL_TIME_CLOCK, [this] { OpenRealTimeClock(); }},
        {ID_FUNCTION_PERFORMANCE_FREQUENCY,
         [this] {
             // The counter frequency comes from the setup, so a run given its own frequency shows
             // that value instead.
             ui::messageBox(this, QString::fromStdString(FrequencyText(m_setup.counterFrequency())),
                            QStringLiteral("QueryPerformanceFrequency"), ui::MessageButtons::Ok);
         }},
        {ID_FUNCTION_AMD_MULTIPLIER,
         [this] {
             // The dialog is told which processor the window shows, and each change it reports
             // refreshes the window; the connection ends when the dialog goes out of scope.
             CMultiplierDialog dlg(*this, this);
             dlg.setCpuIndex(m_cpuIndex);
             connect(&dlg, &CMultiplierDialog::changed, this, [this] { Refresh(); });
             dlg.doModal();
         }},
        {ID_FUNCTION_TRANSMETA, [this] { CTransmetaDialog(*this, this).doModal(); }},
        {ID_FUNCTION_SERIAL_NUMBER, [this] { CSerialNumberDialog(*this, this).doModal(); }},
        {ID_FUNCTION_HIDE_ORIGINAL, [this] { OnHideOriginal(); }},
        {ID_FUNCTION_READ_REGISTERS, [this] { OnReadRegisters(); }},
        {IDC_READ_REGISTERS, [this] { OnReadRegisters(); }},
        {ID_HELP_ABOUT, [this] { CAboutDialog(*this, this).doModal(); }},
        {ID_HELP_WEB, [this] { Open(QUrl(QString::fromStdString(MakerWebPage(m_language)))); }},
        {ID_LANGUAGE_JAPANESE, [this] { OnLanguage(Language::Japanese); }},
        {ID_LANGUAGE_ENGLISH, [this] { OnLanguage(Language::English); }},
    };
    const auto it = commands.find(id);
    // An id not in the table returns false, so onCommand can still treat it as a help document or
    // pass it to the base dialog.
    if (it == commands.end()) return false;
    // Every other command acts on the complete values; Refresh waits its turn.
    if (id != ID_EDIT_REFRESH && id != ID_FILE_EXIT) FinishMeasurement();
    it->second();
    return true;
}

// The input points at this window's port, view and engine; ReadDetails reads them before the
// dialog is built, and the dialog gets only its result.
void CMainDialog::OpenDetails()
{
    DetailsInput input;
    input.port = &m_session.Port();
    input.dumpPath = m_session.DumpPath();
    input.view = &m_view;
    input.processor = m_cpuIndex;
    input.engine = m_session.engine();
    CDetailsDialog dialog(ReadDetails(input), this);
    dialog.exec();
}

bool CMainDialog::onCommand(int id, int code)
{
    // The processor list takes only selection changes; its other notifications are consumed here
    // without action.
    if (id == IDC_CPU_LIST) {
        if (code == ui::kSelChange) OnProcessorSelected();
        return true;
    }
    if (code == ui::kClicked) {
        if (RunCommand(id)) return true;
        // The English name only tests whether the id is a help document; the path that opens uses
        // the current language.
        if (!HelpDocumentName(id, Language::English).empty()) {
            Open(QUrl::fromLocalFile(ui::NameText(
                HelpDocumentPath(ui::NativeName(m_setup.programDir), id, m_language))));
            return true;
        }
    }
    return ui::Dialog::onCommand(id, code);
}

void CMainDialog::RedrawMenu()
{
    // A window with no menu bar has nothing to repaint.
    if (QMenuBar* bar = menu()->bar()) bar->update();
}

void CMainDialog::OnLanguage(Language language)
{
    m_language = language;
    ui::Menu* bar = menu();
    // Titles by position, items by id; rewritten items lose their check mark.
    bar->applyTexts(kMenu140Texts, language);
    bar->check(ID_LANGUAGE_JAPANESE, language == Language::Japanese);
    bar->check(ID_LANGUAGE_ENGLISH, language == Language::English);
    // The active language cannot be picked again.
    bar->enable(ID_LANGUAGE_JAPANESE, language != Language::Japanese);
    bar->enable(ID_LANGUAGE_ENGLISH, language != Language::English);
    // A run that only reports leaves the settings file as it was.
    if (!m_keepSettings)
        Settings(ui::NativeName(m_setup.settingsPath)).setEnglish(language == Language::English);
    // Only a set "hide original" needs its mark restored; an unset one already lost it to the
    // rewrite.
    if (m_hideOriginal) bar->check(ID_FUNCTION_HIDE_ORIGINAL, true);
    // A rewritten item is enabled again: this one follows the register access.
    bar->enable(ID_FUNCTION_READ_REGISTERS, m_session.engine() && m_session.msrHelperOffered());
    RedrawMenu();
}

void CMainDialog::OnHideOriginal()
{
    // The flag is toggled before Refresh so the new values already follow it.
    m_hideOriginal = !m_hideOriginal;
    menu()->check(ID_FUNCTION_HIDE_ORIGINAL, m_hideOriginal);
    Refresh();
    RedrawMenu();
}

void CMainDialog::Open(const QUrl& url)
{
    // The application name is passed as the caption of any message OpenOrSay shows.
    ui::OpenOrSay(this, m_setup.openUrl, url, QCoreApplication::applicationName());
}
