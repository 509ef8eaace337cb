// What every fuzz target's driver shares: a scratch folder for the file-based entries and
// turning a broken invariant into a crash libFuzzer records.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder for this process: in $TMPDIR when set, else in /dev/shm when it is there
// so the writes stay in memory. Removed when the process ends normally.
inline std::string FuzzMakeScratchFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/dev/shm";
    if (access(base.c_str(), W_OK) != 0) base = "/tmp";
    std::string pattern = base + "/kestrix-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

inline void FuzzRemoveScratchFolder(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

inline void FuzzReport(const std::string& failure)
{
    if (failure.empty()) return;
    std::fprintf(stderr, "==kestrix-fuzz== broken invariant: %s\n", failure.c_str());
    std::abort();
}
