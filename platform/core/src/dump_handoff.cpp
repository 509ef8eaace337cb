#include "platform/dump_handoff.h"

#include <dlfcn.h>

#include <cinttypes>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

// Bumped whenever CpuDump or DumpProcessor change in a way their sizes do not show.
// 2: the leaves are kept in a shared store (DumpLeaves); the engine's copy holds on to it.
constexpr uint32_t kHandoffVersion = 2;

constexpr uint64_t LayoutOf()
{
    return uint64_t{sizeof(CpuDump)} << 48 | uint64_t{sizeof(DumpProcessor)} << 32 |
           uint64_t{sizeof(DumpLeaves)} << 16 | uint64_t{sizeof(std::string)} << 8 |
           uint64_t{sizeof(std::optional<double>)};
}

}  // namespace

// The slot. Plain data with C linkage, so both sides of the library boundary agree
// on where it is and what it holds; the dump itself is read only after the version
// and the layout matched.
struct KestrixDumpHandoffSlot {
    uint32_t version;
    uint64_t layout;
    const CpuDump* dump;
};

extern "C" __attribute__((visibility("default"))) KestrixDumpHandoffSlot kestrix_dump_handoff;
KestrixDumpHandoffSlot kestrix_dump_handoff = {kHandoffVersion, LayoutOf(), nullptr};

std::string CpuDumpText(const CpuDump& dump)
{
    std::string out;
    char line[128];
    for (size_t i = 0; i < dump.processors.size(); ++i) {
        const DumpProcessor& p = dump.processors[i];
        std::snprintf(line, sizeof line, "CPU %zu:\n", i);
        out += line;
        for (const auto& [key, r] : p.leaves) {
            std::snprintf(line, sizeof line,
                          "   0x%08" PRIx32 " 0x%02" PRIx32 ": eax=0x%08" PRIx32 " ebx=0x%08" PRIx32
                          " ecx=0x%08" PRIx32 " edx=0x%08" PRIx32 "\n",
                          key.first, key.second, r.eax, r.ebx, r.ecx, r.edx);
            out += line;
        }
        for (const auto& [index, value] : p.msrs) {
            std::snprintf(line, sizeof line,
                          "   msr 0x%08" PRIX32 ": lo=0x%08" PRIX32 " hi=0x%08" PRIX32 "\n", index,
                          static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32));
            out += line;
        }
        if (p.tscHz) {
            std::snprintf(line, sizeof line, "   tsc-hz: %.17g\n", *p.tscHz);
            out += line;
        }
        if (p.fidVidController == 7) out += "   fidvid: k7\n";
        if (p.fidVidController == 8) out += "   fidvid: k8\n";
    }
    return out;
}

DumpHandoff::DumpHandoff(const CpuDump& dump) : previous_(kestrix_dump_handoff.dump)
{
    kestrix_dump_handoff.dump = &dump;
}

DumpHandoff::~DumpHandoff()
{
    kestrix_dump_handoff.dump = previous_;
}

const CpuDump* HandedDump()
{
    // The executable's slot, not this copy's own: inside the engine library the
    // slot is not exported, so the lookup finds only the program's.
    const auto* slot =
        static_cast<const KestrixDumpHandoffSlot*>(::dlsym(RTLD_DEFAULT, kDumpHandoffSymbol));
    if (!slot || slot->version != kHandoffVersion || slot->layout != LayoutOf()) return nullptr;
    return slot->dump;
}
