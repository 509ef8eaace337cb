// Today's feature bit names: the four later pages and the bits the five pages
// leave reserved, as Intel's and AMD's manuals (and VIA's, for its page) define
// them. Bits no vendor defines have no row and stay "Reserved".
#include "tools/feature_bits_current.h"

#include <array>

namespace {

using enum FeaturePage;
using enum FeatureRegister;
using enum NameUse;

// clang-format off
constexpr std::array<AddedFeatureWordSource, kAddedFeaturePageCount> kAddedSources{{
    //page          title                     rangeLeaf    leaf         sub reg
    {StructuredEbx, "Structured Flags (EBX)", 0x00000000u, 0x00000007u, 0,  Ebx},
    {StructuredEcx, "Structured Flags (ECX)", 0x00000000u, 0x00000007u, 0,  Ecx},
    {StructuredEdx, "Structured Flags (EDX)", 0x00000000u, 0x00000007u, 0,  Edx},
    {ExtendedEcx,   "Extended Flags (ECX)",   0x80000000u, 0x80000001u, 0,  Ecx},
}};

using Row = CurrentFeatureBitName;

// These rows are consulted only after the five pages' own table misses, so a row for a bit that
// kNames already names would never be shown. For pages 2-4 the rows fill only the gaps, as
// ExtendedEdx bit 10 fills a slot kNames leaves empty. Groups follow page order (2, 3, 4, 6, 7, 8,
// 9) with bits rising, the order CurrentFeatureBitNames promises. The length is deduced from the
// rows. `use` is Always in every row except StandardEcx bit 31. A (page, bit) pair must not
// repeat, because the first acceptable match wins.
constexpr std::array kCurrentNames{
    //  page           bit abbreviation             full name                           use
    Row{StandardEcx,    1, "PCLMULQDQ",              "Carry-Less Multiplication",        Always},
    Row{StandardEcx,    2, "DTES64",                 "64-bit Debug Store",               Always},
    Row{StandardEcx,    5, "VMX",                    "Virtual Machine Extensions",       Always},
    Row{StandardEcx,    6, "SMX",                    "Safer Mode Extensions",            Always},
    Row{StandardEcx,    9, "SSSE3",                  "Supplemental SSE3",                Always},
    Row{StandardEcx,   11, "SDBG",                   "Silicon Debug Interface",          Always},
    Row{StandardEcx,   12, "FMA",                    "Fused Multiply-Add",               Always},
    Row{StandardEcx,   13, "CX16",                   "CMPXCHG16B Instruction",           Always},
    Row{StandardEcx,   14, "xTPR",                   "xTPR Update Control",              Always},
    Row{StandardEcx,   15, "PDCM",                   "Perfmon and Debug Capability",     Always},
    Row{StandardEcx,   17, "PCID",                   "Process-Context Identifiers",      Always},
    Row{StandardEcx,   18, "DCA",                    "Direct Cache Access",              Always},
    Row{StandardEcx,   19, "SSE4.1",                 "Streaming SIMD Extensions 4.1",    Always},
    Row{StandardEcx,   20, "SSE4.2",                 "Streaming SIMD Extensions 4.2",    Always},
    Row{StandardEcx,   21, "x2APIC",                 "Extended xAPIC",                   Always},
    Row{StandardEcx,   22, "MOVBE",                  "MOVBE Instruction",                Always},
    Row{StandardEcx,   23, "POPCNT",                 "POPCNT Instruction",               Always},
    Row{StandardEcx,   24, "TSC-Deadline",           "TSC Deadline Timer",               Always},
    Row{StandardEcx,   25, "AES",                    "AES Instructions",                 Always},
    Row{StandardEcx,   26, "XSAVE",                  "XSAVE/XRSTOR Instructions",        Always},
    Row{StandardEcx,   27, "OSXSAVE",                "XSAVE Enabled by OS",              Always},
    Row{StandardEcx,   28, "AVX",                    "Advanced Vector Extensions",       Always},
    Row{StandardEcx,   29, "F16C",                   "Half-Precision Conversion",        Always},
    Row{StandardEcx,   30, "RDRAND",                 "RDRAND Instruction",               Always},
    // Clear on every processor; a hypervisor sets it for its guests.
    Row{StandardEcx,   31, "HYPERVISOR",             "Running under a Hypervisor",       WhenSet},

    // The AMD-K6 models 6 and 7 report SYSCALL here; later processors in bit 11.
    Row{ExtendedEdx,   10, "SYSCALL",                "SYSCALL/SYSRET (AMD-K6)",          Always},
    Row{ExtendedEdx,   25, "FFXSR",                  "FXSAVE/FXRSTOR Optimizations",     Always},
    Row{ExtendedEdx,   26, "Page1GB",                "1-GB Large Page Support",          Always},
    Row{ExtendedEdx,   27, "RDTSCP",                 "RDTSCP Instruction",               Always},

    Row{ViaEdx,         8, "ACE2",                   "Advanced Cryptography Engine 2",   Always},
    Row{ViaEdx,         9, "ACE2-E",                 "ACE2 enabled",                     Always},
    Row{ViaEdx,        10, "PHE",                    "PadLock Hash Engine",              Always},
    Row{ViaEdx,        11, "PHE-E",                  "PHE enabled",                      Always},
    Row{ViaEdx,        12, "PMM",                    "PadLock Montgomery Multiplier",    Always},
    Row{ViaEdx,        13, "PMM-E",                  "PMM enabled",                      Always},

    Row{StructuredEbx,  0, "FSGSBASE",               "FS/GS Base Instructions",          Always},
    Row{StructuredEbx,  1, "TSC_ADJUST",             "IA32_TSC_ADJUST MSR",              Always},
    Row{StructuredEbx,  2, "SGX",                    "Software Guard Extensions",        Always},
    Row{StructuredEbx,  3, "BMI1",                   "Bit Manipulation Set 1",           Always},
    Row{StructuredEbx,  4, "HLE",                    "Hardware Lock Elision",            Always},
    Row{StructuredEbx,  5, "AVX2",                   "Advanced Vector Extensions 2",     Always},
    Row{StructuredEbx,  6, "FDP_EXCPTN_ONLY",        "FPU Data Pointer on Exceptions",   Always},
    Row{StructuredEbx,  7, "SMEP",                   "Supervisor Execution Prevention",  Always},
    Row{StructuredEbx,  8, "BMI2",                   "Bit Manipulation Set 2",           Always},
    Row{StructuredEbx,  9, "ERMS",                   "Enhanced REP MOVSB/STOSB",         Always},
    Row{StructuredEbx, 10, "INVPCID",                "INVPCID Instruction",              Always},
    Row{StructuredEbx, 11, "RTM",                    "Restricted Transactional Memory",  Always},
    Row{StructuredEbx, 12, "RDT-M",                  "Resource Director Monitoring",     Always},
    Row{StructuredEbx, 13, "FPCSDS",                 "FPU CS and DS Deprecated",         Always},
    Row{StructuredEbx, 14, "MPX",                    "Memory Protection Extensions",     Always},
    Row{StructuredEbx, 15, "RDT-A",                  "Resource Director Allocation",     Always},
    Row{StructuredEbx, 16, "AVX512F",                "AVX-512 Foundation",               Always},
    Row{StructuredEbx, 17, "AVX512DQ",               "AVX-512 Doubleword/Quadword",      Always},
    Row{StructuredEbx, 18, "RDSEED",                 "RDSEED Instruction",               Always},
    Row{StructuredEbx, 19, "ADX",                    "Multi-Precision Add-Carry",        Always},
    Row{StructuredEbx, 20, "SMAP",                   "Supervisor Access Prevention",     Always},
    Row{StructuredEbx, 21, "AVX512_IFMA",            "AVX-512 Integer FMA",              Always},
    Row{StructuredEbx, 23, "CLFLUSHOPT",             "Optimized CLFLUSH",                Always},
    Row{StructuredEbx, 24, "CLWB",                   "Cache Line Write Back",            Always},
    Row{StructuredEbx, 25, "PT",                     "Processor Trace",                  Always},
    Row{StructuredEbx, 26, "AVX512PF",               "AVX-512 Prefetch",                 Always},
    Row{StructuredEbx, 27, "AVX512ER",               "AVX-512 Exponential/Reciprocal",   Always},
    Row{StructuredEbx, 28, "AVX512CD",               "AVX-512 Conflict Detection",       Always},
    Row{StructuredEbx, 29, "SHA",                    "SHA Extensions",                   Always},
    Row{StructuredEbx, 30, "AVX512BW",               "AVX-512 Byte/Word",                Always},
    Row{StructuredEbx, 31, "AVX512VL",               "AVX-512 Vector Length",            Always},

    Row{StructuredEcx,  0, "PREFETCHWT1",            "PREFETCHWT1 Instruction",          Always},
    Row{StructuredEcx,  1, "AVX512_VBMI",            "AVX-512 Byte Manipulation",        Always},
    Row{StructuredEcx,  2, "UMIP",                   "User-Mode Instruction Prevention", Always},
    Row{StructuredEcx,  3, "PKU",                    "Protection Keys for User Pages",   Always},
    Row{StructuredEcx,  4, "OSPKE",                  "Protection Keys Enabled by OS",    Always},
    Row{StructuredEcx,  5, "WAITPKG",                "Timed Pause and User Wait",        Always},
    Row{StructuredEcx,  6, "AVX512_VBMI2",           "AVX-512 Byte Manipulation 2",      Always},
    Row{StructuredEcx,  7, "CET_SS",                 "CET Shadow Stack",                 Always},
    Row{StructuredEcx,  8, "GFNI",                   "Galois Field Instructions",        Always},
    Row{StructuredEcx,  9, "VAES",                   "Vector AES",                       Always},
    Row{StructuredEcx, 10, "VPCLMULQDQ",             "Vector Carry-Less Multiply",       Always},
    Row{StructuredEcx, 11, "AVX512_VNNI",            "AVX-512 Vector Neural Network",    Always},
    Row{StructuredEcx, 12, "AVX512_BITALG",          "AVX-512 Bit Algorithms",           Always},
    Row{StructuredEcx, 13, "TME",                    "Total Memory Encryption",          Always},
    Row{StructuredEcx, 14, "AVX512_VPOPCNTDQ",       "AVX-512 Vector Population Count",  Always},
    Row{StructuredEcx, 16, "LA57",                   "57-bit Linear Addresses",          Always},
    // Bits 17-21 hold one 5-bit value: the MPX address-width adjust of 64-bit mode.
    Row{StructuredEcx, 17, "MAWAU0",                 "MPX Address-Width Adjust",         Always},
    Row{StructuredEcx, 18, "MAWAU1",                 "MPX Address-Width Adjust",         Always},
    Row{StructuredEcx, 19, "MAWAU2",                 "MPX Address-Width Adjust",         Always},
    Row{StructuredEcx, 20, "MAWAU3",                 "MPX Address-Width Adjust",         Always},
    Row{StructuredEcx, 21, "MAWAU4",                 "MPX Address-Width Adjust",         Always},
    Row{StructuredEcx, 22, "RDPID",                  "RDPID Instruction",                Always},
    Row{StructuredEcx, 23, "KL",                     "Key Locker",                       Always},
    Row{StructuredEcx, 24, "BUS_LOCK_DETECT",        "Bus Lock Debug Exception",         Always},
    Row{StructuredEcx, 25, "CLDEMOTE",               "Cache Line Demote",                Always},
    Row{StructuredEcx, 27, "MOVDIRI",                "Direct Store of Doublewords",      Always},
    Row{StructuredEcx, 28, "MOVDIR64B",              "Direct Store of 64 Bytes",         Always},
    Row{StructuredEcx, 29, "ENQCMD",                 "Enqueue Stores",                   Always},
    Row{StructuredEcx, 30, "SGX_LC",                 "SGX Launch Configuration",         Always},
    Row{StructuredEcx, 31, "PKS",                    "Protection Keys for Supervisor",   Always},

    Row{StructuredEdx,  1, "SGX-KEYS",               "SGX Attestation Services",         Always},
    Row{StructuredEdx,  2, "AVX512_4VNNIW",          "AVX-512 Deep Learning Words",      Always},
    Row{StructuredEdx,  3, "AVX512_4FMAPS",          "AVX-512 Deep Learning Single FP",  Always},
    Row{StructuredEdx,  4, "FSRM",                   "Fast Short REP MOV",               Always},
    Row{StructuredEdx,  5, "UINTR",                  "User Interrupts",                  Always},
    Row{StructuredEdx,  8, "AVX512_VP2INTERSECT",    "AVX-512 Intersect to Mask Pair",   Always},
    Row{StructuredEdx,  9, "SRBDS_CTRL",             "SRBDS Mitigation Control",         Always},
    Row{StructuredEdx, 10, "MD_CLEAR",               "VERW Clears CPU Buffers",          Always},
    Row{StructuredEdx, 11, "RTM_ALWAYS_ABORT",       "RTM Transactions Always Abort",    Always},
    Row{StructuredEdx, 13, "TSX_FORCE_ABORT",        "TSX Force Abort MSR",              Always},
    Row{StructuredEdx, 14, "SERIALIZE",              "SERIALIZE Instruction",            Always},
    Row{StructuredEdx, 15, "HYBRID",                 "Hybrid Processor",                 Always},
    Row{StructuredEdx, 16, "TSXLDTRK",               "TSX Suspend Load Tracking",        Always},
    Row{StructuredEdx, 18, "PCONFIG",                "Platform Configuration",           Always},
    Row{StructuredEdx, 19, "ARCH_LBR",               "Architectural LBRs",               Always},
    Row{StructuredEdx, 20, "CET_IBT",                "CET Indirect Branch Tracking",     Always},
    Row{StructuredEdx, 22, "AMX_BF16",               "AMX bfloat16 Tiles",               Always},
    Row{StructuredEdx, 23, "AVX512_FP16",            "AVX-512 Half-Precision FP",        Always},
    Row{StructuredEdx, 24, "AMX_TILE",               "AMX Tile Architecture",            Always},
    Row{StructuredEdx, 25, "AMX_INT8",               "AMX 8-bit Integer Tiles",          Always},
    Row{StructuredEdx, 26, "IBRS/IBPB",              "Indirect Branch Restriction",      Always},
    Row{StructuredEdx, 27, "STIBP",                  "Single-Thread Branch Predictors",  Always},
    Row{StructuredEdx, 28, "L1D_FLUSH",              "L1 Data Cache Flush",              Always},
    Row{StructuredEdx, 29, "ARCH_CAPABILITIES",      "IA32_ARCH_CAPABILITIES MSR",       Always},
    Row{StructuredEdx, 30, "CORE_CAPABILITIES",      "IA32_CORE_CAPABILITIES MSR",       Always},
    Row{StructuredEdx, 31, "SSBD",                   "Speculative Store Bypass Disable", Always},

    Row{ExtendedEcx,    0, "LahfSahf",               "LAHF/SAHF in 64-bit Mode",         Always},
    Row{ExtendedEcx,    1, "CmpLegacy",              "Core Multi-Processing Legacy",     Always},
    Row{ExtendedEcx,    2, "SVM",                    "Secure Virtual Machine",           Always},
    Row{ExtendedEcx,    3, "ExtApicSpace",           "Extended APIC Space",              Always},
    Row{ExtendedEcx,    4, "AltMovCr8",              "LOCK MOV CR0 Means MOV CR8",       Always},
    Row{ExtendedEcx,    5, "ABM/LZCNT",              "Advanced Bit Manipulation",        Always},
    Row{ExtendedEcx,    6, "SSE4A",                  "SSE4A Instructions",               Always},
    Row{ExtendedEcx,    7, "MisAlignSse",            "Misaligned SSE Mode",              Always},
    Row{ExtendedEcx,    8, "3DNowPrefetch",          "PREFETCH/PREFETCHW Instructions",  Always},
    Row{ExtendedEcx,    9, "OSVW",                   "OS Visible Workaround",            Always},
    Row{ExtendedEcx,   10, "IBS",                    "Instruction-Based Sampling",       Always},
    Row{ExtendedEcx,   11, "XOP",                    "Extended Operation Instructions",  Always},
    Row{ExtendedEcx,   12, "SKINIT",                 "SKINIT/STGI Instructions",         Always},
    Row{ExtendedEcx,   13, "WDT",                    "Watchdog Timer",                   Always},
    Row{ExtendedEcx,   15, "LWP",                    "Lightweight Profiling",            Always},
    Row{ExtendedEcx,   16, "FMA4",                   "Four-Operand FMA",                 Always},
    Row{ExtendedEcx,   17, "TCE",                    "Translation Cache Extension",      Always},
    Row{ExtendedEcx,   19, "NodeId",                 "Node ID MSR C001_100C",            Always},
    Row{ExtendedEcx,   21, "TBM",                    "Trailing Bit Manipulation",        Always},
    Row{ExtendedEcx,   22, "TopologyExtensions",     "Topology Extensions",              Always},
    Row{ExtendedEcx,   23, "PerfCtrExtCore",         "Core Perf. Counter Extensions",    Always},
    Row{ExtendedEcx,   24, "PerfCtrExtNB",           "NB Perf. Counter Extensions",      Always},
    Row{ExtendedEcx,   26, "DataBreakpointExtension","Data Breakpoint Extension",        Always},
    Row{ExtendedEcx,   27, "PerfTsc",                "Performance Time-Stamp Counter",   Always},
    Row{ExtendedEcx,   28, "PerfCtrExtLLC",          "LLC Perf. Counter Extensions",     Always},
    Row{ExtendedEcx,   29, "MONITORX",               "MONITORX/MWAITX Instructions",     Always},
    Row{ExtendedEcx,   30, "AddrMaskExt",            "Address Mask Extension",           Always},
};
// clang-format on

constexpr const char kReserved[] = "Reserved";

}  // namespace

