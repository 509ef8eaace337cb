#include "empty_reason_tips.h"

void ShowEmptyReasons(ui::Dialog& dialog, const ProcessorView& view)
{
    for (int id : kDisplayControls) {
        dialog.setEmptyReason(id, QString::fromStdString(view.reason(id)));
    }
}
