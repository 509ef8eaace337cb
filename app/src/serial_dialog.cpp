/*
 * Shows the engine's serial-number text in the read-only field of dialog template 148, refilling
 * the bound string each time the dialog initialises.
 */
#include "serial_dialog.h"
#include "model/engine_text.h"

#include "corvane/sysinfo.h"
#include "display/program_context.h"
#include "resources/dialog_148.h"
#include "resources/resource_ids.h"

CSerialNumberDialog::CSerialNumberDialog(ProgramContext& main, QWidget* parent)
    : ui::Dialog(kDialog148, parent ? parent : main.mainWindow()), m_main(main)
{
    bindText(IDC_SERIAL_NUMBER, &m_serialNumber);
}

void CSerialNumberDialog::onInitDialog()
{
    // Shown exactly as the engine words it; no engine, no text.
    m_serialNumber.clear();
    if (SysInfo* engine = m_main.engine()) {
        m_serialNumber = QString::fromLocal8Bit(EngineText(*engine, SI_SERIAL_NUMBER));
    }
    ui::Dialog::onInitDialog();
}
