// Cache decoders against CPUID dumps of real processors, whose cache sizes are
// known from their data sheets.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "cache.h"
#include "cpu_context.h"
#include "platform/cpu_dump.h"

namespace {

// One processor per row: the dump file, then the expected l1ICache, traceCache, l1DCache, l2Cache
// and l3Cache values, then the expected CacheDetailText(4). Every size is compared exactly, so
// rows holding -1 or 0 must match what the decoders leave in those fields.
struct DumpCase {
    const char* file;
    int l1I, trace, l1D, l2, l3;
    const char* l2WaysText;  // nullptr: not checked
};

// clang-format off
const DumpCase kDumpCases[] = {
    {"intel-0633-p2-klamath.txt",        16, -1, 16,  512, -1, nullptr},
    {"intel-0651-p2-covington.txt",      16, -1, 16,    0, -1, nullptr},
    {"intel-0660-p2-mendocino.txt",      16, -1, 16,  128, -1, nullptr},
    {"intel-0683-p3-coppermine.txt",     16, -1, 16,  256, -1, nullptr},
    {"intel-06A4-p3-cascades.txt",       16, -1, 16, 2048, -1, nullptr},
    {"intel-0F0A-p4-willamette.txt",     -1, 12,  8,  256,  0, nullptr},
    {"intel-0F24-p4-northwood.txt",      -1, 12,  8,  512,  0, nullptr},
    {"amd-0612-k7-argon.txt",            64, -1, 64,  512, -1, "2"},
    {"amd-0630-k7-spitfire.txt",         64, -1, 64,   64, -1, ""},
    {"amd-0644-k7-thunderbird.txt",      64, -1, 64,  256, -1, "16"},
    {"amd-06A0-k7-barton.txt",           64, -1, 64,  512, -1, "16"},
    {"centaur-0660-c5a-samuel.txt",      64, -1, 64,   -1, -1, ""},
    {"centaur-0673-c5b-samuel2.txt",     64, -1, 64,   64, -1, ""},
    {"centaur-0698-c5p-nehemiah.txt",    64, -1, 64,   64, -1, "16"},
    {"centaur-06A9-c5j-esther.txt",      64, -1, 64,  128, -1, nullptr},
    {"transmeta-0543-crusoe.txt",        64, -1, 64,  512, -1, "4"},
};
// clang-format on

int VendorCode(const CpuidRegs& leaf0)
{
    // Thirteen zeroed bytes leave room for a terminator after the twelve vendor bytes, which CPUID
    // leaf 0 returns in EBX, EDX, ECX order. Only four vendors get a code. Any other string,
    // including a dump without leaf 0, returns 0 and is sent down the extended-leaf path.
    char vendor[13] = {};
    std::memcpy(vendor, &leaf0.ebx, 4);
    std::memcpy(vendor + 4, &leaf0.edx, 4);
    std::memcpy(vendor + 8, &leaf0.ecx, 4);
    const std::string text = vendor;
    if (text == "GenuineIntel") return 1;
    if (text == "AuthenticAMD") return 2;
    if (text == "GenuineTMx86") return 3;
    if (text == "CentaurHauls") return 5;
    return 0;
}

// A leaf the dump lacks reads as all-zero registers. The maxima, vendor code and signature derived
// from it then come out as 0 instead of the lookup failing.
CpuidRegs LeafOrZero(const DumpProcessor& cpu, uint32_t leaf)
{
    const CpuidRegs* regs = cpu.Find(leaf, 0);
    return regs != nullptr ? *regs : CpuidRegs{};
}

class CacheFromDump : public testing::TestWithParam<DumpCase> {};

TEST_P(CacheFromDump, SizesMatchTheProcessor)
{
    const DumpCase& c = GetParam();
    // Without the shared dumps directory every case is skipped, not failed.
    const std::filesystem::path dir = KESTRIX_SHARED_DUMPS_DIR;
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no shared dumps";
    CpuDump dump;
    DumpError error;
    ASSERT_TRUE(LoadCpuDump((dir / c.file).string(), &dump, &error)) << error.Text();
    const DumpProcessor& cpu = dump.processors.front();

    // The few context fields the decoders read, filled as detection does.
    CpuContext ctx{};
    ctx.Reset(1);
    const CpuidRegs leaf0 = LeafOrZero(cpu, 0);
    const uint32_t signature = LeafOrZero(cpu, 1).eax;
    ctx.maxStdLeaf = leaf0.eax;
    ctx.vendorCode = VendorCode(leaf0);
    ctx.maxExtLeaf = LeafOrZero(cpu, 0x80000000).eax;
    // Only the base fields of the leaf-1 signature are taken, and extended family and model bits
    // are ignored: 0x683 gives family 6, model 8, stepping 3.
    ctx.family = static_cast<int>((signature >> 8) & 0xF);
    ctx.model = static_cast<int>((signature >> 4) & 0xF);
    ctx.stepping = static_cast<int>(signature & 0xF);

    // Vendor code 1 is decoded from leaf 2. Every other code needs extended leaf 0x80000005, and
    // the ASSERT ends the case when the dump's extended maximum does not reach it.
    if (ctx.vendorCode == 1) {
        ASSERT_GE(ctx.maxStdLeaf, 2u);
        DecodeLeaf2(ctx, LeafOrZero(cpu, 2));
    } else {
        ASSERT_GE(ctx.maxExtLeaf, 0x80000005u);
        DecodeExtendedCache(ctx, LeafOrZero(cpu, 0x80000005), LeafOrZero(cpu, 0x80000006));
    }

    EXPECT_EQ(ctx.l1ICache, c.l1I);
    EXPECT_EQ(ctx.traceCache, c.trace);
    EXPECT_EQ(ctx.l1DCache, c.l1D);
    EXPECT_EQ(ctx.l2Cache, c.l2);
    EXPECT_EQ(ctx.l3Cache, c.l3);
    if (c.l2WaysText != nullptr) {
        EXPECT_STREQ(ctx.CacheDetailText(4), c.l2WaysText);
    }
}

// A test name is the file name up to its first dot, with each non-alphanumeric character turned
// into an underscore: amd-0612-k7-argon.txt becomes amd_0612_k7_argon. The cast keeps isalnum
// defined for bytes above 127.
std::string DumpCaseName(const testing::TestParamInfo<DumpCase>& info)
{
    std::string name;
    for (const char* p = info.param.file; *p != '\0' && *p != '.'; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Processors, CacheFromDump, testing::ValuesIn(kDumpCases), DumpCaseName);

}  // namespace
