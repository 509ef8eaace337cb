// The extensions a developer asks about and the x86-64 micro-architecture levels.
// Rows: Intel SDM vol. 2A (CPUID), AMD APM vol. 3 (CPUID), and the x86-64 psABI's
// level definitions.
#include <algorithm>
#include <array>

#include "model/details.h"

namespace {

// Reads one bit of a recorded CPUID result. A leaf from 0x80000000 up is checked against EAX of
// leaf 0x80000000, and any other leaf against EAX of leaf 0. A leaf above that maximum reads as
// absent, whatever the dump holds for it. With no leaves recorded, both maxima are 0, so every row
// reads false. Any reg letter other than 'a', 'b' or 'c' selects EDX, and bit must be 0 to 31.
bool BitOf(const ProcessorLeaves& p, uint32_t leaf, uint32_t subleaf, char reg, int bit)
{
    const uint32_t maxLeaf = leaf >= 0x80000000u ? p.Get(0x80000000).eax : p.Get(0).eax;
    if (leaf > maxLeaf) return false;
    // Only leaf 7 has its sub-leaf bounded: EAX of sub-leaf 0 is the highest valid sub-leaf, so a
    // sub-leaf 1 row is false when that count is 0.
    if (leaf == 7 && subleaf > p.Get(7, 0).eax) return false;
    const CpuidRegs r = p.Get(leaf, subleaf);
    const uint32_t value = reg == 'a' ? r.eax : reg == 'b' ? r.ebx : reg == 'c' ? r.ecx : r.edx;
    return ((value >> bit) & 1u) != 0;
}

// Tests one table row, shared by both decoders so extensions and levels are read the same way.
bool Present(const ProcessorLeaves& p, const ExtensionRow& row)
{
    return BitOf(p, row.leaf, row.subleaf, row.reg, row.bit);
}

// clang-format off
constexpr std::array<ExtensionRow, 73> kExtensions = {{
    // name                   leaf        sub reg bit
    {"SSE3",                  0x00000001, 0, 'c',  0},
    {"SSSE3",                 0x00000001, 0, 'c',  9},
    {"SSE4.1",                0x00000001, 0, 'c', 19},
    {"SSE4.2",                0x00000001, 0, 'c', 20},
    {"SSE4a",                 0x80000001, 0, 'c',  6},
    {"POPCNT",                0x00000001, 0, 'c', 23},
    {"LZCNT",                 0x80000001, 0, 'c',  5},
    {"MOVBE",                 0x00000001, 0, 'c', 22},
    {"CX16",                  0x00000001, 0, 'c', 13},
    {"AES",                   0x00000001, 0, 'c', 25},
    {"PCLMULQDQ",             0x00000001, 0, 'c',  1},
    {"XSAVE",                 0x00000001, 0, 'c', 26},
    {"AVX",                   0x00000001, 0, 'c', 28},
    {"F16C",                  0x00000001, 0, 'c', 29},
    {"FMA",                   0x00000001, 0, 'c', 12},
    {"FMA4",                  0x80000001, 0, 'c', 16},
    {"XOP",                   0x80000001, 0, 'c', 11},
    {"TBM",                   0x80000001, 0, 'c', 21},
    {"AVX2",                  0x00000007, 0, 'b',  5},
    {"BMI1",                  0x00000007, 0, 'b',  3},
    {"BMI2",                  0x00000007, 0, 'b',  8},
    {"ADX",                   0x00000007, 0, 'b', 19},
    {"SHA",                   0x00000007, 0, 'b', 29},
    {"SHA512",                0x00000007, 1, 'a',  0},
    {"SM3",                   0x00000007, 1, 'a',  1},
    {"SM4",                   0x00000007, 1, 'a',  2},
    {"RDRAND",                0x00000001, 0, 'c', 30},
    {"RDSEED",                0x00000007, 0, 'b', 18},
    {"VAES",                  0x00000007, 0, 'c',  9},
    {"VPCLMULQDQ",            0x00000007, 0, 'c', 10},
    {"GFNI",                  0x00000007, 0, 'c',  8},
    {"AVX-VNNI",              0x00000007, 1, 'a',  4},
    {"AVX-IFMA",              0x00000007, 1, 'a', 23},
    {"AVX-VNNI-INT8",         0x00000007, 1, 'd',  4},
    {"AVX-VNNI-INT16",        0x00000007, 1, 'd', 10},
    {"AVX-NE-CONVERT",        0x00000007, 1, 'd',  5},
    {"AVX512F",               0x00000007, 0, 'b', 16},
    {"AVX512DQ",              0x00000007, 0, 'b', 17},
    {"AVX512CD",              0x00000007, 0, 'b', 28},
    {"AVX512BW",              0x00000007, 0, 'b', 30},
    {"AVX512VL",              0x00000007, 0, 'b', 31},
    {"AVX512IFMA",            0x00000007, 0, 'b', 21},
    {"AVX512VBMI",            0x00000007, 0, 'c',  1},
    {"AVX512VBMI2",           0x00000007, 0, 'c',  6},
    {"AVX512VNNI",            0x00000007, 0, 'c', 11},
    {"AVX512BITALG",          0x00000007, 0, 'c', 12},
    {"AVX512VPOPCNTDQ",       0x00000007, 0, 'c', 14},
    {"AVX512BF16",            0x00000007, 1, 'a',  5},
    {"AVX512FP16",            0x00000007, 0, 'd', 23},
    {"AVX512VP2INTERSECT",    0x00000007, 0, 'd',  8},
    {"AVX512ER",              0x00000007, 0, 'b', 27},
    {"AVX512PF",              0x00000007, 0, 'b', 26},
    {"AVX512-4VNNIW",         0x00000007, 0, 'd',  2},
    {"AVX512-4FMAPS",         0x00000007, 0, 'd',  3},
    {"AVX10",                 0x00000007, 1, 'd', 19},
    {"AMX-TILE",              0x00000007, 0, 'd', 24},
    {"AMX-INT8",              0x00000007, 0, 'd', 25},
    {"AMX-BF16",              0x00000007, 0, 'd', 22},
    {"AMX-FP16",              0x00000007, 1, 'a', 21},
    {"AMX-COMPLEX",           0x00000007, 1, 'd',  8},
    {"CLFLUSHOPT",            0x00000007, 0, 'b', 23},
    {"CLWB",                  0x00000007, 0, 'b', 24},
    {"MOVDIRI",               0x00000007, 0, 'c', 27},
    {"MOVDIR64B",             0x00000007, 0, 'c', 28},
    {"SERIALIZE",             0x00000007, 0, 'd', 14},
    {"WAITPKG",               0x00000007, 0, 'c',  5},
    {"RTM",                   0x00000007, 0, 'b', 11},
    {"SGX",                   0x00000007, 0, 'b',  2},
    {"CET-SS",                0x00000007, 0, 'c',  7},
    {"CET-IBT",               0x00000007, 0, 'd', 20},
    {"RDPID",                 0x00000007, 0, 'c', 22},
    {"VMX",                   0x00000001, 0, 'c',  5},
    {"SVM",                   0x80000001, 0, 'c',  2},
}};

// The psABI's levels: every row of a level and of the levels below it must be present.
// Long mode stands for the baseline's SCE: Intel sets the SYSCALL bit only in 64-bit
// mode, so a dump taken by a 32-bit program would lack it.
struct LevelRow {
    // The lowest psABI level that needs this row, 1 to 4.
    int level;
    // The tested bit in the same form as an extension row. Its name follows the psABI spelling
    // (SSE4_1, CMPXCHG16B), which can differ from the extension table's spelling for the same bit.
    ExtensionRow bit;
};

// Row order does not matter: DecodeX86_64Level takes the minimum over every missing row, so the
// rows need not be sorted by level.
constexpr std::array<LevelRow, 29> kLevels = {{
    // level  name         leaf        sub reg bit
    {1, {"LM",             0x80000001, 0, 'd', 29}},
    {1, {"CMOV",           0x00000001, 0, 'd', 15}},
    {1, {"CX8",            0x00000001, 0, 'd',  8}},
    {1, {"FPU",            0x00000001, 0, 'd',  0}},
    {1, {"FXSR",           0x00000001, 0, 'd', 24}},
    {1, {"MMX",            0x00000001, 0, 'd', 23}},
    {1, {"SSE",            0x00000001, 0, 'd', 25}},
    {1, {"SSE2",           0x00000001, 0, 'd', 26}},
    {2, {"CMPXCHG16B",     0x00000001, 0, 'c', 13}},
    {2, {"LAHF-SAHF",      0x80000001, 0, 'c',  0}},
    {2, {"POPCNT",         0x00000001, 0, 'c', 23}},
    {2, {"SSE3",           0x00000001, 0, 'c',  0}},
    {2, {"SSE4_1",         0x00000001, 0, 'c', 19}},
    {2, {"SSE4_2",         0x00000001, 0, 'c', 20}},
    {2, {"SSSE3",          0x00000001, 0, 'c',  9}},
    {3, {"AVX",            0x00000001, 0, 'c', 28}},
    {3, {"AVX2",           0x00000007, 0, 'b',  5}},
    {3, {"BMI1",           0x00000007, 0, 'b',  3}},
    {3, {"BMI2",           0x00000007, 0, 'b',  8}},
    {3, {"F16C",           0x00000001, 0, 'c', 29}},
    {3, {"FMA",            0x00000001, 0, 'c', 12}},
    {3, {"LZCNT",          0x80000001, 0, 'c',  5}},
    {3, {"MOVBE",          0x00000001, 0, 'c', 22}},
    {3, {"OSXSAVE",        0x00000001, 0, 'c', 27}},
    {4, {"AVX512F",        0x00000007, 0, 'b', 16}},
    {4, {"AVX512BW",       0x00000007, 0, 'b', 30}},
    {4, {"AVX512CD",       0x00000007, 0, 'b', 28}},
    {4, {"AVX512DQ",       0x00000007, 0, 'b', 17}},
    {4, {"AVX512VL",       0x00000007, 0, 'b', 31}},
}};
// clang-format on

}  // namespace

// Lists the name of every extension row whose bit is set, in the table's order rather than
// alphabetically. An empty dump gives an empty list, because BitOf finds every leaf above its
// maximum.
std::vector<std::string> DecodeExtensions(const ProcessorLeaves& leaves)
{
    std::vector<std::string> present;
    for (const ExtensionRow& row : kExtensions)
        if (Present(leaves, row)) present.emplace_back(row.name);
    return present;
}

// The result is the highest level whose rows are all present, together with the rows of every
// level below it. The range is 0 to 4, and 0 means even the baseline row set is incomplete.
// Example: all rows of levels 1 to 3 present but AVX512VL missing gives min(4, 4 - 1) = 3. A
// missing LM gives min(…, 0) = 0, whatever else is present.
int DecodeX86_64Level(const ProcessorLeaves& leaves)
{
    int level = 4;
    const auto lower = [&](const LevelRow& row) {
        // level only ever falls, so a present row of a higher level can never raise it again after
        // a lower row was found missing.
        if (!Present(leaves, row.bit)) level = std::min(level, row.level - 1);
    };
    std::for_each(kLevels.begin(), kLevels.end(), lower);
    return level;
}
