#include "tools/transmeta_dialog.h"
#include "model/engine_text.h"

#include "corvane/sysinfo.h"
#include "resources/dialog_147.h"
#include "display/program_context.h"

namespace {

struct TransmetaValue {
    int controlId;
    uint32_t property;
};

// In the order Refresh reads them.
// clang-format off
constexpr std::array<TransmetaValue, 8> kValues{{
    {1107, SI_LONGRUN_CLOCK},         // MHz
    {1108, SI_TM_NOMINAL_CLOCK},      // MHz
    {1112, SI_LONGRUN_VOLTAGE},       // mV
    {1113, SI_LONGRUN_PERFORMANCE},   // %
    {1114, SI_LONGRUN_GATE_DELAY},    // fs
    {1110, SI_TM_HARDWARE_VERSION},
    {1111, SI_TM_SOFTWARE_VERSION},
    {1109, SI_TM_NAME_STRING},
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
    if (id == kRefreshId && code == ui::kClicked) {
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
