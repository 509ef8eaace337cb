// A processor port that serves a parsed dump instead of the machine.
//
// Each `CPU N:` section is one logical processor, every one online. SetThreadAffinity
// selects the lowest processor of the set (the real thread is not pinned). A section with no
// CPUID leaves is a processor without the CPUID instruction. Leaves that are not
// in the dump answer zeros. The time-stamp counter runs at the section's tsc-hz
// against the given clock; without a rate there is no counter (it reads 0 and
// TscReadable is false): a replay never measures the host.
// Registers: the simulated FID/VID controller first, then the section's msr
// lines (writes are remembered), then zero words. The register device always opens.
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/cpu_dump.h"
#include "platform/fidvid_sim.h"
#include "platform/processor_port.h"

class ReplayProcessorPort final : public ProcessorPort {
public:
    ReplayProcessorPort(CpuDump dump, Clock& clock);
    ~ReplayProcessorPort() override;

    bool HasCpuidInstruction() override;
    CpuidRegs Cpuid(uint32_t leaf, uint32_t subleaf) override;
    uint64_t ReadTsc() override;
    bool TscReadable() override;
    bool SetThreadAffinity(const CpuSet& processors, SavedAffinity* previous) override;
    void RestoreThreadAffinity(const SavedAffinity& previous) override;
    int ProcessorCount() override;
    int ProcessorArchitecture() override;
    int ProcessorLevel() override;
    bool OpenMsrDevice() override;
    void CloseMsrDevice() override;
    bool ReadMsr(uint32_t index, uint64_t* value) override;
    bool WriteMsr(uint32_t index, uint64_t value) override;

    int current() const { return current_; }
    const CpuDump& dump() const { return dump_; }

private:
    DumpProcessor& Current();

    CpuDump dump_;
    Clock& clock_;
    int current_ = 0;
    std::vector<std::unique_ptr<SimulatedFidVid>> fidVid_;  // per processor, may be null
};
