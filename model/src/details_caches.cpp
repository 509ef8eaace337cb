// Caches from the deterministic cache leaves (Intel leaf 4, AMD 0x8000001D: the same
// layout), or AMD's older 0x80000005/0x80000006. How many logical processors share one
// is counted over the processors read, by the part of their APIC ids the leaf names.
#include <algorithm>
#include <bit>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

#include "corvane/sysinfo.h"
#include "model/details.h"
#include "model/empty_reason.h"

namespace {

constexpr uint32_t Bits(uint32_t value, int hi, int lo)
{
    return (value >> lo) & ((1u << (hi - lo + 1)) - 1);
}

struct RawCache {
    CacheDetail detail;
    int shareShift = -1;  // -1: sharing not reported
};

const char* TypeName(uint32_t type)
{
    switch (type) {
        case 1:
            return "data";
        case 2:
            return "instruction";
        default:
            return "unified";
    }
}

uint32_t DeterministicLeaf(const ProcessorLeaves& p)
{
    const uint32_t maxExt = p.Get(0x80000000).eax;
    const bool topologyExtensions = (maxExt & 0xFFFF0000u) == 0x80000000u && maxExt >= 0x8000001D &&
                                    ((p.Get(0x80000001).ecx >> 22) & 1u) != 0 &&
                                    p.Has(0x8000001D, 0);
    if (topologyExtensions && Bits(p.Get(0x8000001D, 0).eax, 4, 0) != 0) return 0x8000001D;
    if (p.Get(0).eax >= 4 && Bits(p.Get(4, 0).eax, 4, 0) != 0) return 4;
    return 0;
}

std::vector<RawCache> Deterministic(const ProcessorLeaves& p, uint32_t leaf)
{
    std::vector<RawCache> caches;
    for (uint32_t sub = 0; sub < 16 && p.Has(leaf, sub); ++sub) {
        const CpuidRegs r = p.Get(leaf, sub);
        const uint32_t type = Bits(r.eax, 4, 0);
        if (type == 0) break;
        RawCache c;
        c.detail.level = static_cast<int>(Bits(r.eax, 7, 5));
        c.detail.type = TypeName(type);
        const bool fully = ((r.eax >> 9) & 1u) != 0;
        const long long ways = Bits(r.ebx, 31, 22) + 1;
        const long long partitions = Bits(r.ebx, 21, 12) + 1;
        const long long line = Bits(r.ebx, 11, 0) + 1;
        const long long sets = static_cast<long long>(r.ecx) + 1;
        c.detail.sizeBytes = ways * partitions * line * sets;
        c.detail.ways = fully ? 0 : static_cast<int>(ways);
        c.detail.lineSize = static_cast<int>(line);
        const uint32_t sharing = Bits(r.eax, 25, 14) + 1;
        c.shareShift = sharing <= 1 ? 0 : static_cast<int>(std::bit_width(sharing - 1));
        caches.push_back(c);
    }
    return caches;
}

// AMD 0x80000006's associativity code.
int AmdWays(uint32_t code)
{
    // clang-format off
    constexpr int kWays[16] = {0, 1, 2, -1, 4, -1, 8, -1, 16, -1, 32, 48, 64, 96, 128, 0};
    // clang-format on
    return kWays[code & 0xF];
}

std::vector<RawCache> AmdLegacy(const ProcessorLeaves& p)
{
    std::vector<RawCache> caches;
    const uint32_t maxExt = p.Get(0x80000000).eax;
    if ((maxExt & 0xFFFF0000u) != 0x80000000u) return caches;
    const auto add = [&](int level, const char* type, long long kb, int ways, int line) {
        if (kb <= 0 || ways < 0) return;
        RawCache c;
        c.detail = {level, type, kb * 1024, ways, line, -1, -1, {}};
        caches.push_back(c);
    };
    if (maxExt >= 0x80000005) {
        const CpuidRegs r = p.Get(0x80000005);
        const auto l1ways = [](uint32_t v) {
            const uint32_t w = Bits(v, 23, 16);
            return w == 0xFF ? 0 : static_cast<int>(w);
        };
        add(1, "data", Bits(r.ecx, 31, 24), l1ways(r.ecx), static_cast<int>(Bits(r.ecx, 7, 0)));
        add(1, "instruction", Bits(r.edx, 31, 24), l1ways(r.edx),
            static_cast<int>(Bits(r.edx, 7, 0)));
    }
    // Code 9: the cache is described by 0x8000001D only, which has nothing here.
    const auto described = [&](int level, uint32_t code) {
        if (code != 9) return true;
        RawCache c;
        c.detail.level = level;
        c.detail.type = "unified";
        c.detail.reason = EmptyCauseText(Bits(p.Get(1).ecx, 31, 31) != 0 ? EmptyCause::Hypervisor
                                                                         : EmptyCause::NotReported);
        caches.push_back(c);
        return false;
    };
    if (maxExt >= 0x80000006) {
        const CpuidRegs r = p.Get(0x80000006);
        if (Bits(r.ecx, 15, 12) != 0 && described(2, Bits(r.ecx, 15, 12)))
            add(2, "unified", Bits(r.ecx, 31, 16), AmdWays(Bits(r.ecx, 15, 12)),
                static_cast<int>(Bits(r.ecx, 7, 0)));
        if (Bits(r.edx, 15, 12) != 0 && described(3, Bits(r.edx, 15, 12)))
            add(3, "unified", static_cast<long long>(Bits(r.edx, 31, 18)) * 512,
                AmdWays(Bits(r.edx, 15, 12)), static_cast<int>(Bits(r.edx, 7, 0)));
    }
    return caches;
}

bool IsAmdLike(const ProcessorLeaves& p)
{
    const CpuidRegs v = p.Get(0);
    return (v.ebx == 0x68747541 && v.ecx == 0x444D4163) ||  // AuthenticAMD
           (v.ebx == 0x6F677948 && v.ecx == 0x656E6975);    // HygonGenuine
}

}  // namespace

