// The main window: dialog 102 with menu 140. It places what the model computed for
// the selected processor (ProcessorView), carries the menu from which every other
// function is reached, and hands the same view to the text report.
//
// main_dialog.cpp: start-up, the report and what other dialogs ask of it;
// main_dialog_refresh.cpp: placing the values; main_dialog_commands.cpp: the menu
// commands. The engine and the processor port live in ProcessorSession, the
// report's destinations in report_output.
#pragma once

#include <QByteArray>
#include <map>
#include <memory>

#include "display/background.h"
#include "display/program_context.h"
#include "display/rtc_meter.h"
#include "main_dialog_setup.h"
#include "model/bios_info.h"
#include "model/processor_view.h"
#include "model/switches.h"
#include "processor_session.h"
#include "report_output.h"
#include "resources/resource_ids.h"
#include "tools/multiplier_switches.h"
#include "ui/dialog.h"
#include "ui/menu.h"

class CMainDialog : public ui::Dialog, public ProgramContext {
    Q_OBJECT
public:
    explicit CMainDialog(MainDialogSetup setup, QWidget* parent = nullptr);
    ~CMainDialog() override;

    // Runs the start-up, then the window modally unless start-up already ended it
    // ("/E", or no engine). Returns ui::kIdOk or ui::kIdCancel.
    int RunModal();
    // Start-up ended the run before the window was shown.
    bool endedAtStartup() const { return m_endedAtStartup; }
    // The engine library could not be bound (the message was shown).
    bool engineMissing() const { return m_engineMissing; }
    // Whether "/S" or "/Q" could not write its file.
    bool switchFailed() const { return m_switchFailed; }
    // The engine library was found but could not replay the run's dump.
    bool dumpRefused() const { return m_dumpRefused; }
    // The selected processor could not be read (offline, or refused): no value shows.
    bool processorUnreadable() const { return !m_session.selectedReadable(); }

    // Binds the engine: the injected one, or libCorvane.so. On failure the message
    // "Not found \"libCorvane.so\"." is shown and false returned.
    bool LoadEngine();
    // Destroys the engine object and unloads the library; false when none was bound.
    bool UnloadEngine();
    // Detection on m_cpuIndex and every value of the window again. With the clock on
    // a worker thread the values shown stay until the new ones are ready (the first
    // refresh places the identification at once), and a refresh asked meanwhile runs
    // after it.
    void Refresh();
    // The clock is being measured: the clock fields are not filled in yet.
    bool measuring() const { return m_session.measuring(); }
    // Waits for the measurement and places its values now.
    void FinishMeasurement() { m_session.FinishMeasurement(); }
    // Builds the report from what the window shows now and sends it (ReportMode);
    // false when a file could not be written or the user cancelled.
    bool MakeReport(int mode);
    // The report as MakeReport builds it.
    QByteArray ReportText();

    // Seams the other dialogs' work connects to.
    bool QuickSaveImage();
    void OpenRealTimeClock();
    // The Details dialog over the processor the window describes.
    void OpenDetails();
    // "/F" and "/V" (-1 when absent); the menu item follows the engine's capability.
    void ApplyCommandLineFidVid(int fid, int vid)
    {
        if (::ApplyCommandLineFidVid(m_session.engine(), fid, vid))
            menu()->enable(ID_FUNCTION_AMD_MULTIPLIER, true);
    }

    int cpuIndex() const { return m_cpuIndex; }
    bool hideOriginal() const { return m_hideOriginal; }
    const ProcessorView& view() const { return m_view; }
    const QString& backgroundPath() const { return m_backgroundPath; }
    int backgroundGray() const { return m_backgroundGray; }
    BiosReader& biosReader() { return m_bios; }
    const CBackground& background() const { return m_background; }

    // ProgramContext
    SysInfo* engine() override { return m_session.engine(); }
    QString settingsPath() const override { return m_setup.settingsPath; }
    QString programDir() const override { return m_setup.programDir; }
    QString tempDir() const override { return m_setup.tempDir; }
    QString versionText() const override { return QString::fromStdString(m_view.versionText); }
    Language language() const override { return m_language; }
    QWidget* mainWindow() override { return this; }
    QString displayText(int controlId) const override { return text(controlId); }
    QSize clientSize() const override { return client()->size(); }
    bool ApplyBackground(const QString& path, int gray) override;
    void SetTextColor(uint32_t colorRef) override;
    uint32_t textColor() const override { return m_textColor; }
    CRealTimeClockDialog* realTimeClock() override { return m_rtcWindow; }

protected:
    void onInitDialog() override;
    bool onCommand(int id, int code) override;
    // Enter does nothing in this window.
    void onOK() override {}

private:
    // Start-up (main_dialog.cpp).
    void RunSwitchLoop();
    void Notify(const QString& text, const QString& caption);

    // The values (main_dialog_refresh.cpp).
    void SelectProcessor(int index);
    ProcessorViewInput ViewInput();
    // The view of the selected processor, or of one that cannot be read.
    ProcessorView Describe(SysInfo& engine, const ProcessorViewInput& input) const;
    void PlaceView(ProcessorView view);
    void OnMeasured(ProcessorView view);
    void FillProcessorList(int count);
    void OnProcessorSelected();
    void EnableMenusForProcessor();

    // Registers as administrator (main_dialog_registers.cpp).
    void NotifyDriverFailure(const QString& failure);
    void UpdateRegisterAccess();
    void OnReadRegisters();

    // Commands (main_dialog_commands.cpp).
    bool RunCommand(int id);
    void RedrawMenu();
    void OnLanguage(Language language);
    void OnHideOriginal();
    // The shell's default action on a help document or web page.
    void Open(const QUrl& url);

    MainDialogSetup m_setup;
    Switches m_switches;

    ProcessorSession m_session;
    int m_cpuIndex = 0;
    bool m_hideOriginal = false;
    // Set at start-up from the setting "Language" and by the language commands.
    Language m_language = Language::Japanese;
    // Colour of the window's static texts, 0x00BBGGRR.
    uint32_t m_textColor = 0;
    bool m_keepSettings = false;  // a run that only reports writes no settings
    CRealTimeClockDialog* m_rtcWindow = nullptr;

    // What the window shows for the selected processor, and its display texts by
    // control id, exchanged with the controls.
    ProcessorView m_view;
    std::map<int, QString> m_texts;
    BiosReader m_bios;

    QString m_backgroundPath;
    int m_backgroundGray = 0;
    bool m_backgroundActive = false;
    CBackground m_background;
    std::unique_ptr<PortTimeStampCounter> m_rtcCounter;

    bool m_driverFailureShown = false;
    int m_unreadableSaid = -1;       // the unreadable processor last said, -1 when none
    bool m_valuesPlaced = false;     // a view has been placed in the controls
    bool m_refreshQueued = false;    // a refresh was asked while the clock was measured
    bool m_menusAwaitClock = false;  // the start-up menu enabling waits for the clock
    bool m_endedAtStartup = false;
    bool m_engineMissing = false;
    bool m_switchFailed = false;
    bool m_dumpRefused = false;
};
