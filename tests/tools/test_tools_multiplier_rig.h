// Replayed AMD processors with the simulated frequency/voltage controller, an engine
// wrapper that records every change asked of it, and a program context over both.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "corvane/sysinfo.h"
#include "support/dump_text.h"
#include "support/engine_rig.h"
#include "support/fake_program_context.h"
#include "support/register_words.h"

namespace multiplier_test {

constexpr uint32_t kControl = 0xC0010041;
constexpr uint32_t kStatus = 0xC0010042;

// Leaf 0x80000007 EDX: FID control (bit 1) and VID control (bit 2).
constexpr uint32_t kFidVidControl = (1u << 1) | (1u << 2);

// Mobile Athlon 64 (ClawHammer, brand id 2), FID/VID control, 1600 MHz.
inline std::string K8Dump(uint32_t statusLo, uint32_t statusHi)
{
    DumpText d;
    d.Cpu()
        .Vendor("AuthenticAMD", 1)
        .Leaf(1, 0xF48, 0, 0, kTscMsr)
        .Leaf(0x80000000, 0x80000007, 0, 0, 0)
        .Leaf(0x80000001, 0xF48, 0x200, 0, 0)
        .Leaf(0x80000006, 0, 0, 0x04008140, 0)
        .Leaf(0x80000007, 0, 0, 0, kFidVidControl)
        .Msr(0xC0010015, 0x0A000000)
        .Msr(kStatus, Words(statusLo, statusHi))
        .TscHz(1600e6)
        .FidVid(8);
    return d.str();
}

// Mobile Athlon XP-M (Thoroughbred, family 6 model 8), FID/VID control, 900 MHz.
// Without the control bits the same processor is a desktop Athlon XP.
inline std::string K7Dump(uint32_t statusLo, uint32_t statusHi, bool control = true)
{
    DumpText d;
    d.Cpu()
        .Vendor("AuthenticAMD", 1)
        .Leaf(1, 0x681, 0, 0, kTscMsr)
        .Leaf(0x80000000, 0x80000007, 0, 0, 0)
        .Leaf(0x80000001, 0x681, 0, 0, 0)
        .Leaf(0x80000006, 0, 0, 0x01008140, 0)
        .Leaf(0x80000007, 0, 0, 0, control ? kFidVidControl : 0)
        .Msr(0xC0010015, 0x0A000010)
        .Msr(kStatus, Words(statusLo, statusHi))
        .TscHz(900e6);
    if (control) d.FidVid(7);
    return d.str();
}

// Pentium III (Coppermine): no FID/VID control at all.
inline std::string IntelDump()
{
    DumpText d;
    d.Cpu().Vendor("GenuineIntel", 1).Leaf(1, 0x686, 0, 0, kTscMsr).TscHz(800e6);
    return d.str();
}

// The examples' status registers: K8 at FID 8 (8.0), start and maximum FID 10 (9.0),
// all VIDs 2 (1.500 V); K7 at FID 12 (9.0), maximum FID 19 (20.0), VID 12 (1.400 V),
// maximum VID 9 (1.550 V).
constexpr uint32_t kK8Lo = 0x000A0A08;
constexpr uint32_t kK8Hi = 0x00020202;
constexpr uint32_t kK7Lo = 0x00130C0C;
constexpr uint32_t kK7Hi = 0x00090C0C;

struct SetCall {
    uint32_t id;
    int value;
    bool operator==(const SetCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SetCall& call)
{
    return out << (call.id == SI_FID_SET   ? "FID "
                   : call.id == SI_VID_SET ? "VID "
                                           : "id ")
               << call.value;
}

// Passes everything to the engine and remembers each SetInteger.
class RecordingSysInfo final : public SysInfo {
public:
    explicit RecordingSysInfo(SysInfo& inner) : inner_(inner) {}

    const char* GetText(uint32_t id, char* buffer) override { return inner_.GetText(id, buffer); }
    int GetString(uint32_t id, char* buffer) override { return inner_.GetString(id, buffer); }
    int GetInteger(uint32_t id, int* out) override { return inner_.GetInteger(id, out); }
    int SetInteger(uint32_t id, int value) override
    {
        sets.push_back({id, value});
        return inner_.SetInteger(id, value);
    }

    std::vector<SetCall> sets;

private:
    SysInfo& inner_;
};

// A program context whose engine records the changes.
class RecordingContext : public FakeProgramContext {
public:
    explicit RecordingContext(const std::string& dump)
        : FakeProgramContext(dump), recorder(replay().engine())
    {
    }
    SysInfo* engine() override { return &recorder; }

    // The control register as last written; the status register as it now reads.
    uint64_t Control() { return Register(kControl); }
    uint64_t Status() { return Register(kStatus); }

    RecordingSysInfo recorder;

private:
    uint64_t Register(uint32_t index)
    {
        uint64_t value = 0;
        EXPECT_TRUE(replay().port().ReadMsr(index, &value));
        return value;
    }
};

}  // namespace multiplier_test
