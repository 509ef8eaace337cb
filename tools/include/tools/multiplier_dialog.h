// Dialog 144 "AMD K7/K8 Multiplier": shows the current, start-up and maximum FID and
// VID of the selected processor, changes either at once when an entry is chosen by a
// click or Enter in the opened list (the voltage only after "Enable Change Voltage" is
// ticked), and writes a desktop launcher that re-runs the program with the chosen
// values. The mouse wheel and the arrow keys never step a closed list; entries above
// the processor's maximum multiplier or voltage are shown disabled and refused.
//
//   CMultiplierDialog dialog(main, window);
//   dialog.setCpuIndex(m_cpuIndex);
//   QObject::connect(&dialog, &CMultiplierDialog::changed, window, [&] { Refresh(); });
//   dialog.doModal();
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "ui/dialog.h"

class ProgramContext;
class SysInfo;

class CMultiplierDialog : public ui::Dialog {
    Q_OBJECT
public:
    explicit CMultiplierDialog(ProgramContext& main, QWidget* parent = nullptr);

    // The main window's selected processor, 0-based. Without a call it is read from
    // the main window's processor list (its "CPU n" entry).
    void setCpuIndex(int index) { m_cpuIndex = index; }
    int cpuIndex() const { return m_cpuIndex; }
    // Where launchers go; the user's desktop folder unless set.
    void setDesktopFolder(const QString& folder) { m_desktopFolder = folder; }
    // The program the launchers start; the running program's file unless set.
    void setProgramFile(const QString& path) { m_programFile = path; }
    // The dump file the engine replays (KESTRIX_CPU_DUMP unless set; empty: this
    // machine). Launchers made during a replay replay the same file.
    void setCpuDump(const QString& path) { m_cpuDump = path; }

    // The switches and launcher name for the current choices, as "Create Shortcut on
    // Desktop" uses them ("--cpu-dump" and the dump's full path first during a
    // replay). Empty when no multiplier is chosen.
    QStringList shortcutArguments() const;
    QString shortcutName() const;

signals:
    // After every FID or VID change: the main window refreshes its display.
    void changed();

protected:
    void onInitDialog() override;
    bool onCommand(int id, int code) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SysInfo* engine();
    void FillLists();
    void ShowValues();
    void ChangeFid();
    void ChangeVid();
    void LockVoltage();
    void ShowHelp();
    void CreateShortcut();
    bool VoltageChosen() const;
    bool entryAllowed(int id, int index) const;
    void RefuseEntry(int id, int index, uint32_t currentId);

    ProgramContext& m_main;
    int m_cpuIndex = 0;
    QString m_desktopFolder;
    QString m_programFile;
    QString m_cpuDump;

    QString m_curMultiplier;
    QString m_startMultiplier;
    QString m_maxMultiplier;
    QString m_curVoltage;
    QString m_startVoltage;
    QString m_maxVoltage;
    int m_voltageEnabled = 0;
    int m_kind = 0;
};
