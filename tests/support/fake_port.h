// The processor port of the tests. A test configures what it needs (fields and
// callbacks); what it leaves alone is answered by the port behind this one (a
// replayed dump, this machine) when there is one, otherwise by a plain processor:
// CPUID present, zero leaves, no time-stamp counter movement, one processor that
// cannot be pinned, a register device that opens but holds no registers.
// Every CPUID request, pin and register access is logged.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/fidvid_sim.h"
#include "platform/processor_port.h"
#include "support/fake_clock.h"

// A CPUID leaf and sub-leaf; a leaf alone means sub-leaf 0.
struct LeafKey {
    // Implicit, so that a plain leaf number keys `leaves`.
    LeafKey(uint32_t leafNumber, uint32_t subleafNumber = 0)
        : leaf(leafNumber), subleaf(subleafNumber)
    {
    }
    uint32_t leaf;
    uint32_t subleaf;
    auto operator<=>(const LeafKey&) const = default;
};

struct MsrAccess {
    bool write;
    uint32_t index;
    uint64_t value;  // as read (0 on a fault) or as written
    int pinnedCpu;   // the processor the thread was pinned to; -1 when not pinned
};

class FakePort final : public ProcessorPort {
public:
    FakePort() = default;
    explicit FakePort(ProcessorPort& behind) : behind_(&behind) {}

    // ---- CPUID -------------------------------------------------------------------
    std::optional<bool> hasCpuid;
    // Answers by leaf and sub-leaf; they win over the port behind.
    std::map<LeafKey, CpuidRegs> leaves;
    // Sees every answer (from `leaves`, the port behind or zeros) and may change it.
    std::function<CpuidRegs(uint32_t leaf, uint32_t subleaf, CpuidRegs answer)> onCpuid;
    std::vector<std::pair<uint32_t, uint32_t>> cpuidLog;  // leaf, sub-leaf

    long CpuidCalls() const { return static_cast<long>(cpuidLog.size()); }
    long CpuidCalls(uint32_t leaf) const
    {
        long n = 0;
        for (const auto& [l, s] : cpuidLog) n += l == leaf ? 1 : 0;
        return n;
    }
    std::set<uint32_t> LeavesAsked() const
    {
        std::set<uint32_t> asked;
        for (const auto& [l, s] : cpuidLog) asked.insert(l);
        return asked;
    }
    long CallsWithNonZeroSubleaf() const
    {
        long n = 0;
        for (const auto& [l, s] : cpuidLog) n += s != 0 ? 1 : 0;
        return n;
    }

    // ---- time-stamp counter --------------------------------------------------------
    // In order of precedence: a script of readings (0 once it runs out), the time of
    // a fake clock times a rate, the port behind, a counter that moves `tscStep` per
    // reading. `tscScale` multiplies what the port behind reads.
    std::vector<uint64_t> tscScript;
    uint64_t tscStep = 0;
    double tscScale = 1.0;
    // The clock's time at each reading while the counter follows a clock.
    std::vector<int64_t> tscReadAtNs;

    void FollowClock(FakeClock& clock, uint64_t ticksPerNs)
    {
        followed_ = &clock;
        ticksPerNs_ = ticksPerNs;
    }
    std::size_t TscReadsLeft() const { return tscScript.size() - tscNext_; }

    // ---- processors and pinning -------------------------------------------------------
    enum class Pinning {
        kRefused,      // no set can be pinned
        kAnySet,       // every set but the empty one is taken
        kWithinCount,  // the lowest processor of the set must exist
    };
    Pinning pinning = Pinning::kRefused;  // without a port behind
    std::optional<int> processorCount;    // default: the port behind's, else 1
    std::optional<int> processorLevel;    // default: the port behind's, else 6
    // Processors the system has but keeps offline: listed as present, not online, and
    // never pinned (also not by the port behind).
    CpuSet offline;
    int pinAttempts = 0;
    int restores = 0;
    std::vector<int> pinCpus;  // the (lowest) processor of each set pinned, in order

    int pins() const { return static_cast<int>(pinCpus.size()); }
    // The processor the thread is pinned to; -1 when not pinned.
    int pinnedCpu() const { return pinnedCpu_; }

    // ---- model-specific registers ----------------------------------------------------
    // Access goes to the simulated controller first, then to `registers`, then to the
    // port behind. Without one, a register not in `registers` faults: it reads as zero
    // and a write to it fails.
    bool msrOpens = true;
    int opens = 0;
    int closes = 0;
    std::map<uint32_t, uint64_t> registers;
    SimulatedFidVid* fidVid = nullptr;
    std::vector<MsrAccess> log;

    std::vector<uint32_t> ReadIndices() const
    {
        std::vector<uint32_t> read;
        for (const MsrAccess& a : log)
            if (!a.write) read.push_back(a.index);
        return read;
    }
    std::vector<MsrAccess> Writes() const
    {
        std::vector<MsrAccess> written;
        for (const MsrAccess& a : log)
            if (a.write) written.push_back(a);
        return written;
    }

