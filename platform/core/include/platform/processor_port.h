// The processor port: the only way the engine and the program touch the
// processor. A real port executes instructions on this machine; a replay port
// serves a dump file (see replay_port.h).
#pragma once

#include <cstdint>

#include "platform/cpu_set.h"
#include "platform/cpuid_regs.h"

// A thread affinity saved for restoring; opaque to callers.
struct SavedAffinity {
    CpuSet processors;
    bool valid = false;
};

class ProcessorPort {
public:
    virtual ~ProcessorPort() = default;

    // Whether bit 21 (ID) of the flags register can be flipped, i.e. CPUID exists.
    virtual bool HasCpuidInstruction() = 0;
    // CPUID with EAX = leaf and ECX = subleaf, on the processor the calling
    // thread runs on (or the replayed processor selected by SetThreadAffinity).
    virtual CpuidRegs Cpuid(uint32_t leaf, uint32_t subleaf) = 0;
    // Time-stamp counter.
    virtual uint64_t ReadTsc() = 0;
    // Whether ReadTsc counts at the processor's own rate. A replayed processor whose
    // dump records no rate has no counter: its clock is not known, never the host's.
    virtual bool TscReadable() { return true; }

    // Pins the calling thread to `processors` (any processor numbers, not only the
    // first 32). Stores the previous affinity in *previous (when not null) and returns
    // true on success; on failure (an empty set, processors the system does not have
    // or has offline, or that this process may not use) the thread keeps running where
    // it was and *previous is invalid.
    virtual bool SetThreadAffinity(const CpuSet& processors, SavedAffinity* previous) = 0;
    // Gives the thread an affinity saved by SetThreadAffinity back.
    virtual void RestoreThreadAffinity(const SavedAffinity& previous) = 0;

    // Number of processors the system reports (online logical processors).
    virtual int ProcessorCount() = 0;
    // The logical processors by number that the system has, online or not, and those
    // of them that are online (can run threads). Without offline ones both are
    // processors 0 to ProcessorCount() - 1.
    virtual CpuSet PresentProcessors() { return OnlineProcessors(); }
    virtual CpuSet OnlineProcessors() { return CpuSet::FirstN(ProcessorCount()); }
    // Processor architecture as the system reports it (0 = x86).
    virtual int ProcessorArchitecture() = 0;
    // Processor level (the family of the boot processor: 3, 4, 5, 6, 15 ...).
    virtual int ProcessorLevel() = 0;

    // Model-specific registers of the processor the calling thread runs on.
    // OpenMsrDevice makes register access available (one attempt, cheap);
    // CloseMsrDevice releases what OpenMsrDevice acquired.
    virtual bool OpenMsrDevice() = 0;
    virtual void CloseMsrDevice() = 0;
    virtual bool ReadMsr(uint32_t index, uint64_t* value) = 0;
    virtual bool WriteMsr(uint32_t index, uint64_t value) = 0;
};

// RAII: pins the calling thread to processor `cpu` for its lifetime, then restores
// the old affinity.
class AffinityGuard {
public:
    AffinityGuard(ProcessorPort& port, int cpu) : port_(port)
    {
        pinned_ = port_.SetThreadAffinity(CpuSet::Of(cpu), &saved_);
    }
    ~AffinityGuard()
    {
        if (pinned_) port_.RestoreThreadAffinity(saved_);
    }
    AffinityGuard(const AffinityGuard&) = delete;
    AffinityGuard& operator=(const AffinityGuard&) = delete;
    bool pinned() const { return pinned_; }

private:
    ProcessorPort& port_;
    SavedAffinity saved_;
    bool pinned_ = false;
};
