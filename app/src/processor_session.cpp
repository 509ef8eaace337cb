#include "processor_session.h"

#include <algorithm>
#include <cstdlib>

#include "main_dialog_setup.h"
#include "platform/cpu_dump.h"
#include "platform/msr_hint.h"
#include "platform/real_port.h"
#include "platform/replay_port.h"
#include "ui/native_name.h"

bool ProcessorSession::Load(QString* failure, QStringList* refusals)
{
    if (m_setup.engine) {
        m_engine = m_setup.engine;
        return true;
    }
    const bool loaded =
        m_module.Load(m_setup.programDirNative.empty() ? ui::NativeName(m_setup.programDir)
                                                       : m_setup.programDirNative,
                      m_setup.dump.get());
    for (const std::string& refusal : m_module.refusals()) *refusals << ui::NameText(refusal);
    if (!loaded) {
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

bool ProcessorSession::Unload()
{
    m_engine = nullptr;
    return m_module.bound() && m_module.Unload();
}

QString ProcessorSession::Select(int index)
{
    // The select ids (processors 0 to 31) detect wherever the thread runs when it
    // cannot be pinned: only a processor this run can pin to is asked for. The
    // processors past them go through the select by number, which refuses instead.
    ProcessorPort& port = Port();
    const char* reason = nullptr;
    if (!port.PresentProcessors().Contains(index)) {
        reason = "the system has no such processor";
    } else if (!port.OnlineProcessors().Contains(index)) {
        reason = "it is offline";
    } else if (!AffinityGuard(port, index).pinned()) {
        reason = "this program may not run on it";
    } else if (index <= static_cast<int>(SI_SELECT_CPU_LAST - SI_SELECT_CPU)) {
        int out = 0;
        m_engine->GetInteger(SI_SELECT_CPU + static_cast<uint32_t>(index), &out);
    } else if (m_engine->SetInteger(SI_SELECT_CPU_NUMBER, index) != 0) {
        reason = "the engine refused to select it";
    }
    m_readable = reason == nullptr;
    m_unreadableReason = m_readable ? QString()
                                    : QStringLiteral("CPU%1 cannot be read: %2.")
                                          .arg(index + 1)
                                          .arg(QString::fromLatin1(reason));
    if (!m_readable) return {};
    int status = 1;
    m_engine->GetInteger(SI_DRIVER_STATUS, &status);
    if (status != 0) return {};
    const std::string folder = m_setup.msrDeviceFolder.isEmpty()
                                   ? std::string(kMsrDeviceFolder)
                                   : m_setup.msrDeviceFolder.toStdString();
    return QStringLiteral("LoadDriver failure!\r\n") +
           QString::fromStdString(MsrAccessHint(folder, 0));
}

ProcessorPort& ProcessorSession::Port()
{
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
                dump.processors.emplace_back();
            }
            m_ownPort = std::make_unique<ReplayProcessorPort>(std::move(dump), m_clock);
        } else {
            m_ownPort = std::make_unique<RealProcessorPort>();
        }
    }
    return *m_ownPort;
}

int ProcessorSession::ProcessorCount()
{
    ProcessorPort& port = Port();
    return std::max(port.ProcessorCount(), port.PresentProcessors().Last() + 1);
}
