// The report's raw CPUID dump: every standard, extended and Transmeta leaf.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/cpuid_regs.h"

class ProcessorPort;

// CPUID as the report executes it: on whatever processor runs the calling thread.
struct ReportCpuid {
    bool present = false;  // false: the processor has no CPUID instruction
    std::function<CpuidRegs(uint32_t leaf, uint32_t subleaf)> cpuid;
};

// A source over the port, unpinned. The port must outlive the source.
ReportCpuid ReportCpuidFromPort(ProcessorPort& port);

// No range prints more than this many leaves, whatever maximum a leaf reports.
inline constexpr uint32_t kReportMaxLeavesPerRange = 256;

// The header, the dash line and one line per leaf, each ended by "\n".
// Leaves are executed with sub-leaf 0.
std::string CpuidDumpText(const ReportCpuid& source);
