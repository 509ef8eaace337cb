#include "model/details.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "model/empty_reason.h"
#include "model/empty_reason_fields.h"
#include "platform/processor_port.h"

namespace {

constexpr uint32_t Bits(uint32_t value, int hi, int lo)
{
    return (value >> lo) & ((1u << (hi - lo + 1)) - 1);
}

// Sub-leaves of a leaf that lists levels or caches until an entry of type 0.
constexpr uint32_t kMaxSubleaves = 16;

// The leaves whose sub-leaf list ends at an entry of type 0: the type's bits.
struct ListLeaf {
    uint32_t leaf;
    int typeHi;
    int typeLo;
    char reg;
};
constexpr ListLeaf kListLeaves[] = {
    {0x00000004, 4, 0, 'a'}, {0x0000000B, 15, 8, 'c'}, {0x0000001F, 15, 8, 'c'},
    {0x8000001D, 4, 0, 'a'}, {0x80000026, 15, 8, 'c'},
};
constexpr uint32_t kPlainLeaves[] = {0x00000001, 0x00000015, 0x00000016, 0x0000001A};
constexpr uint32_t kPlainExtendedLeaves[] = {0x80000001, 0x80000002, 0x80000003,
                                             0x80000004, 0x80000005, 0x80000006,
                                             0x80000007, 0x80000008, 0x8000001E};

void ReadLeaves(ProcessorPort& port, ProcessorLeaves* out)
{
    auto& leaves = out->leaves;
    const auto ask = [&](uint32_t leaf, uint32_t sub) {
        return leaves[{leaf, sub}] = port.Cpuid(leaf, sub);
    };
    const uint32_t maxLeaf = ask(0, 0).eax;
    const uint32_t maxExt = [&] {
        const uint32_t max = ask(0x80000000, 0).eax;
        return (max & 0xFFFF0000u) == 0x80000000u ? max : 0;
    }();
    for (uint32_t leaf : kPlainLeaves)
        if (leaf <= maxLeaf) ask(leaf, 0);
    if (maxLeaf >= 7) {
        const uint32_t last = std::min<uint32_t>(ask(7, 0).eax, 1);
        for (uint32_t sub = 1; sub <= last; ++sub) ask(7, sub);
    }
    for (uint32_t leaf : kPlainExtendedLeaves)
        if (leaf <= maxExt) ask(leaf, 0);
    for (const ListLeaf& list : kListLeaves) {
        const bool extended = list.leaf >= 0x80000000u;
        if (list.leaf > (extended ? maxExt : maxLeaf)) continue;
        for (uint32_t sub = 0; sub < kMaxSubleaves; ++sub) {
            const CpuidRegs r = ask(list.leaf, sub);
            const uint32_t value = list.reg == 'a' ? r.eax : r.ecx;
            if (Bits(value, list.typeHi, list.typeLo) == 0) break;
        }
    }
    // The hypervisor's leaves answer only under a hypervisor.
    if (maxLeaf >= 1 && Bits(leaves[{1, 0}].ecx, 31, 31) != 0) ask(0x40000000, 0);
}

std::string Signature(uint32_t a, uint32_t b, uint32_t c)
{
    char text[13] = {};
    std::memcpy(text, &a, 4);
    std::memcpy(text + 4, &b, 4);
    std::memcpy(text + 8, &c, 4);
    return std::string(text, strnlen(text, 12));
}

std::string Trimmed(std::string text)
{
    const auto notSpace = [](char ch) { return ch != ' ' && ch != '\0'; };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

std::string BrandOf(const ProcessorLeaves& p)
{
    if (p.Get(0x80000000).eax < 0x80000004 || !p.Has(0x80000004)) return {};
    std::string brand;
    for (uint32_t leaf = 0x80000002; leaf <= 0x80000004; ++leaf) {
        const CpuidRegs r = p.Get(leaf);
        brand += Signature(r.eax, r.ebx, r.ecx);
        char d[5] = {};
        std::memcpy(d, &r.edx, 4);
        brand += std::string(d, strnlen(d, 4));
        if (brand.size() % 16 != 0) break;  // a NUL ended it
    }
    return Trimmed(brand);
}

// clang-format off
struct HypervisorRow {
    const char* signature;
    const char* name;
};
constexpr HypervisorRow kHypervisors[] = {
    {"KVMKVMKVM",    "KVM"},
    {"Linux KVM Hv", "KVM (Hyper-V interface)"},
    {"Microsoft Hv", "Microsoft Hyper-V"},
    {"VMwareVMware", "VMware"},
    {"XenVMMXenVMM", "Xen"},
    {"TCGTCGTCGTCG", "QEMU (TCG)"},
    {"VBoxVBoxVBox", "VirtualBox"},
    {" lrpepyh  vr", "Parallels"},
    {"bhyve bhyve ", "bhyve"},
    {"ACRNACRNACRN", "ACRN"},
    {"QNXQVMBSQG",   "QNX Hypervisor"},
    {"SRESRESRESRE", "Apple Virtualization"},
};
// clang-format on

void FillHypervisor(const ProcessorLeaves& p, Details* d)
{
    d->hypervisorPresent = Bits(p.Get(1).ecx, 31, 31) != 0;
    if (!d->hypervisorPresent) {
        d->hypervisor.value = "none";
        return;
    }
    const CpuidRegs r = p.Get(0x40000000);
    const std::string signature = Signature(r.ebx, r.ecx, r.edx);
    if (signature.empty()) {
        d->hypervisor.reason = EmptyCauseText(EmptyCause::NotReported);
        return;
    }
    d->hypervisor.value = signature;
    for (const HypervisorRow& row : kHypervisors)
        if (signature == row.signature) d->hypervisor.value = std::string(row.name);
    if (d->hypervisor.value != signature) d->hypervisor.value += " (\"" + signature + "\")";
}

void FillFrequencies(const ProcessorLeaves& p, Details* d)
{
    const bool leaf16 = p.Get(0).eax >= 0x16;
    const CpuidRegs r = p.Get(0x16);
    const auto fill = [&](DetailNumber* n, uint32_t mhz) {
        if (leaf16 && Bits(mhz, 15, 0) != 0) {
            n->value = Bits(mhz, 15, 0);
        } else {
            n->reason = EmptyCauseText(leaf16 && d->hypervisorPresent ? EmptyCause::Hypervisor
                                                                      : EmptyCause::NotReported);
        }
    };
    fill(&d->baseMhz, r.eax);
    fill(&d->maximumMhz, r.ebx);
    fill(&d->busMhz, r.ecx);

    const uint32_t maxExt = p.Get(0x80000000).eax;
    if ((maxExt & 0xFFFF0000u) == 0x80000000u && maxExt >= 0x80000007) {
        d->invariantTsc.value = Bits(p.Get(0x80000007).edx, 8, 8) != 0 ? "yes" : "no";
    } else {
        d->invariantTsc.reason = EmptyCauseText(EmptyCause::NotReported);
    }
}

void FillCoreTypes(const std::vector<ProcessorLeaves>& leaves, Details* d)
{
    std::map<std::pair<int, int>, CoreType> typeOfCore;  // (package, core)
    size_t i = 0;
    for (const ProcessorLeaves& p : leaves) {
        if (!p.read) continue;
        const CoreType type = DecodeCoreType(p);
        if (i < d->topology.ids.size()) {
            const TopologyIds& ids = d->topology.ids[i];
            typeOfCore[{ids.package, ids.core}] = type;
        }
        ++i;
    }
    for (const auto& [core, type] : typeOfCore) {
        d->performanceCores += type == CoreType::Performance ? 1 : 0;
        d->efficientCores += type == CoreType::Efficient ? 1 : 0;
    }
    if (d->performanceCores == 0 && d->efficientCores == 0)
        d->coreTypesReason = "not a hybrid processor: every core is of one type";
}

// The time-stamp counter's rate: leaf 0x15 where it names the crystal, otherwise
// counted through the port against the steady clock.
double TscMhz(ProcessorPort& port, const ProcessorLeaves& p)
{
    const CpuidRegs r = p.Get(0x15);
    if (p.Get(0).eax >= 0x15 && r.eax != 0 && r.ebx != 0 && r.ecx != 0)
        return static_cast<double>(r.ecx) * r.ebx / r.eax / 1e6;
    if (!port.TscReadable()) return 0;
    double mhz = 0;
    OnProcessor(port, p.cpu, [&] {
        const auto start = std::chrono::steady_clock::now();
        const uint64_t first = port.ReadTsc();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const uint64_t last = port.ReadTsc();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > 0 && last > first) mhz = static_cast<double>(last - first) / seconds / 1e6;
    });
    return mhz;
}

std::string Plural(int n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

void FillLive(const DetailsInput& input, const std::vector<ProcessorLeaves>& leaves, Details* d)
{
    const LiveFacts facts =
        input.liveFacts ? input.liveFacts(input.sysRoot) : ReadLiveFacts(input.sysRoot);
    const std::string factsReason =
        facts.available ? std::string() : (facts.reason.empty() ? "not read" : facts.reason);
    std::map<int, const LiveProcessor*> byCpu;
    for (const LiveProcessor& lp : facts.processors) byCpu[lp.cpu] = &lp;
    for (ProcessorDetail& pd : d->processors) {
        const auto it = byCpu.find(pd.cpu);
        const LiveProcessor* lp = it == byCpu.end() ? nullptr : it->second;
        const std::string missing =
            !factsReason.empty() ? factsReason : EmptyCauseText(EmptyCause::NotReported);
        if (lp) {
            pd.online.value = lp->online ? "online" : "offline";
        } else {
            pd.online.reason = missing;
        }
        if (lp && !lp->microcode.empty()) {
            pd.microcode.value = lp->microcode;
        } else {
            pd.microcode.reason = missing;
        }
        if (lp && lp->currentKHz > 0) {
            pd.currentMhz.value = (lp->currentKHz + 500) / 1000;
        } else {
            pd.currentMhz.reason = missing;
        }
    }
    if (!factsReason.empty()) {
        d->vulnerabilitiesReason = factsReason;
        d->sysfsTopology.reason = factsReason;
    } else {
        d->vulnerabilities = facts.vulnerabilities;
        if (facts.vulnerabilities.empty())
            d->vulnerabilitiesReason = "the kernel does not list vulnerabilities";
        if (facts.packages < 0 || facts.cores < 0 || facts.threads < 0) {
            d->sysfsTopology.reason = "the kernel does not expose its topology";
        } else {
            d->sysfsTopology.value =
                Plural(facts.packages, "package", "packages") + ", " +
                (facts.dies >= 0 ? Plural(facts.dies, "die", "dies") + ", " : std::string()) +
                Plural(facts.cores, "core", "cores") + ", " +
                Plural(facts.threads, "thread", "threads");
            const Topology& t = d->topology;
            d->sysfsAgrees = t.known && t.packages == facts.packages && t.cores == facts.cores &&
                             t.threads == facts.threads && (facts.dies < 0 || t.dies == facts.dies);
        }
    }

    // The effective clock of every processor read, over one window.
    std::vector<int> cpus;
    for (const ProcessorDetail& pd : d->processors)
        if (pd.read) cpus.push_back(pd.cpu);
    std::map<int, EffectiveClock> clocks;
    if (input.effectiveClocks) {
        for (const EffectiveClock& c : *input.effectiveClocks) clocks[c.cpu] = c;
    } else if (input.clockWindowMs > 0 && !cpus.empty()) {
        const auto first = std::find_if(leaves.begin(), leaves.end(),
                                        [](const ProcessorLeaves& p) { return p.read; });
        const double tsc = input.tscMhz > 0 ? input.tscMhz : TscMhz(*input.port, *first);
        for (const EffectiveClock& c : MeasureEffectiveClocks(cpus, tsc, input.clockWindowMs))
            clocks[c.cpu] = c;
    }
    for (ProcessorDetail& pd : d->processors) {
        const auto it = clocks.find(pd.cpu);
        if (!pd.read) {
            pd.effectiveMhz.reason = pd.unreadReason;
        } else if (it == clocks.end()) {
            pd.effectiveMhz.reason = "not measured";
        } else if (it->second.mhz < 0) {
            pd.effectiveMhz.reason = it->second.reason.empty() ? "not measured" : it->second.reason;
        } else {
            pd.effectiveMhz.value = std::llround(it->second.mhz);
            pd.effectiveMethod = it->second.method;
        }
    }
}

void FillReplayed(Details* d)
{
    const char* onlyLive = EmptyCauseText(EmptyCause::LiveMachineOnly);
    for (ProcessorDetail& pd : d->processors) {
        pd.online.reason = onlyLive;
        pd.microcode.reason = onlyLive;
        pd.currentMhz.reason = onlyLive;
        pd.effectiveMhz.reason = onlyLive;
    }
    d->vulnerabilitiesReason = onlyLive;
    d->sysfsTopology.reason = onlyLive;
}

}  // namespace

bool OnProcessor(ProcessorPort& port, int cpu, const std::function<void()>& work)
{
    if (cpu < 0) return false;
    AffinityGuard pin(port, cpu);
    if (!pin.pinned()) return false;
    work();
    return true;
}

bool ReadProcessorLeaves(ProcessorPort& port, int cpu, ProcessorLeaves* out)
{
    out->cpu = cpu;
    out->leaves.clear();
    out->read = OnProcessor(port, cpu, [&] {
        if (port.HasCpuidInstruction()) ReadLeaves(port, out);
    });
    return out->read;
}

std::vector<EffectiveClock> CountEffectiveClocks(ProcessorPort& port, int windowMs)
{
    std::vector<int> cpus;
    const CpuSet online = port.OnlineProcessors();
    for (int cpu = 0; cpu < port.ProcessorCount(); ++cpu)
        if (online.Contains(cpu)) cpus.push_back(cpu);
    ProcessorLeaves first;
    for (int cpu : cpus)
        if (ReadProcessorLeaves(port, cpu, &first) && first.Has(0)) break;
    if (cpus.empty() || !first.read || !first.Has(0)) return {};
    return MeasureEffectiveClocks(cpus, TscMhz(port, first), windowMs);
}

Details ReadDetails(const DetailsInput& input)
{
    Details d;
    ProcessorPort& port = *input.port;
    d.live = input.dumpPath.empty();
    d.source = d.live ? "this machine" : input.dumpPath;
    d.processorCount = std::max(1, port.ProcessorCount());
    if (input.view) {
        for (const EmptyValue& v : EmptyValues(*input.view))
            d.emptyValues.push_back({v.label, v.key, EmptyCauseText(v.cause)});
    }

    std::vector<ProcessorLeaves> leaves(static_cast<size_t>(d.processorCount));
    for (int cpu = 0; cpu < d.processorCount; ++cpu)
        ReadProcessorLeaves(port, cpu, &leaves[static_cast<size_t>(cpu)]);
    const auto first = std::find_if(leaves.begin(), leaves.end(),
                                    [](const ProcessorLeaves& p) { return p.read && p.Has(0); });

    d.topology = DecodeTopology(leaves);
    size_t i = 0;
    for (const ProcessorLeaves& p : leaves) {
        ProcessorDetail pd;
        pd.cpu = p.cpu;
        pd.read = p.read && p.Has(0);
        if (!p.read) {
            pd.unreadReason = EmptyCauseText(EmptyCause::ProcessorUnreadable);
        } else if (!p.Has(0)) {
            pd.unreadReason = "this processor has no CPUID instruction";
        }
        if (p.read && i < d.topology.ids.size()) {
            const TopologyIds& ids = d.topology.ids[i++];
            pd.apicId = ids.apicId;
            pd.package = ids.package;
            pd.die = ids.die;
            pd.core = ids.core;
            pd.thread = ids.thread;
            pd.coreType = DecodeCoreType(p);
        }
        d.processors.push_back(pd);
    }

    if (first == leaves.end()) {
        const std::string reason = leaves.front().read
                                       ? "this processor has no CPUID instruction"
                                       : EmptyCauseText(EmptyCause::ProcessorUnreadable);
        d.topologyReason = reason;
        d.coreTypesReason = reason;
        d.x86_64Level.reason = reason;
        d.cachesReason = reason;
        d.hypervisor.reason = reason;
        d.baseMhz.reason = d.maximumMhz.reason = d.busMhz.reason = reason;
        d.invariantTsc.reason = reason;
    } else {
        const CpuidRegs v = first->Get(0);
        d.vendor = Signature(v.ebx, v.edx, v.ecx);
        d.brand = BrandOf(*first);
        if (!d.topology.known) d.topologyReason = EmptyCauseText(EmptyCause::NotReported);
        FillCoreTypes(leaves, &d);
        const int level = DecodeX86_64Level(*first);
        if (level > 0) {
            d.x86_64Level.value = level;
        } else {
            d.x86_64Level.reason = "not an x86-64 processor";
        }
        d.extensions = DecodeExtensions(*first);
        d.caches = DecodeCaches(leaves, d.topology);
        if (d.caches.empty() && input.engine) d.caches = EngineCaches(*input.engine);
        if (d.caches.empty()) d.cachesReason = EmptyCauseText(EmptyCause::NotReported);
        FillHypervisor(*first, &d);
        FillFrequencies(*first, &d);
    }
    d.selected = input.processor;
    const bool inRange = input.processor >= 0 && input.processor < d.processorCount;
    const ProcessorLeaves* selected =
        inRange ? &leaves[static_cast<size_t>(input.processor)] : nullptr;
    std::string unread;
    if (!selected || !selected->read) {
        unread = EmptyCauseText(EmptyCause::ProcessorUnreadable);
    } else if (!selected->Has(0)) {
        unread = "this processor has no CPUID instruction";
    }
    d.identification = Identify(unread.empty() ? selected : nullptr, unread, input.view,
                                first == leaves.end() ? std::vector<std::string>() : d.extensions);
    if (d.live) {
        FillLive(input, leaves, &d);
    } else {
        FillReplayed(&d);
    }
    return d;
}
