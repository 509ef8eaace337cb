// Cache decoders: leaf 2 descriptors and the extended leaves 0x80000005/0x80000006.
#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "cache.h"
#include "cpu_context.h"

namespace {

CpuContext FreshContext(int family = 15)
{
    CpuContext ctx{};
    // Reset(1) is relied on to leave every size and cache detail at -1 with "-1" texts; the
    // unknown-byte test checks exactly that state, and every expected table below starts from it.
    ctx.Reset(1);
    ctx.family = family;
    return ctx;
}

// The eight detail texts, for comparing in one assertion.
std::array<std::string, 8> DetailTexts(const CpuContext& ctx)
{
    // Each text is copied into a std::string so the array compares by content in one EXPECT_EQ,
    // not by pointer.
    std::array<std::string, 8> texts;
    for (int i = 0; i < 8; ++i) texts[i] = ctx.CacheDetailText(i);
    return texts;
}

// Details come in index pairs: 0/1 instruction side ways and line, 2/3 L1 data, 4/5 L2 and 6/7 L3,
// as the switch in the first test maps them.
std::array<int, 8> Details(const CpuContext& ctx)
{
    std::array<int, 8> details;
    for (int i = 0; i < 8; ++i) details[i] = ctx.cacheDetail[i];
    return details;
}

struct Sizes {
    int l1I, trace, l1D, l2, l3;
    // The defaulted comparison (C++20) lets EXPECT_EQ check all five sizes at once.
    friend bool operator==(const Sizes&, const Sizes&) = default;
};

Sizes SizesOf(const CpuContext& ctx)
{
    // Field order must follow the Sizes declaration, since this is aggregate initialisation.
    return {ctx.l1ICache, ctx.traceCache, ctx.l1DCache, ctx.l2Cache, ctx.l3Cache};
}

// Lets gtest print a readable Sizes when an equality assertion fails.
std::ostream& operator<<(std::ostream& os, const Sizes& s)
{
    return os << "{l1I " << s.l1I << ", trace " << s.trace << ", l1D " << s.l1D << ", l2 " << s.l2
              << ", l3 " << s.l3 << "}";
}

// ---------------------------------------------------------------------------
// Single descriptors

enum class Target { L1I, L1D, L2, L3, Trace };

// One row per leaf 2 descriptor byte: the cache it targets, its size in KB, its ways and its line
// size in bytes.
struct DescriptorCase {
    uint8_t descriptor;
    Target target;
    int size;
    int ways;
    int line;  // -1: line detail untouched
};

// clang-format off
constexpr DescriptorCase kDescriptorCases[] = {
    {0x06, Target::L1I,      8,  4,  32},
    {0x08, Target::L1I,     16,  4,  32},
    {0x0A, Target::L1D,      8,  2,  32},
    {0x0C, Target::L1D,     16,  4,  32},
    {0x10, Target::L1D,     16,  4,  32},
    {0x15, Target::L1I,     16,  4,  32},
    {0x1A, Target::L2,      96,  6,  64},
    {0x22, Target::L3,     512,  4,  64},
    {0x23, Target::L3,    1024,  8,  64},
    {0x25, Target::L3,    2048,  8,  64},
    {0x29, Target::L3,    4096,  8,  64},
    {0x2C, Target::L1D,     32,  8,  64},
    {0x30, Target::L1I,     32,  8,  64},
    {0x39, Target::L2,     128,  4,  64},
    {0x3B, Target::L2,     128,  2,  64},
    {0x3C, Target::L2,     256,  4,  64},
    {0x41, Target::L2,     128,  4,  32},
    {0x42, Target::L2,     256,  4,  32},
    {0x43, Target::L2,     512,  4,  32},
    {0x44, Target::L2,    1024,  4,  32},
    {0x45, Target::L2,    2048,  4,  32},
    {0x66, Target::L1D,      8,  4,  64},
    {0x67, Target::L1D,     16,  4,  64},
    {0x68, Target::L1D,     32,  4,  64},
    {0x70, Target::Trace,   12,  8,  -1},
    {0x71, Target::Trace,   16,  8,  -1},
    {0x72, Target::Trace,   32,  8,  -1},
    {0x77, Target::L1I,     16,  8,  64},
    {0x79, Target::L2,     128,  8,  64},
    {0x7A, Target::L2,     256,  8,  64},
    {0x7B, Target::L2,     512,  8,  64},
    {0x7C, Target::L2,    1024,  8,  64},
    {0x7E, Target::L2,     256,  8, 128},
    {0x81, Target::L2,     128,  8,  32},
    {0x82, Target::L2,     256,  8,  32},
    {0x83, Target::L2,     512,  8,  32},
    {0x84, Target::L2,    1024,  8,  32},
    {0x85, Target::L2,    2048,  8,  32},
    {0x86, Target::L2,     512,  8,  64},
    {0x87, Target::L2,    1024,  8,  64},
    {0x88, Target::L3,    2048,  4,  64},
    {0x89, Target::L3,    4096,  4,  64},
    {0x8A, Target::L3,    8192,  4,  64},
    {0x8D, Target::L3,    3072, 12, 128},
    // Descriptors of the Core 2, NetBurst and later parts (SDM vol. 2A, CPUID leaf 2).
    {0x09, Target::L1I,     32,  4,  64},
    {0x0D, Target::L1D,     16,  4,  64},
    {0x0E, Target::L1D,     24,  6,  64},
    {0x1D, Target::L2,     128,  2,  64},
    {0x21, Target::L2,     256,  8,  64},
    {0x24, Target::L2,    1024, 16,  64},
    {0x3A, Target::L2,     192,  6,  64},
    {0x3D, Target::L2,     384,  6,  64},
    {0x3E, Target::L2,     512,  4,  64},
    {0x46, Target::L3,    4096,  4,  64},
    {0x47, Target::L3,    8192,  8,  64},
    {0x48, Target::L2,    3072, 12,  64},
    {0x49, Target::L2,    4096, 16,  64},
    {0x4A, Target::L3,    6144, 12,  64},
    {0x4B, Target::L3,    8192, 16,  64},
    {0x4C, Target::L3,   12288, 12,  64},
    {0x4D, Target::L3,   16384, 16,  64},
    {0x4E, Target::L2,    6144, 24,  64},
    {0x60, Target::L1D,     16,  8,  64},
    {0x73, Target::Trace,   64,  8,  -1},
    {0x78, Target::L2,    1024,  4,  64},
    {0x7D, Target::L2,    2048,  8,  64},
    {0x7F, Target::L2,     512,  2,  64},
    {0x80, Target::L2,     512,  8,  64},
    {0xD0, Target::L3,     512,  4,  64},
    {0xD1, Target::L3,    1024,  4,  64},
    {0xD2, Target::L3,    2048,  4,  64},
    {0xD6, Target::L3,    1024,  8,  64},
    {0xD7, Target::L3,    2048,  8,  64},
    {0xD8, Target::L3,    4096,  8,  64},
    {0xDC, Target::L3,    1536, 12,  64},
    {0xDD, Target::L3,    3072, 12,  64},
    {0xDE, Target::L3,    6144, 12,  64},
    {0xE2, Target::L3,    2048, 16,  64},
    {0xE3, Target::L3,    4096, 16,  64},
    {0xE4, Target::L3,    8192, 16,  64},
    {0xEA, Target::L3,   12288, 24,  64},
    {0xEB, Target::L3,   18432, 24,  64},
    {0xEC, Target::L3,   24576, 24,  64},
};
// clang-format on

TEST(CacheDescriptor, EachKnownDescriptorSetsOneCacheOnly)
{
    for (const DescriptorCase& c : kDescriptorCases) {
        SCOPED_TRACE(testing::Message() << "descriptor 0x" << std::hex << int(c.descriptor));
        // A new context per row keeps one descriptor's writes out of the next row's checks.
        CpuContext ctx = FreshContext();
        ApplyDescriptor(ctx, c.descriptor);

        // The expected state starts as all -1, and only the target's size and detail pair change,
        // so a write to any other cache fails the row.
        Sizes sizes{-1, -1, -1, -1, -1};
        std::array<int, 8> details;
        details.fill(-1);
        // Trace rows share detail slot 0 with L1I. For example, 0x70 expects trace 12, details[0]
        // 8 and, since its line is -1, details[1] still -1.
        int detail = 0;
        switch (c.target) {
            case Target::L1I:
                sizes.l1I = c.size;
                detail = 0;
                break;
            case Target::Trace:
                sizes.trace = c.size;
                detail = 0;
                break;
            case Target::L1D:
                sizes.l1D = c.size;
                detail = 2;
                break;
            case Target::L2:
                sizes.l2 = c.size;
                detail = 4;
                break;
            case Target::L3:
                sizes.l3 = c.size;
                detail = 6;
                break;
        }
        details[detail] = c.ways;
        details[detail + 1] = c.line;

        EXPECT_EQ(SizesOf(ctx), sizes);
        EXPECT_EQ(Details(ctx), details);
        for (int i = 0; i < 8; ++i) {
            // Each text must be the decimal form of its detail, "-1" included, so the decoder
            // refreshes all eight texts, not only the pair it changed.
            EXPECT_EQ(ctx.CacheDetailText(i), std::to_string(details[i])) << "detail " << i;
        }
    }
}

TEST(CacheDescriptor, UnknownAndTlbBytesChangeNothingButTheTexts)
{
    // These are TLB descriptors and bytes with no cache row; each must leave every size and detail
    // at -1.
    for (int descriptor : {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x07, 0x11, 0x50, 0x5B, 0x5D, 0x8E,
                           0xB0, 0xF0, 0xFF}) {
        SCOPED_TRACE(testing::Message() << "descriptor 0x" << std::hex << descriptor);
        CpuContext ctx = FreshContext();
        ApplyDescriptor(ctx, static_cast<uint8_t>(descriptor));
        EXPECT_EQ(SizesOf(ctx), (Sizes{-1, -1, -1, -1, -1}));
        EXPECT_EQ(Details(ctx), (std::array<int, 8>{-1, -1, -1, -1, -1, -1, -1, -1}));
        // After leaf 2 bytes the texts read "-1", unlike after the extended leaves, where
        // unreported texts read "".
        EXPECT_EQ(DetailTexts(ctx),
                  (std::array<std::string, 8>{"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"}));
    }
}

// 0x49 is the L3 of the family 15 model 6 Xeon MP (Tulsa) and the L2 of every other part.
TEST(CacheDescriptor, Descriptor49DependsOnFamilyAndModel)
{
    struct Case {
        int family, model, l2, l3;
    };
    // Only family 15 with model 6 sends 0x49 to L3. Family 15 model 4 and family 6 with model 6 or
    // 15 get the 4096 KB L2.
    for (const Case& c : {Case{15, 6, -1, 4096}, Case{15, 4, 4096, -1}, Case{6, 15, 4096, -1},
                          Case{6, 6, 4096, -1}}) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " model " << c.model);
        CpuContext ctx = FreshContext(c.family);
        ctx.model = c.model;
        ApplyDescriptor(ctx, 0x49);
        EXPECT_EQ(ctx.l2Cache, c.l2);
        EXPECT_EQ(ctx.l3Cache, c.l3);
        // The 16 ways land in the L3 pair (index 6) when the row expects L3, and in the L2 pair
        // (index 4) otherwise.
        EXPECT_EQ(ctx.cacheDetail[c.l3 > 0 ? 6 : 4], 16);
    }
}