// The span views namespace-scope constexpr storage, so it stays valid for the whole program.
// Element i holds page 6 + i, the same offset AddedFeatureWords uses. For the three leaf-7 pages
// rangeLeaf is 0, so their word exists only when CPUID 0 reports a highest standard leaf of at
// least 7. For ExtendedEcx, CPUID 0x80000000 must report at least 0x80000001.
std::span<const AddedFeatureWordSource> AddedFeatureWordSources()
{
    return kAddedSources;
}

// The lookup is a linear scan of the four rows, and the returned pointer refers into the static
// table, so it never dangles. Null means the page has no row here: it is one of pages 1-5, or a
// value outside the enumerators. For example, StructuredEcx returns the second row: leaf 7,
// sub-leaf 0, register ECX.
const AddedFeatureWordSource* AddedFeatureSource(FeaturePage page)
{
    for (const AddedFeatureWordSource& source : kAddedSources) {
        if (source.page == page) return &source;
    }
    // The function returns null rather than a fallback row, so callers can tell a later page from
    // the five. FeaturePageTitle treats null as "ask FeatureSource".
    return nullptr;
}

// The order of the two lookups matters: later pages are tried first because FeatureSource would
// answer any of them with page 1's row. For example, ExtendedEcx gives "Extended Flags (ECX)"
// here, but tried the other way round it would get "Standard Flags (EDX)". A value matching no
// page falls through both lookups and reads "Standard Flags (EDX)".
const char* FeaturePageTitle(FeaturePage page)
{
    // The init-statement keeps `added` scoped to this test; a non-null pointer means one of pages
    // 6-9.
    if (const AddedFeatureWordSource* added = AddedFeatureSource(page)) return added->title;
    // This line is reached for pages 1-5 and for unknown values, which FeatureSource clamps to
    // page 1.
    return FeatureSource(page).title;
}

