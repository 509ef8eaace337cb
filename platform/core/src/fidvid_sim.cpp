/*
 * Simulates the FID/VID control and status registers of a kind 7 or kind 8 processor. A control
 * write that carries a start bit computes a target status from the control word. The status
 * register then reports the pending bit for the configured number of reads, after which it takes
 * that target. Any other index makes Read and Write return false.
 */
#include "platform/fidvid_sim.h"

namespace {

constexpr uint32_t kK7FidMask = 0x1F;
constexpr uint32_t kK8FidMask = 0x3F;
constexpr uint32_t kVidMask = 0x1F;
constexpr unsigned kControlVidShift = 8;
constexpr uint32_t kStartFidChange = 1u << 16;  // K8: FID and VID
constexpr uint32_t kStartK7VidChange = 1u << 17;

uint64_t Words(uint32_t lo, uint32_t hi)
{
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

}  // namespace

SimulatedFidVid::SimulatedFidVid(int kind, uint64_t status)
    : kind_(kind), status_(status), target_(status)
{
    // The control word's low bits hold the FID and bits 8 to 12 the VID, both taken from the
    // status. For example, kind 8 with status lo 0x0A and hi 0x12 gives control 0x120A.
    const uint32_t fidMask = kind_ == 8 ? kK8FidMask : kK7FidMask;
    const uint32_t lo = static_cast<uint32_t>(status);
    const uint32_t hi = static_cast<uint32_t>(status >> 32);
    control_ = (lo & fidMask) | ((hi & kVidMask) << kControlVidShift);
}

uint64_t SimulatedFidVid::StartChange(uint32_t controlLo) const
{
    const bool k8 = kind_ == 8;
    const uint32_t fidMask = k8 ? kK8FidMask : kK7FidMask;
    const uint64_t from = settledStatus();
    // The new status starts from the settled one with the pending bit cleared, so the target never
    // carries it.
    uint32_t lo = static_cast<uint32_t>(from) & ~kPendingBit;
    uint32_t hi = static_cast<uint32_t>(from >> 32);
    const uint32_t newFid = controlLo & fidMask;
    const uint32_t newVid = (controlLo >> kControlVidShift) & kVidMask;
    const bool fidChange = (controlLo & kStartFidChange) != 0;
    // On kind 8 the single start bit changes both FID and VID. On kind 7, bit 16 starts only the
    // FID change and bit 17 only the VID change.
    const bool vidChange = k8 ? fidChange : (controlLo & kStartK7VidChange) != 0;
    if (fidChange) lo = (lo & ~fidMask) | newFid;
    if (vidChange) hi = (hi & ~kVidMask) | newVid;
    return Words(lo, hi);
}

bool SimulatedFidVid::Read(uint32_t index, uint64_t* value)
{
    if (index == kControlIndex) {
        *value = control_;
        return true;
    }
    if (index != kStatusIndex) return false;
    ++statusReads_;
    if (pendingLeft_ == 0) {
        *value = status_;
        return true;
    }
    *value = status_ | kPendingBit;
    // Only a positive count runs down. Any other nonzero count keeps the status pending on every
    // read.
    if (pendingLeft_ > 0 && --pendingLeft_ == 0) status_ = target_;
    return true;
}

bool SimulatedFidVid::Write(uint32_t index, uint64_t value)
{
    // Writes to the status register are accepted and ignored, so the caller sees success.
    if (index == kStatusIndex) return true;  // read-only: the write is dropped
    if (index != kControlIndex) return false;
    ++writes_;
    control_ = value;
    const uint32_t lo = static_cast<uint32_t>(value);
    const uint32_t starts = kind_ == 8 ? kStartFidChange : kStartFidChange | kStartK7VidChange;
    // A control write with no start bit only stores the word and leaves status and target
    // untouched.
    if ((lo & starts) == 0) return true;
    target_ = StartChange(lo);
    if (pendingReads_ == 0) {
        status_ = target_;
        pendingLeft_ = 0;
    } else {
        // If no pending reads are configured, the new status takes effect at once and the next
        // read sees it.
        pendingLeft_ = pendingReads_ < 0 ? kNeverSettles : pendingReads_;
    }
    return true;
}
