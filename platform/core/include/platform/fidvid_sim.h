// A simulated AMD K7/K8 frequency/voltage controller for replayed processors.
// A write to the control register shows up in the status register after a few
// reads that report the change as pending.
#pragma once

#include <cstdint>

class SimulatedFidVid {
public:
    // kind 7 (K7) or 8 (K8); `status` is the initial status register value.
    SimulatedFidVid(int kind, uint64_t status);

    // Returns true when `index` is one of the controller's registers.
    bool Read(uint32_t index, uint64_t* value);
    bool Write(uint32_t index, uint64_t value);

    int kind() const { return kind_; }
    int writes() const { return writes_; }

private:
    int kind_;
    uint64_t status_;
    uint64_t control_ = 0;
    int pendingReads_ = 0;
    int writes_ = 0;
};