TEST(CacheDescriptor, TextsFollowTheDetailsAfterEveryByte)
{
    CpuContext ctx = FreshContext();
    ApplyDescriptor(ctx, 0x2C);
    ctx.cacheDetail[7] = 99;  // changed behind the decoder's back
    // 0x01 is a TLB byte that changes no detail, yet text 7 must read "99": the texts are rebuilt
    // from cacheDetail after every byte, not only when a cache is set.
    ApplyDescriptor(ctx, 0x01);
    EXPECT_EQ(DetailTexts(ctx),
              (std::array<std::string, 8>{"-1", "-1", "8", "64", "-1", "-1", "-1", "99"}));
}

TEST(CacheDescriptor, LaterDescriptorForTheSameCacheWins)
{
    CpuContext ctx = FreshContext();
    ApplyDescriptor(ctx, 0x43);  // 512 KB, 4 ways, 32-byte lines
    ApplyDescriptor(ctx, 0x7E);  // 256 KB, 8 ways, 128-byte lines
    // The second descriptor overwrites size, ways and line outright; neither the larger nor the
    // first value is kept.
    EXPECT_EQ(ctx.l2Cache, 256);
    EXPECT_EQ(ctx.cacheDetail[4], 8);
    EXPECT_EQ(ctx.cacheDetail[5], 128);
}

