/*
 * Decides which model-specific registers the helper may read on a processor, and which FID/VID
 * control values it accepts for writing. IdentifyHelperProcessor turns CPUID leaves into a vendor,
 * family, extended family and FID/VID capability. HelperMayRead matches that identity and a
 * register index against the kReadable rows. HelperFidVidKind picks the K7 or K8 control layout,
 * which RefuseFidVidValue then checks a value against. The identity must be built first, since
 * every later check reads only its fields.
 */
#include "helper/msr_whitelist.h"

#include <array>
#include <cstring>

#include "corvane/fidvid_codes.h"

namespace {

using Vendor = HelperProcessor::Vendor;

struct ReadableRow {
    Vendor vendor;
    int family;
    // An inclusive range compared with HelperProcessor::extendedFamily, which is 0 unless family
    // is 15, so 0, 0 matches every processor of any other family.
    int extendedFamilyLo, extendedFamilyHi;
    uint32_t first, last;  // register indexes, inclusive
};

// The registers the engine's multiplier and FID/VID code reads, by vendor and family.
// clang-format off
constexpr auto kReadable = std::to_array<ReadableRow>({
    // vendor          family ext.family  first       last
    {Vendor::Intel,    6,     0, 0,       0x17,       0x17      },  // platform id
    {Vendor::Intel,    6,     0, 0,       0x2A,       0x2A      },  // power-on configuration
    {Vendor::Intel,    6,     0, 0,       0xCE,       0xCE      },  // platform information
    {Vendor::Intel,    6,     0, 0,       0x198,      0x198     },  // performance status
    {Vendor::Intel,    15,    0, 0,       0x2A,       0x2A      },
    {Vendor::Intel,    15,    0, 0,       0x2C,       0x2C      },  // Pentium 4 clock ratio
    {Vendor::Centaur,  5,     0, 0,       0x10A,      0x10A     },
    {Vendor::Centaur,  5,     0, 0,       0x147,      0x147     },
    {Vendor::Centaur,  6,     0, 0,       0x2A,       0x2A      },
    {Vendor::Amd,      5,     0, 0,       0xC0000087, 0xC0000087},  // K6 power management
    {Vendor::Amd,      6,     0, 0,       0xC0010011, 0xC0010011},
    {Vendor::Amd,      6,     0, 0,       0xC0010015, 0xC0010015},  // hardware configuration
    {Vendor::Amd,      6,     0, 0,       0xC0010041, 0xC0010042},  // FID/VID control, status
    {Vendor::Amd,      15,    0, 0,       0xC0010015, 0xC0010015},
    {Vendor::Amd,      15,    0, 0,       0xC0010041, 0xC0010042},
    {Vendor::Amd,      15,    1, 255,     0xC0010063, 0xC001006B},  // P-state status, P0-P7
});
// clang-format on

struct VendorName {
    const char* id;  // leaf 0 EBX, EDX, ECX
    Vendor vendor;
};

constexpr auto kVendors = std::to_array<VendorName>({
    {"GenuineIntel", Vendor::Intel},
    {"AuthenticAMD", Vendor::Amd},
    {"CentaurHauls", Vendor::Centaur},
});

// Bits of the control register: FID 5-0, VID 12-8, the start bits, and the stop-grant
// count 51-32. K7 starts a FID change with bit 16 and a VID change with bit 17, and keeps
// bit 20 (FID change ratio); K8 starts both with bit 16.
constexpr uint64_t kK7ControlBits = 0x000FFFFF00131F3Full;
constexpr uint64_t kK8ControlBits = 0x000FFFFF00011F3Full;
constexpr uint64_t kStartFid = 1ull << 16;
constexpr uint64_t kStartVid = 1ull << 17;

}  // namespace

