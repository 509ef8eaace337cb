// Cache decoders. Intel processors describe their caches with the one-byte
// descriptors of leaf 2; every other vendor reports them in the extended
// leaves 0x80000005 (L1) and 0x80000006 (L2).
#include "cache.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "bits.h"

namespace {

constexpr int kAny = -1;   // condition column: any value
constexpr int kKeep = -1;  // value column: field not written by this row

enum class Cache { L1Instruction, L1Data, L2, L3, Trace };

struct DescriptorRow {
    uint8_t descriptor;
    int family;   // condition: only this family, or kAny
    int model;    // condition: only this model, or kAny
    Cache cache;  // which size field and which pair of details
    int size;     // KB; thousands of micro-operations for the trace cache
    int ways;
    int line;  // bytes
};

// Leaf 2 descriptors of caches, from the descriptor table of Intel's Software
// Developer's Manual (vol. 2A, CPUID leaf 2); 0x15, 0x1A, 0x39-0x3E, 0x73, 0x77, 0x7E,
// 0x81 and 0x88-0x8D from Intel's earlier CPUID application note (AP-485) and Itanium
// documents. TLB, prefetch and 0xFF bytes are absent on purpose: they leave every size
// as it is. The first row whose conditions hold wins.
// clang-format off
constexpr std::array kDescriptors = {
    //            byte  family model cache                 KB   ways  line
    DescriptorRow{0x06, kAny, kAny, Cache::L1Instruction,     8,     4,    32},
    DescriptorRow{0x08, kAny, kAny, Cache::L1Instruction,    16,     4,    32},
    DescriptorRow{0x09, kAny, kAny, Cache::L1Instruction,    32,     4,    64},
    DescriptorRow{0x0A, kAny, kAny, Cache::L1Data,           8,     2,    32},
    DescriptorRow{0x0C, kAny, kAny, Cache::L1Data,          16,     4,    32},
    DescriptorRow{0x0D, kAny, kAny, Cache::L1Data,          16,     4,    64},
    DescriptorRow{0x0E, kAny, kAny, Cache::L1Data,          24,     6,    64},
    DescriptorRow{0x10, kAny, kAny, Cache::L1Data,          16,     4,    32},
    DescriptorRow{0x15, kAny, kAny, Cache::L1Instruction,    16,     4,    32},
    DescriptorRow{0x1A, kAny, kAny, Cache::L2,              96,     6,    64},
    DescriptorRow{0x1D, kAny, kAny, Cache::L2,             128,     2,    64},
    DescriptorRow{0x21, kAny, kAny, Cache::L2,             256,     8,    64},
    DescriptorRow{0x22, kAny, kAny, Cache::L3,             512,     4,    64},
    DescriptorRow{0x23, kAny, kAny, Cache::L3,            1024,     8,    64},
    DescriptorRow{0x24, kAny, kAny, Cache::L2,            1024,    16,    64},
    DescriptorRow{0x25, kAny, kAny, Cache::L3,            2048,     8,    64},
    DescriptorRow{0x29, kAny, kAny, Cache::L3,            4096,     8,    64},
    DescriptorRow{0x2C, kAny, kAny, Cache::L1Data,          32,     8,    64},
    DescriptorRow{0x30, kAny, kAny, Cache::L1Instruction,    32,     8,    64},
    DescriptorRow{0x39, kAny, kAny, Cache::L2,             128,     4,    64},
    DescriptorRow{0x3A, kAny, kAny, Cache::L2,             192,     6,    64},
    DescriptorRow{0x3B, kAny, kAny, Cache::L2,             128,     2,    64},
    DescriptorRow{0x3C, kAny, kAny, Cache::L2,             256,     4,    64},
    DescriptorRow{0x3D, kAny, kAny, Cache::L2,             384,     6,    64},
    DescriptorRow{0x3E, kAny, kAny, Cache::L2,             512,     4,    64},
    DescriptorRow{0x40,    6, kAny, Cache::L2,               0, kKeep, kKeep},  // no L2 (P6 family)
    DescriptorRow{0x40, kAny, kAny, Cache::L3,               0, kKeep, kKeep},  // no L3
    DescriptorRow{0x41, kAny, kAny, Cache::L2,             128,     4,    32},
    DescriptorRow{0x42, kAny, kAny, Cache::L2,             256,     4,    32},
    DescriptorRow{0x43, kAny, kAny, Cache::L2,             512,     4,    32},
    DescriptorRow{0x44, kAny, kAny, Cache::L2,            1024,     4,    32},
    DescriptorRow{0x45, kAny, kAny, Cache::L2,            2048,     4,    32},
    DescriptorRow{0x46, kAny, kAny, Cache::L3,            4096,     4,    64},
    DescriptorRow{0x47, kAny, kAny, Cache::L3,            8192,     8,    64},
    DescriptorRow{0x48, kAny, kAny, Cache::L2,            3072,    12,    64},
    DescriptorRow{0x49,   15,    6, Cache::L3,            4096,    16,    64},  // Xeon MP family 15 model 6
    DescriptorRow{0x49, kAny, kAny, Cache::L2,            4096,    16,    64},
    DescriptorRow{0x4A, kAny, kAny, Cache::L3,            6144,    12,    64},
    DescriptorRow{0x4B, kAny, kAny, Cache::L3,            8192,    16,    64},
    DescriptorRow{0x4C, kAny, kAny, Cache::L3,           12288,    12,    64},
    DescriptorRow{0x4D, kAny, kAny, Cache::L3,           16384,    16,    64},
    DescriptorRow{0x4E, kAny, kAny, Cache::L2,            6144,    24,    64},
    DescriptorRow{0x60, kAny, kAny, Cache::L1Data,          16,     8,    64},
    DescriptorRow{0x66, kAny, kAny, Cache::L1Data,           8,     4,    64},
    DescriptorRow{0x67, kAny, kAny, Cache::L1Data,          16,     4,    64},
    DescriptorRow{0x68, kAny, kAny, Cache::L1Data,          32,     4,    64},
    DescriptorRow{0x70, kAny, kAny, Cache::Trace,           12,     8, kKeep},
    DescriptorRow{0x71, kAny, kAny, Cache::Trace,           16,     8, kKeep},
    DescriptorRow{0x72, kAny, kAny, Cache::Trace,           32,     8, kKeep},
    DescriptorRow{0x73, kAny, kAny, Cache::Trace,           64,     8, kKeep},
    DescriptorRow{0x77, kAny, kAny, Cache::L1Instruction,    16,     8,    64},
    DescriptorRow{0x78, kAny, kAny, Cache::L2,            1024,     4,    64},
    DescriptorRow{0x79, kAny, kAny, Cache::L2,             128,     8,    64},
    DescriptorRow{0x7A, kAny, kAny, Cache::L2,             256,     8,    64},
    DescriptorRow{0x7B, kAny, kAny, Cache::L2,             512,     8,    64},
    DescriptorRow{0x7C, kAny, kAny, Cache::L2,            1024,     8,    64},
    DescriptorRow{0x7D, kAny, kAny, Cache::L2,            2048,     8,    64},
    DescriptorRow{0x7E, kAny, kAny, Cache::L2,             256,     8,   128},
    DescriptorRow{0x7F, kAny, kAny, Cache::L2,             512,     2,    64},
    DescriptorRow{0x80, kAny, kAny, Cache::L2,             512,     8,    64},
    DescriptorRow{0x81, kAny, kAny, Cache::L2,             128,     8,    32},
    DescriptorRow{0x82, kAny, kAny, Cache::L2,             256,     8,    32},
    DescriptorRow{0x83, kAny, kAny, Cache::L2,             512,     8,    32},
    DescriptorRow{0x84, kAny, kAny, Cache::L2,            1024,     8,    32},
    DescriptorRow{0x85, kAny, kAny, Cache::L2,            2048,     8,    32},
    DescriptorRow{0x86, kAny, kAny, Cache::L2,             512,     8,    64},
    DescriptorRow{0x87, kAny, kAny, Cache::L2,            1024,     8,    64},
    DescriptorRow{0x88, kAny, kAny, Cache::L3,            2048,     4,    64},
    DescriptorRow{0x89, kAny, kAny, Cache::L3,            4096,     4,    64},
    DescriptorRow{0x8A, kAny, kAny, Cache::L3,            8192,     4,    64},
    DescriptorRow{0x8D, kAny, kAny, Cache::L3,            3072,    12,   128},
    DescriptorRow{0xD0, kAny, kAny, Cache::L3,             512,     4,    64},
    DescriptorRow{0xD1, kAny, kAny, Cache::L3,            1024,     4,    64},
    DescriptorRow{0xD2, kAny, kAny, Cache::L3,            2048,     4,    64},
    DescriptorRow{0xD6, kAny, kAny, Cache::L3,            1024,     8,    64},
    DescriptorRow{0xD7, kAny, kAny, Cache::L3,            2048,     8,    64},
    DescriptorRow{0xD8, kAny, kAny, Cache::L3,            4096,     8,    64},
    DescriptorRow{0xDC, kAny, kAny, Cache::L3,            1536,    12,    64},
    DescriptorRow{0xDD, kAny, kAny, Cache::L3,            3072,    12,    64},
    DescriptorRow{0xDE, kAny, kAny, Cache::L3,            6144,    12,    64},
    DescriptorRow{0xE2, kAny, kAny, Cache::L3,            2048,    16,    64},
    DescriptorRow{0xE3, kAny, kAny, Cache::L3,            4096,    16,    64},
    DescriptorRow{0xE4, kAny, kAny, Cache::L3,            8192,    16,    64},
    DescriptorRow{0xEA, kAny, kAny, Cache::L3,           12288,    24,    64},
    DescriptorRow{0xEB, kAny, kAny, Cache::L3,           18432,    24,    64},
    DescriptorRow{0xEC, kAny, kAny, Cache::L3,           24576,    24,    64},
};
// clang-format on

// Early steppings whose leaf 0x80000006 is wrong, VIA C3 parts that keep the L2
// size in the top byte of ECX (the L1 layout of leaf 0x80000005), the C3 Nehemiah
// stepping 1 that reports 65 KB for its 64 KB (VIA's erratum; operating systems
// correct it the same way), and the VIA processors from the C7 on, whose ways code
// follows the full table of the extended leaf (AMD APM, CPUID Fn8000_0006 ECX).
// Every row is for extended model 0: later Centaur and Zhaoxin models reuse the
// low model numbers.
enum class L2Quirk { FixedSize, SizeInTopByte, Reports65For64, FullWaysCodes };

struct L2QuirkRow {
    int vendorCode;
    int family;
    int modelMin, modelMax;
    int steppingMin, steppingMax;
    L2Quirk quirk;
    int size;  // KB, for FixedSize
};

// clang-format off
constexpr std::array kL2Quirks = {
    //         vendor family model       stepping    quirk                    size
    L2QuirkRow{2,     6,     3,    3,    0,    0,    L2Quirk::FixedSize,        64},  // Duron
    L2QuirkRow{2,     6,     4,    4,    0,    1,    L2Quirk::FixedSize,       256},  // Thunderbird
    L2QuirkRow{5,     6,     7,    9,    kAny, kAny, L2Quirk::SizeInTopByte,     0},  // VIA C3
    L2QuirkRow{5,     6,     9,    9,    1,    1,    L2Quirk::Reports65For64,    0},  // C3 Nehemiah
    L2QuirkRow{5,     6,    10,   15,    kAny, kAny, L2Quirk::FullWaysCodes,     0},  // C7, Nano
};
// clang-format on

struct WaysTextRow {
    uint32_t code;  // ECX bits 12-15 of leaf 0x80000006
    std::string_view text;
};

// clang-format off
constexpr std::array kL2WaysTexts = {
    WaysTextRow{ 1, "Direct Mapped"},
    WaysTextRow{ 2, "2"},
    WaysTextRow{ 4, "4"},
    WaysTextRow{ 6, "8"},
    WaysTextRow{ 8, "16"},
    WaysTextRow{15, "Full"},
};
// clang-format on
constexpr std::string_view kUnknownWaysText = "None";

// The codes the table above leaves out, as the later extended leaf defines them.
// clang-format off
constexpr std::array kLaterL2WaysTexts = {
    WaysTextRow{ 3, "3"},
    WaysTextRow{ 5, "6"},
    WaysTextRow{10, "32"},
    WaysTextRow{11, "48"},
    WaysTextRow{12, "64"},
    WaysTextRow{13, "96"},
    WaysTextRow{14, "128"},
};
// clang-format on

constexpr int kFullyAssociative = 255;

int& SizeField(CpuContext& ctx, Cache cache)
{
    switch (cache) {
        case Cache::L1Instruction:
            return ctx.l1ICache;
        case Cache::L1Data:
            return ctx.l1DCache;
        case Cache::L2:
            return ctx.l2Cache;
        case Cache::L3:
            return ctx.l3Cache;
        case Cache::Trace:
            return ctx.traceCache;
    }
    return ctx.l3Cache;  // not reached
}

// Index of the ways detail; the line-size detail follows it. The trace cache
// shares the L1 instruction details.
int DetailIndex(Cache cache)
{
    switch (cache) {
        case Cache::L1Instruction:
            return 0;
        case Cache::L1Data:
            return 2;
        case Cache::L2:
            return 4;
        case Cache::L3:
            return 6;
        case Cache::Trace:
            return 0;
    }
    return 0;  // not reached
}

bool InRange(int lo, int hi, int value)
{
    return (lo == kAny || value >= lo) && (hi == kAny || value <= hi);
}

void SetDetailNumber(CpuContext& ctx, int i, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    ctx.SetCacheDetailText(i, text);
}

void SetDetailWays(CpuContext& ctx, int i, int ways)
{
    if (ways == kFullyAssociative) {
        ctx.SetCacheDetailText(i, "Full");
    } else {
        SetDetailNumber(ctx, i, ways);
    }
}

std::string_view L2WaysText(uint32_t code, bool fullTable)
{
    for (const WaysTextRow& row : kL2WaysTexts) {
        if (row.code == code) return row.text;
    }
    if (fullTable) {
        for (const WaysTextRow& row : kLaterL2WaysTexts) {
            if (row.code == code) return row.text;
        }
    }
    return kUnknownWaysText;
}

const L2QuirkRow* FindL2Quirk(const CpuContext& ctx, L2Quirk quirk)
{
    if (bits(ctx.signature, 19, 16) != 0) return nullptr;  // extended model bits
    for (const L2QuirkRow& row : kL2Quirks) {
        if (row.quirk == quirk && row.vendorCode == ctx.vendorCode && row.family == ctx.family &&
            InRange(row.modelMin, row.modelMax, ctx.model) &&
            InRange(row.steppingMin, row.steppingMax, ctx.stepping)) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

void DecodeLeaf2(CpuContext& ctx, const CpuidRegs& leaf2)
{
    // EAX bits 7-0 are the iteration count, not a descriptor; leaf 2 is read once.
    for (unsigned lo : {24u, 16u, 8u}) {
        ApplyDescriptor(ctx, static_cast<uint8_t>(bits(leaf2.eax, lo + 7, lo)));
    }
    for (uint32_t reg : {leaf2.ebx, leaf2.ecx, leaf2.edx}) {
        for (unsigned lo : {24u, 16u, 8u, 0u}) {
            ApplyDescriptor(ctx, static_cast<uint8_t>(bits(reg, lo + 7, lo)));
        }
    }
}

void ApplyDescriptor(CpuContext& ctx, uint8_t descriptor)
{
    for (const DescriptorRow& row : kDescriptors) {
        if (row.descriptor != descriptor) continue;
        if (row.family != kAny && row.family != ctx.family) continue;
        if (row.model != kAny && row.model != ctx.model) continue;
        SizeField(ctx, row.cache) = row.size;
        const int i = DetailIndex(row.cache);
        if (row.ways != kKeep) ctx.cacheDetail[i] = row.ways;
        if (row.line != kKeep) ctx.cacheDetail[i + 1] = row.line;
        break;
    }
    for (int i = 0; i < 8; ++i) SetDetailNumber(ctx, i, ctx.cacheDetail[i]);
}

void DecodeExtendedCache(CpuContext& ctx, const CpuidRegs& leaf80000005,
                         const CpuidRegs& leaf80000006)
{
    const uint32_t l1i = leaf80000005.edx;
    const uint32_t l1d = leaf80000005.ecx;
    ctx.l1ICache = static_cast<int>(bits(l1i, 31, 24));
    ctx.l1DCache = static_cast<int>(bits(l1d, 31, 24));
    ctx.cacheDetail[0] = static_cast<int>(bits(l1i, 23, 16));
    ctx.cacheDetail[1] = static_cast<int>(bits(l1i, 7, 0));
    ctx.cacheDetail[2] = static_cast<int>(bits(l1d, 23, 16));
    ctx.cacheDetail[3] = static_cast<int>(bits(l1d, 7, 0));
    SetDetailWays(ctx, 0, ctx.cacheDetail[0]);
    SetDetailNumber(ctx, 1, ctx.cacheDetail[1]);
    SetDetailWays(ctx, 2, ctx.cacheDetail[2]);
    SetDetailNumber(ctx, 3, ctx.cacheDetail[3]);

    const L2QuirkRow* fixed = FindL2Quirk(ctx, L2Quirk::FixedSize);
    if (fixed != nullptr) {
        ctx.l2Cache = fixed->size;
        return;
    }
    if (ctx.maxExtLeaf < 0x80000006u) return;

    const uint32_t l2 = leaf80000006.ecx;
    ctx.l2Cache = static_cast<int>(bits(l2, 31, 16));
    // A zero top byte means the part already reports the ordinary layout.
    if (FindL2Quirk(ctx, L2Quirk::SizeInTopByte) != nullptr && bits(l2, 31, 24) != 0) {
        ctx.l2Cache = static_cast<int>(bits(l2, 31, 24));
        return;
    }
    if (ctx.l2Cache == 65 && FindL2Quirk(ctx, L2Quirk::Reports65For64) != nullptr) ctx.l2Cache = 64;

    const uint32_t waysCode = bits(l2, 15, 12);
    const bool fullTable = FindL2Quirk(ctx, L2Quirk::FullWaysCodes) != nullptr;
    ctx.cacheDetail[4] = static_cast<int>(waysCode);
    ctx.cacheDetail[5] = static_cast<int>(bits(l2, 7, 0));
    ctx.SetCacheDetailText(4, L2WaysText(waysCode, fullTable));
    SetDetailNumber(ctx, 5, ctx.cacheDetail[5]);
}
