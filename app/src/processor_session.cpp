/*
 * Owns the engine and the processor port that the main window reads from. Load binds the engine
 * library or adopts a supplied one, and Select points the engine at a processor and reports when
 * its registers cannot be reached. MeasureInBackground runs the clock measurement on one worker
 * thread and hands the view back on the receiver's thread. A generation counter lets Deliver drop
 * a result once a newer measurement has started or FinishMeasurement has already handed it over.
 * engine(), Unload, DeferClock and MeasureInBackground join the worker first, and StartMsrHelper
 * launches the helper and binds a new engine through it.
 */
#include "processor_session.h"

#include <unistd.h>

#include <QObject>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "main_dialog_setup.h"
#include "model/processor_select.h"
#include "platform/cpu_dump.h"
#include "platform/msr_helper_protocol.h"
#include "platform/msr_hint.h"
#include "platform/msr_module.h"
#include "platform/real_port.h"
#include "platform/replay_port.h"
#include "ui/native_name.h"

ProcessorSession::~ProcessorSession()
{
    // The worker is joined before the unload, so a running measurement never loses its engine.
    WaitForWorker();
    // The engine goes first: it reads through the helper until then.
    m_module.Unload();
    // The helper's descriptor variable is only ever set once a helper has started.
    if (m_helper) unsetenv(kMsrHelperFdEnv);
}

bool ProcessorSession::Load(QString* failure, QStringList* refusals)
{
    // A supplied engine is used as it is and the module stays unbound, so Unload then returns
    // false.
    if (m_setup.engine) {
        m_engine = m_setup.engine;
        return true;
    }
    const bool loaded =
        m_module.Load(m_setup.programDirNative.empty() ? ui::NativeName(m_setup.programDir)
                                                       : m_setup.programDirNative,
                      m_setup.dump.get());
    // Refusals are collected even when the load succeeds.
    for (const std::string& refusal : m_module.refusals()) *refusals << ui::NameText(refusal);
    if (!loaded) {
        // With a dump and an Engine failure, the library did load, so the fault lies with the dump
        // and not with a missing file.
        if (m_setup.dump && m_module.failure() == EngineBinding::Failure::Engine) {
            // The library is there; it refused the content it was handed.
            m_dumpRefused = true;
            *failure = QStringLiteral("%1: the engine library could not replay the dump.")
                           .arg(QString::fromLocal8Bit(m_setup.dump->path.c_str()));
        } else {
            *failure =
                QStringLiteral("Not found \"%1\".").arg(QString::fromLatin1(kCorvaneLibraryName));
            for (const QString& refusal : *refusals)
                *failure += QStringLiteral("\r\nNot loaded: ") + refusal;
        }
        return false;
    }
    m_engine = m_module.engine();
    return true;
}

SysInfo* ProcessorSession::engine()
{
    WaitForWorker();
    return m_engine;
}

bool ProcessorSession::Unload()
{
    WaitForWorker();
    m_done = nullptr;
    m_engine = nullptr;
    return m_module.bound() && m_module.Unload();
}

QString ProcessorSession::Select(int index)
{
    const std::string reason = SelectEngineProcessor(*m_engine, Port(), index);
    m_readable = reason.empty();
    m_unreadableReason =
        m_readable ? QString() : QString::fromStdString(UnreadableProcessorText(index, reason));
    if (!m_readable) return {};
    // The status starts at 1, so only an explicit 0 from the engine counts as unreachable
    // registers.
    int status = 1;
    m_engine->GetInteger(SI_DRIVER_STATUS, &status);
    m_registersUnreachable = status == 0;
    if (status != 0) return {};
    const std::string folder = m_setup.msrDeviceFolder.isEmpty()
                                   ? std::string(kMsrDeviceFolder)
                                   : m_setup.msrDeviceFolder.toStdString();
    // The hint is built for processor 0's device in the folder.
    return QStringLiteral("LoadDriver failure!\r\n") +
           QString::fromStdString(MsrAccessHint(folder, 0));
}

bool ProcessorSession::DeferClock()
{
    WaitForWorker();
    // Deferral counts only when the engine accepts it with 0; without an engine it stays off.
    m_clockDeferred = m_engine && m_engine->SetInteger(SI_DEFER_CLOCK, 1) == 0;
    return m_clockDeferred;
}

void ProcessorSession::MeasureInBackground(QObject* receiver,
                                           std::function<ProcessorView(SysInfo&)> describe,
                                           std::function<void(ProcessorView)> done)
{
    WaitForWorker();
    // Raising the generation makes any delivery still queued from an earlier worker stale.
    const unsigned generation = ++m_generation;
    m_done = std::move(done);
    SysInfo* engine = m_engine;
    // Until the join, the engine and m_measured are the worker's alone.
    m_worker = std::thread([this, engine, describe = std::move(describe), receiver, generation] {
        int measured = 0;
        engine->GetInteger(SI_MEASURE_CLOCK, &measured);
        // m_measured is written here without a lock; Deliver reads it only after the join.
        m_measured = describe(*engine);
        QMetaObject::invokeMethod(
            receiver, [this, generation] { Deliver(generation); }, Qt::QueuedConnection);
    });
}

void ProcessorSession::FinishMeasurement()
{
    // Hands the view over now, joining the worker. The queued call that follows then finds m_done
    // empty and returns.
    Deliver(m_generation);
}

