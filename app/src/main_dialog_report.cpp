// The text report of the main window: the processor's view as the window shows it,
// with this run's operating system, date, CPUID dump, counter and BIOS.
#include "main_dialog.h"
#include "model/report_cpuid.h"
#include "model/report_text.h"
#include "report_output.h"

QByteArray CMainDialog::ReportText()
{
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
    return DeliverReport(this, mode, ReportText(), m_setup,
                         [this](const QString& failure) { Notify(failure, m_setup.applicationTitle()); });
}