TEST(CacheDescriptor, TraceCacheKeepsTheInstructionLineSize)
{
    CpuContext ctx = FreshContext();
    ApplyDescriptor(ctx, 0x30);  // L1 instruction 32 KB, 8 ways, 64-byte lines
    // 0x72 writes trace size 32 and ways 8 into detail 0, but its line of -1 leaves detail 1 at
    // the 64 that 0x30 wrote, and l1ICache keeps 32.
    ApplyDescriptor(ctx, 0x72);
    EXPECT_EQ(ctx.l1ICache, 32);
    EXPECT_EQ(ctx.traceCache, 32);
    EXPECT_EQ(ctx.cacheDetail[0], 8);
    EXPECT_EQ(ctx.cacheDetail[1], 64);
}

struct NoFurtherCacheCase {
    const char* name;
    int family;
    int l2;
    int l3;
};

// clang-format off
constexpr NoFurtherCacheCase kNoFurtherCacheCases[] = {
    {"Pentium II family",  6,  0, -1},
    {"Pentium 4 family",  15, -1,  0},
    {"Pentium family",     5, -1,  0},
    {"family unknown",    -1, -1,  0},
};
// clang-format on

TEST(CacheDescriptor, NoFurtherCacheDependsOnFamily)
{
    for (const NoFurtherCacheCase& c : kNoFurtherCacheCases) {
        SCOPED_TRACE(c.name);
        CpuContext ctx = FreshContext(c.family);
        // 0x40 records that there is no further cache. Family 6 sets L2 to 0, and any other
        // family, unknown -1 included, sets L3 to 0; no detail is touched.
        ApplyDescriptor(ctx, 0x40);
        EXPECT_EQ(ctx.l2Cache, c.l2);
        EXPECT_EQ(ctx.l3Cache, c.l3);
        EXPECT_EQ(Details(ctx), (std::array<int, 8>{-1, -1, -1, -1, -1, -1, -1, -1}));
    }
}

