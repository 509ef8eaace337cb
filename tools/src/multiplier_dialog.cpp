// The AMD K7/K8 multiplier dialog. Every value shown is read back from the engine after
// each change; the dialog keeps no state of its own beyond what its controls show.
#include "tools/multiplier_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStandardItemModel>

#include "resources/dialog_144.h"
#include "tools/launcher.h"
#include "tools/multiplier_engine.h"
#include "tools/multiplier_lists.h"
#include "platform/cpu_dump.h"
#include "display/program_context.h"
#include "ui/controls.h"
#include "ui/message_box.h"

namespace {

constexpr int kMultiplierList = 1089;
constexpr int kVoltageList = 1090;
constexpr int kCurMultiplier = 1091;
constexpr int kStartMultiplier = 1092;
constexpr int kMaxMultiplier = 1093;
constexpr int kCurVoltage = 1094;
constexpr int kStartVoltage = 1095;
constexpr int kMaxVoltage = 1096;
constexpr int kCreateShortcut = 1118;
constexpr int kVoltageCheck = 1121;
constexpr int kHelpButton = 1123;

constexpr int kMainProcessorList = 1462;  // of the main window, entries "CPU n"

// The processor the main window's list shows selected, 0-based; 0 when it shows none.
int SelectedProcessor(const ProgramContext& main)
{
    QString entry = main.displayText(kMainProcessorList);
    entry.remove(QStringLiteral("CPU"));
    const int number = entry.trimmed().toInt();
    return number > 0 ? number - 1 : 0;
}

QString ApplicationName()
{
    return QCoreApplication::applicationName();
}

void DisableEntry(ui::ComboBox* list, int index, const QString& reason)
{
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    QStandardItem* item = model ? model->item(index) : nullptr;
    if (item == nullptr) return;
    item->setEnabled(false);
    item->setToolTip(reason);
}

}  // namespace

CMultiplierDialog::CMultiplierDialog(ProgramContext& main, QWidget* parent)
    : ui::Dialog(kDialog144, parent),
      m_main(main),
      m_cpuIndex(SelectedProcessor(main)),
      m_cpuDump(QFile::decodeName(qgetenv(kCpuDumpEnv)))
{
    bindText(kCurMultiplier, &m_curMultiplier);
    bindText(kStartMultiplier, &m_startMultiplier);
    bindText(kMaxMultiplier, &m_maxMultiplier);
    bindText(kCurVoltage, &m_curVoltage);
    bindText(kStartVoltage, &m_startVoltage);
    bindText(kMaxVoltage, &m_maxVoltage);
    bindCheck(kVoltageCheck, &m_voltageEnabled);
    // Scrolling or stepping through a closed list must not reach the processor.
    comboBox(kMultiplierList)->installEventFilter(this);
    comboBox(kVoltageList)->installEventFilter(this);
}

SysInfo* CMultiplierDialog::engine()
{
    return m_main.engine();
}

void CMultiplierDialog::onInitDialog()
{
    ui::Dialog::onInitDialog();
    SysInfo* e = engine();
    m_kind = e ? EngineInteger(*e, SI_FIDVID_KIND) : 0;
    if (e) RefreshFidVid(*e);
    FillLists();
    if (e) {
        comboBox(kMultiplierList)->setCurSel(EngineInteger(*e, SI_FID_CURRENT));
        comboBox(kVoltageList)->setCurSel(EngineInteger(*e, SI_VID_CURRENT));
    }
    m_voltageEnabled = 0;
    enableControl(kVoltageList, false);
    ShowValues();
}

