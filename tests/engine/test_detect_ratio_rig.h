// A whole engine over a replayed dump, for tests that go through the SysInfo
// operations only. The clock makes a measured clock equal the dump's counter rate,
// and the port lets a test change the processor under the engine's feet.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corvane/sysinfo.h"
#include "engine.h"
#include "platform/clock.h"
#include "platform/cpu_dump.h"
#include "platform/replay_port.h"
#include "support/dump_text.h"

// The tick count moves 1 ms per reading; the high-resolution counter (and so the
// replayed time-stamp counter) is read without time passing. Counter and
// time-stamp readings taken side by side then see the same instant, and a
// measurement gives exactly the simulated rate, however many readings it takes.
class SteppingTickClock final : public Clock {
public:
    uint32_t TickCount() override
    {
        const auto ms = static_cast<uint32_t>(nowNs_ / 1000000);
        nowNs_ += 1000000;
        return ms;
    }
    int64_t PerformanceCounter() override { return nowNs_; }
    int64_t PerformanceFrequency() override { return 1000000000; }
    void Yield() override { ++yields_; }

    int yields() const { return yields_; }

private:
    int64_t nowNs_ = 1000000000;  // a replayed counter reads 0 at time 0
    int yields_ = 0;
};

// The replay port with three knobs: the register device can refuse to open, the
// time-stamp counter can run at a multiple of the dump's rate, and single CPUID
// leaves can be replaced.
class TunableReplayPort final : public ProcessorPort {
public:
    TunableReplayPort(CpuDump dump, Clock& clock) : inner_(std::move(dump), clock) {}

    bool openFails = false;
    int openAttempts = 0;
    double tscScale = 1.0;
    std::map<std::pair<uint32_t, uint32_t>, CpuidRegs> leafOverrides;

    ReplayProcessorPort& inner() { return inner_; }

    bool HasCpuidInstruction() override { return inner_.HasCpuidInstruction(); }
    CpuidRegs Cpuid(uint32_t leaf, uint32_t subleaf) override
    {
        const auto it = leafOverrides.find({leaf, subleaf});
        return it != leafOverrides.end() ? it->second : inner_.Cpuid(leaf, subleaf);
    }
    uint64_t ReadTsc() override
    {
        return static_cast<uint64_t>(static_cast<double>(inner_.ReadTsc()) * tscScale);
    }
    bool SetThreadAffinity(uint32_t mask, SavedAffinity* previous) override
    {
        return inner_.SetThreadAffinity(mask, previous);
    }
    void RestoreThreadAffinity(const SavedAffinity& previous) override
    {
        inner_.RestoreThreadAffinity(previous);
    }
    int ProcessorCount() override { return inner_.ProcessorCount(); }
    int ProcessorArchitecture() override { return inner_.ProcessorArchitecture(); }
    int ProcessorLevel() override { return inner_.ProcessorLevel(); }
    bool OpenMsrDevice() override
    {
        ++openAttempts;
        return !openFails && inner_.OpenMsrDevice();
    }
    void CloseMsrDevice() override { inner_.CloseMsrDevice(); }
    bool ReadMsr(uint32_t index, uint64_t* value) override { return inner_.ReadMsr(index, value); }
    bool WriteMsr(uint32_t index, uint64_t value) override
    {
        return inner_.WriteMsr(index, value);
    }

private:
    ReplayProcessorPort inner_;
};

// Engine, port, clock and driver state of one replayed machine. Set the port's
// knobs before the first Select when they should apply to detection.
class EngineRig {
public:
    explicit EngineRig(const std::string& dumpText)
    {
        CpuDump dump;
        DumpError error;
        parsed_ = ParseCpuDump(dumpText, "fixture", &dump, &error);
        EXPECT_TRUE(parsed_) << error.Text();
        port_ = std::make_unique<TunableReplayPort>(std::move(dump), clock_);
        engine_ = std::make_unique<Engine>(*port_, clock_, driver_);
    }

