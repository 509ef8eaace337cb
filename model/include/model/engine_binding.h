// Binding the engine library at run time: dlopen, the two entry points by name,
// and the one engine object the main window keeps for the whole run.
#pragma once

#include <string>
#include <vector>

#include "corvane/sysinfo.h"

struct CpuDump;

// Where the library is looked for, in order: the program's folder, the engine's private
// folder of an installed layout beside it (<dir>/../lib/kestrix, or the multiarch
// lib/<triplet>/kestrix when installed to /usr), then the system's library
// folders. Always full paths: never the current directory. A file is loaded only when
// it passes the trust rule (LibraryDistrust). Paths are the bytes the system names
// the files by.
std::vector<std::string> EngineLibraryCandidates(const std::string& programDir);

class EngineBinding {
public:
    enum class Failure { None, Library, EntryPoint, Engine };

    EngineBinding() = default;
    ~EngineBinding();
    EngineBinding(const EngineBinding&) = delete;
    EngineBinding& operator=(const EngineBinding&) = delete;

    // Loads the library, looks up CreateSysInfo and DestroySysInfo and creates the
    // engine object. False (and nothing bound) when any of it fails. With a dump, the
    // engine object is made to replay exactly that content (see DumpHandoff).
    bool Load(const std::string& programDir, const CpuDump* dump = nullptr);
    // DestroySysInfo, then the library is unloaded. False when nothing was bound.
    bool Unload();

    SysInfo* engine() const { return m_engine; }
    bool bound() const { return m_module != nullptr; }
    Failure failure() const { return m_failure; }
    // The file that was loaded.
    const std::string& libraryPath() const { return m_libraryPath; }
    // Library files found but not loaded, each "<path>: <reason>".
    const std::vector<std::string>& refusals() const { return m_refusals; }

private:
    void* m_module = nullptr;
    SysInfo* m_engine = nullptr;
    DestroySysInfoFn m_destroy = nullptr;
    Failure m_failure = Failure::None;
    std::string m_libraryPath;
    std::vector<std::string> m_refusals;
};
