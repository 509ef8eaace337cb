/*
 * Edits the appearance settings: background picture, grey mode, text colour, LCD colours, refresh
 * interval, load method and the top-most flag. Each handler writes its new value to the profile at
 * once and pushes it to the main window, or to the real-time clock dialog when one is open,
 * instead of waiting for the dialog to close. The constructor binds member strings and the grey
 * flag to controls. onInitDialog fills those members from the settings before calling the base
 * initialisation. Handlers change members and then call updateData(false), while OnGray calls
 * updateData(true) before it reads m_gray. Preset clicks and PresetKeys keystrokes both reach
 * OnPreset, which routes three colours through ApplyLcdColor.
 */
#include "display/customize_dialog.h"

#include <QAbstractButton>

#include "display/background.h"
#include "display/customize_choosers.h"
#include "display/customize_colors.h"
#include "display/customize_presets.h"
#include "display/lcd_control.h"
#include "display/program_context.h"
#include "display/rtc_dialog.h"
#include "platform/profile.h"
#include "resources/customize_help.h"
#include "resources/dialog_141.h"
#include "resources/resource_ids.h"
#include "ui/controls.h"
#include "ui/message_box.h"
#include "ui/native_name.h"

namespace {

// The path setting is read with the dialog's larger buffer.
constexpr std::size_t kPathBufferSize = 260;

// Caption of the message box that OnMethodHelp shows.
constexpr char kCaption[] = "Kestrix";

}  // namespace

// The placeholder controls are swapped for LCD controls before PresetKeys is built, because
// PresetKeys takes the new panels and installs its event filter on them. Tab order runs from the
// grid-colour button through the panels to the no-load button.
CCustomizeDialog::CCustomizeDialog(ProgramContext& main, QWidget* parent)
    : ui::Dialog(kDialog141, parent),
      m_main(main),
      m_settings(ui::NativeName(main.settingsPath())),
      m_clientSize(main.clientSize())
{
    m_preview = new CLcdControl;
    replaceControl(IDC_LCD_PREVIEW, m_preview);
    // Preset panel i takes the control id IDC_PRESET_1 + i, so those ids must be consecutive;
    // onCommand relies on the same range.
    for (int i = 0; i < int(m_presets.size()); ++i) {
        m_presets[i] = new CLcdControl;
        replaceControl(IDC_PRESET_1 + i, m_presets[i]);
    }
    auto* presetKeys = new PresetKeys({m_presets.begin(), m_presets.end()},
                                      control(IDC_SELECT_LCD_GRID), control(IDC_NO_LOAD), this);
    connect(presetKeys, &PresetKeys::chosen, this, [this](int index) { OnPreset(index); });

    // Each bound member is moved to or from its control by updateData; the direction comes from
    // the argument.
    bindText(IDC_PICTURE_PATH, &m_picturePath);
    bindText(IDC_WINDOW_SIZE, &m_windowSizeText);
    bindText(IDC_PICTURE_SIZE, &m_pictureSizeText);
    bindText(IDC_TEXT_COLOR, &m_textColorText);
    bindCheck(IDC_GRAY, &m_gray);
    bindText(IDC_LCD_GRID_COLOR, &m_gridText);
    bindText(IDC_LCD_OFF_COLOR, &m_offText);
    bindText(IDC_LCD_ON_COLOR, &m_onText);
}

CCustomizeDialog::~CCustomizeDialog() = default;

// Returns null for any index outside the preset panels.
CLcdControl* CCustomizeDialog::Preset(int index) const
{
    return index >= 0 && index < int(m_presets.size()) ? m_presets[index] : nullptr;
}

