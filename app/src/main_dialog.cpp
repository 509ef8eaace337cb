#include "main_dialog.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "display/capture.h"
#include "display/customize_colors.h"
#include "display/rtc_dialog.h"
#include "model/language.h"
#include "model/report_cpuid.h"
#include "model/report_text.h"
#include "model/settings.h"
#include "resources/accelerators_145.h"
#include "resources/dialog_102.h"
#include "resources/icon_128.h"
#include "tools/multiplier_switches.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/native_name.h"

CMainDialog::CMainDialog(MainDialogSetup setup, QWidget* parent)
    : ui::Dialog(kDialog102, parent),
      m_setup(std::move(setup)),
      m_session(m_setup),
      m_bios(m_setup.biosFolder.isEmpty() ? kDmiIdFolder : ui::NativeName(m_setup.biosFolder))
{
    m_setup.CompleteFromProcess();
    // Every display text starts empty and is exchanged with its control.
    for (int id : kDisplayControls) bindText(id, &m_texts[id]);
}

CMainDialog::~CMainDialog()
{
    m_rtcWindow = nullptr;
    // The engine goes last: the Real Time Clock window and open dialogs use it.
    closeOwnedWindows();
    UnloadEngine();
}

int CMainDialog::RunModal()
{
    initDialog();
    if (m_endedAtStartup) {
        hide();
        return ui::kIdCancel;
    }
    // Not QDialog::exec: its loop ends as soon as the window is hidden, and a click on
    // the Real Time Clock's panel hides this window for a while. The run ends when the
    // window itself ends (Exit, the close box, Esc), whether or not it is shown.
    return runUntilFinished();
}

void CMainDialog::onInitDialog()
{
    // 1. Data exchange towards the controls.
    ui::Dialog::onInitDialog();
    m_cpuIndex = 0;

    // 2. "/P", against the processor count of the system (or of the replayed dump).
    m_switches = ParseSwitches(ui::NativeArguments(m_setup.arguments),
                               static_cast<unsigned>(m_session.ProcessorCount()));
    m_cpuIndex = m_switches.cpuIndex;

    // 3. The engine, before anything asks it.
    if (!LoadEngine()) {
        m_engineMissing = true;
        m_endedAtStartup = true;
        return;
    }

    // 4, 5. Keys, icon; the folders and the settings file came with the setup.
    setAccelerators(kAccelerators145);
    setWindowIcon(programIcon());
    m_hideOriginal = false;

    const Settings settings(ui::NativeName(m_setup.settingsPath));

    // 6. The language command runs at every start and writes the key back; a run that
    // only reports (no window: "--report", or "/E") changes no settings.
    m_keepSettings = m_setup.mode == MainDialogSetup::Mode::Report || m_switches.end;
    OnLanguage(settings.english() ? Language::English : Language::Japanese);

    // 7. Background picture.
    ApplyBackground(ui::NameText(settings.backgroundImage()), settings.gray());

    // 8. Text colour: the setting, or the system's window-text colour.
    const std::optional<uint32_t> color = settings.textColor();
    SetTextColor(color ? *color : SystemWindowTextColor());

    // 9. First refresh: detection on m_cpuIndex. A window that is shown places the
    // identification now and gets the clock from a worker thread.
    if (m_setup.clockOnWorker && m_setup.mode == MainDialogSetup::Mode::Window && !m_switches.end)
        m_session.DeferClock();
    Refresh();

    // 10. Menu items the detected processor supports; the clock's once it is known.
    EnableMenusForProcessor();
    m_menusAwaitClock = m_session.measuring();

    if (m_setup.mode == MainDialogSetup::Mode::Report) {
        m_endedAtStartup = true;
        return;
    }

    // 11. The switches in command-line order.
    RunSwitchLoop();

    // 12. "/F" and "/V": the last of each counts, -1 when absent. Without them only the
    // menu item is decided, which, like the others, waits for the clock being measured.
    if (!m_menusAwaitClock || m_switches.fid >= 0 || m_switches.vid >= 0)
        ApplyCommandLineFidVid(m_switches.fid, m_switches.vid);

    RedrawMenu();

    // 14. "/E" ends here, as Cancel does; the window is never shown (but by "/Q").
    if (m_switches.end) {
        m_endedAtStartup = true;
        setResult(QDialog::Rejected);
        hide();
        return;
    }

    // Detected once: again only when "/F" or "/V" changed the processor's state.
    if (m_switches.fid >= 0 || m_switches.vid >= 0) Refresh();
    ui::CenterOnScreen(*this);
    if (m_switches.realTimeClock) OpenRealTimeClock();
}

