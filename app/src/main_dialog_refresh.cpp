// The main window's values: the refresh places what the model computed for the
// selected processor, fills the processor list and enables the menu items.
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "empty_reason_tips.h"
#include "main_dialog.h"
#include "model/empty_reason.h"
#include "model/window_texts.h"
#include "platform/processor_port.h"
#include "ui/controls.h"
#include "ui/menu.h"
#include "ui/message_box.h"

void CMainDialog::SelectProcessor(int index)
{
    // The engine cannot show a message itself: tell once per run that registers
    // could not be reached, with the reason and remedy on this system beneath.
    const QString failure = m_session.Select(index);
    // A processor that cannot be read is said once while it stays selected.
    if (!m_session.selectedReadable()) {
        if (std::exchange(m_unreadableSaid, index) != index)
            Notify(m_session.unreadableReason(), m_setup.applicationTitle());
        return;
    }
    m_unreadableSaid = -1;
    if (failure.isEmpty() || std::exchange(m_driverFailureShown, true)) return;
    // A box that waits for a click would hold back the window: it comes once the
    // window is up, in front of it.
    if (!isVisible() && m_setup.mode == MainDialogSetup::Mode::Window && !m_switches.end &&
        !ui::messagesAreHeadless()) {
        QTimer::singleShot(0, this, [this, failure] { NotifyDriverFailure(failure); });
        return;
    }
    NotifyDriverFailure(failure);
}

ProcessorViewInput CMainDialog::ViewInput()
{
    return {JoinOsLine(m_setup.osName()), m_setup.totalMemory(), m_hideOriginal,
            m_session.Source(m_cpuIndex)};
}

ProcessorView CMainDialog::Describe(SysInfo& engine, const ProcessorViewInput& input) const
{
    return m_session.selectedReadable() ? DescribeProcessor(engine, input)
                                        : DescribeUnreadableProcessor(engine, input);
}

void CMainDialog::Refresh()
{
    if (m_session.measuring()) {
        m_refreshQueued = true;
        return;
    }
    if (m_session.clockDeferred()) {
        SelectProcessor(m_cpuIndex);
        const ProcessorViewInput input = ViewInput();
        // Nothing to measure on a processor that cannot be read.
        if (!m_session.selectedReadable()) {
            PlaceView(Describe(*m_session.engine(), input));
            return;
        }
        // The first values at once, the clock fields empty; later the values shown stay
        // until the measured ones replace them.
        if (!m_valuesPlaced) PlaceView(DescribeProcessor(*m_session.engine(), input));
        m_session.MeasureInBackground(
            this, [input](SysInfo& engine) { return DescribeProcessor(engine, input); },
            [this](ProcessorView view) { OnMeasured(std::move(view)); });
        return;
    }

    // An empty window is painted before the detection starts.
    for (auto& [id, text] : m_texts) text.clear();
    for (const FeatureLabelRow& row : kFeatureLabels) enableControl(row.control, false);
    updateData(false);
    if (isVisible()) repaint();

    const ui::WaitCursor wait;
    SelectProcessor(m_cpuIndex);
    PlaceView(Describe(*m_session.engine(), ViewInput()));
}

void CMainDialog::PlaceView(ProcessorView view)
{
    m_view = std::move(view);
    m_valuesPlaced = true;
    setWindowTitle(QString::fromStdString(m_view.caption));
    for (auto& [id, text] : m_texts) text = QString::fromStdString(m_view.text(id));
    for (const FeatureLabelRow& row : kFeatureLabels) {
        enableControl(row.control, m_view.featureLit(row.control));
    }
    FillProcessorList(m_view.processorCount);
    updateData(false);
    ShowEmptyReasons(*this, m_view);
    UpdateRegisterAccess();
}

void CMainDialog::OnMeasured(ProcessorView view)
{
    PlaceView(std::move(view));
    // The start-up's menu enabling needs the clock: it runs once the clock is known.
    if (std::exchange(m_menusAwaitClock, false)) {
        EnableMenusForProcessor();
        if (m_switches.fid < 0 && m_switches.vid < 0) ApplyCommandLineFidVid(-1, -1);
    }
    // Not from here: the view may be handed over inside a command that uses the engine.
    if (std::exchange(m_refreshQueued, false)) QTimer::singleShot(0, this, [this] { Refresh(); });
}

void CMainDialog::FillProcessorList(int count)
{
    ui::ComboBox* list = comboBox(IDC_CPU_LIST);
    if (!list) return;
    list->resetContent();
    // Every processor the system has, by number; an offline one is listed grey and
    // cannot be chosen. Without the engine's count (the processor could not be read)
    // the system's own numbers count.
    ProcessorPort& port = m_session.Port();
    const CpuSet online = port.OnlineProcessors();
    if (m_view.processorCause != EmptyCause::None) count = m_session.ProcessorCount();
    if (count > 0) count = std::max(count, port.PresentProcessors().Last() + 1);
    // In numeric order: the list's own sorting keeps it only up to CPU99.
    for (int k = 1; k <= count; ++k) {
        const bool isOnline = online.Contains(k - 1);
        const int at =
            list->insertString(-1, QString::fromStdString(isOnline ? ProcessorEntryText(k)
                                                                   : OfflineProcessorEntryText(k)));
        if (!isOnline) list->setEntryEnabled(at, false);
    }
    list->setCurSel(m_cpuIndex);
}

void CMainDialog::OnProcessorSelected()
{
    ui::ComboBox* list = comboBox(IDC_CPU_LIST);
    if (!list || list->curSel() < 0) return;
    m_cpuIndex = ProcessorIndexFromEntry(list->lbText(list->curSel()).toStdString());
    Refresh();
}

void CMainDialog::EnableMenusForProcessor()
{
    ui::Menu* bar = menu();
    if (!m_session.Port().HasCpuidInstruction()) {
        bar->enable(ID_FUNCTION_FEATURE_FLAGS, false);
        bar->enable(ID_FUNCTION_CPUID, false);
    }
    // Not while the Real Time Clock window is open ("/R" before the clock was known).
    if (!m_rtcWindow) bar->enable(ID_FUNCTION_REAL_TIME_CLOCK, m_view.clockKnown);
    bar->enable(ID_FUNCTION_SERIAL_NUMBER, m_view.serialNumber);
    if (m_view.transmeta) bar->enable(ID_FUNCTION_TRANSMETA, true);
    RedrawMenu();
}
