// CRealTimeClockDialog: the modeless Real Time Clock window. It measures the internal
// clock every interval from the time-stamp counter against the tick count and the
// high-resolution counter, and shows it on a two-line LCD panel. A click on the panel
// hides or shows the main window. While a modal dialog of the program is open, the
// window does not stay on top (it would cover the dialog) and stays usable.
//
//   auto* rtc = new CRealTimeClockDialog(main, mainWidget);  // frees itself on close
//   QObject::connect(rtc, &CRealTimeClockDialog::closed, ...);
//   rtc->showModeless();
#pragma once

#include <QList>
#include <QPointer>
#include <cstdint>

#include "display/rtc_meter.h"
#include "ui/dialog.h"

class CLcdControl;
class ProgramContext;
class QHideEvent;
class QShowEvent;
class QTimer;

class CRealTimeClockDialog : public ui::Dialog {
    Q_OBJECT

public:
    // Measures with this machine's counters and the run-wide samples.
    explicit CRealTimeClockDialog(ProgramContext& main, QWidget* parent = nullptr);
    CRealTimeClockDialog(ProgramContext& main, const RtcSources& sources,
                         QWidget* parent = nullptr);
    ~CRealTimeClockDialog() override;

    // Stores the period and starts the measurement timer again with it.
    void SetInterval(int ms);
    // 0 No Load, anything else With Load; from the next tick on.
    void SetMethod(int method);
    // Panel colours, 0x00BBGGRR.
    void SetColors(uint32_t grid, uint32_t on, uint32_t off);
    // Keeps the window above all others, or not; position and size stay.
    void SetTopMost(bool topMost);

    int interval() const { return m_interval; }
    int method() const { return m_method; }
    bool isTopMost() const;
    bool isTimerActive() const;
    int timerInterval() const;
    CLcdControl* panel() const { return m_panel; }

    // One measurement, as the timer delivers it.
    void OnTick();
    // A modal window of the program was shown or hidden.
    void OnModalDialog(QWidget* dialog, bool shown);

signals:
    // The window is closing and frees itself: drop references to it.
    void closed();

protected:
    void onInitDialog() override;
    bool onCommand(int id, int code) override;
    void onOK() override;
    void onCancel() override;
    void onClose() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double CurrentMultiplier();
    void ShowMainWindow();
    void ToggleMainWindow();
    void FitToPanel();
    void FollowModalDialogs();

    ProgramContext& m_main;
    RtcSources m_sources;
    RtcMeter m_meter;
    CLcdControl* m_panel = nullptr;
    QTimer* m_timer = nullptr;
    int m_interval = kRtcDefaultInterval;
    int m_method = kRtcNoLoad;
    bool m_changingFlags = false;
    bool m_closing = false;
    // Modal dialogs of the program on the screen now: while there is one, the window
    // does not stay on top, so that it never covers them.
    QList<QPointer<QWidget>> m_modalDialogs;
    QObject* m_modalWatcher = nullptr;
};
