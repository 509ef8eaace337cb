#include "engine_binding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QFile>

#ifndef CORVANE_INSTALL_LIBDIR
#define CORVANE_INSTALL_LIBDIR "lib"
#endif

namespace {

void* OpenLibrary(const QString& path)
{
    return dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

QStringList EngineLibraryCandidates(const QString& programDir)
{
    const QString name = QString::fromLatin1(kCorvaneLibraryName);
    QStringList candidates;
    // Only an absolute folder: a relative one would be resolved against the
    // current directory.
    if (programDir.startsWith(QLatin1Char('/'))) {
        candidates << programDir + QLatin1Char('/') + name;
        candidates << programDir + QStringLiteral("/../") +
                          QString::fromLatin1(CORVANE_INSTALL_LIBDIR) + QLatin1Char('/') + name;
    }
    candidates << name;
    return candidates;
}

EngineBinding::~EngineBinding()
{
    Unload();
}

bool EngineBinding::Load(const QString& programDir)
{
    Unload();
    m_failure = Failure::Library;
    void* module = nullptr;
    for (const QString& candidate : EngineLibraryCandidates(programDir)) {
        const bool bare = !candidate.contains(QLatin1Char('/'));
        if (!bare && ::access(QFile::encodeName(candidate).constData(), F_OK) != 0) continue;
        module = OpenLibrary(candidate);
        if (module) {
            m_libraryPath = candidate;
            break;
        }
    }
    if (!module) return false;

    auto create = reinterpret_cast<CreateSysInfoFn>(dlsym(module, kCreateSysInfoName));
    auto destroy = reinterpret_cast<DestroySysInfoFn>(dlsym(module, kDestroySysInfoName));
    if (!create || !destroy) {
        m_failure = Failure::EntryPoint;
        dlclose(module);
        return false;
    }
    SysInfo* engine = create();
    if (!engine) {
        m_failure = Failure::Engine;
        dlclose(module);
        return false;
    }
    m_module = module;
    m_engine = engine;
    m_destroy = destroy;
    m_failure = Failure::None;
    return true;
}

bool EngineBinding::Unload()
{
    if (!m_module) return false;
    m_destroy(m_engine);
    dlclose(m_module);
    m_module = nullptr;
    m_engine = nullptr;
    m_destroy = nullptr;
    return true;
}
