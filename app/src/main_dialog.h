// The main window: dialog 102 with menu 140. It owns the engine object, shows what
// the engine found for the selected processor, carries the menu from which every
// other function is reached, and builds the text report.
//
// The class is split by concern over several files: main_dialog.cpp (start-up,
// engine binding, what other dialogs ask of it), main_dialog_refresh.cpp (the
// values), main_dialog_commands.cpp (menu commands and language) and
// main_dialog_report.cpp (the report and where it goes).
#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>

#include "display/background.h"
#include "model/bios_info.h"
#include "model/engine_binding.h"
#include "main_dialog_setup.h"
#include "platform/clock.h"
#include "display/program_context.h"
#include "display/rtc_meter.h"
#include "model/switches.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

class ProcessorPort;

// Where MakeReport sends the report.
enum ReportMode : int {
    kReportClipboard = 1,   // Copy
    kReportChosenFile = 2,  // Save Text
    kReportPreview = 3,     // temp.txt, then opened
    kReportTempFile = 4,    // temp.txt only ("/S")
};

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

    // Binds the engine: the injected one, or libCorvane.so. On failure the message
    // "Not found \"libCorvane.so\"." is shown and false returned.
    bool LoadEngine();
    // Destroys the engine object and unloads the library; false when none was bound.
    bool UnloadEngine();
    // Detection on m_cpuIndex and every value of the window again.
    void Refresh();
    // Builds the report from what the window shows now and sends it (ReportMode);
    // false when a file could not be written or the user cancelled.
    bool MakeReport(int mode);
    // The report as MakeReport builds it.
    QByteArray ReportText();

    // Seams the other dialogs' work connects to.
    bool QuickSaveImage();
    void OpenRealTimeClock();
    void ApplyCommandLineFidVid(int fid, int vid);

    int cpuIndex() const { return m_cpuIndex; }
    bool hideOriginal() const { return m_hideOriginal; }
    const QString& msrLine() const { return m_msrLine; }
    const QString& transmetaText() const { return m_transmetaText; }
    const QString& backgroundPath() const { return m_backgroundPath; }
    int backgroundGray() const { return m_backgroundGray; }
    BiosReader& biosReader() { return m_bios; }

    // ProgramContext
    SysInfo* engine() override { return m_engine; }
    QString settingsPath() const override { return m_settingsPath; }
    QString programDir() const override { return m_programDir; }
    QString tempDir() const override { return m_setup.tempDir; }
    QString versionText() const override { return m_versionText; }
    Language language() const override { return m_language; }
    QWidget* mainWindow() override { return this; }
    QString displayText(int controlId) const override;
    QSize clientSize() const override;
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
    void CenterOnDesktop();
    void Notify(const QString& text, const QString& caption);
    QString ApplicationTitle() const;
    ProcessorPort& Port();
    int ProcessorCount();

    // Engine reads (main_dialog_refresh.cpp).
    QString String(uint32_t id);
    QString Text(uint32_t id);
    int Integer(uint32_t id);
    void SelectProcessor(int index);
    void FillProcessorList(int count);
    void FillFirstLevelCache();
    void FillFeatureLabels();
    void OnProcessorSelected();
    void EnableMenusForProcessor();

    // Commands (main_dialog_commands.cpp).
    void RedrawMenu();
    void OnLanguage(Language language);
    void OnJapanese() { OnLanguage(Language::Japanese); }
    void OnEnglish() { OnLanguage(Language::English); }
    void OnHideOriginal();
    void OnRefresh() { Refresh(); }
    void OnExit();
    void OnCopy() { MakeReport(kReportClipboard); }
    void OnSaveText() { MakeReport(kReportChosenFile); }
    void OnPreview() { MakeReport(kReportPreview); }
    void OnPerformanceFrequency();
    void OnHelpDocument(int command);
    void OnWeb();
    // Commands whose dialogs are built elsewhere.
    void OnCustomize();
    void OnSaveImage();
    void OnQuickSaveImage() { QuickSaveImage(); }
    void OnFeatureFlags();
    void OnCpuidInformation();
    void OnBiosInformation();
    void OnRealTimeClock() { OpenRealTimeClock(); }
    void OnAmdMultiplier();
    void OnTransmeta();
    void OnSerialNumber();
    void OnAbout();

    // Report (main_dialog_report.cpp).
    bool WriteReportFile(const QString& path, const QByteArray& text);

    struct CommandRow;
    static const CommandRow* FindCommand(int id);

    MainDialogSetup m_setup;
    Switches m_switches;

    QString m_settingsPath;
    QString m_programDir;
    QString m_versionText;
    EngineBinding m_engineModule;
    SysInfo* m_engine = nullptr;
    int m_cpuIndex = 0;
    bool m_hideOriginal = false;
    // Set at start-up from the setting "Language" and by the language commands.
    Language m_language = Language::Japanese;
    // Colour of the window's static texts, 0x00BBGGRR.
    uint32_t m_textColor = 0;
    bool m_keepSettings = false;  // a run that only reports writes no settings
    CRealTimeClockDialog* m_rtcWindow = nullptr;

    // Display texts by control id, exchanged with the controls.
    std::map<int, QString> m_texts;
    QString m_msrLine;
    QString m_transmetaText;
    BiosReader m_bios;

    QString m_backgroundPath;
    int m_backgroundGray = 0;
    bool m_backgroundActive = false;
    CBackground m_background;
    std::unique_ptr<PortTimeStampCounter> m_rtcCounter;

    RealClock m_clock;
    std::unique_ptr<ProcessorPort> m_ownPort;
    bool m_driverFailureShown = false;
    bool m_endedAtStartup = false;
    bool m_engineMissing = false;
    bool m_switchFailed = false;
    bool m_dumpRefused = false;
};
