#include "tools/transmeta_dialog.h"
#include "model/engine_text.h"

#include "corvane/sysinfo.h"
#include "display/program_context.h"
#include "resources/dialog_147.h"
#include "resources/resource_ids.h"

namespace {

struct TransmetaValue {
    int controlId;
    uint32_t property;
};

// In the order Refresh reads them.
// clang-format off
constexpr std::array<TransmetaValue, 8> kValues{{
    {IDC_TM_CLOCK,             SI_LONGRUN_CLOCK},         // MHz
    {IDC_TM_NOMINAL_CLOCK,     SI_TM_NOMINAL_CLOCK},      // MHz
    {IDC_TM_VOLTAGE,           SI_LONGRUN_VOLTAGE},       // mV
    {IDC_TM_PERFORMANCE,       SI_LONGRUN_PERFORMANCE},   // %
    {IDC_TM_GATE_DELAY,        SI_LONGRUN_GATE_DELAY},    // fs
    {IDC_TM_HARDWARE_VERSION,  SI_TM_HARDWARE_VERSION},
    {IDC_TM_SOFTWARE_VERSION,  SI_TM_SOFTWARE_VERSION},
    {IDC_TM_NAME_STRING,       SI_TM_NAME_STRING},
}};
// clang-format on

}  // namespace

CTransmetaDialog::CTransmetaDialog(ProgramContext& main, QWidget* parent)
    : ui::Dialog(kDialog147, parent), m_main(main)
{
    for (size_t i = 0; i < kValues.size(); ++i) bindText(kValues[i].controlId, &m_texts[i]);
}

void CTransmetaDialog::onInitDialog()
{
    ui::Dialog::onInitDialog();
    Refresh();
}

bool CTransmetaDialog::onCommand(int id, int code)
{
    if (id == IDC_TM_REFRESH && code == ui::kClicked) {
        Refresh();
        return true;
    }
    return ui::Dialog::onCommand(id, code);
}

void CTransmetaDialog::Refresh()
{
    SysInfo* engine = m_main.engine();
    if (engine) {
        int ignored = 0;
        engine->GetInteger(SI_LONGRUN_REFRESH, &ignored);
    }
    for (size_t i = 0; i < kValues.size(); ++i) {
        m_texts[i] =
            engine ? QString::fromLocal8Bit(EngineString(*engine, kValues[i].property)) : QString();
    }
    updateData(false);
}
