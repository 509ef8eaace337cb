// The AMD K7/K8 multiplier dialog. Every value shown is read back from the engine after
// each change; the dialog keeps no state of its own beyond what its controls show.
#include "tools/multiplier_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStandardItemModel>

#include "display/program_context.h"
#include "platform/cpu_dump.h"
#include "resources/dialog_144.h"
#include "resources/resource_ids.h"
#include "tools/launcher.h"
#include "tools/multiplier_engine.h"
#include "tools/multiplier_lists.h"
#include "ui/controls.h"
#include "ui/message_box.h"

namespace {

// The processor the main window's list shows selected, 0-based; 0 when it shows none.
int SelectedProcessor(const ProgramContext& main)
{
    QString entry = main.displayText(IDC_CPU_LIST);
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
    bindText(IDC_FID_CURRENT, &m_curMultiplier);
    bindText(IDC_FID_STARTUP, &m_startMultiplier);
    bindText(IDC_FID_MAX, &m_maxMultiplier);
    bindText(IDC_VID_CURRENT, &m_curVoltage);
    bindText(IDC_VID_STARTUP, &m_startVoltage);
    bindText(IDC_VID_MAX, &m_maxVoltage);
    bindCheck(IDC_VOLTAGE_ENABLE, &m_voltageEnabled);
    // Scrolling or stepping through a closed list must not reach the processor.
    comboBox(IDC_FID_LIST)->installEventFilter(this);
    comboBox(IDC_VID_LIST)->installEventFilter(this);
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
        comboBox(IDC_FID_LIST)->setCurSel(EngineInteger(*e, SI_FID_CURRENT));
        comboBox(IDC_VID_LIST)->setCurSel(EngineInteger(*e, SI_VID_CURRENT));
    }
    m_voltageEnabled = 0;
    enableControl(IDC_VID_LIST, false);
    ShowValues();
}

void CMultiplierDialog::FillLists()
{
    ui::ComboBox* multipliers = comboBox(IDC_FID_LIST);
    ui::ComboBox* voltages = comboBox(IDC_VID_LIST);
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
    const bool list = watched == comboBox(IDC_FID_LIST) || watched == comboBox(IDC_VID_LIST);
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
    if (id == IDC_FID_LIST && code == ui::kSelChange) {
        ChangeFid();
        return true;
    }
    if (id == IDC_VID_LIST && code == ui::kSelChange) {
        ChangeVid();
        return true;
    }
    if (code == ui::kClicked) {
        switch (id) {
            case IDC_VOLTAGE_ENABLE:
                LockVoltage();
                return true;
            case IDC_MULTIPLIER_HELP:
                ShowHelp();
                return true;
            case IDC_CREATE_SHORTCUT:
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
    const int fid = comboBox(IDC_FID_LIST)->curSel();
    SysInfo* e = engine();
    if (fid < 0 || e == nullptr) return;
    if (!entryAllowed(IDC_FID_LIST, fid)) {
        RefuseEntry(IDC_FID_LIST, fid, SI_FID_CURRENT);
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
    const int vid = comboBox(IDC_VID_LIST)->curSel();
    SysInfo* e = engine();
    if (vid < 0 || e == nullptr) return;
    if (!entryAllowed(IDC_VID_LIST, vid)) {
        RefuseEntry(IDC_VID_LIST, vid, SI_VID_CURRENT);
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
    enableControl(IDC_VID_LIST, m_voltageEnabled != 0);
}

void CMultiplierDialog::ShowHelp()
{
    ui::messageBox(this, MultiplierHelpText(m_main.language()), ApplicationName());
}

bool CMultiplierDialog::VoltageChosen() const
{
    return isChecked(IDC_VOLTAGE_ENABLE) && comboBox(IDC_VID_LIST)->curSel() >= 0;
}

QStringList CMultiplierDialog::shortcutArguments() const
{
    const int fid = comboBox(IDC_FID_LIST)->curSel();
    if (fid < 0) return {};
    QStringList arguments;
    if (!m_cpuDump.isEmpty()) {
        arguments << QStringLiteral("--cpu-dump") << QFileInfo(m_cpuDump).absoluteFilePath();
    }
    arguments << QStringLiteral("/F%1").arg(fid);
    if (VoltageChosen()) arguments << QStringLiteral("/V%1").arg(comboBox(IDC_VID_LIST)->curSel());
    arguments << QStringLiteral("/P%1").arg(m_cpuIndex + 1) << QStringLiteral("/E");
    return arguments;
}

QString CMultiplierDialog::shortcutName() const
{
    const ui::ComboBox* multipliers = comboBox(IDC_FID_LIST);
    if (multipliers->curSel() < 0) return QString();
    QString name = multipliers->lbText(multipliers->curSel());
    if (VoltageChosen()) {
        const ui::ComboBox* voltages = comboBox(IDC_VID_LIST);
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
