// Start-up FID/VID changes. K7: FID and VID 5 bits, VIDs 0-30 (31 has no voltage).
// K8: the VID may be 0-31; FIDs above 31 are not taken from the command line.
#include "multiplier_switches.h"

#include "multiplier_engine.h"
#include "multiplier_lists.h"

namespace {

constexpr int kMaxFid = 31;
constexpr int kMaxK7Vid = 30;
constexpr int kMaxK8Vid = 31;

bool InRange(int value, int last)
{
    return value >= 0 && value <= last;
}

}  // namespace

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

    if (kind == kFidVidK7) {
        const bool fidStep = InRange(f, kMaxFid) && f != curFid;
        const bool vidStep = InRange(v, kMaxK7Vid) && v != curVid;
        const double current = EngineText(e, SI_MULTIPLIER_CURRENT_TEXT).toDouble();
        // A lower multiplier goes first, so the voltage drops only once the clock has.
        const bool fidFirst = InRange(f, kMaxFid) && K7FidMultiplier(f) < current;
        if (fidFirst && fidStep) e.SetInteger(SI_FID_SET, f);
        if (vidStep) e.SetInteger(SI_VID_SET, v);
        if (!fidFirst && fidStep) e.SetInteger(SI_FID_SET, f);
        return true;
    }

    const bool vidStep = InRange(v, kMaxK8Vid) && v != curVid;
    if (f >= curFid) {
        if (vidStep) e.SetInteger(SI_VID_SET, v);
        if (InRange(f, kMaxFid) && f != curFid) e.SetInteger(SI_FID_SET, f);
    } else {
        if (InRange(f, kMaxFid)) e.SetInteger(SI_FID_SET, f);
        if (vidStep) e.SetInteger(SI_VID_SET, v);
    }
    return true;
}
