// The processor port of this machine: CPUID and RDTSC executed directly,
// affinity through pthread_setaffinity_np, registers through /dev/cpu/N/msr, the
// online and present processors from sysfs.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/processor_port.h"

// Whether modprobe could load the module `name` for the running kernel, whose modules
// lie in `moduleFolder` (/lib/modules/<release>): false when the folder is missing (a
// container, a kernel without modules) or its modules.dep lists no such module; true
// when it does, or when the list cannot be read (modprobe is then left to tell).
bool KernelModuleListed(const std::string& moduleFolder, std::string_view name);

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

    std::string sysCpuFolder_;
    bool deviceAvailable_ = false;
    std::map<int, int> fds_;  // processor -> open msr device
    // Process-wide: the msr module is loaded at most once per process, and unloaded
    // only when this process loaded it. The engine is driven from one thread.
    inline static bool moduleLoadTried_ = false;
    inline static bool loadedModule_ = false;
};