// ---------------------------------------------------------------------------
// Whole leaf 2

struct Leaf2Case {
    const char* name;
    int family;
    // These are the four leaf 2 registers, in the order the byte-position test fills them; the low
    // byte of the first register is the count byte.
    CpuidRegs leaf2;
    Sizes sizes;
    std::array<int, 8> details;
};

// clang-format off
const Leaf2Case kLeaf2Cases[] = {
    // 0x66 L1D, 0x5B/0x50 TLBs, 0x7A L2, 0x70 trace, 0x40 no L3; count byte 0x01.
    {"Pentium4Willamette", 15, {0x665B5001, 0, 0, 0x007A7040},
     {-1, 12, 8, 256, 0}, {8, -1, 4, 64, 8, 64, -1, -1}},
    // TLBs 0x01-0x04, 0x08 L1I, 0x0C L1D, 0x82 L2.
    {"PentiumIIICoppermine", 6, {0x03020101, 0, 0, 0x0C040882},
     {16, -1, 16, 256, -1}, {4, 32, 4, 32, 8, 32, -1, -1}},
    {"CeleronCovington", 6, {0x03020101, 0, 0, 0x0C040840},
     {16, -1, 16, 0, -1}, {4, 32, 4, 32, -1, -1, -1, -1}},
    // Count byte 0x8D must not be read as the 3 MB L3 descriptor; 0x8D in EBX is.
    {"CountByteNotDecoded", 15, {0x0000008D, 0, 0, 0},
     {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1}},
    {"L3InEbx", 15, {0x00000001, 0x8D000000, 0, 0},
     {-1, -1, -1, -1, 3072}, {-1, -1, -1, -1, -1, -1, 12, 128}},
    // Bit 31 set marks a register as invalid on real parts; the decoder reads it anyway.
    // (The top byte is 0x8E, which no descriptor uses; 0x80 is the 512 KB L2 descriptor.)
    {"RegisterBit31NotTested", 15, {0x00000001, 0, 0x8E000022, 0},
     {-1, -1, -1, -1, 512}, {-1, -1, -1, -1, -1, -1, 4, 64}},
    // Core 2 Duo (Conroe): 0x2C/0x30 L1, 0x49 4 MB L2, TLB and prefetch bytes between.
    {"Core2Conroe", 6, {0x05B0B101, 0x005657F0, 0x00000000, 0x2CB43049},
     {32, -1, 32, 4096, -1}, {8, 64, 8, 64, 16, 64, -1, -1}},
    // Pentium 4 6x0 (Prescott-2M): 0x60 L1D, 0x7D 2 MB L2, 0x70 trace, 0x40 no L3.
    {"Pentium4Prescott2M", 15, {0x605B5001, 0, 0, 0x007D7040},
     {-1, 12, 16, 2048, 0}, {8, -1, 8, 64, 8, 64, -1, -1}},
    // Every byte position of EBX, ECX and EDX, and the top three of EAX.
    {"AllPositions", 15, {0x06224301, 0x00000000, 0x0A000000, 0x00000070},
     {8, 12, 8, 512, 512}, {8, 32, 2, 32, 4, 32, 4, 64}},
};
// clang-format on

