// The few engine reads the multiplier tools make, as plain values.
#pragma once

#include <QString>
#include <cstdint>

#include "corvane/sysinfo.h"
#include "model/engine_text.h"

// Reads the status register again (GetInteger 0x1200).
inline void RefreshFidVid(SysInfo& engine)
{
    int unused = 0;
    engine.GetInteger(SI_FIDVID_READ, &unused);
}
