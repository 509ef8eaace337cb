// What kestrix-msr-helper lets a caller do: read the model-specific registers the
// engine reads for the processor's vendor and family, and write the AMD K7/K8
// frequency/voltage control register with a value the FID/VID code tables allow.
// The processor is identified from its own CPUID, never from the caller.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/cpuid_regs.h"

struct HelperProcessor {
    enum class Vendor { Other, Intel, Amd, Centaur };
    Vendor vendor = Vendor::Other;
    int family = 0;              // leaf 1 bits 11-8
    int extendedFamily = 0;      // leaf 1 bits 27-20
    bool fidVidControl = false;  // leaf 0x80000007 EDX bits 1 and 2
};

// CPUID of the processor being identified, by leaf (sub-leaf 0).
using HelperCpuid = std::function<CpuidRegs(uint32_t leaf)>;
HelperProcessor IdentifyHelperProcessor(const HelperCpuid& cpuid);

// Whether the engine reads register `index` on such a processor.
bool HelperMayRead(const HelperProcessor& processor, uint32_t index);

inline constexpr uint32_t kHelperFidVidControl = 0xC0010041;

// corvane::kFidVidK7, corvane::kFidVidK8, or corvane::kFidVidNone.
int HelperFidVidKind(const HelperProcessor& processor);

// Null when `value` may go into the control register of a processor of `fidVidKind`;
// otherwise why not.
const char* RefuseFidVidValue(int fidVidKind, uint64_t value);