TEST(CacheLeaf2, DecodesEveryDescriptorByte)
{
    for (const Leaf2Case& c : kLeaf2Cases) {
        SCOPED_TRACE(c.name);
        CpuContext ctx = FreshContext(c.family);
        DecodeLeaf2(ctx, c.leaf2);
        EXPECT_EQ(SizesOf(ctx), c.sizes);
        EXPECT_EQ(Details(ctx), c.details);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(ctx.CacheDetailText(i), std::to_string(c.details[i])) << "detail " << i;
        }
        // No leaf 2 descriptor here sets the unified L1 size, so it stays -1.
        EXPECT_EQ(ctx.l1UnifiedCache, -1);
    }
}

TEST(CacheLeaf2, EveryBytePositionButTheCountByte)
{
    // The L3 descriptor 0x8D placed alone in each of the sixteen byte positions.
    for (int position = 0; position < 16; ++position) {
        SCOPED_TRACE(testing::Message() << "position " << position);
        std::array<uint32_t, 4> regs{};
        // This shifts 0x8D into byte position%4 of register position/4. For example, position 5
        // gives regs[1] = 0x8D << 8 = 0x00008D00.
        regs[position / 4] = 0x8Du << (8 * (position % 4));
        CpuContext ctx = FreshContext(15);
        DecodeLeaf2(ctx, {regs[0], regs[1], regs[2], regs[3]});
        // Position 0 is the count byte, so 0x8D there must not decode and L3 stays -1; every other
        // position yields 3072 KB.
        EXPECT_EQ(ctx.l3Cache, position == 0 ? -1 : 3072);
    }
}

TEST(CacheLeaf2, Pentium4InstructionLineReadsMinusOne)
{
    CpuContext ctx = FreshContext(15);
    DecodeLeaf2(ctx, {0x665B5001, 0, 0, 0x007A7040});
    EXPECT_STREQ(ctx.CacheDetailText(0), "8");
    // The instruction side here has only trace descriptor 0x70, so detail 1 keeps -1 and reads
    // "-1", while detail 0 holds the trace's 8 ways.
    EXPECT_STREQ(ctx.CacheDetailText(1), "-1");
}

// ---------------------------------------------------------------------------
// Extended leaves

constexpr int kAmd = 2;
// These are values for vendorCode; the expectations below differ by vendor, so they must match the
// codes the decoder compares against.
constexpr int kCentaur = 5;
constexpr int kTransmeta = 3;

// Builds the context the extended decoder reads: vendor, model, stepping and the highest extended
// leaf, which decides whether the leaf 0x80000006 registers count.
CpuContext ExtendedContext(int vendor, int family, int model, int stepping, uint32_t maxExt)
{
    CpuContext ctx = FreshContext(family);
    ctx.vendorCode = vendor;
    ctx.model = model;
    ctx.stepping = stepping;
    ctx.maxExtLeaf = maxExt;
    return ctx;
}

