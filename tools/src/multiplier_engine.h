// The few engine reads the multiplier tools make, as plain values.
#pragma once

#include <QString>
#include <cstdint>

#include "corvane/sysinfo.h"

// GetInteger of `id`; -1 when the engine does not fill the integer.
inline int FidVidInteger(SysInfo& engine, uint32_t id)
{
    int value = -1;
    engine.GetInteger(id, &value);
    return value;
}

// GetText of `id`.
inline QString FidVidText(SysInfo& engine, uint32_t id)
{
    char buffer[256] = {};
    return QString::fromLatin1(engine.GetText(id, buffer));
}

// Reads the status register again (GetInteger 0x1200).
inline void RefreshFidVid(SysInfo& engine)
{
    int unused = 0;
    engine.GetInteger(SI_FIDVID_READ, &unused);
}
