#include "display/rtc_dialog.h"

#include <QApplication>
#include <QHideEvent>
#include <QLayout>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <optional>
#include <string>

#include "corvane/sysinfo.h"
#include "display/lcd_control.h"
#include "display/program_context.h"
#include "display/rtc_text.h"
#include "model/settings.h"
#include "resources/dialog_149.h"
#include "resources/resource_ids.h"
#include "ui/native_name.h"

namespace {

constexpr int kLines = 2;
constexpr int kColumns = 12;
constexpr int kWindowWidth = 270;

// Tells the window of every modal window of the program being shown or hidden.
class ModalDialogWatcher : public QObject {
public:
    explicit ModalDialogWatcher(CRealTimeClockDialog* clock) : QObject(clock), m_clock(clock) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide) && watched != m_clock &&
            watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->windowModality() != Qt::NonModal) {
                m_clock->OnModalDialog(widget, type == QEvent::Show);
            }
        }
        return false;
    }

private:
    CRealTimeClockDialog* m_clock;
};

std::string Bytes(const QString& text)
{
    return text.toStdString();
}

}  // namespace

CRealTimeClockDialog::CRealTimeClockDialog(ProgramContext& main, QWidget* parent)
    : CRealTimeClockDialog(main, DefaultRtcSources(), parent)
{
}

CRealTimeClockDialog::CRealTimeClockDialog(ProgramContext& main, const RtcSources& sources,
                                           QWidget* parent)
    : ui::Dialog(kDialog149, parent),
      m_main(main),
      m_sources(sources),
      m_meter(sources),
      m_timer(new QTimer(this))
{
    m_panel = static_cast<CLcdControl*>(replaceControl(IDC_RTC_PANEL, new CLcdControl));
    connect(m_timer, &QTimer::timeout, this, &CRealTimeClockDialog::OnTick);
    // Top-most is a property of the window as it is created: changing the flags of a
    // window that is being shown would re-create it.
    setWindowFlag(Qt::WindowStaysOnTopHint,
                  Settings(ui::NativeName(m_main.settingsPath())).topMost());
    m_modalWatcher = new ModalDialogWatcher(this);
    if (qApp) qApp->installEventFilter(m_modalWatcher);
}

CRealTimeClockDialog::~CRealTimeClockDialog()
{
    // Nothing reaches this object once its own part is gone.
    delete m_modalWatcher;
}

void CRealTimeClockDialog::onInitDialog()
{
    ui::Dialog::onInitDialog();
    const Settings settings(ui::NativeName(m_main.settingsPath()));
    m_interval = settings.intervalTime();
    const int method = settings.methodType();
    m_method = method > 0 ? method : kRtcNoLoad;

    const QString caption = QString::fromStdString(
        RtcCaption(Bytes(m_main.displayText(IDC_CPU_NAME)), Bytes(m_main.displayText(IDC_FAMILY)),
                   Bytes(m_main.displayText(IDC_MODEL)), Bytes(m_main.displayText(IDC_STEPPING))));
    setWindowTitle(caption);

    // An unknown clock (an empty text) shows unlit cells rather than 0.00 MHz.
    const double clock = RtcReadNumber(Bytes(m_main.displayText(IDC_CLOCK)));
    m_panel->SetText(clock > 0 ? RtcClockText(clock, CurrentMultiplier())
                               : std::string(kLines * kColumns, ' '));
    m_panel->SetLineCount(kLines);
    m_panel->SetColumnCount(kColumns);
    m_panel->SetFontSize(LcdFontLarge);
    m_panel->SetColors(settings.lcdGrid(), settings.lcdOn(), settings.lcdOff());
    m_panel->FitWidthToColumns(kColumns);
    m_panel->FitHeightToLines(kLines);
    m_panel->SetFill(true, ' ');

    FitToPanel();
    m_timer->start(m_interval);
}

// 270 pixels wide, down to one pixel above the panel's bottom edge, centred over the
// owner.
void CRealTimeClockDialog::FitToPanel()
{
    const int panelBottom = m_panel->mapTo(this, QPoint(0, m_panel->height())).y();
    const int windowTop = client()->mapTo(this, QPoint(0, 0)).y();
    client()->setFixedSize(kWindowWidth, panelBottom - windowTop - 1);
    if (layout()) layout()->activate();
    resize(sizeHint());
    if (QWidget* owner = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(owner->window()->frameGeometry().center());
        move(frame.topLeft());
    }
}

