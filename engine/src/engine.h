// The engine object behind the SysInfo interface.
#pragma once

#include <memory>

#include "corvane/sysinfo.h"
#include "cpu_context.h"
#include "detect.h"
#include "engine_env.h"

class Engine final : public SysInfo {
public:
    Engine(ProcessorPort& port, Clock& clock, DriverState& driver);
    // Releases the register driver when a detection ran, then the context.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const char* GetText(uint32_t id, char* buffer) override;
    int GetString(uint32_t id, char* buffer) override;
    int GetInteger(uint32_t id, int* out) override;
    int SetInteger(uint32_t id, int value) override;

    // The context of the last detection, or null before the first one.
    const CpuContext* context() const { return ctx_.get(); }

private:
    static bool InPropertyRange(uint32_t id) { return id >= 0x1000 && id < 0x1FFF; }
    // Detection on processor `cpu`; false when it was refused.
    bool Select(int cpu, PinFailure onPinFailure);

    EngineEnv env_;
    std::unique_ptr<CpuContext> ctx_;
    bool deferClock_ = false;    // selects leave the clock to SI_MEASURE_CLOCK
    bool clockPending_ = false;  // the last select left the clock pending
};
