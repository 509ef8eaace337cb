// The main window's values: the refresh places what the model computed for the
// selected processor, fills the processor list and enables the menu items.
#include <utility>

#include "main_dialog.h"
#include "model/window_texts.h"
#include "platform/processor_port.h"
#include "ui/controls.h"
#include "ui/menu.h"

void CMainDialog::SelectProcessor(int index)
{
    // The engine cannot show a message itself: tell once per run that registers
    // could not be reached, with the reason and remedy on this system beneath.
    const QString failure = m_session.Select(index);
    if (failure.isEmpty() || std::exchange(m_driverFailureShown, true)) return;
    NotifyDriverFailure(failure);
}

void CMainDialog::Refresh()
{
    // An empty window is painted before the detection starts.
    for (auto& [id, text] : m_texts) text.clear();
    for (const FeatureLabelRow& row : kFeatureLabels) enableControl(row.control, false);
    updateData(false);
    if (isVisible()) repaint();

    const ui::WaitCursor wait;
    SelectProcessor(m_cpuIndex);
    m_view = DescribeProcessor(
        *m_session.engine(), {JoinOsLine(m_setup.osName()), m_setup.totalMemory(), m_hideOriginal});

    setWindowTitle(QString::fromStdString(m_view.caption));
    for (auto& [id, text] : m_texts) text = QString::fromStdString(m_view.text(id));
    for (const FeatureLabelRow& row : kFeatureLabels) {
        enableControl(row.control, m_view.featureLit(row.control));
    }
    FillProcessorList(m_view.processorCount);
    updateData(false);
    UpdateRegisterAccess();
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
    bar->enable(ID_FUNCTION_REAL_TIME_CLOCK, m_view.clockKnown);
    bar->enable(ID_FUNCTION_SERIAL_NUMBER, m_view.serialNumber);
    if (m_view.transmeta) bar->enable(ID_FUNCTION_TRANSMETA, true);
    RedrawMenu();
}