void CMultiplierDialog::FillLists()
{
    ui::ComboBox* multipliers = comboBox(kMultiplierList);
    ui::ComboBox* voltages = comboBox(kVoltageList);
    multipliers->resetContent();
    voltages->resetContent();
    for (const QString& item : MultiplierChoices(m_kind)) multipliers->addString(item);
    for (const QString& item : VoltageChoices(m_kind)) voltages->addString(item);

    // Entries the processor does not allow are shown but cannot be chosen.
    SysInfo* e = engine();
    if (e == nullptr) return;
    const int maxFid = EngineInteger(*e, SI_FID_MAX);
    const int maxVid = EngineInteger(*e, SI_VID_MAX);
    const QString maxMultiplier =
        QStringLiteral("x") + QString::fromLocal8Bit(EngineText(*e, SI_MULTIPLIER_MAX_TEXT));
    const QString maxVoltage =
        QString::fromLocal8Bit(EngineText(*e, SI_VOLTAGE_MAX_TEXT)) + QStringLiteral("V");
    for (int fid = 0; fid < multipliers->count(); ++fid) {
        if (FidAllowed(m_kind, fid, maxFid)) continue;
        DisableEntry(multipliers, fid,
                     QStringLiteral("Above the processor's maximum multiplier ") + maxMultiplier);
    }
    for (int vid = 0; vid < voltages->count(); ++vid) {
        if (VidAllowed(m_kind, vid, maxVid)) continue;
        DisableEntry(voltages, vid,
                     VidMillivolts(m_kind, vid) == 0
                         ? QStringLiteral("This code has no voltage")
                         : QStringLiteral("Above the processor's maximum voltage ") + maxVoltage);
    }
}

bool CMultiplierDialog::eventFilter(QObject* watched, QEvent* event)
{
    const bool list = watched == comboBox(kMultiplierList) || watched == comboBox(kVoltageList);
    if (list && event->type() == QEvent::Wheel) return true;
    if (list && event->type() == QEvent::KeyPress) {
        // A closed list would select the next entry and report it as a choice; open it
        // instead, so that only a click or Enter on an entry chooses.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool moves = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                           key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown ||
                           key->key() == Qt::Key_Home || key->key() == Qt::Key_End;
        const bool plain = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        const bool search = plain && !key->text().isEmpty() && key->text()[0].isPrint() &&
                            key->key() != Qt::Key_Space;
        if ((moves && plain) || search) {
            static_cast<ui::ComboBox*>(watched)->showPopup();
            return true;
        }
    }
    return ui::Dialog::eventFilter(watched, event);
}

bool CMultiplierDialog::entryAllowed(int id, int index) const
{
    const auto* model = qobject_cast<const QStandardItemModel*>(comboBox(id)->model());
    const QStandardItem* item = model ? model->item(index) : nullptr;
    return item != nullptr && item->isEnabled();
}

// Puts the list back on the code the processor runs with and says why the entry was
// not applied.
void CMultiplierDialog::RefuseEntry(int id, int index, uint32_t currentId)
{
    ui::ComboBox* list = comboBox(id);
    const QString entry = list->lbText(index);
    const QString reason = list->itemData(index, Qt::ToolTipRole).toString();
    if (SysInfo* e = engine()) list->setCurSel(EngineInteger(*e, currentId));
    ui::messageBox(this, entry + QStringLiteral(" is not applied: ") + reason + QLatin1Char('.'),
                   ApplicationName(), ui::MessageButtons::Ok, ui::MessageIcon::Warning);
}

void CMultiplierDialog::ShowValues()
{
    if (SysInfo* e = engine()) {
        RefreshFidVid(*e);
        m_curMultiplier = QString::fromLocal8Bit(EngineText(*e, SI_MULTIPLIER_CURRENT_TEXT));
        m_startMultiplier = QString::fromLocal8Bit(EngineText(*e, SI_MULTIPLIER_START_TEXT));
        m_maxMultiplier = QString::fromLocal8Bit(EngineText(*e, SI_MULTIPLIER_MAX_TEXT));
        m_curVoltage = QString::fromLocal8Bit(EngineText(*e, SI_VOLTAGE_CURRENT_TEXT));
        m_startVoltage = QString::fromLocal8Bit(EngineText(*e, SI_VOLTAGE_START_TEXT));
        m_maxVoltage = QString::fromLocal8Bit(EngineText(*e, SI_VOLTAGE_MAX_TEXT));
    }
    updateData(false);
    repaint();
}

bool CMultiplierDialog::onCommand(int id, int code)
{
    if (id == kMultiplierList && code == ui::kSelChange) {
        ChangeFid();
        return true;
    }
    if (id == kVoltageList && code == ui::kSelChange) {
        ChangeVid();
        return true;
    }
    if (code == ui::kClicked) {
        switch (id) {
            case kVoltageCheck:
                LockVoltage();
                return true;
            case kHelpButton:
                ShowHelp();
                return true;
            case kCreateShortcut:
                CreateShortcut();
                return true;
            default:
                break;
        }
    }
    return ui::Dialog::onCommand(id, code);
}

