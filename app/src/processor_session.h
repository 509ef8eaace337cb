// The engine and the processor the main window describes: the bound engine library
// (or an engine the caller injected) and the port the report, the dialogs and the
// clock read (the dump this run replays, or this machine).
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "model/engine_binding.h"
#include "platform/clock.h"
#include "platform/processor_port.h"

struct MainDialogSetup;

class ProcessorSession {
public:
    // `setup` must outlive the session.
    explicit ProcessorSession(const MainDialogSetup& setup) : m_setup(setup) {}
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
    SysInfo* engine() const { return m_engine; }

    // Selects the processor; when the engine could not reach its registers, the
    // message that says so with the reason and remedy on this system.
    QString Select(int index);

    // The processor the report's CPUID dump and the dialogs read: the replayed dump
    // (the one of the setup, or KESTRIX_CPU_DUMP), otherwise this machine.
    ProcessorPort& Port();
    // The file of the dump Port() replays; empty when it is this machine.
    std::string DumpPath() const;
    int ProcessorCount();
    Clock& clock() { return m_clock; }

private:
    const MainDialogSetup& m_setup;
    EngineBinding m_module;
    SysInfo* m_engine = nullptr;
    bool m_dumpRefused = false;
    RealClock m_clock;
    std::unique_ptr<ProcessorPort> m_ownPort;
};
