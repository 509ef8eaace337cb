// A simulated AMD K7/K8 frequency/voltage controller for replayed processors.
// A write to the control register shows up in the status register after a few
// reads that report the change as pending.
//
// Status register (0xC0010042), low word: current FID in bits 4-0 (K7) or 5-0
// (K8), start FID from bit 8, maximum FID from bit 16, change pending in bit 31;
// high word: current VID in bits 4-0, start VID 12-8, maximum VID 20-16.
// Control register (0xC0010041), low word: new FID in bits 5-0, new VID in bits
// 12-8; bit 16 starts an FID change (K7) or an FID/VID change (K8), bit 17 a K7
// VID change. Only the current fields ever change; start and maximum stay.
#pragma once

#include <cstdint>

class SimulatedFidVid {
public:
    static constexpr uint32_t kControlIndex = 0xC0010041;
    static constexpr uint32_t kStatusIndex = 0xC0010042;
    static constexpr uint32_t kPendingBit = 0x80000000u;  // status, low word
    static constexpr int kDefaultPendingReads = 3;
    // SetPendingReads value for a controller that never finishes a change.
    static constexpr int kNeverSettles = -1;

    // kind 7 (K7) or 8 (K8); `status` is the initial status register value. The
    // control register starts out holding the current FID and VID of `status`,
    // as if they had been the last ones requested.
    SimulatedFidVid(int kind, uint64_t status);

    // Returns true when `index` is one of the controller's registers.
    bool Read(uint32_t index, uint64_t* value);
    bool Write(uint32_t index, uint64_t value);

    // How many status reads show the pending bit after each change (0: the
    // change is done at once; kNeverSettles: it never is).
    void SetPendingReads(int reads) { pendingReads_ = reads; }
    // Loads the control register without starting a change.
    void SetControl(uint64_t value) { control_ = value; }

    int kind() const { return kind_; }
    int writes() const { return writes_; }
    int statusReads() const { return statusReads_; }
    // The control register as last written (or loaded).
    uint64_t control() const { return control_; }
    // The status register as it reads when no change is pending.
    uint64_t settledStatus() const { return pendingLeft_ == 0 ? status_ : target_; }

private:
    uint64_t StartChange(uint32_t controlLo) const;

    int kind_;
    uint64_t status_;
    uint64_t target_;  // status once the pending change is done
    uint64_t control_ = 0;
    int pendingReads_ = kDefaultPendingReads;
    int pendingLeft_ = 0;  // kNeverSettles: for ever
    int writes_ = 0;
    int statusReads_ = 0;
};