std::vector<CacheDetail> DecodeCaches(const std::vector<ProcessorLeaves>& processors,
                                      const Topology& topology)
{
    // Every processor's caches with the group (APIC id >> share shift) each belongs to.
    struct Seen {
        CacheDetail detail;
        int shareShift;
        uint32_t group;
    };
    std::vector<Seen> seen;
    size_t index = 0;
    for (const ProcessorLeaves& p : processors) {
        if (!p.read) continue;
        const uint32_t apic = index < topology.ids.size() ? topology.ids[index].apicId : 0;
        ++index;
        const uint32_t leaf = DeterministicLeaf(p);
        const std::vector<RawCache> caches =
            leaf != 0 ? Deterministic(p, leaf)
                      : (IsAmdLike(p) ? AmdLegacy(p) : std::vector<RawCache>{});
        for (const RawCache& c : caches) {
            const uint32_t group = c.shareShift < 0     ? index
                                   : c.shareShift >= 32 ? 0
                                                        : apic >> c.shareShift;
            seen.push_back({c.detail, c.shareShift, group});
        }
    }
    // Members of each group of each kind of cache.
    const auto kind = [](const CacheDetail& d) {
        return std::make_tuple(d.level, d.type, d.sizeBytes, d.ways, d.lineSize);
    };
    using Kind = decltype(kind(CacheDetail{}));
    std::map<std::pair<Kind, uint32_t>, int> members;
    for (const Seen& s : seen) ++members[{kind(s.detail), s.group}];

    // One row per kind and sharing count; in level, then type order.
    std::map<std::tuple<int, std::string, long long, int, int, int>, CacheDetail> rows;
    std::map<std::tuple<int, std::string, long long, int, int, int>, std::set<uint32_t>> groups;
    for (const Seen& s : seen) {
        CacheDetail d = s.detail;
        d.sharedBy = s.shareShift < 0 ? -1 : members[{kind(d), s.group}];
        const auto key =
            std::make_tuple(d.level, d.type, d.sizeBytes, d.ways, d.lineSize, d.sharedBy);
        rows[key] = d;
        groups[key].insert(s.group);
    }
    std::vector<CacheDetail> result;
    for (auto& [key, d] : rows) {
        d.instances = d.sharedBy < 0 ? -1 : static_cast<int>(groups[key].size());
        result.push_back(d);
    }
    std::stable_sort(result.begin(), result.end(), [](const CacheDetail& a, const CacheDetail& b) {
        if (a.level != b.level) return a.level < b.level;
        return a.type < b.type;  // data, instruction, unified
    });
    return result;
}

std::vector<CacheDetail> EngineCaches(SysInfo& engine)
{
    const auto ask = [&](uint32_t id) {
        int value = -1;
        return engine.GetInteger(id, &value) == 0 ? value : -1;
    };
    struct Row {
        int level;
        const char* type;
        uint32_t size, ways, line;  // kilobytes; 0: the engine has no id for it
    };
    // clang-format off
    constexpr Row kRows[] = {
        {1, "data",        SI_L1_D_CACHE,       SI_L1_D_WAYS, SI_L1_D_LINE},
        {1, "instruction", SI_L1_I_CACHE,       SI_L1_I_WAYS, SI_L1_I_LINE},
        {1, "unified",     SI_L1_UNIFIED_CACHE, 0,            0},
        {2, "unified",     SI_L2_CACHE,         SI_L2_WAYS,   SI_L2_LINE},
        {3, "unified",     SI_L3_CACHE,         SI_L3_WAYS,   SI_L3_LINE},
    };
    // clang-format on
    std::vector<CacheDetail> caches;
    for (const Row& row : kRows) {
        const int kilobytes = ask(row.size);
        if (kilobytes <= 0) continue;
        CacheDetail c;
        c.level = row.level;
        c.type = row.type;
        c.sizeBytes = static_cast<long long>(kilobytes) * 1024;
        // The engine names a fully associative cache's ways "Full".
        char text[256] = {};
        const bool fully =
            row.ways && engine.GetString(row.ways, text) == 0 && std::string_view(text) == "Full";
        const int ways = row.ways ? ask(row.ways) : -1;
        c.ways = fully ? 0 : ways > 0 ? ways : -1;
        const int line = row.line ? ask(row.line) : -1;
        c.lineSize = line > 0 ? line : 0;
        caches.push_back(c);
    }
    return caches;
}
