// The engine and the processor the main window describes: the bound engine library
// (or an engine the caller injected) and the port the report, the dialogs and the
// clock read (the dump this run replays, or this machine).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "model/engine_binding.h"
#include "model/processor_view.h"
#include "platform/clock.h"
#include "platform/msr_helper_process.h"
#include "platform/processor_port.h"

struct MainDialogSetup;

class QObject;

class ProcessorSession {
public:
    // `setup` must outlive the session.
    explicit ProcessorSession(const MainDialogSetup& setup) : m_setup(setup) {}
    // Waits for a measurement that runs.
    ~ProcessorSession();
    ProcessorSession(const ProcessorSession&) = delete;
    ProcessorSession& operator=(const ProcessorSession&) = delete;

    // Binds the engine: the injected one, or libCorvane.so from the program folder.
    // False with `failure` saying why; `refusals` lists library files found but not
    // trusted, whether or not another was loaded.
    bool Load(QString* failure, QStringList* refusals);
    // The library was there but refused the dump it was handed.
    bool dumpRefused() const { return m_dumpRefused; }
    // Destroys the engine object and unloads the library; false when none was bound.
    bool Unload();
    // The engine, for the thread the session was made on: waits first for a
    // measurement that runs, so the engine is never called from two threads at once.
    SysInfo* engine();

    // Selects the processor; when the engine could not reach its registers, the
    // message that says so with the reason and remedy on this system. A processor
    // that cannot be read (offline, not one this run can pin to, or refused by the
    // engine) is not detected: selectedReadable() turns false.
    QString Select(int index);
    // Whether the last Select detected its processor; when not, why (one sentence).
    bool selectedReadable() const { return m_readable; }
    const QString& unreadableReason() const { return m_unreadableReason; }

    // From now on Select identifies the processor at once and leaves its clock to
    // MeasureInBackground; false when the engine cannot (it measures in Select).
    bool DeferClock();
    bool clockDeferred() const { return m_clockDeferred; }
    // Measures the clock the last Select left pending, then `describe`s the processor,
    // both on a worker thread; `done` gets the view on `receiver`'s thread.
    void MeasureInBackground(QObject* receiver,
                             std::function<ProcessorView(SysInfo& engine)> describe,
                             std::function<void(ProcessorView view)> done);
    // A measurement runs, or its view has not been handed over yet.
    bool measuring() const { return static_cast<bool>(m_done); }
    // Waits for the measurement and hands its view over now; nothing when none runs.
    void FinishMeasurement();

    // The processor the report's CPUID dump and the dialogs read: the replayed dump
    // (the one of the setup, or KESTRIX_CPU_DUMP), otherwise this machine.
    ProcessorPort& Port();
    // The file of the dump Port() replays; empty when it is this machine.
    std::string DumpPath() const;
    // The number of processor numbers (1 + the highest the system has, online or not).
    int ProcessorCount();
    // Where processor `index`'s values come from: its section of the replayed dump, or
    // this machine and its register devices.
    ValueSource Source(int index);
    Clock& clock() { return m_clock; }

    // The last Select could not reach the registers.
    bool registersUnreachable() const { return m_registersUnreachable; }
    // Whether kestrix-msr-helper may be offered: this machine's registers (not a dump's)
    // cannot be reached, the engine is the library's, it was not asked yet, and it can
    // help: the device is there, or the running kernel has the msr module.
    bool msrHelperOffered() const;
    // Once per session: starts the helper (pkexec asks for the administrator) and binds
    // the engine again, so that it reads the registers through the helper. False with
    // `failure` saying why. `whileWaiting` runs while the authentication is pending.
    bool StartMsrHelper(QString* failure, const std::function<void()>& whileWaiting);

private:
    const MainDialogSetup& m_setup;
    EngineBinding m_module;
    SysInfo* m_engine = nullptr;
    bool m_dumpRefused = false;
    bool m_readable = true;
    QString m_unreadableReason;
    RealClock m_clock;
    std::unique_ptr<ProcessorPort> m_ownPort;
    bool m_registersUnreachable = false;
    bool m_helperAsked = false;
    std::unique_ptr<MsrHelperProcess> m_helper;

    void WaitForWorker();
    void Deliver(unsigned generation);

    bool m_clockDeferred = false;
    std::thread m_worker;
    ProcessorView m_measured;                   // the worker's result, read after the join
    std::function<void(ProcessorView)> m_done;  // set while a view is to be handed over
    unsigned m_generation = 0;                  // which measurement a delivery belongs to
};
