// The main window's menu commands, routed by id in one place.
#include <QCoreApplication>
#include <QMenuBar>
#include <QUrl>
#include <functional>
#include <map>

#include "bios_dialog.h"
#include "cpuid_dialog.h"
#include "display/about_dialog.h"
#include "display/capture.h"
#include "display/customize_dialog.h"
#include "model/report_cpuid.h"
#include "serial_dialog.h"
#include "tools/feature_flags_dialog.h"
#include "tools/multiplier_dialog.h"
#include "tools/transmeta_dialog.h"

#include "model/language.h"
#include "main_dialog.h"
#include "resources/menu_140.h"
#include "model/settings.h"
#include "model/window_texts.h"
#include "ui/desktop_open.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/native_name.h"

// Every command of the menu and the accelerators but the help documents, by id.
bool CMainDialog::RunCommand(int id)
{
    const auto report = [this](int mode) { return [this, mode] { MakeReport(mode); }; };
    const std::map<int, std::function<void()>> commands = {
        {kCmdCustomize, [this] { CCustomizeDialog(*this, this).doModal(); }},
        {kCmdSaveText, report(kReportChosenFile)},
        {kCmdSaveImage, [this] { SaveImage(this, kSaveImageChoose, tempDir(), g_language); }},
        {kCmdExit, [this] { sendCommand(ui::kIdCancel); }},
        {kCmdRefresh, [this] { Refresh(); }},
        {kCmdCopy, report(kReportClipboard)},
        {kCmdPreview, report(kReportPreview)},
        {kCmdQuickSaveImage, [this] { QuickSaveImage(); }},
        {kCmdFeatureFlags,
         [this] { CFeatureFlagsDialog(*this, ReportCpuidFromPort(m_session.Port()), this).doModal(); }},
        {kCmdCpuidInformation,
         [this] { CCpuidDialog(*this, ReportCpuidFromPort(m_session.Port()), this).doModal(); }},
        {kCmdBiosInformation,
         [this] {
             m_bios.ReadBios();  // once per run; later calls do nothing
             CBiosInfoDialog(*this, m_bios, this).doModal();
         }},
        {kCmdRealTimeClock, [this] { OpenRealTimeClock(); }},
        {kCmdPerformanceFrequency,
         [this] {
             ui::messageBox(this, QString::fromStdString(FrequencyText(m_setup.counterFrequency())),
                            QStringLiteral("QueryPerformanceFrequency"), ui::MessageButtons::Ok);
         }},
        {kCmdAmdMultiplier,
         [this] {
             CMultiplierDialog dlg(*this, this);
             dlg.setCpuIndex(m_cpuIndex);
             connect(&dlg, &CMultiplierDialog::changed, this, [this] { Refresh(); });
             dlg.doModal();
         }},
        {kCmdTransmeta, [this] { CTransmetaDialog(*this, this).doModal(); }},
        {kCmdSerialNumber, [this] { CSerialNumberDialog(*this, this).doModal(); }},
        {kCmdHideOriginal, [this] { OnHideOriginal(); }},
        {kCmdAbout, [this] { CAboutDialog(*this, this).doModal(); }},
        {kCmdWeb,
         [this] {
             ui::OpenOrSay(this, m_setup.openUrl, QUrl(QString::fromStdString(MakerWebPage(g_language))),
                           QCoreApplication::applicationName());
         }},
        {kCmdJapanese, [this] { OnLanguage(kJapanese); }},
        {kCmdEnglish, [this] { OnLanguage(kEnglish); }},
    };
    const auto it = commands.find(id);
    if (it == commands.end()) return false;
    it->second();
    return true;
}

bool CMainDialog::onCommand(int id, int code)
{
    if (id == kProcessorList) {
        if (code == ui::kSelChange) OnProcessorSelected();
        return true;
    }
    if (code == ui::kClicked) {
        if (RunCommand(id)) return true;
        if (!HelpDocumentName(id, kEnglish).empty()) {
            OnHelpDocument(id);
            return true;
        }
    }
    return ui::Dialog::onCommand(id, code);
}

void CMainDialog::RedrawMenu()
{
    if (QMenuBar* bar = menu()->bar()) bar->update();
}

void CMainDialog::OnLanguage(int language)
{
    g_language = language;
    ui::Menu* bar = menu();
    // Titles by position, items by id; rewritten items lose their check mark.
    bar->applyTexts(kMenu140Texts, language);
    bar->check(kCmdJapanese, language == kJapanese);
    bar->check(kCmdEnglish, language == kEnglish);
    // The active language cannot be picked again.
    bar->enable(kCmdJapanese, language != kJapanese);
    bar->enable(kCmdEnglish, language != kEnglish);
    if (!m_keepSettings) Settings(ui::NativeName(m_settingsPath)).setEnglish(language == kEnglish);
    if (m_hideOriginal) bar->check(kCmdHideOriginal, true);
    RedrawMenu();
}

void CMainDialog::OnHideOriginal()
{
    m_hideOriginal = !m_hideOriginal;
    menu()->check(kCmdHideOriginal, m_hideOriginal);
    Refresh();
    RedrawMenu();
}

void CMainDialog::OnHelpDocument(int command)
{
    ui::OpenOrSay(this, m_setup.openUrl,
                  QUrl::fromLocalFile(ui::NameText(
                      HelpDocumentPath(ui::NativeName(m_programDir), command, g_language))),
                  QCoreApplication::applicationName());
}