double CRealTimeClockDialog::CurrentMultiplier()
{
    SysInfo* engine = m_main.engine();
    if (!engine) return -1.0;
    char buffer[256] = {};
    engine->GetString(SI_MULTIPLIER_REFRESH, buffer);
    return RtcReadNumber(buffer);
}

void CRealTimeClockDialog::OnTick()
{
    const std::optional<double> clock = m_meter.Tick(m_method, m_interval);
    // No clock (first sample, or no time elapsed): the panel keeps its text.
    if (!clock) return;
    m_panel->SetText(RtcClockText(*clock, CurrentMultiplier()));
}

void CRealTimeClockDialog::SetInterval(int ms)
{
    // A period of 0 would fire continuously; it means the default, as in the settings.
    m_interval = ms > 0 ? ms : kRtcDefaultInterval;
    m_timer->stop();
    m_timer->start(m_interval);
}

void CRealTimeClockDialog::SetMethod(int method)
{
    m_method = method;
}

void CRealTimeClockDialog::SetColors(uint32_t grid, uint32_t on, uint32_t off)
{
    m_panel->SetColors(grid, on, off);
}

void CRealTimeClockDialog::SetTopMost(bool topMost)
{
    if (isTopMost() == topMost) return;
    // Changing the flags re-creates the window; that is not the user showing it.
    const bool visible = isVisible();
    const QPoint position = pos();
    m_changingFlags = true;
    setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (visible) {
        move(position);
        show();
        // Shown anew, the window came to the front: a dialog open meanwhile (Customize,
        // which switches this) goes back above it.
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->raise();
    }
    m_changingFlags = false;
}

bool CRealTimeClockDialog::isTopMost() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

bool CRealTimeClockDialog::isTimerActive() const
{
    return m_timer->isActive();
}

int CRealTimeClockDialog::timerInterval() const
{
    return m_timer->interval();
}

bool CRealTimeClockDialog::onCommand(int id, int code)
{
    if (id == IDC_RTC_PANEL && code == ui::kClicked) {
        ToggleMainWindow();
        return true;
    }
    return ui::Dialog::onCommand(id, code);
}

void CRealTimeClockDialog::ToggleMainWindow()
{
    RtcRunState& state = m_sources.state;
    state.mainWindowShown = !state.mainWindowShown;
    if (QWidget* window = m_main.mainWindow()) window->setVisible(state.mainWindowShown);
}

void CRealTimeClockDialog::ShowMainWindow()
{
    if (QWidget* window = m_main.mainWindow()) window->show();
}

// Enter does not end a window without buttons.
void CRealTimeClockDialog::onOK() {}

// Esc closes the window the way its close box does.
void CRealTimeClockDialog::onCancel()
{
    close();
}

void CRealTimeClockDialog::onClose()
{
    if (m_closing) return;
    m_closing = true;
    m_timer->stop();
    ShowMainWindow();
    emit closed();
    hide();
    deleteLater();
}

void CRealTimeClockDialog::showEvent(QShowEvent* event)
{
    // Owned by the main window but not one of its dialogs: a dialog the main window
    // holds modally leaves this window usable and closable.
    if (QWindow* handle = windowHandle()) handle->setTransientParent(nullptr);
    FollowModalDialogs();
    ui::Dialog::showEvent(event);
    if (!m_changingFlags) ShowMainWindow();
}

void CRealTimeClockDialog::hideEvent(QHideEvent* event)
{
    ui::Dialog::hideEvent(event);
    if (!m_changingFlags) ShowMainWindow();
}

void CRealTimeClockDialog::OnModalDialog(QWidget* dialog, bool shown)
{
    m_modalDialogs.removeAll(QPointer<QWidget>(dialog));
    if (shown) m_modalDialogs.append(dialog);
    FollowModalDialogs();
}

// The top-most setting holds while no modal dialog is open. Only the platform window
// changes: the setting as the window reports it (isTopMost) stays.
void CRealTimeClockDialog::FollowModalDialogs()
{
    m_modalDialogs.removeAll(QPointer<QWidget>());
    QWindow* handle = windowHandle();
    if (!handle) return;
    const bool above = isTopMost() && m_modalDialogs.isEmpty();
    if (handle->flags().testFlag(Qt::WindowStaysOnTopHint) != above) {
        handle->setFlag(Qt::WindowStaysOnTopHint, above);
    }
}