HelperProcessor IdentifyHelperProcessor(const HelperCpuid& cpuid)
{
    HelperProcessor processor;
    const CpuidRegs leaf0 = cpuid(0);
    // Thirteen bytes, so the twelve vendor bytes, copied in EBX, EDX, ECX order, end with the NUL
    // that strcmp needs.
    char id[13] = {};
    std::memcpy(id, &leaf0.ebx, 4);
    std::memcpy(id + 4, &leaf0.edx, 4);
    std::memcpy(id + 8, &leaf0.ecx, 4);
    // An unmatched vendor string leaves the default vendor in place.
    for (const VendorName& name : kVendors)
        if (std::strcmp(id, name.id) == 0) processor.vendor = name.vendor;
    // Leaf 1 is read only when leaf 0 reports it; otherwise family keeps its default.
    if (leaf0.eax < 1) return processor;
    const CpuidRegs leaf1 = cpuid(1);
    processor.family = static_cast<int>((leaf1.eax >> 8) & 0xF);
    processor.extendedFamily = static_cast<int>((leaf1.eax >> 20) & 0xFF);
    // Extended family counts only for family 15, so the 0..0 rows match other families whatever
    // bits 27-20 hold.
    if (processor.family != 15) processor.extendedFamily = 0;
    if (cpuid(0x80000000u).eax >= 0x80000007u) {
        const uint32_t edx = cpuid(0x80000007u).edx;
        // EDX bits 1 and 2 must both be set; either one alone leaves fidVidControl unset.
        processor.fidVidControl = (edx & 0x6) == 0x6;
    }
    return processor;
}

bool HelperMayRead(const HelperProcessor& processor, uint32_t index)
{
    // Linear scan. For example, AMD family 15 with extended family 1 reading 0xC0010064 matches
    // only the last row, while extended family 0 fails that row's 1-255 range.
    for (const ReadableRow& row : kReadable) {
        if (row.vendor == processor.vendor && row.family == processor.family &&
            processor.extendedFamily >= row.extendedFamilyLo &&
            processor.extendedFamily <= row.extendedFamilyHi && index >= row.first &&
            index <= row.last)
            return true;
    }
    return false;
}

int HelperFidVidKind(const HelperProcessor& processor)
{
    if (processor.vendor != Vendor::Amd || !processor.fidVidControl) return corvane::kFidVidNone;
    if (processor.family == 6) return corvane::kFidVidK7;
    if (processor.family == 15 && processor.extendedFamily == 0) return corvane::kFidVidK8;
    return corvane::kFidVidNone;
}

// Returns the reason a value is refused, or nullptr when it may be written.
const char* RefuseFidVidValue(int fidVidKind, uint64_t value)
{
    const uint32_t fid = static_cast<uint32_t>(value & 0x3F);
    const uint32_t vid = static_cast<uint32_t>((value >> 8) & 0x1F);
    if (fidVidKind == corvane::kFidVidK7) {
        if (value & ~kK7ControlBits) return "bits outside the FID/VID control fields";
        if (!(value & (kStartFid | kStartVid))) return "the value starts no FID or VID change";
        // The FID is checked only when the value starts a FID change, so a VID-only change may
        // carry any FID bits inside the mask.
        if ((value & kStartFid) && fid >= static_cast<uint32_t>(corvane::kK7FidChoices))
            return "FID outside the processor's table";
        // A VID below the table count is still refused when K7VidMillivolts gives 0 for it.
        if ((value & kStartVid) && (vid >= static_cast<uint32_t>(corvane::kK7VidChoices) ||
                                    corvane::K7VidMillivolts(vid) == 0))
            return "VID outside the processor's table";
        return nullptr;
    }
    if (fidVidKind == corvane::kFidVidK8) {
        // The K8 mask lacks bits 17 and 20, so a value carrying K7's start-VID bit is refused
        // here.
        if (value & ~kK8ControlBits) return "bits outside the FID/VID control fields";
        if (!(value & kStartFid)) return "the value starts no FID/VID change";
        // Unlike K7, both fields are always checked, because bit 16 starts the FID and VID change
        // together.
        if (fid >= static_cast<uint32_t>(corvane::kK8FidChoices))
            return "FID outside the processor's table";
        if (vid >= static_cast<uint32_t>(corvane::kK8VidChoices))
            return "VID outside the processor's table";
        return nullptr;
    }
    // Any other kind, including kFidVidNone, is refused.
    return "this processor has no FID/VID control";
}
