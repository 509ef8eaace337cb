// Topology from the APIC ids of the processors and the widths of their fields: leaf
// 0x1F or 0xB (Intel and recent AMD), AMD's 0x80000026 and 0x8000001E, and leaves 1, 4
// and 0x80000008 for processors older than those.
#include <algorithm>
#include <bit>
#include <map>
#include <set>

#include "model/details.h"

namespace {

constexpr uint32_t Bits(uint32_t value, int hi, int lo)
{
    return (value >> lo) & ((hi - lo == 31) ? 0xFFFFFFFFu : ((1u << (hi - lo + 1)) - 1));
}

constexpr bool Bit(uint32_t value, int n)
{
    return ((value >> n) & 1u) != 0;
}

// Bits needed to number `count` things.
int WidthFor(uint32_t count)
{
    return count <= 1 ? 0 : static_cast<int>(std::bit_width(count - 1));
}

bool IsAmd(const ProcessorLeaves& p)
{
    const CpuidRegs v = p.Get(0);
    return (v.ebx == 0x68747541 && v.edx == 0x69746E65 && v.ecx == 0x444D4163) ||  // AuthenticAMD
           (v.ebx == 0x6F677948 && v.edx == 0x6E65476E && v.ecx == 0x656E6975);    // HygonGenuine
}

int Family(const ProcessorLeaves& p)
{
    const uint32_t eax = p.Get(1).eax;
    const int base = static_cast<int>(Bits(eax, 11, 8));
    return base == 0xF ? base + static_cast<int>(Bits(eax, 27, 20)) : base;
}

uint32_t MaxLeaf(const ProcessorLeaves& p)
{
    return p.Get(0).eax;
}

uint32_t MaxExtendedLeaf(const ProcessorLeaves& p)
{
    const uint32_t max = p.Get(0x80000000).eax;
    return (max & 0xFFFF0000u) == 0x80000000u ? max : 0;
}

// The widths of the APIC id's fields, and the leaves they came from.
struct Layout {
    std::string source;
    int smtShift = 0;      // apic >> smtShift numbers the core
    int dieShift = 0;      // apic >> dieShift numbers the die
    int packageShift = 0;  // apic >> packageShift numbers the package
    bool x2apic = false;   // the id is the x2APIC id of leaf 0xB/0x1F/0x80000026
    bool amdNode = false;  // the die is the node of 0x8000001E
};

// Leaf 0xB, 0x1F or 0x80000026: one sub-leaf per level, (type, shift) each, until a
// level of type 0. `dieType` is the type of the die level (0 when the leaf has none).
bool ExtendedLevels(const ProcessorLeaves& p, uint32_t leaf, uint32_t dieType, Layout* layout)
{
    if (!p.Has(leaf, 0) || Bits(p.Get(leaf, 0).ebx, 15, 0) == 0) return false;
    int lastShift = -1;
    int belowDie = -1;
    bool first = true;
    for (uint32_t sub = 0; sub < 16 && p.Has(leaf, sub); ++sub) {
        const CpuidRegs r = p.Get(leaf, sub);
        const uint32_t type = Bits(r.ecx, 15, 8);
        if (type == 0) break;
        const int shift = static_cast<int>(Bits(r.eax, 4, 0));
        if (first) layout->smtShift = shift;
        first = false;
        if (dieType != 0 && type == dieType && belowDie < 0) belowDie = lastShift;
        lastShift = shift;
    }
    if (lastShift < 0) return false;
    layout->packageShift = lastShift;
    layout->dieShift = belowDie >= 0 ? belowDie : lastShift;
    layout->x2apic = true;
    return true;
}

Layout LayoutOf(const ProcessorLeaves& p)
{
    Layout layout;
    const bool amd = IsAmd(p);
    const uint32_t maxLeaf = MaxLeaf(p);
    const uint32_t maxExt = MaxExtendedLeaf(p);
    const bool topologyExtensions = maxExt >= 0x8000001E && Bit(p.Get(0x80000001).ecx, 22);
    if (amd && maxExt >= 0x80000026 && ExtendedLevels(p, 0x80000026, 3, &layout)) {
        layout.source = "CPUID leaf 0x80000026";
        return layout;
    }
    if (!amd && maxLeaf >= 0x1F && ExtendedLevels(p, 0x1F, 5, &layout)) {
        layout.source = "CPUID leaf 0x1F";
        return layout;
    }
    if (maxLeaf >= 0xB && ExtendedLevels(p, 0xB, 0, &layout)) {
        layout.source = "CPUID leaf 0xB";
        if (amd && topologyExtensions) {
            layout.amdNode = true;
            layout.source += " and 0x8000001E";
        }
        return layout;
    }
    const CpuidRegs one = p.Get(1);
    const uint32_t logical = Bit(one.edx, 28) ? std::max(1u, Bits(one.ebx, 23, 16)) : 1;
    if (amd && maxExt >= 0x80000008) {
        const uint32_t ecx = p.Get(0x80000008).ecx;
        const uint32_t cores = Bits(ecx, 7, 0) + 1;
        const int width =
            Bits(ecx, 15, 12) != 0 ? static_cast<int>(Bits(ecx, 15, 12)) : WidthFor(cores);
        // Leaf 1's count covers the package too; some hypervisors leave 0x80000008 zero.
        layout.packageShift = std::max(width, WidthFor(logical));
        layout.smtShift = 0;
        layout.source = "CPUID leaves 1 and 0x80000008";
        if (topologyExtensions && Family(p) >= 0x17) {
            layout.smtShift = WidthFor(Bits(p.Get(0x8000001E).ebx, 15, 8) + 1);
            layout.amdNode = true;
            layout.source += " and 0x8000001E";
        } else if (topologyExtensions) {
            layout.amdNode = true;
            layout.source += " and 0x8000001E";
        }
        layout.dieShift = layout.packageShift;
        return layout;
    }
    if (!amd && maxLeaf >= 4 && Bits(p.Get(4, 0).eax, 4, 0) != 0) {
        const uint32_t cores = Bits(p.Get(4, 0).eax, 31, 26) + 1;
        layout.packageShift = WidthFor(std::max(logical, cores));
        layout.smtShift = WidthFor(std::max(1u, logical / cores));
        layout.dieShift = layout.packageShift;
        layout.source = "CPUID leaves 1 and 4";
        return layout;
    }
    layout.packageShift = WidthFor(logical);
    layout.smtShift = layout.packageShift;  // without a core count, one core per package
    layout.dieShift = layout.packageShift;
    layout.source = "CPUID leaf 1";
    return layout;
}

uint32_t ApicIdOf(const ProcessorLeaves& p, const Layout& layout)
{
    if (layout.x2apic) {
        if (layout.source.starts_with("CPUID leaf 0x80000026")) return p.Get(0x80000026, 0).edx;
        if (layout.source.starts_with("CPUID leaf 0x1F")) return p.Get(0x1F, 0).edx;
        return p.Get(0xB, 0).edx;
    }
    if (layout.amdNode && MaxExtendedLeaf(p) >= 0x8000001E) return p.Get(0x8000001E).eax;
    return Bits(p.Get(1).ebx, 31, 24);
}

uint32_t ShiftRight(uint32_t value, int shift)
{
    return shift >= 32 ? 0 : value >> shift;
}

}  // namespace

