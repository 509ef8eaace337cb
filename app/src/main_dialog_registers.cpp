// The registers of a desktop user who cannot open /dev/cpu/N/msr: "LoadDriver failure!"
// with "Do not show this again", the reason on the empty register fields, and "Read
// registers as administrator..." (kestrix-msr-helper through pkexec), once per session.
// The register fields say why they are empty through the view (ShowEmptyReasons).
#include <QCoreApplication>
#include <QEventLoop>

#include "main_dialog.h"
#include "model/empty_reason.h"
#include "model/settings.h"
#include "platform/msr_hint.h"
#include "ui/controls.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/native_name.h"

namespace {

constexpr char kDoNotShowAgain[] = "Do not show this again";

}  // namespace

void CMainDialog::NotifyDriverFailure(const QString& failure)
{
    const QString caption = QStringLiteral("Error");
    if (m_setup.mode == MainDialogSetup::Mode::Report) {
        Notify(failure, caption);
        return;
    }
    Settings settings(ui::NativeName(m_setup.settingsPath));
    // Once ticked, the window says it instead (UpdateRegisterAccess).
    if (settings.hideDriverFailure()) return;
    bool hide = false;
    ui::messageBoxWithCheck(this, failure, caption, QString::fromLatin1(kDoNotShowAgain), &hide);
    if (hide && !m_keepSettings) settings.setHideDriverFailure(true);
}

void CMainDialog::UpdateRegisterAccess()
{
    const bool offered = m_session.msrHelperOffered();
    menu()->enable(ID_FUNCTION_READ_REGISTERS, offered);
    showControl(IDC_READ_REGISTERS, offered);

    QString reason;
    if (m_session.registersUnreachable()) {
        const std::string folder = m_setup.msrDeviceFolder.isEmpty()
                                       ? std::string(kMsrDeviceFolder)
                                       : ui::NativeName(m_setup.msrDeviceFolder);
        reason = QString::fromUtf8(EmptyCauseText(RegisterAccessCause(folder)));
    }
    if (QWidget* button = control(IDC_READ_REGISTERS)) {
        button->setToolTip(QStringLiteral("Read registers as administrator...\n") + reason);
    }
}

void CMainDialog::OnReadRegisters()
{
    if (!m_session.msrHelperOffered()) return;
    QString failure;
    bool started = false;
    {
        const ui::WaitCursor wait;
        started = m_session.StartMsrHelper(
            &failure, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    }
    if (!started) {
        Notify(failure, m_setup.applicationTitle());
        if (!m_session.engine()) {
            // The engine could not be bound again: nothing left to show.
            m_engineMissing = true;
            reject();
            return;
        }
    }
    Refresh();
    EnableMenusForProcessor();
}