// This span covers the static row table, including the WhenSet rows as they are. A caller walking
// the list must check `use` itself to match what CurrentFeatureName would show.
std::span<const CurrentFeatureBitName> CurrentFeatureBitNames()
{
    return kCurrentNames;
}

// Three tiers are tried in order: the five pages' own names, then today's names, then "Reserved".
// (ExtendedEdx, 11) stops at the first tier with "SEP". (ExtendedEdx, 10) misses it and takes
// "SYSCALL" from kCurrentNames. (StandardEcx, 31) gives "HYPERVISOR" when set is true but
// "Reserved" when false, because that row is WhenSet. (StructuredEdx, 0) has no row in either
// table and reads "Reserved".
FeatureBitName CurrentFeatureName(FeaturePage page, int bit, bool set)
{
    // The first tier scans FeatureBitNames directly instead of calling FeatureName, whose miss
    // would come back as a "Reserved" row. That way a miss simply leaves the loop, and no text has
    // to be compared. The five pages' own names therefore always win over any row below.
    for (const FeatureBitName& row : FeatureBitNames()) {
        // The five-page row is returned unchanged, so its texts are exactly those FeatureName
        // gives for the same bit.
        if (row.page == page && row.bit == bit) return row;
    }
    // In the second tier every row of kCurrentNames is checked in table order.
    for (const CurrentFeatureBitName& row : kCurrentNames) {
        // A row is skipped unless both its page and its bit match.
        if (row.page != page || row.bit != bit) continue;
        // A WhenSet row names its bit only while the bit reads 1. For a clear bit the loop moves
        // on, finds no other row for that bit, and the result falls to "Reserved". A bit that
        // processors themselves leave clear therefore shows no feature name while it is clear.
        if (row.use == NameUse::WhenSet && !set) continue;
        // The shorter FeatureBitName is built by dropping the use column. Its text pointers refer
        // into the static table, so the result outlives the call.
        return FeatureBitName{page, bit, row.abbreviation, row.fullName};
    }
    // The fallback uses the same empty abbreviation and "Reserved" text as FeatureName, so both
    // functions agree on a bit neither table names. This covers bits outside 0-31 and pages
    // outside 1-9, and the requested page and bit are kept in the result.
    return FeatureBitName{page, bit, "", kReserved};
}