    // ---- ProcessorPort ----------------------------------------------------------------
    bool HasCpuidInstruction() override
    {
        if (hasCpuid) return *hasCpuid;
        return behind_ ? behind_->HasCpuidInstruction() : true;
    }
    CpuidRegs Cpuid(uint32_t leaf, uint32_t subleaf) override
    {
        cpuidLog.emplace_back(leaf, subleaf);
        CpuidRegs answer{};
        const auto it = leaves.find({leaf, subleaf});
        if (it != leaves.end())
            answer = it->second;
        else if (behind_)
            answer = behind_->Cpuid(leaf, subleaf);
        return onCpuid ? onCpuid(leaf, subleaf, answer) : answer;
    }
    uint64_t ReadTsc() override
    {
        if (!tscScript.empty()) return tscNext_ < tscScript.size() ? tscScript[tscNext_++] : 0;
        if (followed_) {
            tscReadAtNs.push_back(followed_->NowNs());
            return static_cast<uint64_t>(followed_->NowNs()) * ticksPerNs_;
        }
        if (behind_) {
            const uint64_t value = behind_->ReadTsc();
            if (tscScale == 1.0) return value;
            return static_cast<uint64_t>(static_cast<double>(value) * tscScale);
        }
        tsc_ += tscStep;
        return tsc_;
    }
    bool TscReadable() override { return behind_ ? behind_->TscReadable() : true; }

    bool SetThreadAffinity(const CpuSet& processors, SavedAffinity* previous) override
    {
        ++pinAttempts;
        SavedAffinity saved;
        bool pinned = false;
        const int first = processors.First();
        if (offline.Contains(first)) {
            pinned = false;
        } else if (behind_) {
            pinned = behind_->SetThreadAffinity(processors, &saved);
        } else if ((pinning == Pinning::kAnySet && first >= 0) ||
                   (pinning == Pinning::kWithinCount && first >= 0 &&
                    first < ProcessorCount() + offline.Count())) {
            saved.processors = CpuSet::Of(pinnedCpu_);
            saved.valid = true;
            pinned = true;
        }
        if (pinned) {
            cpuStack_.push_back(pinnedCpu_);
            pinnedCpu_ = first;
            pinCpus.push_back(first);
        }
        if (previous) *previous = pinned ? saved : SavedAffinity{};
        return pinned;
    }
    void RestoreThreadAffinity(const SavedAffinity& previous) override
    {
        ++restores;
        if (behind_) behind_->RestoreThreadAffinity(previous);
        if (!previous.valid || cpuStack_.empty()) return;
        pinnedCpu_ = cpuStack_.back();
        cpuStack_.pop_back();
    }
    int ProcessorCount() override
    {
        if (processorCount) return *processorCount;
        return (behind_ ? behind_->ProcessorCount() : 1) - offline.Count();
    }
    CpuSet PresentProcessors() override
    {
        CpuSet present = behind_ ? behind_->PresentProcessors() : CpuSet::FirstN(ProcessorCount());
        for (int cpu : offline.Members()) present.Add(cpu);
        return present;
    }
    CpuSet OnlineProcessors() override
    {
        CpuSet online = PresentProcessors();
        for (int cpu : offline.Members()) online.Remove(cpu);
        return online;
    }
    int ProcessorArchitecture() override { return behind_ ? behind_->ProcessorArchitecture() : 0; }
    int ProcessorLevel() override
    {
        if (processorLevel) return *processorLevel;
        return behind_ ? behind_->ProcessorLevel() : 6;
    }

    bool OpenMsrDevice() override
    {
        ++opens;
        if (!msrOpens) return false;
        return behind_ ? behind_->OpenMsrDevice() : true;
    }
    void CloseMsrDevice() override
    {
        ++closes;
        if (behind_) behind_->CloseMsrDevice();
    }
    bool ReadMsr(uint32_t index, uint64_t* value) override
    {
        *value = 0;
        bool ok = false;
        if (fidVid && fidVid->Read(index, value)) {
            ok = true;
        } else if (const auto it = registers.find(index); it != registers.end()) {
            *value = it->second;
            ok = true;
        } else if (behind_) {
            ok = behind_->ReadMsr(index, value);
        }
        if (!ok) *value = 0;
        log.push_back({false, index, *value, pinnedCpu_});
        return ok;
    }
    bool WriteMsr(uint32_t index, uint64_t value) override
    {
        log.push_back({true, index, value, pinnedCpu_});
        if (fidVid && fidVid->Write(index, value)) return true;
        if (const auto it = registers.find(index); it != registers.end()) {
            it->second = value;
            return true;
        }
        return behind_ ? behind_->WriteMsr(index, value) : false;
    }

private:
    ProcessorPort* behind_ = nullptr;
    FakeClock* followed_ = nullptr;
    uint64_t ticksPerNs_ = 0;
    std::size_t tscNext_ = 0;
    uint64_t tsc_ = 0;
    int pinnedCpu_ = -1;
    std::vector<int> cpuStack_;  // the processor before each pin, for its restore
};
