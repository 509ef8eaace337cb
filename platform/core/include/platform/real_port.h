// The processor port of this machine: CPUID and RDTSC executed directly,
// affinity through pthread_setaffinity_np, registers through /dev/cpu/N/msr, or through
// kestrix-msr-helper when the program started it and the device cannot be opened.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/msr_helper_protocol.h"
#include "platform/processor_port.h"

class RealProcessorPort final : public ProcessorPort {
public:
    // `sysCpuFolder` holds the kernel's processor lists "online" and "present".
    explicit RealProcessorPort(std::string sysCpuFolder = "/sys/devices/system/cpu");
    ~RealProcessorPort() override;

    bool HasCpuidInstruction() override;
    CpuidRegs Cpuid(uint32_t leaf, uint32_t subleaf) override;
    uint64_t ReadTsc() override;
    bool SetThreadAffinity(const CpuSet& processors, SavedAffinity* previous) override;
    void RestoreThreadAffinity(const SavedAffinity& previous) override;
    int ProcessorCount() override;
    CpuSet PresentProcessors() override;
    CpuSet OnlineProcessors() override;
    int ProcessorArchitecture() override;
    int ProcessorLevel() override;
    bool OpenMsrDevice() override;
    void CloseMsrDevice() override;
    bool ReadMsr(uint32_t index, uint64_t* value) override;
    bool WriteMsr(uint32_t index, uint64_t value) override;

private:
    int DeviceFor(int cpu);
    bool LoadModule();
    bool OpenHelper();

    std::string sysCpuFolder_;
    bool deviceAvailable_ = false;
    std::map<int, int> fds_;  // processor -> open msr device
    std::unique_ptr<MsrHelperChannel> helper_;
    // Process-wide: the msr module is loaded at most once per process, and unloaded
    // only when this process loaded it. The engine is driven from one thread.
    inline static bool moduleLoadTried_ = false;
    inline static bool loadedModule_ = false;
};
