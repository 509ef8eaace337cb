/*
 * Loads the engine's shared library from candidate folders, resolves its create and destroy entry
 * points and creates one engine, remembering which stage failed. Unload destroys the engine
 * through the library's own destroy function and then closes the library. Load and the destructor
 * call Unload first, so a binding holds at most one engine.
 */
#include "model/engine_binding.h"

#include <dlfcn.h>

#include <string>
#include <vector>

#include "platform/dump_handoff.h"
#include "platform/library_check.h"

#ifndef CORVANE_INSTALL_LIBDIR
#define CORVANE_INSTALL_LIBDIR "lib/kestrix"
#endif

std::vector<std::string> EngineLibraryCandidates(const std::string& programDir)
{
    return LibraryCandidates(programDir, CORVANE_INSTALL_LIBDIR, kCorvaneLibraryName);
}

EngineBinding::~EngineBinding()
{
    Unload();
}

bool EngineBinding::Load(const std::string& programDir, const CpuDump* dump)
{
    Unload();
    // Starts at Library and moves on as each stage succeeds, so a false return leaves the stage
    // that failed.
    m_failure = Failure::Library;
    m_refusals.clear();
    const LibraryLoad load = LoadTrustedLibrary(EngineLibraryCandidates(programDir));
    m_refusals = load.refusals;
    void* module = load.handle;
    if (!module) return false;
    m_libraryPath = load.path;

    auto create = reinterpret_cast<CreateSysInfoFn>(dlsym(module, kCreateSysInfoName));
    auto destroy = reinterpret_cast<DestroySysInfoFn>(dlsym(module, kDestroySysInfoName));
    if (!create || !destroy) {
        m_failure = Failure::EntryPoint;
        dlclose(module);
        return false;
    }
    SysInfo* engine = nullptr;
    // When a dump is given, the handoff object exists only for the duration of the create call.
    if (dump) {
        const DumpHandoff handoff(*dump);
        engine = create();
    } else {
        engine = create();
    }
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
    // Destroy runs before dlclose because the destroy function's code belongs to the library.
    m_destroy(m_engine);
    dlclose(m_module);
    m_module = nullptr;
    m_engine = nullptr;
    m_destroy = nullptr;
    return true;
}
