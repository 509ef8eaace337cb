// The main window's commands that open dialogs of their own.
#include "display/about_dialog.h"
#include "bios_dialog.h"
#include "display/capture.h"
#include "cpuid_dialog.h"
#include "display/customize_dialog.h"
#include "tools/feature_flags_dialog.h"
#include "model/language.h"
#include "main_dialog.h"
#include "tools/multiplier_dialog.h"
#include "model/report_cpuid.h"
#include "serial_dialog.h"
#include "tools/transmeta_dialog.h"

void CMainDialog::OnCustomize()
{
    // Each dialog is a local object, so it is destroyed when the method returns.
    CCustomizeDialog dlg(*this, this);
    dlg.doModal();
}

void CMainDialog::OnSaveImage()
{
    SaveImage(this, kSaveImageChoose, tempDir(), m_language);
}

void CMainDialog::OnFeatureFlags()
{
    // The CPUID dump is read from the port each time the dialog opens.
    CFeatureFlagsDialog dlg(*this, ReportCpuidFromPort(Port()), this);
    dlg.doModal();
}

void CMainDialog::OnCpuidInformation()
{
    CCpuidDialog dlg(*this, ReportCpuidFromPort(Port()), this);
    dlg.doModal();
}

void CMainDialog::OnBiosInformation()
{
    m_bios.ReadBios();  // once per run; later calls do nothing
    CBiosInfoDialog dlg(*this, m_bios, this);
    dlg.doModal();
}

void CMainDialog::OnAmdMultiplier()
{
    CMultiplierDialog dlg(*this, this);
    dlg.setCpuIndex(m_cpuIndex);
    // The connection runs while the modal dialog is open, so each change refreshes the main window
    // at once. Qt drops the connection when dlg is destroyed.
    connect(&dlg, &CMultiplierDialog::changed, this, [this] { Refresh(); });
    dlg.doModal();
}

void CMainDialog::OnTransmeta()
{
    CTransmetaDialog dlg(*this, this);
    dlg.doModal();
}

void CMainDialog::OnSerialNumber()
{
    CSerialNumberDialog dlg(*this, this);
    dlg.doModal();
}

void CMainDialog::OnAbout()
{
    CAboutDialog dlg(*this, this);
    dlg.doModal();
}
