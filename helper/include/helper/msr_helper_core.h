// The request loop of kestrix-msr-helper. The installed helper serves /dev/cpu with the
// processors' own CPUID; tests build the same core over a simulated device folder.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "helper/msr_whitelist.h"

// CPUID of one processor; false when that processor cannot run the calling thread.
class HelperCpuidSource {
public:
    virtual ~HelperCpuidSource() = default;
    virtual bool Cpuid(int cpu, uint32_t leaf, CpuidRegs* regs) = 0;
};

// Executes CPUID pinned to the processor (the installed helper's source).
class PinnedCpuidSource final : public HelperCpuidSource {
public:
    bool Cpuid(int cpu, uint32_t leaf, CpuidRegs* regs) override;
};

class MsrHelperCore {
public:
    // `deviceFolder` holds <cpu>/msr; `cpuid` must outlive the core.
    MsrHelperCore(std::string deviceFolder, HelperCpuidSource& cpuid)
        : deviceFolder_(std::move(deviceFolder)), cpuid_(cpuid)
    {
    }

    // The answer line (without its newline) to one request line.
    std::string Answer(std::string_view request);

private:
    const HelperProcessor* Processor(int cpu, std::string* error);
    std::string Read(int cpu, uint32_t index);
    std::string WriteFidVid(int cpu, uint64_t value);
    std::string DevicePath(int cpu) const;

    std::string deviceFolder_;
    HelperCpuidSource& cpuid_;
    std::map<int, HelperProcessor> processors_;  // identified once per processor
};

// Answers request lines from `in` on `out` until the end of input. 0 at the end of
// input, 1 when the answer cannot be written.
int ServeMsrHelper(MsrHelperCore& core, int in, int out);

// The msr device of processor 0 under `deviceFolder` is missing and the running kernel
// has the module: load it. True when this call loaded it.
bool LoadMsrModuleIfMissing(const std::string& deviceFolder);
