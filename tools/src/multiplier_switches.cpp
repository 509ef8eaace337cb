// Start-up FID/VID changes. A code is applied only when the multiplier dialog offers it
// and allows it: in the kind's list (K7 FID 0-31, VID 0-30 but 15; K8 FID 0-42, VID
// 0-30), the multiplier not above the maximum FID's and the voltage not above the
// maximum VID's.
#include "tools/multiplier_switches.h"

#include "tools/multiplier_engine.h"
#include "tools/multiplier_lists.h"

bool FidVidMenuEnabled(SysInfo* engine)
{
    if (engine == nullptr) return false;
    const int kind = EngineInteger(*engine, SI_FIDVID_KIND);
    if (kind != kFidVidK7 && kind != kFidVidK8) return false;
    return EngineInteger(*engine, SI_DRIVER_STATUS) != 0;
}

bool ApplyCommandLineFidVid(SysInfo* engine, int f, int v)
{
    if (!FidVidMenuEnabled(engine)) return false;
    SysInfo& e = *engine;
    const int kind = EngineInteger(e, SI_FIDVID_KIND);

    RefreshFidVid(e);
    const int curFid = EngineInteger(e, SI_FID_CURRENT);
    const int curVid = EngineInteger(e, SI_VID_CURRENT);
    const bool fidAllowed = FidAllowed(kind, f, EngineInteger(e, SI_FID_MAX));
    const bool vidStep = VidAllowed(kind, v, EngineInteger(e, SI_VID_MAX)) && v != curVid;

    if (kind == kFidVidK7) {
        const bool fidStep = fidAllowed && f != curFid;
        const double current =
            QString::fromLocal8Bit(EngineText(e, SI_MULTIPLIER_CURRENT_TEXT)).toDouble();
        // A lower multiplier goes first, so the voltage drops only once the clock has.
        const bool fidFirst = fidAllowed && K7FidMultiplier(f) < current;
        if (fidFirst && fidStep) e.SetInteger(SI_FID_SET, f);
        if (vidStep) e.SetInteger(SI_VID_SET, v);
        if (!fidFirst && fidStep) e.SetInteger(SI_FID_SET, f);
        return true;
    }

    if (f >= curFid) {
        if (vidStep) e.SetInteger(SI_VID_SET, v);
        if (fidAllowed && f != curFid) e.SetInteger(SI_FID_SET, f);
    } else {
        if (fidAllowed) e.SetInteger(SI_FID_SET, f);
        if (vidStep) e.SetInteger(SI_VID_SET, v);
    }
    return true;
}