TEST(CacheExtended, L1FromLeaf80000005)
{
    CpuContext ctx = ExtendedContext(kAmd, 6, 6, 2, 0x80000005);
    // L1 data 64 KB 2-way 64-byte lines, L1 instruction 64 KB 2-way 64-byte lines.
    DecodeExtendedCache(ctx, {0x0408FF08, 0xFF20FF10, 0x40020140, 0x40020140}, {});
    // From ECX 0x40020140: the top byte 0x40 gives 64 KB, the next byte 2 ways and the low byte
    // 64-byte lines. EDX gives the instruction side in the same way.
    EXPECT_EQ(SizesOf(ctx), (Sizes{64, -1, 64, -1, -1}));
    EXPECT_EQ(Details(ctx), (std::array<int, 8>{2, 64, 2, 64, -1, -1, -1, -1}));
    // Leaf 0x80000005 reports no L2 or L3, so those texts read empty while their details stay -1.
    EXPECT_EQ(DetailTexts(ctx), (std::array<std::string, 8>{"2", "64", "2", "64", "", "", "", ""}));
}

TEST(CacheExtended, FullyAssociativeL1ReadsFull)
{
    CpuContext ctx = ExtendedContext(kTransmeta, 5, 4, 3, 0x80000005);
    // Instruction: 128 KB fully associative, 32-byte lines; data: 16 KB, 255 ways too.
    DecodeExtendedCache(ctx, {0, 0, 0x10FF0140, 0x80FF0120}, {});
    // EDX 0x80FF0120 gives 0x80 = 128 KB with 32-byte lines for the instruction side. ECX
    // 0x10FF0140 gives 16 KB of data with 64-byte lines.
    EXPECT_EQ(ctx.l1ICache, 128);
    EXPECT_EQ(ctx.l1DCache, 16);
    // Ways byte 0xFF is kept as 255 in the details but shown as "Full" in the texts.
    EXPECT_EQ(Details(ctx), (std::array<int, 8>{255, 32, 255, 64, -1, -1, -1, -1}));
    EXPECT_EQ(DetailTexts(ctx),
              (std::array<std::string, 8>{"Full", "32", "Full", "64", "", "", "", ""}));
}

// A four-bit L2 associativity code, paired with the text the decoder must show for it under kAmd.
struct L2WaysCase {
    uint32_t code;
    const char* text;
};

// clang-format off
constexpr L2WaysCase kL2WaysCases[] = {
    { 0, "None"}, { 1, "Direct Mapped"}, { 2, "2"},    { 3, "None"},
    { 4, "4"},    { 5, "None"},          { 6, "8"},    { 7, "None"},
    { 8, "16"},   { 9, "None"},          {10, "None"}, {11, "None"},
    {12, "None"}, {13, "None"},          {14, "None"}, {15, "Full"},
};
// clang-format on

TEST(CacheExtended, L2WaysTextFromTheEncodedCode)
{
    // Covers all sixteen values of the four-bit field.
    for (const L2WaysCase& c : kL2WaysCases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        CpuContext ctx = ExtendedContext(kAmd, 15, 4, 10, 0x80000008);
        // 512 KB, the code under test, 64-byte lines.
        DecodeExtendedCache(ctx, {}, {0, 0, 0x02000040u | (c.code << 12), 0});
        // ECX holds the size in bits 31..16, the code in bits 15..12 and the line size in the low
        // byte. Code 4 gives 0x02004040, that is 0x0200 = 512 KB, text "4" and 64-byte lines.
        EXPECT_EQ(ctx.l2Cache, 512);
        // Detail 4 stores the raw code, not a way count: code 8 stores 8 though its text is "16".
        EXPECT_EQ(ctx.cacheDetail[4], static_cast<int>(c.code));
        EXPECT_EQ(ctx.cacheDetail[5], 64);
        EXPECT_STREQ(ctx.CacheDetailText(4), c.text);
        EXPECT_STREQ(ctx.CacheDetailText(5), "64");
    }
}

TEST(CacheExtended, DirectMappedDoesNotSpillIntoTheLineSizeText)
{
    CpuContext ctx = ExtendedContext(kAmd, 6, 8, 0, 0x80000008);
    DecodeExtendedCache(ctx, {}, {0, 0, 0x01001140, 0});
    // 0x01001140 is 256 KB with code 1. "Direct Mapped" is longer than any numeric text, yet texts
    // 5 and 6 must still read "64" and "".
    EXPECT_STREQ(ctx.CacheDetailText(4), "Direct Mapped");
    EXPECT_STREQ(ctx.CacheDetailText(5), "64");
    EXPECT_STREQ(ctx.CacheDetailText(6), "");
    // The line size written later must not cut the ways text either.
    ctx.SetCacheDetailText(5, "128");
    // Writing slot 5 must leave the longer text in slot 4 whole, so each slot's text is kept apart
    // from its neighbours.
    EXPECT_STREQ(ctx.CacheDetailText(4), "Direct Mapped");
}

