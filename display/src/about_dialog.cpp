#include "display/about_dialog.h"

#include <QLayout>
#include <string>

#include "corvane/sysinfo.h"
#include "display/about_text.h"
#include "display/lcd_control.h"
#include "display/program_context.h"
#include "model/settings.h"
#include "resources/dialog_153.h"
#include "resources/resource_ids.h"
#include "ui/native_name.h"

namespace {

constexpr int kVisibleLowerLines = 12;
constexpr int kScrollPeriod = 1000;  // ms
constexpr int kLowerWidth = 400;
constexpr int kLowerHeight = 185;
constexpr int kDialogWidth = 405;

}  // namespace

CAboutDialog::CAboutDialog(ProgramContext& main, QWidget* parent)
    : ui::Dialog(kDialog153, parent), m_main(main)
{
    m_mainPanel = static_cast<CLcdControl*>(replaceControl(IDC_ABOUT_MAIN, new CLcdControl));
    m_subPanel = static_cast<CLcdControl*>(replaceControl(IDC_ABOUT_SUB, new CLcdControl));
}

CAboutDialog::~CAboutDialog() = default;

void CAboutDialog::onInitDialog()
{
    ui::Dialog::onInitDialog();

    std::string engineDate;
    if (SysInfo* engine = m_main.engine()) {
        char buffer[256] = {};
        engine->GetString(SI_ENGINE_DATE, buffer);
        engineDate = buffer;
    }
    const Settings settings(ui::NativeName(m_main.settingsPath()));
    const uint32_t grid = settings.lcdGrid();
    const uint32_t on = settings.lcdOn();
    const uint32_t off = settings.lcdOff();

    m_mainPanel->SetText(AboutUpperText(m_main.versionText().toStdString(), engineDate));
    m_mainPanel->SetLineCount(kAboutUpperLines);
    m_mainPanel->SetColumnCount(kAboutColumns);
    m_mainPanel->SetFontSize(LcdFontSmall);
    m_mainPanel->SetColors(grid, on, off);
    m_mainPanel->FitHeightToLines(kAboutUpperLines);
    m_mainPanel->FitWidthToColumns(kAboutColumns);
    m_mainPanel->SetFill(true, ' ');

    m_subPanel->SetText(AboutLowerText());
    m_subPanel->SetLineCount(kVisibleLowerLines);
    m_subPanel->SetColumnCount(kAboutColumns);
    m_subPanel->SetFontSize(LcdFontSmall);
    m_subPanel->SetColors(grid, on, off);
    m_subPanel->FitWidthToColumns(kAboutColumns);
    m_subPanel->FitHeightToLines(kVisibleLowerLines);
    m_subPanel->SetFill(true, ' ');
    m_subPanel->StartScroll(kScrollPeriod, ScrollUp);

    Layout();
}

// The lower panel two pixels below the upper panel's client height, 400 x 185; the
// box 405 wide and two pixels taller than the lower panel's bottom edge.
void CAboutDialog::Layout()
{
    const int upperClientBottom = m_mainPanel->contentsRect().height();
    m_subPanel->setGeometry(0, upperClientBottom + 2, kLowerWidth, kLowerHeight);
    const int lowerBottom = m_subPanel->mapTo(this, QPoint(0, m_subPanel->height())).y();
    const int top = client()->mapTo(this, QPoint(0, 0)).y();
    client()->setFixedSize(kDialogWidth, lowerBottom - top + 2);
    if (layout()) layout()->activate();
    resize(sizeHint());
}
