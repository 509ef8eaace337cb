// Simulated processors and register devices for kestrix-msr-helper's core.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "helper/msr_helper_core.h"
#include "support/temp_folder.h"

// A processor as CPUID describes it.
struct SimulatedProcessor {
    const char* vendor;  // 12 characters
    uint32_t leaf1Eax;   // signature
    bool fidVidControl;  // leaf 0x80000007 EDX bits 1 and 2
};

class SimulatedCpuid final : public HelperCpuidSource {
public:
    void Add(int cpu, SimulatedProcessor processor) { processors_[cpu] = processor; }

    bool Cpuid(int cpu, uint32_t leaf, CpuidRegs* regs) override
    {
        const auto found = processors_.find(cpu);
        if (found == processors_.end()) return false;
        *regs = {};
        const SimulatedProcessor& p = found->second;
        if (leaf == 0) {
            regs->eax = 1;
            std::memcpy(&regs->ebx, p.vendor, 4);
            std::memcpy(&regs->edx, p.vendor + 4, 4);
            std::memcpy(&regs->ecx, p.vendor + 8, 4);
        } else if (leaf == 1) {
            regs->eax = p.leaf1Eax;
        } else if (leaf == 0x80000000u) {
            regs->eax = 0x80000008u;
        } else if (leaf == 0x80000007u) {
            regs->edx = p.fidVidControl ? 0x6 : 0;
        }
        return true;
    }

private:
    std::map<int, SimulatedProcessor> processors_;
};

// <folder>/N/msr as sparse files holding a register at its index as file offset. A plain
// file's registers overlap (a read at index n takes the bytes n to n+7), so a test sets
// registers at least 8 apart, or one at a time after Clear.
class SimulatedDevices {
public:
    void Clear(int cpu) const
    {
        std::filesystem::create_directories(folder_.Path(std::to_string(cpu)));
        folder_.Write(std::to_string(cpu) + "/msr", "");
    }

    bool ok() const { return folder_.ok(); }
    const std::string& path() const { return folder_.path(); }

    void Set(int cpu, uint32_t index, uint64_t value) const
    {
        const std::string dir = folder_.Path(std::to_string(cpu));
        std::filesystem::create_directories(dir);
        const int fd = ::open((dir + "/msr").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return;
        const ssize_t put = ::pwrite64(fd, &value, sizeof value, static_cast<off64_t>(index));
        ::close(fd);
        (void)put;
    }

    // The register's value, or ~0 when the file does not hold it.
    uint64_t Get(int cpu, uint32_t index) const
    {
        const int fd = ::open(folder_.Path(std::to_string(cpu) + "/msr").c_str(), O_RDONLY);
        uint64_t value = ~0ull;
        if (fd < 0) return value;
        if (::pread64(fd, &value, sizeof value, static_cast<off64_t>(index)) != sizeof value)
            value = ~0ull;
        ::close(fd);
        return value;
    }

private:
    TempFolder folder_{"kestrix-msr-helper"};
};
