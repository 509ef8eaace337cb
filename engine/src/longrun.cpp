// Transmeta leaves 0x80860000-0x80860007: versions, name string, nominal clock
// and the LongRun state.
#include "longrun.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "bits.h"
#include "platform/processor_port.h"

namespace {

constexpr uint32_t kLongRunBase = 0x80860000u;
constexpr uint32_t kLeafVersions = 0x80860002u;  // lowest M that carries both versions
constexpr uint32_t kLeafNameLast = 0x80860006u;
constexpr uint32_t kLeafState = 0x80860007u;

// A hardware-version word that this processor line leaves without a version.
constexpr uint32_t kNoHardwareVersion = 0x20000000u;

// Four name leaves (base + 3 to base + 6), four registers each, four bytes each: 4 × 4 × 4 = 64.
constexpr size_t kNameBytes = 64;

int Byte(uint32_t value, unsigned index)
{
    // Index 0 is the least significant byte; index 2 takes bits 23..16.
    return static_cast<int>(bits(value, index * 8 + 7, index * 8));
}

void ReadVersions(CpuContext& ctx, ProcessorPort& port)
{
    char text[48];
    const CpuidRegs hardware = port.Cpuid(kLongRunBase + 1, 0);
    // ecx is stored whether or not ebx carries a version.
    ctx.longRunValues[1] = static_cast<int32_t>(hardware.ecx);
    if (hardware.ebx != kNoHardwareVersion) {
        // Bytes go from high to low: ebx 0x01020304 gives "1.2-3.4". On the no-version word the
        // text keeps whatever it held.
        std::snprintf(text, sizeof text, "%d.%d-%d.%d", Byte(hardware.ebx, 3),
                      Byte(hardware.ebx, 2), Byte(hardware.ebx, 1), Byte(hardware.ebx, 0));
        SetText(ctx.tmHardwareVersion, text);
    }

    const CpuidRegs software = port.Cpuid(kLongRunBase + 2, 0);
    // Same byte order plus ecx as a signed number: ebx 0x04010200 with ecx 7 gives "4.1.2-0-7".
    std::snprintf(text, sizeof text, "%d.%d.%d-%d-%d", Byte(software.ebx, 3), Byte(software.ebx, 2),
                  Byte(software.ebx, 1), Byte(software.ebx, 0), static_cast<int32_t>(software.ecx));
    SetText(ctx.tmSoftwareVersion, text);
}

void ReadNameString(CpuContext& ctx, ProcessorPort& port)
{
    // The extra zeroed byte terminates the name even when all 64 bytes are non-zero.
    char name[kNameBytes + 1] = {};
    size_t n = 0;
    // Only called when the highest leaf reaches kLeafNameLast, so every leaf read here exists.
    for (uint32_t leaf = kLongRunBase + 3; leaf <= kLeafNameLast; ++leaf) {
        const CpuidRegs regs = port.Cpuid(leaf, 0);
        for (uint32_t reg : {regs.eax, regs.ebx, regs.ecx, regs.edx}) {
            // Registers are taken in eax, ebx, ecx, edx order, and each register's bytes from low
            // to high.
            for (unsigned i = 0; i < 4; ++i) name[n++] = static_cast<char>(Byte(reg, i));
        }
    }
    BlankControlCharacters(name);
    // strlen stops at the first zero byte, so any bytes after it are dropped.
    std::string_view text(name, std::strlen(name));
    const size_t first = text.find_first_not_of(' ');
    // Leading blanks are removed; a name of only blanks becomes empty.
    text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    SetText(ctx.tmNameString, text);
}

}  // namespace

void ReadLongRun(CpuContext& ctx, ProcessorPort& port)
{
    const uint32_t highest = port.Cpuid(kLongRunBase, 0).eax;
    // Below leaf 0x80860002 nothing is read and every LongRun field keeps its previous value.
    if (highest < kLeafVersions) return;
    ReadVersions(ctx, port);
    if (highest >= kLeafNameLast) ReadNameString(ctx, port);
    // The state values are read only when leaf 7 exists; otherwise longRunValues 0, 2, 3 and 4
    // keep their previous values.
    if (highest >= kLeafState) {
        const CpuidRegs state = port.Cpuid(kLeafState, 0);
        ctx.longRunValues[0] = static_cast<int32_t>(state.eax);  // current clock, MHz
        ctx.longRunValues[2] = static_cast<int32_t>(state.ebx);  // core voltage, mV
        ctx.longRunValues[3] = static_cast<int32_t>(state.ecx);  // performance level, %
        ctx.longRunValues[4] = static_cast<int32_t>(state.edx);  // gate delay, fs
    }
}
