/*
 * Answers the SysInfo calls by routing each id. Ids in the property range go to the property table
 * and run against the detected CpuContext. A few special ids start a detection, pick the processor
 * or finish a clock measurement that was put off. The engine's own build texts answer outside the
 * range. The context is created by the first Select and reused by every later one, so property
 * calls fail or give empty text until a Select has run. Setting SI_DEFER_CLOCK makes Select skip
 * the clock and leave clockPending_ for the next SI_MEASURE_CLOCK read.
 */
#include "engine.h"

#include <cstdio>
#include <new>
#include <utility>

#include "detect.h"
#include "fidvid.h"
#include "msr.h"
#include "properties.h"

namespace {

const char kEmpty[] = "";

constexpr const char kEngineBuild[] = "31";
constexpr const char kEngineDate[] = "2003/11/22";
constexpr const char kEngineAuthor[] = "Oriwen";

}  // namespace

Engine::Engine(ProcessorPort& port, Clock& clock, DriverState& driver) : env_{port, clock, driver}
{
    // DriverState is shared by every engine of the process, so each new engine sets driverStatus
    // back to 1 for all of them.
    env_.driver.driverStatus = 1;
}

Engine::~Engine()
{
    // ctx_ exists once any Select has run, even one whose detection was refused, so the driver is
    // released after any selection attempt.
    if (ctx_ && IsNtPlatform()) RemoveDriverService(env_, kServiceName);
}

bool Engine::Select(int cpu, PinFailure onPinFailure)
{
    if (!ctx_) {
        ctx_.reset(new (std::nothrow) CpuContext());
        if (!ctx_) return false;
    }
    const bool detected = Detect(*ctx_, env_, cpu, onPinFailure, !deferClock_);
    // The flag is raised only when the detection succeeded and the clock was deferred; a failed
    // select clears any pending measurement.
    clockPending_ = detected && deferClock_;
    return detected;
}

const char* Engine::GetText(uint32_t id, char* buffer)
{
    if (!InPropertyRange(id) || !ctx_) return kEmpty;
    GetString(id, buffer);
    // Text whose leading number is negative is blanked rather than returned.
    if (LeadingNumber(buffer) < 0.0) buffer[0] = '\0';
    return buffer;
}

int Engine::GetString(uint32_t id, char* buffer)
{
    buffer[0] = '\0';
    if (InPropertyRange(id) && ctx_) {
        const PropertyRow* row = FindProperty(id);
        // A row without a string getter fails, and the buffer stays empty because it was cleared
        // above.
        if (!row || !row->getString) return -1;
        PropertyCall call{*ctx_, env_};
        row->getString(call, buffer);
        return 0;
    }
    // Reached for ids outside the property range, and also for property ids before any Select;
    // those property ids fall to the default and return -1.
    switch (id) {
        case SI_ENGINE_BUILD:
            std::snprintf(buffer, kSysInfoMinBuffer, "%s", kEngineBuild);
            return 0;
        case SI_ENGINE_DATE:
            std::snprintf(buffer, kSysInfoMinBuffer, "%s", kEngineDate);
            return 0;
        case SI_ENGINE_AUTHOR:
            std::snprintf(buffer, kSysInfoMinBuffer, "%s", kEngineAuthor);
            return 0;
        default:
            return -1;
    }
}

int Engine::GetInteger(uint32_t id, int* out)
{
    if (id == SI_DRIVER_STATUS) {
        *out = env_.driver.driverStatus;
        return env_.driver.driverStatus;
    }
    if (id == SI_MEASURE_CLOCK) {
        *out = clockPending_ ? 1 : 0;
        // std::exchange clears the flag and returns its old value, so FinishDetect runs once per
        // deferred select and a second read reports 0.
        if (std::exchange(clockPending_, false) && ctx_) FinishDetect(*ctx_, env_);
        return 0;
    }
    if (id >= SI_SELECT_CPU && id <= SI_SELECT_CPU_LAST) {
        // The offset from SI_SELECT_CPU is the processor number, e.g. SI_SELECT_CPU + 2 selects
        // processor 2; the result is 0 even when the selection was refused.
        Select(static_cast<int>(id - SI_SELECT_CPU), PinFailure::DetectUnpinned);
        *out = 0;
        return 0;
    }
    if (InPropertyRange(id) && ctx_) {
        const PropertyRow* row = FindProperty(id);
        if (!row || !row->getInteger) {
            *out = -1;
            return -1;
        }
        PropertyCall call{*ctx_, env_};
        row->getInteger(call, out);
        return 0;
    }
    *out = -1;
    return -1;
}

int Engine::SetInteger(uint32_t id, int value)
{
    // Unlike the GetInteger range, this select is refused on a pin failure, and that refusal is
    // reported as -1.
    if (id == SI_SELECT_CPU_NUMBER) return Select(value, PinFailure::Refuse) ? 0 : -1;
    if (id == SI_DEFER_CLOCK) {
        deferClock_ = value != 0;
        return 0;
    }
    if (!InPropertyRange(id) || !ctx_) return -1;
    // WriteFidVid silently ignores ids and codes it does not handle, so any id in the range
    // reports 0 here.
    WriteFidVid(*ctx_, env_, id, value);
    return 0;
}