CpuidRegs ProcessorLeaves::Get(uint32_t leaf, uint32_t subleaf) const
{
    const auto it = leaves.find({leaf, subleaf});
    return it == leaves.end() ? CpuidRegs{} : it->second;
}

bool ProcessorLeaves::Has(uint32_t leaf, uint32_t subleaf) const
{
    return leaves.contains({leaf, subleaf});
}

Topology DecodeTopology(const std::vector<ProcessorLeaves>& processors)
{
    Topology topology;
    const auto first = std::find_if(processors.begin(), processors.end(),
                                    [](const ProcessorLeaves& p) { return p.read; });
    if (first == processors.end() || !first->Has(0)) return topology;
    Layout layout = LayoutOf(*first);
    // Before the Pentium 4 and the Athlon 64 leaf 1 has no APIC id: every processor of a
    // multiprocessor board reads 0. Each is then a package of its own.
    std::set<uint32_t> apicIds;
    int readCount = 0;
    for (const ProcessorLeaves& p : processors) {
        if (!p.read) continue;
        ++readCount;
        apicIds.insert(ApicIdOf(p, layout));
    }
    const bool numberByProcessor =
        !layout.x2apic && !layout.amdNode && static_cast<int>(apicIds.size()) < readCount;
    if (numberByProcessor) {
        layout.smtShift = layout.dieShift = layout.packageShift = 0;
        layout.source += " (no APIC ids: one package per processor)";
    }
    topology.source = layout.source;

    struct Found {
        uint32_t package;
        uint32_t die;   // unique over the system
        uint32_t core;  // unique over the system
    };
    std::vector<Found> found;
    std::set<uint32_t> packages;
    std::map<std::pair<uint32_t, uint32_t>, int> dieIndex;  // (package, die) -> index
    std::map<uint32_t, int> threadsOfCore;
    // A processor whose APIC id an earlier one has is the same logical processor read
    // twice (a dump taken where the reader could not pin past some processor): it is
    // listed but counted once.
    std::set<uint32_t> counted;
    int repeated = 0;
    for (const ProcessorLeaves& p : processors) {
        if (!p.read) continue;
        TopologyIds ids;
        ids.apicId = ApicIdOf(p, layout);
        const uint32_t key = numberByProcessor ? static_cast<uint32_t>(p.cpu) : ids.apicId;
        const bool again = !counted.insert(key).second;
        repeated += again ? 1 : 0;
        Found f;
        f.package = ShiftRight(key, layout.packageShift);
        f.die = ShiftRight(key, layout.dieShift);
        if (layout.amdNode) {
            // The node within its package (ECX[7:0] numbers the nodes of the system).
            const uint32_t ecx = p.Get(0x8000001E).ecx;
            f.die = (f.package << 8) | (Bits(ecx, 7, 0) % (Bits(ecx, 10, 8) + 1));
        }
        f.core = ShiftRight(key, layout.smtShift);
        ids.package = static_cast<int>(f.package);
        const int coreBits = std::max(0, layout.packageShift - layout.smtShift);
        ids.core = static_cast<int>(f.core & ((1u << std::min(coreBits, 31)) - 1));
        ids.thread = static_cast<int>(key - (f.core << std::min(layout.smtShift, 31)));
        packages.insert(f.package);
        dieIndex[{f.package, f.die}] = 0;
        if (!again) ++threadsOfCore[f.core];
        found.push_back(f);
        topology.ids.push_back(ids);
    }
    // Dies numbered within their package, in order of their ids.
    std::map<uint32_t, int> next;
    for (auto& [key, index] : dieIndex) index = next[key.first]++;
    for (size_t i = 0; i < found.size(); ++i)
        topology.ids[i].die = dieIndex[{found[i].package, found[i].die}];

    topology.known = true;
    topology.packages = static_cast<int>(packages.size());
    topology.dies = static_cast<int>(dieIndex.size());
    topology.cores = static_cast<int>(threadsOfCore.size());
    topology.threads = static_cast<int>(topology.ids.size()) - repeated;
    if (repeated > 0) {
        topology.source += " (" + std::to_string(repeated) +
                           " processors repeat an earlier APIC id and are counted once)";
    }
    topology.threadsPerCore = 0;
    for (const auto& [core, threads] : threadsOfCore)
        topology.threadsPerCore = std::max(topology.threadsPerCore, threads);
    return topology;
}

CoreType DecodeCoreType(const ProcessorLeaves& p)
{
    if (MaxLeaf(p) < 0x1A || !Bit(p.Get(7, 0).edx, 15)) return CoreType::None;
    switch (Bits(p.Get(0x1A).eax, 31, 24)) {
        case 0x20:
            return CoreType::Efficient;
        case 0x40:
            return CoreType::Performance;
        default:
            return CoreType::Other;
    }
}

const char* CoreTypeName(CoreType type)
{
    switch (type) {
        case CoreType::None:
            return "";
        case CoreType::Performance:
            return "performance";
        case CoreType::Efficient:
            return "efficient";
        case CoreType::Other:
            return "other";
    }
    return "";
}
