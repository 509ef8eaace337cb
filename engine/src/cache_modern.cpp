// Caches of current processors. The deterministic leaves give each cache's level,
// type, ways, partitions, line size and sets (Intel SDM, CPUID leaf 4; AMD APM,
// CPUID Fn8000_001D, the same layout); older AMD processors give the L3 in leaf
// 0x80000006 EDX with the associativity code of the L2 field beside it.
#include "cache_modern.h"

#include <array>
#include <cstdio>

#include "bits.h"

namespace {

// Detail slots of a cache: ways, then line size.
struct Slot {
    int level;
    uint32_t type;  // 1 data, 2 instruction, 3 unified
    int detail;     // index of the ways detail
};

// clang-format off
constexpr std::array kSlots = {
    Slot{1, 2, 0},  // L1 instruction
    Slot{1, 1, 2},  // L1 data
    Slot{2, 3, 4},  // L2
    Slot{3, 3, 6},  // L3
};
// clang-format on

int& SizeOfSlot(CpuContext& ctx, int detail)
{
    switch (detail) {
        case 0:
            return ctx.l1ICache;
        case 2:
            return ctx.l1DCache;
        case 4:
            return ctx.l2Cache;
        default:
            return ctx.l3Cache;
    }
}

void SetNumber(CpuContext& ctx, int i, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    ctx.SetCacheDetailText(i, text);
}

// Ways of the associativity code of leaf 0x80000006 (AMD APM, Fn8000_0006); 0 for
// a code without a way count, kFully for fully associative.
constexpr int kFully = -2;

// clang-format off
constexpr std::array<int, 16> kAmdWaysByCode = {
    0, 1, 2, 3, 4, 6, 8, 0, 16, 0, 32, 48, 64, 96, 128, kFully,
};
// clang-format on

// Writes ways and line size of one slot; ways as "Full" when fully associative.
void SetWaysAndLine(CpuContext& ctx, int detail, int ways, bool fully, int line)
{
    ctx.cacheDetail[detail] = ways;
    ctx.cacheDetail[detail + 1] = line;
    if (fully) {
        ctx.SetCacheDetailText(detail, "Full");
    } else {
        SetNumber(ctx, detail, ways);
    }
    SetNumber(ctx, detail + 1, line);
}

// Ways from an associativity code into a slot; codes without a way count leave the
// ways unknown with an empty text.
void SetAmdWays(CpuContext& ctx, int detail, uint32_t code)
{
    const int ways = kAmdWaysByCode[code & 0xF];
    if (ways == 0) {
        ctx.cacheDetail[detail] = -1;
        ctx.SetCacheDetailText(detail, "");
    } else if (ways == kFully) {
        ctx.cacheDetail[detail] = -1;
        ctx.SetCacheDetailText(detail, "Full");
    } else {
        ctx.cacheDetail[detail] = ways;
        SetNumber(ctx, detail, ways);
    }
}

}  // namespace

uint32_t DeterministicCacheType(const CpuidRegs& subleaf)
{
    return bits(subleaf.eax, 4, 0);
}

bool DecodeDeterministicCaches(CpuContext& ctx, std::span<const CpuidRegs> subleaves)
{
    if (subleaves.empty() || DeterministicCacheType(subleaves[0]) == 0) return false;
    bool sawL3 = false;
    uint32_t count = 0;
    for (const CpuidRegs& r : subleaves) {
        const uint32_t type = DeterministicCacheType(r);
        if (type == 0 || ++count > kMaxCacheSubleaves) break;
        const int level = static_cast<int>(bits(r.eax, 7, 5));
        const bool fully = bit(r.eax, 9) != 0;
        const int ways = static_cast<int>(bits(r.ebx, 31, 22)) + 1;
        const int partitions = static_cast<int>(bits(r.ebx, 21, 12)) + 1;
        const int line = static_cast<int>(bits(r.ebx, 11, 0)) + 1;
        const long long sets = static_cast<long long>(r.ecx) + 1;
        const long long bytes = sets * ways * partitions * line;
        for (const Slot& slot : kSlots) {
            // The L2 and L3 are unified on every processor that lists them here.
            if (slot.level != level || (level == 1 && slot.type != type)) continue;
            SizeOfSlot(ctx, slot.detail) = static_cast<int>(bytes / 1024);
            SetWaysAndLine(ctx, slot.detail, ways, fully, line);
            if (level == 3) sawL3 = true;
        }
    }
    if (!sawL3) ctx.l3Cache = 0;
    return true;
}

void DecodeAmdL2L3(CpuContext& ctx, const CpuidRegs& leaf80000006)
{
    if (ctx.l2Cache > 0) SetAmdWays(ctx, 4, bits(leaf80000006.ecx, 15, 12));

    const uint32_t l3 = leaf80000006.edx;
    ctx.l3Cache = static_cast<int>(bits(l3, 31, 18)) * 512;
    if (ctx.l3Cache == 0) return;
    SetAmdWays(ctx, 6, bits(l3, 15, 12));
    ctx.cacheDetail[7] = static_cast<int>(bits(l3, 7, 0));
    SetNumber(ctx, 7, ctx.cacheDetail[7]);
}
