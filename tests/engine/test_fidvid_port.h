// A processor port for FID/VID tests: registers go to a simulated controller,
// every access is logged with the affinity in force at that moment.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/fidvid_sim.h"
#include "platform/processor_port.h"

// A read logs the value the simulator returned, or 0 when it did not answer the index; a write
// logs the value requested.
struct MsrAccess {
    bool write;
    uint32_t index;
    uint64_t value;
    uint32_t pinnedMask;  // 0 when the thread was not pinned
};

class FidVidTestPort final : public ProcessorPort {
public:
    explicit FidVidTestPort(SimulatedFidVid& sim) : sim_(sim) {}

    bool HasCpuidInstruction() override { return true; }
    CpuidRegs Cpuid(uint32_t, uint32_t) override { return CpuidRegs{}; }
    uint64_t ReadTsc() override { return 0; }

    // The old mask is handed back through previous so RestoreThreadAffinity can reinstate it.
    // Every requested mask is appended to pinMasks, while restores are only counted.
    bool SetThreadAffinity(uint32_t mask, SavedAffinity* previous) override
    {
        previous->words = {pinnedMask_};
        previous->valid = true;
        pinnedMask_ = mask;
        pinMasks.push_back(mask);
        return true;
    }
    void RestoreThreadAffinity(const SavedAffinity& previous) override
    {
        pinnedMask_ = static_cast<uint32_t>(previous.words.at(0));
        ++restores;
    }

    int ProcessorCount() override { return 1; }
    int ProcessorArchitecture() override { return 0; }
    int ProcessorLevel() override { return 6; }

    bool OpenMsrDevice() override { return true; }
    void CloseMsrDevice() override {}
    bool ReadMsr(uint32_t index, uint64_t* value) override
    {
        *value = 0;
        const bool ok = sim_.Read(index, value);
        // The mask in force at this moment is stored with the access, so a test can tell which
        // processor a read or write was pinned to.
        log.push_back({false, index, *value, pinnedMask_});
        return ok;
    }
    bool WriteMsr(uint32_t index, uint64_t value) override
    {
        // Logged before the simulator decides, so even refused writes appear in the log.
        log.push_back({true, index, value, pinnedMask_});
        return sim_.Write(index, value);
    }

    uint32_t pinnedMask() const { return pinnedMask_; }

    std::vector<MsrAccess> log;
    std::vector<uint32_t> pinMasks;
    int restores = 0;

private:
    SimulatedFidVid& sim_;
    uint32_t pinnedMask_ = 0;
};

// Places hi in bits 63-32 and lo in bits 31-0, so Words(0x000A0A08, 0x00020202) is
// 0x00020202000A0A08.
inline uint64_t Words(uint32_t lo, uint32_t hi)
{
    return (static_cast<uint64_t>(hi) << 32) | lo;
}
