// The main window's values: the refresh places what the model computed for the
// selected processor, fills the processor list and enables the menu items.
#include <QTimer>
#include <utility>

#include "main_dialog.h"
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
    if (failure.isEmpty() || std::exchange(m_driverFailureShown, true)) return;
    // A box that waits for a click would hold back the window: it comes once the
    // window is up, in front of it.
    if (!isVisible() && m_setup.mode == MainDialogSetup::Mode::Window && !m_switches.end &&
        !ui::messagesAreHeadless()) {
        QTimer::singleShot(0, this, [this, failure] { Notify(failure, QStringLiteral("Error")); });
        return;
    }
    Notify(failure, QStringLiteral("Error"));
}

ProcessorViewInput CMainDialog::ViewInput() const
{
    return {JoinOsLine(m_setup.osName()), m_setup.totalMemory(), m_hideOriginal};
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
    PlaceView(DescribeProcessor(*m_session.engine(), ViewInput()));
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
    for (int k = 1; k <= count && k <= kMaxProcessorEntries; ++k) {
        list->addString(QString::fromStdString(ProcessorEntryText(k)));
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
