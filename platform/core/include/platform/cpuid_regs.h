// The four registers one CPUID leaf answers.
#pragma once

#include <cstdint>

struct CpuidRegs {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;

    friend bool operator==(const CpuidRegs&, const CpuidRegs&) = default;
};