// Every bound member and LCD control is set up from the settings first, and the base class
// initialisation is called last.
void CCustomizeDialog::onInitDialog()
{
    m_picturePath = ui::NameText(m_settings.backgroundImage(kPathBufferSize));
    // Any non-zero stored grey value is treated as 1.
    m_gray = m_settings.gray() != 0 ? 1 : 0;

    // Without a stored text colour, the palette's window-text colour is used and sent to the main
    // window, so the window and the field show the same value.
    m_textColor = m_settings.textColor().value_or(SystemWindowTextColor());
    m_main.SetTextColor(m_textColor);
    m_textColorText = ColorRefText(m_textColor);

    // Probing fills the picture-size text and enables or disables the grey box. With no stored
    // path, both keep their defaults.
    if (!m_picturePath.isEmpty()) ProbePicture();
    m_windowSizeText =
        QStringLiteral("%1 x %2").arg(m_clientSize.width()).arg(m_clientSize.height());

    m_preview->SetText(kCustomizePreviewText);

    m_gridColor = m_settings.lcdGrid();
    m_onColor = m_settings.lcdOn();
    m_offColor = m_settings.lcdOff();
    m_gridText = ColorRefText(m_gridColor);
    m_onText = ColorRefText(m_onColor);
    m_offText = ColorRefText(m_offColor);

    // The preview is a 2-line by 3-column display that scrolls upward every
    // kCustomizePreviewPeriodMs milliseconds.
    m_preview->SetLineCount(2);
    m_preview->SetColumnCount(3);
    m_preview->SetFontSize(LcdFontLarge);
    m_preview->SetColors(m_gridColor, m_onColor, m_offColor);
    m_preview->FitHeightToLines(2);
    m_preview->FitWidthToColumns(3);
    m_preview->StartScroll(kCustomizePreviewPeriodMs, ScrollUp);
    m_preview->SetFill(true, ' ');

    // Panel i shows a single "*" cell in the colours of kLcdPresets[i], so kLcdPresets needs at
    // least as many entries as there are panels.
    for (std::size_t i = 0; i < m_presets.size(); ++i) {
        CLcdControl* preset = m_presets[i];
        const LcdPreset& colors = kLcdPresets[i];
        preset->SetText("*");
        preset->SetLineCount(1);
        preset->SetColumnCount(1);
        preset->SetFontSize(LcdFontLarge);
        preset->SetColors(colors.grid, colors.on, colors.off);
        preset->FitHeightToLines(1);
        preset->FitWidthToColumns(1);
        preset->SetFill(true, ' ');
    }

    FillIntervalList();
    // A stored method above zero checks "with load". Zero, a negative value or a missing value
    // checks "no load".
    const bool withLoad = m_settings.number(SettingKey::MethodType) > 0;
    setChecked(withLoad ? IDC_WITH_LOAD : IDC_NO_LOAD, true);
    setChecked(IDC_TOP_MOST, m_settings.number(SettingKey::TopMost) > 0);

    ui::Dialog::onInitDialog();
}

void CCustomizeDialog::FillIntervalList()
{
    // comboBox may return null, and then the list is left alone.
    ui::ComboBox* list = comboBox(IDC_INTERVAL);
    if (!list) return;
    QString current = QString::fromStdString(m_settings.text(SettingKey::IntervalTime));
    // A stored interval that Atoi reads as zero or less is replaced by "1000". The current value
    // is always entry 0 and stays selected, even if it repeats one of kIntervalChoicesMs.
    if (Atoi(current.toLocal8Bit().toStdString()) <= 0) current = QStringLiteral("1000");
    list->resetContent();
    list->addString(current);
    for (int ms : kIntervalChoicesMs) list->addString(QString::number(ms));
    list->setCurSel(0);
}

// Loads the picture into m_probe only to read its size and depth, then frees it. On failure, the
// size text and the grey box keep their earlier state. For example, a 640 by 480 true-colour file
// shows "640 x 480 x 24" and enables grey.
bool CCustomizeDialog::ProbePicture()
{
    const bool read = LoadPictureFile(m_probe, m_picturePath);
    if (read) {
        m_pictureSizeText = QStringLiteral("%1 x %2 x %3")
                                .arg(m_probe.Width())
                                .arg(m_probe.Height())
                                .arg(m_probe.BitCount());
        // Only true-colour pictures can be turned grey.
        enableControl(IDC_GRAY, m_probe.BitCount() == 24);
    }
    m_probe.Release();
    return read;
}

