// A processor with a fake register file, for the multiplier and bus decoding tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cpu_context.h"
#include "engine_env.h"
#include "platform/clock.h"
#include "platform/processor_port.h"

// Answers register reads from a map and records every index asked for.
class FakeMsrPort final : public ProcessorPort {
public:
    std::map<uint32_t, uint64_t> registers;
    std::vector<uint32_t> reads;

    bool HasCpuidInstruction() override { return true; }
    CpuidRegs Cpuid(uint32_t, uint32_t) override { return {}; }
    uint64_t ReadTsc() override { return 0; }
    bool SetThreadAffinity(uint32_t, SavedAffinity*) override { return false; }
    void RestoreThreadAffinity(const SavedAffinity&) override {}
    int ProcessorCount() override { return 1; }
    int ProcessorArchitecture() override { return 0; }
    int ProcessorLevel() override { return 6; }
    bool OpenMsrDevice() override { return true; }
    void CloseMsrDevice() override {}
    bool ReadMsr(uint32_t index, uint64_t* value) override
    {
        reads.push_back(index);
        const auto it = registers.find(index);
        if (it == registers.end()) return false;
        *value = it->second;
        return true;
    }
    bool WriteMsr(uint32_t, uint64_t) override { return false; }
};

// What selects the register rows and the decoding.
struct CpuId {
    int vendor;
    int family;
    int model;
    int stepping;
    int ratioClass;
    int familyEx = -1;
};

inline constexpr int kIntel = 1;
inline constexpr int kAmd = 2;
inline constexpr int kTransmeta = 3;
inline constexpr int kCyrix = 4;
inline constexpr int kIdt = 5;

struct RatioRig {
    FakeMsrPort port;
    FakeClock clock;
    DriverState driver{1, kOpenDriverHandle};
    EngineEnv env{port, clock, driver};
    CpuContext ctx{};

    RatioRig() { ctx.Reset(1); ctx.hasMsr = 1; }
    explicit RatioRig(const CpuId& id) : RatioRig()
    {
        ctx.vendorCode = id.vendor;
        ctx.family = id.family;
        ctx.model = id.model;
        ctx.stepping = id.stepping;
        ctx.ratioClass = id.ratioClass;
        ctx.familyEx = id.familyEx;
    }
    RatioRig(const RatioRig&) = delete;
    RatioRig& operator=(const RatioRig&) = delete;
};

// A value as GetText shows a real: "%4.2f".
inline std::string Text(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%4.2f", value);
    return text;
}

// Register 0x2A (and the VIA power-on register): ratio code in bits 25-22, its
// extension in bit 27, the bus code in bits 19-18.
inline uint64_t PowerOn(uint32_t ratioCode, uint32_t busCode, bool extended = false)
{
    return (ratioCode << 22) | (busCode << 18) | (extended ? 1u << 27 : 0u);
}
