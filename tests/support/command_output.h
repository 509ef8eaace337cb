// The output of a shell command, for tests that compare with the system's own tools.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

// What `command` prints on standard output (and standard error when `withErrors`, for
// tools such as perf stat that report there); nullopt when it does not run or fails.
inline std::optional<std::string> CommandOutput(const std::string& command, bool withErrors = false)
{
    FILE* pipe = ::popen((command + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    if (::pclose(pipe) != 0) return std::nullopt;
    return text;
}
