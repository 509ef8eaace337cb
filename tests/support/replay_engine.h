// An engine object over a replayed dump and a fake clock, for in-process tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine.h"
#include "platform/clock.h"
#include "platform/cpu_dump.h"
#include "platform/replay_port.h"

class ReplayEngine {
public:
    // Parses `dumpText`; a parse failure fails the calling test. Each clock reading
    // advances time by 1 ms so measurement loops end without waiting.
    explicit ReplayEngine(const std::string& dumpText, const std::string& name = "fixture")
        : clock_(1000000)
    {
        CpuDump dump;
        DumpError error;
        parsed_ = ParseCpuDump(dumpText, name, &dump, &error);
        EXPECT_TRUE(parsed_) << error.Text();
        port_ = std::make_unique<ReplayProcessorPort>(std::move(dump), clock_);
        engine_ = std::make_unique<Engine>(*port_, clock_, driver_);
    }
    static std::unique_ptr<ReplayEngine> FromFile(const std::string& path)
    {
        CpuDump dump;
        DumpError error;
        auto e = std::unique_ptr<ReplayEngine>(new ReplayEngine());
        e->parsed_ = LoadCpuDump(path, &dump, &error);
        EXPECT_TRUE(e->parsed_) << error.Text();
        e->port_ = std::make_unique<ReplayProcessorPort>(std::move(dump), e->clock_);
        e->engine_ = std::make_unique<Engine>(*e->port_, e->clock_, e->driver_);
        return e;
    }

    bool parsed() const { return parsed_; }
    Engine& engine() { return *engine_; }
    const CpuContext& ctx() const { return *engine_->context(); }
    FakeClock& clock() { return clock_; }
    ReplayProcessorPort& port() { return *port_; }
    DriverState& driver() { return driver_; }

    void Select(int cpu)
    {
        int out = -1;
        engine_->GetInteger(0x1100 + static_cast<uint32_t>(cpu), &out);
    }
    std::string String(uint32_t id)
    {
        char buffer[256];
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

private:
    ReplayEngine() : clock_(1000000) {}

    FakeClock clock_;
    DriverState driver_;
    std::unique_ptr<ReplayProcessorPort> port_;
    std::unique_ptr<Engine> engine_;
    bool parsed_ = false;
};