void CMultiplierDialog::ChangeFid()
{
    const int fid = comboBox(kMultiplierList)->curSel();
    SysInfo* e = engine();
    if (fid < 0 || e == nullptr) return;
    if (!entryAllowed(kMultiplierList, fid)) {
        RefuseEntry(kMultiplierList, fid, SI_FID_CURRENT);
        return;
    }
    RefreshFidVid(*e);
    if (fid == EngineInteger(*e, SI_FID_CURRENT)) return;  // already in effect
    e->SetInteger(SI_FID_SET, fid);
    ShowValues();
    emit changed();
}

void CMultiplierDialog::ChangeVid()
{
    const int vid = comboBox(kVoltageList)->curSel();
    SysInfo* e = engine();
    if (vid < 0 || e == nullptr) return;
    if (!entryAllowed(kVoltageList, vid)) {
        RefuseEntry(kVoltageList, vid, SI_VID_CURRENT);
        return;
    }
    RefreshFidVid(*e);
    if (vid == EngineInteger(*e, SI_VID_CURRENT)) return;  // already in effect
    e->SetInteger(SI_VID_SET, vid);
    ShowValues();
    emit changed();
}

void CMultiplierDialog::LockVoltage()
{
    updateData(true);
    enableControl(kVoltageList, m_voltageEnabled != 0);
}

void CMultiplierDialog::ShowHelp()
{
    ui::messageBox(this, MultiplierHelpText(m_main.language()), ApplicationName());
}

bool CMultiplierDialog::VoltageChosen() const
{
    return isChecked(kVoltageCheck) && comboBox(kVoltageList)->curSel() >= 0;
}

QStringList CMultiplierDialog::shortcutArguments() const
{
    const int fid = comboBox(kMultiplierList)->curSel();
    if (fid < 0) return {};
    QStringList arguments;
    if (!m_cpuDump.isEmpty()) {
        arguments << QStringLiteral("--cpu-dump") << QFileInfo(m_cpuDump).absoluteFilePath();
    }
    arguments << QStringLiteral("/F%1").arg(fid);
    if (VoltageChosen()) arguments << QStringLiteral("/V%1").arg(comboBox(kVoltageList)->curSel());
    arguments << QStringLiteral("/P%1").arg(m_cpuIndex + 1) << QStringLiteral("/E");
    return arguments;
}

QString CMultiplierDialog::shortcutName() const
{
    const ui::ComboBox* multipliers = comboBox(kMultiplierList);
    if (multipliers->curSel() < 0) return QString();
    QString name = multipliers->lbText(multipliers->curSel());
    if (VoltageChosen()) {
        const ui::ComboBox* voltages = comboBox(kVoltageList);
        name += QLatin1Char(' ') + voltages->lbText(voltages->curSel());
    }
    return name;
}

void CMultiplierDialog::CreateShortcut()
{
    updateData(true);
    const QStringList arguments = shortcutArguments();
    QString written;
    QString reason = QStringLiteral("no multiplier is chosen");
    if (!arguments.isEmpty()) {
        DesktopLauncher launcher;
        launcher.name = shortcutName();
        launcher.program =
            m_programFile.isEmpty() ? QCoreApplication::applicationFilePath() : m_programFile;
        launcher.arguments = arguments;
        const QString folder = m_desktopFolder.isEmpty() ? DesktopFolder() : m_desktopFolder;
        written = WriteDesktopLauncher(folder, launcher, &reason);
    }
    if (written.isEmpty()) {
        ui::messageBox(this, QStringLiteral("Create Shortcut Failure!!\r\n") + reason,
                       ApplicationName());
        return;
    }
    // Quoted where needed, so that a dump path with blanks reads as one argument.
    QStringList shown;
    for (const QString& argument : arguments) shown << DesktopExecArgument(argument);
    ui::messageBox(this, QStringLiteral("Create Shurtchut!!\r\n") + shown.join(QLatin1Char(' ')),
                   ApplicationName());
}