// Selection changes are handled only for the interval list. Clicks on ids in the preset range
// become the index id - IDC_PRESET_1, so IDC_PRESET_1 + 2 selects preset 2. Anything unhandled
// goes to the base class.
bool CCustomizeDialog::onCommand(int id, int code)
{
    if (code == ui::kSelChange) {
        if (id != IDC_INTERVAL) return false;
        OnIntervalChanged();
        return true;
    }
    if (code != ui::kClicked) return false;
    if (id >= IDC_PRESET_1 && id < IDC_PRESET_1 + int(m_presets.size())) {
        OnPreset(id - IDC_PRESET_1);
        return true;
    }
    switch (id) {
        case IDC_SELECT_FILE:
            OnSelectFile();
            return true;
        case IDC_SELECT_TEXT_COLOR:
            OnSelectTextColor();
            return true;
        case IDC_GRAY:
            OnGray();
            return true;
        case IDC_CLEAR:
            OnClear();
            return true;
        case IDC_SELECT_LCD_ON:
        case IDC_SELECT_LCD_OFF:
        case IDC_SELECT_LCD_GRID:
            OnSelectLcdColor(id);
            return true;
        case IDC_NO_LOAD:
            OnMethod(0);
            return true;
        case IDC_WITH_LOAD:
            OnMethod(1);
            return true;
        case IDC_TOP_MOST:
            OnTopMost();
            return true;
        case IDC_METHOD_HELP:
            OnMethodHelp();
            return true;
        default:
            break;
    }
    return ui::Dialog::onCommand(id, code);
}

void CCustomizeDialog::OnSelectFile()
{
    const QString path =
        ChooseFile(this, FileRequest{false, QtNameFilters(kBackgroundPictureFilter), QString()});
    // A cancelled chooser returns an empty path, and nothing changes.
    if (path.isEmpty()) return;
    m_picturePath = path;
    // Probing comes before updateData(false) so that the new size text is in the member when the
    // controls are refreshed.
    ProbePicture();
    updateData(false);
    // Stored even when unreadable: the main window then simply shows no picture.
    m_settings.setBackgroundImage(ui::NativeName(m_picturePath));
    // The main window reloads the background using the current grey flag.
    m_main.ApplyBackground(m_picturePath, m_gray);
    RepaintMainWindow();
}

void CCustomizeDialog::OnSelectTextColor()
{
    const QColor chosen = ChooseColor(this);
    if (!chosen.isValid()) return;
    m_textColor = ColorRefFromColor(chosen);
    m_main.SetTextColor(m_textColor);
    m_textColorText = ColorRefText(m_textColor);
    updateData(false);
    m_settings.setTextColor(m_textColor);
    RepaintMainWindow();
}

void CCustomizeDialog::OnGray()
{
    // The checkbox state must be read into m_gray before it is stored and applied.
    updateData(true);
    m_settings.setGray(m_gray);
    m_main.ApplyBackground(m_picturePath, m_gray);
    RepaintMainWindow();
}

// Removes only the picture, text colour and grey settings, so the next onInitDialog falls back to
// their defaults. LCD colours, interval, method and top-most are kept.
void CCustomizeDialog::OnClear()
{
    m_settings.clear(SettingKey::BackgroundImage);
    m_settings.clear(SettingKey::TextColor);
    m_settings.clear(SettingKey::Gray);
    m_textColor = SystemWindowTextColor();
    m_main.SetTextColor(m_textColor);
    m_textColorText = ColorRefText(m_textColor);
    m_picturePath.clear();
    m_pictureSizeText.clear();
    m_gray = 0;
    updateData(false);
    // An empty path leaves the main window with no background picture.
    m_main.ApplyBackground(QString(), 0);
    RepaintMainWindow();
}

