// One detection context over the fake processor port, with the environment the
// engine's operations take, for tests of the decoders and register readers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "cpu_context.h"
#include "engine_env.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"

// Vendor codes as the detection stores them in CpuContext::vendorCode.
inline constexpr int kIntel = 1;
inline constexpr int kAmd = 2;
inline constexpr int kTransmeta = 3;
inline constexpr int kCyrix = 4;
inline constexpr int kIdt = 5;

// What selects the register rows and the decoding.
struct CpuId {
    int vendor;
    int family;
    int model;
    int stepping;
    int ratioClass;
    int familyEx = -1;
};

// One detection context of a processor with model-specific registers (the port's
// `registers`; the register device is open), for the decoders that take a context
// and the engine's environment.
struct ContextRig {
    FakePort port;
    FakeClock clock;
    DriverState driver{1, kOpenDriverHandle};
    EngineEnv env{port, clock, driver};
    CpuContext ctx{};

    ContextRig()
    {
        ctx.Reset(1);
        ctx.hasMsr = 1;
    }
    explicit ContextRig(const CpuId& id) : ContextRig()
    {
        ctx.vendorCode = id.vendor;
        ctx.family = id.family;
        ctx.model = id.model;
        ctx.stepping = id.stepping;
        ctx.ratioClass = id.ratioClass;
        ctx.familyEx = id.familyEx;
    }
    ContextRig(const ContextRig&) = delete;
    ContextRig& operator=(const ContextRig&) = delete;
};

// A value as GetText shows a real: "%4.2f".
inline std::string Text(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%4.2f", value);
    return text;
}
