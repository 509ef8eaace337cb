// Reading one engine property as the program shows it. Engine texts are 8-bit
// in the system's code page (UTF-8 here) and fit the 256-byte buffers the engine
// expects.
#pragma once

#include <cstdint>
#include <string>

#include "corvane/sysinfo.h"

// GetString of `id` (the text as the engine words it).
inline std::string EngineString(SysInfo& engine, uint32_t id)
{
    char buffer[256] = {};
    engine.GetString(id, buffer);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

// GetText of `id` (negative numbers read as an empty text).
inline std::string EngineText(SysInfo& engine, uint32_t id)
{
    char buffer[256] = {};
    const char* text = engine.GetText(id, buffer);
    return text ? text : "";
}

// GetInteger of `id`; -1 when the engine does not fill the integer.
inline int EngineInteger(SysInfo& engine, uint32_t id)
{
    int value = -1;
    engine.GetInteger(id, &value);
    return value;
}