void CMainDialog::RunSwitchLoop()
{
    for (const SwitchStep& step : m_switches.steps) {
        switch (step.action) {
            case SwitchAction::QuickSave:
                ui::CenterOnScreen(*this);
                show();
                if (!QuickSaveImage()) m_switchFailed = true;
                break;
            case SwitchAction::SaveReport:
                if (!MakeReport(kReportTempFile)) m_switchFailed = true;
                break;
            case SwitchAction::End:
            case SwitchAction::RealTimeClock:
            case SwitchAction::Fid:
            case SwitchAction::Vid:
                // Remembered by the parser: the end, the clock window and the last
                // FID and VID take effect after the loop.
                break;
        }
    }
}

bool CMainDialog::LoadEngine()
{
    QString failure;
    QStringList refusals;
    const bool loaded = m_session.Load(&failure, &refusals);
    m_dumpRefused = m_session.dumpRefused();
    if (!loaded) {
        Notify(failure, m_setup.applicationTitle());
        return false;
    }
    // A library that was there but not trusted is said even when another was loaded.
    for (const QString& refusal : refusals)
        std::fprintf(stderr, "%s: not loaded: %s\n", qPrintable(m_setup.applicationTitle()),
                     QFile::encodeName(refusal).constData());
    return true;
}

bool CMainDialog::UnloadEngine()
{
    return m_session.Unload();
}

void CMainDialog::Notify(const QString& text, const QString& caption)
{
    // The report mode prints to the terminal: its output must stay clean and nothing
    // may wait for a click.
    if (m_setup.mode == MainDialogSetup::Mode::Report) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        return;
    }
    ui::messageBox(this, text, caption, ui::MessageButtons::Ok);
}

bool CMainDialog::ApplyBackground(const QString& path, int gray)
{
    m_backgroundPath = path;
    m_backgroundGray = gray;
    m_backgroundActive = m_background.Apply(path, gray);
    setBackgroundBrush(m_background.brush());
    m_background.ReleaseImage();  // the brush is all the window paints
#ifdef __GLIBC__
    // The file's bytes and the decoded copies were freed inside the heap: give the pages
    // back, or the window keeps a full-screen picture's worth of memory it never uses.
    malloc_trim(0);
#endif
    update();
    // A file that is gone or is no picture is said, not silently ignored.
    if (!m_backgroundActive && !m_background.failure().isEmpty()) {
        Notify(QStringLiteral("\"%1\" cannot be used as the background picture.\r\n%2")
                   .arg(QDir::toNativeSeparators(path), m_background.failure()),
               m_setup.applicationTitle());
    }
    return m_backgroundActive;
}

void CMainDialog::SetTextColor(uint32_t colorRef)
{
    m_textColor = colorRef;
    setStaticTextColor(ColorFromColorRef(colorRef));
}

// "/Q" and Ctrl+Q: the picture of the window saved as temp.png without asking.
bool CMainDialog::QuickSaveImage()
{
    FinishMeasurement();
    return SaveImage(this, kSaveImageQuick, tempDir(), m_language);
}

// "/R" and Ctrl+R: the Real Time Clock window. Its menu item stays grayed (and so
// its accelerator dead) while the window is open.
void CMainDialog::OpenRealTimeClock()
{
    if (m_rtcWindow) return;
    menu()->enable(ID_FUNCTION_REAL_TIME_CLOCK, false);
    RedrawMenu();
    // The counter comes through the processor port, so a replayed processor
    // shows its own rate.
    if (!m_rtcCounter) m_rtcCounter = std::make_unique<PortTimeStampCounter>(m_session.Port());
    m_rtcWindow = new CRealTimeClockDialog(
        *this, RtcSources{m_session.clock(), *m_rtcCounter, RtcRunWideState()}, this);
    connect(m_rtcWindow, &CRealTimeClockDialog::closed, this, [this] {
        m_rtcWindow = nullptr;
        menu()->enable(ID_FUNCTION_REAL_TIME_CLOCK, true);
        RedrawMenu();
    });
    m_rtcWindow->showModeless();
}

// The report: the processor's view as the window shows it, with this run's
// operating system, date, CPUID dump, counter and BIOS.
QByteArray CMainDialog::ReportText()
{
    FinishMeasurement();
    ReportInput in;
    in.view = m_view;
    const OsTexts os = m_setup.osName();
    in.osName = os.name;
    in.osEdition = os.edition;
    in.osServicePack = os.servicePack;
    in.dateTime = m_setup.now();
    in.cpuid = ReportCpuidFromPort(m_session.Port());
    in.performanceFrequency = m_setup.counterFrequency();
    m_bios.ReadBios();
    in.biosText = m_bios.biosText();
    const std::string text = MakeReportText(in);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool CMainDialog::MakeReport(int mode)
{
    const auto say = [this](const QString& failure) {
        Notify(failure, m_setup.applicationTitle());
    };
    return DeliverReport(this, mode, ReportText(), m_setup, say);
}