void ProcessorSession::Deliver(unsigned generation)
{
    // A view handed over early (FinishMeasurement) is not handed over again.
    if (generation != m_generation || !m_done) return;
    WaitForWorker();
    // m_done is cleared before it is called, so a done that starts another measurement installs a
    // fresh one.
    const auto done = std::exchange(m_done, nullptr);
    done(std::move(m_measured));
}

void ProcessorSession::WaitForWorker()
{
    if (m_worker.joinable()) m_worker.join();
}

ProcessorPort& ProcessorSession::Port()
{
    // The order is a supplied port, then the start-up dump, then KESTRIX_CPU_DUMP, then the real
    // hardware. The result is cached, so the variable is read only once.
    if (m_setup.port) return *m_setup.port;
    if (!m_ownPort && m_setup.dump) {
        // The dump read at start: the same processors the engine replays.
        m_ownPort = std::make_unique<ReplayProcessorPort>(*m_setup.dump, m_clock);
    }
    if (!m_ownPort) {
        const char* dumpPath = std::getenv(kCpuDumpEnv);
        if (dumpPath && *dumpPath) {
            CpuDump dump;
            DumpError error;
            if (!LoadCpuDump(dumpPath, &dump, &error)) {
                // Never this machine in place of the dump: a processor without CPUID.
                dump = CpuDump{};
                // A dump that fails to load is replaced by one processor with nothing in it.
                dump.processors.emplace_back();
            }
            m_ownPort = std::make_unique<ReplayProcessorPort>(std::move(dump), m_clock);
        } else {
            m_ownPort = std::make_unique<RealProcessorPort>();
        }
    }
    return *m_ownPort;
}

ValueSource ProcessorSession::Source(int index)
{
    const CpuDump* dump = m_setup.dump.get();
    if (!dump && !m_setup.port) {
        // Only a replay port carries a dump to report as the source.
        if (const auto* replay = dynamic_cast<const ReplayProcessorPort*>(&Port())) {
            dump = &replay->dump();
        }
    }
    return SourceOf(dump, index, m_setup.msrDeviceFolder.toStdString());
}

std::string ProcessorSession::DumpPath() const
{
    if (m_setup.port) return {};
    if (m_setup.dump) return m_setup.dump->path;
    const char* dumpPath = std::getenv(kCpuDumpEnv);
    return dumpPath ? dumpPath : "";
}

int ProcessorSession::ProcessorCount()
{
    ProcessorPort& port = Port();
    // For example, a port count of 4 with present processors up to index 7 gives 8.
    return std::max(port.ProcessorCount(), port.PresentProcessors().Last() + 1);
}

bool ProcessorSession::msrHelperOffered() const
{
    const char* dumpPath = std::getenv(kCpuDumpEnv);
    // The helper is offered only for unreachable registers, only once, and only on real hardware,
    // meaning no supplied engine, no start-up dump and no dump variable.
    if (!m_registersUnreachable || m_helperAsked || m_setup.engine || m_setup.dump ||
        (dumpPath && *dumpPath))
        return false;
    // The helper reads a device that is there, or one the kernel's module gives it.
    const std::string device =
        (m_setup.msrDeviceFolder.isEmpty() ? std::string(kMsrDeviceFolder)
                                           : ui::NativeName(m_setup.msrDeviceFolder)) +
        "/0/msr";
    // F_OK checks only that the device exists; FindMsrModule covers a device the module would add.
    return access(device.c_str(), F_OK) == 0 || FindMsrModule() != MsrModule::Missing;
}

bool ProcessorSession::StartMsrHelper(QString* failure, const std::function<void()>& whileWaiting)
{
    if (!msrHelperOffered()) {
        *failure = QStringLiteral("The registers were already asked for in this session.");
        return false;
    }
    // The flag is set before the attempt, so a failed start still uses up the one offer.
    m_helperAsked = true;
    std::string why;
    std::vector<std::string> command = m_setup.msrHelperCommand;
    if (command.empty()) {
        command =
            MsrHelperCommand(KESTRIX_MSR_HELPER_PATH,
                             m_setup.programDirNative.empty() ? ui::NativeName(m_setup.programDir)
                                                              : m_setup.programDirNative,
                             &why);
    }
    auto helper = std::make_unique<MsrHelperProcess>();
    // An empty command means no helper was found, and why then holds MsrHelperCommand's reason.
    if (command.empty() || !helper->Start(command, &why, whileWaiting)) {
        *failure = QStringLiteral("The registers cannot be read as administrator: %1.")
                       .arg(QString::fromStdString(why));
        return false;
    }
    // The engine is expected to find the helper's descriptor number through this variable; an
    // earlier value is overwritten.
    setenv(kMsrHelperFdEnv, std::to_string(helper->fd()).c_str(), 1);
    m_helper = std::move(helper);
    // A new engine object opens the registers again, through the helper now; it
    // leaves the clock to the worker as the old one did.
    const bool deferred = m_clockDeferred;
    Unload();
    QStringList refusals;
    // If Load fails, m_engine stays null, which OnReadRegisters checks through engine().
    if (!Load(failure, &refusals)) return false;
    if (deferred) DeferClock();
    return true;
}
