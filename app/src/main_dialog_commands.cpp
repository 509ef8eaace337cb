// The main window's menu commands, routed by id in one place; the language
// commands, the help documents, the web page and the counter frequency.
#include <QCoreApplication>
#include <QMenuBar>
#include <QUrl>
#include <array>

#include "model/language.h"
#include "main_dialog.h"
#include "main_dialog_format.h"
#include "resources/menu_140.h"
#include "model/settings.h"
#include "ui/desktop_open.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/native_name.h"

struct CMainDialog::CommandRow {
    int id;
    void (CMainDialog::*handler)();
};

const CMainDialog::CommandRow* CMainDialog::FindCommand(int id)
{
    // clang-format off
    static constexpr std::array<CommandRow, 21> kCommands = {{
        // id                         handler
        {kCmdCustomize,               &CMainDialog::OnCustomize},
        {kCmdSaveText,                &CMainDialog::OnSaveText},
        {kCmdSaveImage,               &CMainDialog::OnSaveImage},
        {kCmdExit,                    &CMainDialog::OnExit},
        {kCmdRefresh,                 &CMainDialog::OnRefresh},
        {kCmdCopy,                    &CMainDialog::OnCopy},
        {kCmdPreview,                 &CMainDialog::OnPreview},
        {kCmdQuickSaveImage,          &CMainDialog::OnQuickSaveImage},
        {kCmdFeatureFlags,            &CMainDialog::OnFeatureFlags},
        {kCmdCpuidInformation,        &CMainDialog::OnCpuidInformation},
        {kCmdBiosInformation,         &CMainDialog::OnBiosInformation},
        {kCmdRealTimeClock,           &CMainDialog::OnRealTimeClock},
        {kCmdPerformanceFrequency,    &CMainDialog::OnPerformanceFrequency},
        {kCmdAmdMultiplier,           &CMainDialog::OnAmdMultiplier},
        {kCmdTransmeta,               &CMainDialog::OnTransmeta},
        {kCmdSerialNumber,            &CMainDialog::OnSerialNumber},
        {kCmdHideOriginal,            &CMainDialog::OnHideOriginal},
        {kCmdAbout,                   &CMainDialog::OnAbout},
        {kCmdWeb,                     &CMainDialog::OnWeb},
        {kCmdJapanese,                &CMainDialog::OnJapanese},
        {kCmdEnglish,                 &CMainDialog::OnEnglish},
    }};
    // clang-format on
    for (const CommandRow& row : kCommands) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

bool CMainDialog::onCommand(int id, int code)
{
    if (id == kProcessorList) {
        if (code == ui::kSelChange) OnProcessorSelected();
        return true;
    }
    if (code == ui::kClicked) {
        if (const CommandRow* row = FindCommand(id)) {
            (this->*row->handler)();
            return true;
        }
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

void CMainDialog::OnExit()
{
    sendCommand(ui::kIdCancel);
}

void CMainDialog::OnPerformanceFrequency()
{
    ui::messageBox(this, FrequencyText(m_setup.counterFrequency()),
                   QStringLiteral("QueryPerformanceFrequency"), ui::MessageButtons::Ok);
}

void CMainDialog::OnHelpDocument(int command)
{
    ui::OpenOrSay(this, m_setup.openUrl,
                  QUrl::fromLocalFile(ui::NameText(
                      HelpDocumentPath(ui::NativeName(m_programDir), command, g_language))),
                  QCoreApplication::applicationName());
}

void CMainDialog::OnWeb()
{
    ui::OpenOrSay(this, m_setup.openUrl, QUrl(QString::fromStdString(MakerWebPage(g_language))),
                  QCoreApplication::applicationName());
}