// One L2 row: CPU identity, whether leaf 0x80000006 is in reach, that leaf's ECX, and the expected
// L2 size, detail pair and texts.
struct ExtendedCase {
    const char* name;
    int vendor;
    int family, model, stepping;
    bool leaf6;  // maxExtLeaf reaches 0x80000006
    uint32_t l2Ecx;
    int l2;
    int l2Ways, l2Line;
    const char* waysText;
    const char* lineText;
};

// clang-format off
const ExtendedCase kExtendedCases[] = {
    // name                 vendor      f   m  s  leaf6  leaf 6 ECX     L2 ways line texts
    {"DuronStepping0",      kAmd,       6,  3, 0, true,  0x00018140,    64, -1, -1, "",     ""},
    {"DuronStepping1",      kAmd,       6,  3, 1, true,  0x00408140,    64,  8, 64, "16",   "64"},
    {"ThunderbirdStep0",    kAmd,       6,  4, 0, true,  0x00018140,   256, -1, -1, "",     ""},
    {"ThunderbirdStep1",    kAmd,       6,  4, 1, true,  0x00018140,   256, -1, -1, "",     ""},
    {"ThunderbirdStep2",    kAmd,       6,  4, 2, true,  0x00808140,   128,  8, 64, "16",   "64"},
    {"Thunderbird",         kAmd,       6,  4, 4, true,  0x01008140,   256,  8, 64, "16",   "64"},
    {"DuronWithoutLeaf6",   kAmd,       6,  3, 0, false, 0x01008140,    64, -1, -1, "",     ""},
    {"AthlonNoLeaf6",       kAmd,       6,  2, 2, false, 0x01008140,    -1, -1, -1, "",     ""},
    {"Athlon64",            kAmd,      15,  4,10, true,  0x02008140,   512,  8, 64, "16",   "64"},
    {"FixedSizesAmdOnly",   kCentaur,   6,  3, 0, true,  0x00018140,     1,  8, 64, "16",   "64"},
    {"Samuel2TopByte",      kCentaur,   6,  7, 3, true,  0x40040120,    64, -1, -1, "",     ""},
    {"CentaurModel9",       kCentaur,   6,  9, 0, true,  0x40004120,    64, -1, -1, "",     ""},
    {"CentaurModel6",       kCentaur,   6,  6, 0, true,  0x00404120,    64,  4, 32, "4",    "32"},
    {"NehemiahPlainLayout", kCentaur,   6,  9, 8, true,  0x00408120,    64,  8, 32, "16",   "32"},
    // The C7 and later report their ways with the later codes (10: 32 ways); the
    // texts of the short table alone left "None" here.
    {"EstherPlainLayout",   kCentaur,   6, 10, 9, true,  0x0080A140,   128, 10, 64, "32",   "64"},
    // The C3 rule is not for the processors that report the ordinary layout.
    {"NanoPlainLayout",     kCentaur,   6, 15, 2, true,  0x04008140,  1024,  8, 64, "16",   "64"},
    {"NanoWays48",          kCentaur,   6, 15, 8, true,  0x0400B140,  1024, 11, 64, "48",   "64"},
    {"NehemiahStep1Erratum",kCentaur,   6,  9, 1, true,  0x00418120,    64,  8, 32, "16",   "32"},
    {"Nehemiah65Step3",     kCentaur,   6,  9, 3, true,  0x00418120,    65,  8, 32, "16",   "32"},
    {"LaterCodesCentaurOnly",kAmd,      6, 10, 0, true,  0x0080A140,   128, 10, 64, "None", "64"},
    {"TopByteCentaurOnly",  kTransmeta, 6,  9, 0, true,  0x40004120, 16384,  4, 32, "4",    "32"},
    {"Crusoe",              kTransmeta, 5,  4, 3, true,  0x02004180,   512,  4,128, "4",    "128"},
};
// clang-format on

