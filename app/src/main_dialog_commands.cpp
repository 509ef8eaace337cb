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

struct CMainDialog::CommandRow {
    int id;
    void (CMainDialog::*handler)();
};

const CMainDialog::CommandRow* CMainDialog::FindCommand(int id)
{
    // clang-format off
    static constexpr std::array<CommandRow, 21> kCommands = {{
        // id                         handler
        {ID_FILE_CUSTOMIZE,                 &CMainDialog::OnCustomize},
        {ID_FILE_SAVE_TEXT,                 &CMainDialog::OnSaveText},
        {ID_FILE_SAVE_IMAGE,                &CMainDialog::OnSaveImage},
        {ID_FILE_EXIT,                      &CMainDialog::OnExit},
        {ID_EDIT_REFRESH,                   &CMainDialog::OnRefresh},
        {ID_EDIT_COPY,                      &CMainDialog::OnCopy},
        {ID_EDIT_PREVIEW,                   &CMainDialog::OnPreview},
        {ID_EDIT_QUICK_SAVE_IMAGE,          &CMainDialog::OnQuickSaveImage},
        {ID_FUNCTION_FEATURE_FLAGS,         &CMainDialog::OnFeatureFlags},
        {ID_FUNCTION_CPUID,                 &CMainDialog::OnCpuidInformation},
        {ID_FUNCTION_BIOS,                  &CMainDialog::OnBiosInformation},
        {ID_FUNCTION_REAL_TIME_CLOCK,       &CMainDialog::OnRealTimeClock},
        {ID_FUNCTION_PERFORMANCE_FREQUENCY, &CMainDialog::OnPerformanceFrequency},
        {ID_FUNCTION_AMD_MULTIPLIER,        &CMainDialog::OnAmdMultiplier},
        {ID_FUNCTION_TRANSMETA,             &CMainDialog::OnTransmeta},
        {ID_FUNCTION_SERIAL_NUMBER,         &CMainDialog::OnSerialNumber},
        {ID_FUNCTION_HIDE_ORIGINAL,         &CMainDialog::OnHideOriginal},
        {ID_HELP_ABOUT,                     &CMainDialog::OnAbout},
        {ID_HELP_WEB,                       &CMainDialog::OnWeb},
        {ID_LANGUAGE_JAPANESE,              &CMainDialog::OnJapanese},
        {ID_LANGUAGE_ENGLISH,               &CMainDialog::OnEnglish},
    }};
    // clang-format on
    for (const CommandRow& row : kCommands) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

bool CMainDialog::onCommand(int id, int code)
{
    if (id == IDC_CPU_LIST) {
        if (code == ui::kSelChange) OnProcessorSelected();
        return true;
    }
    if (code == ui::kClicked) {
        if (const CommandRow* row = FindCommand(id)) {
            (this->*row->handler)();
            return true;
        }
        if (!HelpDocumentName(id, Language::English).isEmpty()) {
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
    if (!m_keepSettings) Settings(m_settingsPath).setEnglish(language == Language::English);
    if (m_hideOriginal) bar->check(ID_FUNCTION_HIDE_ORIGINAL, true);
    RedrawMenu();
}

void CMainDialog::OnHideOriginal()
{
    m_hideOriginal = !m_hideOriginal;
    menu()->check(ID_FUNCTION_HIDE_ORIGINAL, m_hideOriginal);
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
                  QUrl::fromLocalFile(HelpDocumentPath(m_programDir, command, m_language)),
                  QCoreApplication::applicationName());
}

void CMainDialog::OnWeb()
{
    ui::OpenOrSay(this, m_setup.openUrl, QUrl(MakerWebPage(m_language)),
                  QCoreApplication::applicationName());
}
