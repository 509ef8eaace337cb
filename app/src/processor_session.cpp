#include "processor_session.h"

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
    int out = 0;
    m_engine->GetInteger(SI_SELECT_CPU + static_cast<uint32_t>(index), &out);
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

std::string ProcessorSession::DumpPath() const
{
    if (m_setup.port) return {};
    if (m_setup.dump) return m_setup.dump->path;
    const char* dumpPath = std::getenv(kCpuDumpEnv);
    return dumpPath ? dumpPath : "";
}

int ProcessorSession::ProcessorCount()
{
    return Port().ProcessorCount();
}