void CCustomizeDialog::OnSelectLcdColor(int buttonId)
{
    const QColor chosen = ChooseColor(this);
    // A cancelled colour chooser gives an invalid colour, and nothing changes.
    if (!chosen.isValid()) return;
    const uint32_t color = ColorRefFromColor(chosen);
    switch (buttonId) {
        case IDC_SELECT_LCD_ON:
            ApplyLcdColor(SettingKey::LcdOn, color);
            break;
        case IDC_SELECT_LCD_OFF:
            ApplyLcdColor(SettingKey::LcdOff, color);
            break;
        case IDC_SELECT_LCD_GRID:
            ApplyLcdColor(SettingKey::LcdGrid, color);
            break;
        default:
            break;
    }
}

// Each of the three colours goes through ApplyLcdColor on its own, so the preview, the setting and
// the clock are updated three times, once per colour.
void CCustomizeDialog::OnPreset(int index)
{
    const LcdPreset& preset = kLcdPresets[std::size_t(index)];
    ApplyLcdColor(SettingKey::LcdGrid, preset.grid);
    ApplyLcdColor(SettingKey::LcdOn, preset.on);
    ApplyLcdColor(SettingKey::LcdOff, preset.off);
}

// Only the grid, on and off keys do anything; any other key returns before anything is stored. The
// packed colour is saved as an int, and the preview and clock always get all three current
// colours.
void CCustomizeDialog::ApplyLcdColor(SettingKey key, uint32_t color)
{
    switch (key) {
        case SettingKey::LcdGrid:
            m_gridColor = color;
            m_gridText = ColorRefText(color);
            break;
        case SettingKey::LcdOn:
            m_onColor = color;
            m_onText = ColorRefText(color);
            break;
        case SettingKey::LcdOff:
            m_offColor = color;
            m_offText = ColorRefText(color);
            break;
        default:
            return;
    }
    updateData(false);
    m_preview->SetColors(m_gridColor, m_onColor, m_offColor);
    m_settings.setNumber(key, int(color));
    // The clock dialog is updated only when the main context reports one.
    if (CRealTimeClockDialog* rtc = m_main.realTimeClock()) {
        rtc->SetColors(m_gridColor, m_onColor, m_offColor);
    }
}

// The entry's text is stored as shown, and the clock receives its numeric value.
void CCustomizeDialog::OnIntervalChanged()
{
    ui::ComboBox* list = comboBox(IDC_INTERVAL);
    if (!list || list->curSel() < 0) return;
    const QString text = list->lbText(list->curSel());
    m_settings.setText(SettingKey::IntervalTime, text.toStdString());
    if (CRealTimeClockDialog* rtc = m_main.realTimeClock()) {
        rtc->SetInterval(Atoi(text.toLocal8Bit().toStdString()));
    }
}

void CCustomizeDialog::OnMethod(int method)
{
    m_settings.setMethodType(method);
    if (CRealTimeClockDialog* rtc = m_main.realTimeClock()) rtc->SetMethod(method);
}

void CCustomizeDialog::OnTopMost()
{
    // The click has already toggled the box, so its state is the new value.
    const bool topMost = isChecked(IDC_TOP_MOST);
    m_settings.setTopMost(topMost);
    if (CRealTimeClockDialog* rtc = m_main.realTimeClock()) rtc->SetTopMost(topMost);
}

void CCustomizeDialog::OnMethodHelp()
{
    ui::messageBox(this, QString::fromUtf8(MethodHelpText(m_main.language())),
                   QLatin1String(kCaption), ui::MessageButtons::Ok);
}

void CCustomizeDialog::RepaintMainWindow()
{
    // update() schedules a repaint, so the new colour or picture appears on the next paint.
    if (QWidget* window = m_main.mainWindow()) window->update();
}
