// Reading one engine property as the program shows it. Engine texts are 8-bit
// in the system's code page and fit the 256-byte buffers the engine expects.
#pragma once

#include <QString>
#include <cstdint>

#include "corvane/sysinfo.h"

// GetString of `id` (the text as the engine words it).
inline QString EngineString(SysInfo& engine, uint32_t id)
{
    char buffer[256] = {};
    engine.GetString(id, buffer);
    buffer[sizeof buffer - 1] = '\0';
    return QString::fromLocal8Bit(buffer);
}

// GetText of `id` (negative numbers read as an empty text).
inline QString EngineText(SysInfo& engine, uint32_t id)
{
    char buffer[256] = {};
    const char* text = engine.GetText(id, buffer);
    return QString::fromLocal8Bit(text ? text : "");
}

// GetInteger of `id`; -1 when the engine does not fill the integer.
inline int EngineInteger(SysInfo& engine, uint32_t id)
{
    int value = -1;
    engine.GetInteger(id, &value);
    return value;
}