    bool parsed() const { return parsed_; }
    SysInfo& sysInfo() { return *engine_; }
    TunableReplayPort& port() { return *port_; }
    SteppingTickClock& clock() { return clock_; }
    DriverState& driver() { return driver_; }

    void Select(int cpu)
    {
        int out = -1;
        EXPECT_EQ(engine_->GetInteger(SI_SELECT_CPU + static_cast<uint32_t>(cpu), &out), 0);
        EXPECT_EQ(out, 0);
    }
    std::string String(uint32_t id)
    {
        char buffer[256] = {};
        engine_->GetString(id, buffer);
        return buffer;
    }
    std::string Text(uint32_t id)
    {
        char buffer[256] = {};
        return engine_->GetText(id, buffer);
    }
    int Integer(uint32_t id)
    {
        int out = -12345;
        engine_->GetInteger(id, &out);
        return out;
    }
    uint32_t Word(uint32_t id) { return static_cast<uint32_t>(Integer(id)); }
    int Set(uint32_t id, int value) { return engine_->SetInteger(id, value); }

    // The register as the processor the calling thread runs on holds it now.
    uint64_t Register(uint32_t index)
    {
        uint64_t value = 0;
        port_->inner().ReadMsr(index, &value);
        return value;
    }

private:
    SteppingTickClock clock_;
    DriverState driver_;
    std::unique_ptr<TunableReplayPort> port_;
    std::unique_ptr<Engine> engine_;
    bool parsed_ = false;
};

inline uint64_t RegisterWords(uint32_t lo, uint32_t hi)
{
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

// One replayed processor with a time-stamp counter and model-specific registers,
// described by what detection reads. Intel processors give their caches through
// leaf 2, the others through the extended leaves.
struct Chip {
    struct Leaf {
        uint32_t leaf, eax, ebx, ecx, edx;
    };
    struct Register {
        uint32_t index;
        uint64_t value;
    };

    const char* vendor = "GenuineIntel";
    uint32_t signature = 0;
    uint32_t leaf1Ebx = 0;
    uint32_t leaf2Eax = 0;  // no leaf 2 when 0
    uint32_t leaf2Edx = 0;
    uint32_t maxExtLeaf = 0;  // no extended leaves when 0
    uint32_t ext1Ebx = 0;
    uint32_t l2Ecx = 0;     // leaf 0x80000006 ECX
    uint32_t powerEdx = 0;  // leaf 0x80000007 EDX
    const char* brand = nullptr;
    double tscHz = 0;
    std::vector<Register> msrs = {};
    int fidVid = 0;  // simulated controller: 7, 8, or none
    std::vector<Leaf> extraLeaves = {};

    static constexpr uint32_t kTscMsr = (1u << 4) | (1u << 5);

    void AppendTo(DumpText& d) const
    {
        d.Cpu();
        d.Vendor(vendor, leaf2Eax != 0 ? 2 : 1);
        d.Leaf(1, signature, leaf1Ebx, 0, kTscMsr);
        if (leaf2Eax != 0) d.Leaf(2, leaf2Eax, 0, 0, leaf2Edx);
        if (maxExtLeaf != 0) {
            d.Leaf(0x80000000, maxExtLeaf, 0, 0, 0);
            d.Leaf(0x80000001, signature, ext1Ebx, 0, 0);
            if (brand && maxExtLeaf >= 0x80000004) d.Brand(brand);
            if (maxExtLeaf >= 0x80000006) d.Leaf(0x80000006, 0, 0, l2Ecx, 0);
            if (maxExtLeaf >= 0x80000007) d.Leaf(0x80000007, 0, 0, 0, powerEdx);
        }
        for (const Leaf& l : extraLeaves) d.Leaf(l.leaf, l.eax, l.ebx, l.ecx, l.edx);
        for (const Register& r : msrs) d.Msr(r.index, r.value);
        if (tscHz > 0) d.TscHz(tscHz);
        if (fidVid != 0) d.FidVid(fidVid);
    }
    std::string Dump() const
    {
        DumpText d;
        AppendTo(d);
        return d.str();
    }
};