// Extended model bits: a Centaur CNS (model 0x47) or a Zhaoxin model 0x19 is no C3
// whatever its low model number.
TEST(CacheExtended, C3RulesNotForExtendedModels)
{
    // Each signature has non-zero extended model bits (bits 19..16), while its low model is 15, 7
    // or 9. For example, 0x00040672 gives model 7 and stepping 2 to ExtendedContext.
    for (uint32_t signature : {0x000406F2u, 0x00040672u, 0x00010691u}) {
        SCOPED_TRACE(testing::Message() << std::hex << signature);
        CpuContext ctx = ExtendedContext(kCentaur, 6, static_cast<int>((signature >> 4) & 0xF),
                                         static_cast<int>(signature & 0xF), 0x80000008);
        // The signature carries the extended bits that model alone lacks; the decoder must check
        // them to keep the C3 rules off.
        ctx.signature = signature;
        DecodeExtendedCache(ctx, {0, 0, 0x40020140, 0x40020140}, {0, 0, 0x04008141, 0});
        // ECX 0x04008141 decodes by the ordinary layout, giving 0x0400 = 1024 KB and code 8 shown
        // as "16". The size is not taken from the top byte, as it is for the model 7 and 9 rows of
        // kExtendedCases.
        EXPECT_EQ(ctx.l2Cache, 1024);
        EXPECT_STREQ(ctx.CacheDetailText(4), "16");
    }
    CpuContext ctx = ExtendedContext(kCentaur, 6, 9, 1, 0x80000008);
    ctx.signature = 0x00010691;
    DecodeExtendedCache(ctx, {}, {0, 0, 0x00418120, 0});
    // With that extended signature, model 9 stepping 1 keeps the reported 0x0041 = 65 KB. The same
    // model and stepping without it is read as 64 in the kExtendedCases table.
    EXPECT_EQ(ctx.l2Cache, 65);
}

TEST(CacheExtended, L2FromLeaf80000006AndItsQuirks)
{
    for (const ExtendedCase& c : kExtendedCases) {
        SCOPED_TRACE(c.name);
        // A highest extended leaf below 0x80000006 puts the leaf 6 registers out of the decoder's
        // reach.
        const uint32_t maxExt = c.leaf6 ? 0x80000008 : 0x80000005;
        CpuContext ctx = ExtendedContext(c.vendor, c.family, c.model, c.stepping, maxExt);
        // Both L1 registers are 0x40020140 (64 KB, 2 ways, 64-byte lines), so only L2 varies by
        // row. Leaf 6 EBX is non-zero, but the expected L2 comes from ECX alone.
        DecodeExtendedCache(ctx, {0, 0, 0x40020140, 0x40020140}, {0, 0x41004100, c.l2Ecx, 0});
        EXPECT_EQ(ctx.l1ICache, 64);
        EXPECT_EQ(ctx.l1DCache, 64);
        // kAmd family 6 model 3 stepping 0 gets 64 KB, and model 4 steppings 0 and 1 get 256 KB,
        // whatever ECX says (size 0x0001), even without leaf 6. Their details stay -1 and their
        // texts empty. Under kCentaur the same identity keeps the raw 1.
        EXPECT_EQ(ctx.l2Cache, c.l2);
        // kCentaur model 7 stepping 3 and model 9 stepping 0 take the size from the top byte (0x40
        // = 64 KB) and leave ways and line at -1. Model 9 stepping 8 and model 6 use the ordinary
        // layout. kTransmeta reads 0x4000 = 16384 from the same ECX.
        EXPECT_EQ(ctx.cacheDetail[4], c.l2Ways);
        // kCentaur model 9 stepping 1 reports 0x0041 = 65 but expects 64; stepping 3 keeps 65.
        EXPECT_EQ(ctx.cacheDetail[5], c.l2Line);
        // Codes 10 and 11 read "32" and "48" only under kCentaur; under kAmd code 10 reads "None".
        EXPECT_STREQ(ctx.CacheDetailText(4), c.waysText);
        EXPECT_STREQ(ctx.CacheDetailText(5), c.lineText);
        // L3 is not reported by these leaves.
        EXPECT_EQ(ctx.l3Cache, -1);
        EXPECT_EQ(ctx.cacheDetail[6], -1);
        EXPECT_EQ(ctx.cacheDetail[7], -1);
        EXPECT_STREQ(ctx.CacheDetailText(6), "");
        EXPECT_STREQ(ctx.CacheDetailText(7), "");
        // Neither leaf reports a trace cache, so it stays -1.
        EXPECT_EQ(ctx.traceCache, -1);
    }
}

}  // namespace
