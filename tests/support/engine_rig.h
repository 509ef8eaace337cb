// A whole engine object over a replayed dump behind the fake processor port, for
// in-process tests that go through the SysInfo operations.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "corvane/sysinfo.h"
#include "cpu_context.h"
#include "engine.h"
#include "engine_env.h"
#include "platform/cpu_dump.h"
#include "platform/replay_port.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"

// Engine, fake port, clock and driver state of one replayed machine. The fake port
// stands in front of the replay port of the dump: set its fields before the first
// Select when they should apply to detection. By default every clock reading
// advances time by 1 ms, so measurement loops end without waiting (a measured clock
// comes near the dump's rate); FakeClock::ExactRate() makes it equal that rate.
class EngineRig {
public:
    // Parses `dumpText`; a parse failure fails the calling test.
    explicit EngineRig(const std::string& dumpText, FakeClock clock = FakeClock(1000000),
                       const std::string& name = "fixture")
        : clock_(std::move(clock))
    {
        CpuDump dump;
        DumpError error;
        parsed_ = ParseCpuDump(dumpText, name, &dump, &error);
        EXPECT_TRUE(parsed_) << error.Text();
        Build(std::move(dump));
    }
    static std::unique_ptr<EngineRig> FromFile(const std::string& path,
                                               FakeClock clock = FakeClock(1000000))
    {
        auto rig = std::unique_ptr<EngineRig>(new EngineRig(std::move(clock)));
        CpuDump dump;
        DumpError error;
        rig->parsed_ = LoadCpuDump(path, &dump, &error);
        EXPECT_TRUE(rig->parsed_) << error.Text();
        rig->Build(std::move(dump));
        return rig;
    }
    EngineRig(const EngineRig&) = delete;
    EngineRig& operator=(const EngineRig&) = delete;

    bool parsed() const { return parsed_; }
    Engine& engine() { return *engine_; }
    SysInfo& sysInfo() { return *engine_; }
    const CpuContext& ctx() const { return *engine_->context(); }
    FakeClock& clock() { return clock_; }
    FakePort& port() { return *port_; }
    // The replayed dump behind the fake port.
    ReplayProcessorPort& replayPort() { return *replay_; }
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

    // The register as the processor the calling thread runs on holds it now (read
    // from the replayed dump, past the fake port and its log).
    uint64_t Register(uint32_t index)
    {
        uint64_t value = 0;
        replay_->ReadMsr(index, &value);
        return value;
    }

private:
    explicit EngineRig(FakeClock clock) : clock_(std::move(clock)) {}
    void Build(CpuDump dump)
    {
        replay_ = std::make_unique<ReplayProcessorPort>(std::move(dump), clock_);
        port_ = std::make_unique<FakePort>(*replay_);
        engine_ = std::make_unique<Engine>(*port_, clock_, driver_);
    }

    FakeClock clock_;
    DriverState driver_;
    std::unique_ptr<ReplayProcessorPort> replay_;
    std::unique_ptr<FakePort> port_;
    std::unique_ptr<Engine> engine_;
    bool parsed_ = false;
};
