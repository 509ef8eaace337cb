// Feature bit names as the Feature Flags pages list them. Texts are kept exactly
// as the pages show them, spelling included.
#include "tools/feature_bits.h"

#include <array>

namespace {

using enum FeaturePage;
using enum FeatureRegister;

// clang-format off
constexpr std::array<FeatureWordSource, kFeaturePageCount> kSources{{
    //page         title                   leaf         reg  rangeLeaf
    {StandardEdx,  "Standard Flags (EDX)", 0x00000001u, Edx, 0u},
    {StandardEcx,  "Standard Flags (ECX)", 0x00000001u, Ecx, 0u},
    {ExtendedEdx,  "Extended Flags",       0x80000001u, Edx, 0x80000000u},
    {ViaEdx,       "VIA (Centaur)",        0xC0000001u, Edx, 0xC0000000u},
    {TransmetaEdx, "Transmeta",            0x80860001u, Edx, 0x80860000u},
}};

// Rows are grouped by page in page order, with bits rising within each page. That is the order
// FeatureBitNames promises its callers. A bit with no row, such as StandardEdx bit 10 or bit 20,
// reads as "Reserved". The element type and length are deduced from the rows, so a row can be
// added or removed without touching a count. Each (page, bit) pair may appear only once, because
// lookups return the first match and a second row for the same bit would never be seen.
constexpr std::array kNames{
    //             page          bit abbreviation  full name
    FeatureBitName{StandardEdx,   0, "FPU",        "Floating-Point Unit"},
    FeatureBitName{StandardEdx,   1, "VME",        "Virtual Mode Extensions"},
    FeatureBitName{StandardEdx,   2, "DE",         "Debugging Extensions"},
    FeatureBitName{StandardEdx,   3, "PSE",        "Page Size Extensions"},
    FeatureBitName{StandardEdx,   4, "TSC",        "Time Stamp Counter"},
    FeatureBitName{StandardEdx,   5, "MSR",        "Model Specific Registers"},
    FeatureBitName{StandardEdx,   6, "PAE",        "Page Address Extensions"},
    FeatureBitName{StandardEdx,   7, "MCE",        "Machine Check Exception"},
    FeatureBitName{StandardEdx,   8, "CX8",        "CMPXCHG8B Instruction"},
    FeatureBitName{StandardEdx,   9, "APIC",       "APIC"},
    FeatureBitName{StandardEdx,  11, "SEP",        "SYSENTER/SYSEXIT Instructions"},
    FeatureBitName{StandardEdx,  12, "MTRR",       "Memory Type Range Registers"},
    FeatureBitName{StandardEdx,  13, "PGE",        "Global Paging Extension"},
    FeatureBitName{StandardEdx,  14, "MCA",        "Machine Check Architecture"},
    FeatureBitName{StandardEdx,  15, "CMOV",       "Conditional Move Instructions"},
    FeatureBitName{StandardEdx,  16, "PAT",        "Page Attribute Table"},
    FeatureBitName{StandardEdx,  17, "PSE-36",     "36-bit Page Size Extension"},
    FeatureBitName{StandardEdx,  18, "PSN",        "Processor Serial Number"},
    FeatureBitName{StandardEdx,  19, "CLFSH",      "CLFLUSH Instruction"},
    FeatureBitName{StandardEdx,  21, "DS",         "Debug Store"},
    FeatureBitName{StandardEdx,  22, "ACPI",       "ACPI"},
    FeatureBitName{StandardEdx,  23, "MMX",        "MMX Instructions"},
    FeatureBitName{StandardEdx,  24, "FXSR",       "FXSAVE/FXRSTOR Instructions"},
    FeatureBitName{StandardEdx,  25, "SSE",        "Streaming SIMD Extensions"},
    FeatureBitName{StandardEdx,  26, "SSE2",       "Streaming SIMD Extensions 2"},
    FeatureBitName{StandardEdx,  27, "SS",         "Self-Snoop"},
    FeatureBitName{StandardEdx,  28, "HTT",        "Hyper-Threading Technology"},
    FeatureBitName{StandardEdx,  29, "TM",         "Thermal Monitor"},
    FeatureBitName{StandardEdx,  30, "IA-64",      "IA-64 Processor Capable"},
    FeatureBitName{StandardEdx,  31, "PBE",        "Pending Break Event"},

    FeatureBitName{StandardEcx,   0, "SSE3",       "Streaming SIMD Extensions 3"},
    FeatureBitName{StandardEcx,   3, "MONITOR",    "MONITOR/MWAIT Instructions"},
    FeatureBitName{StandardEcx,   4, "DS-CPL",     "CPL Qualified Debug Store"},
    FeatureBitName{StandardEcx,   7, "EST",        "Enhanced SpeedStep Technology"},
    FeatureBitName{StandardEcx,   8, "TM2",        "Thermal Monitor 2"},
    FeatureBitName{StandardEcx,  10, "CID",        "Context ID"},

    FeatureBitName{ExtendedEdx,   0, "FPU",        "Floating-Point Unit"},
    FeatureBitName{ExtendedEdx,   1, "VME",        "Virtual Mode Extensions"},
    FeatureBitName{ExtendedEdx,   2, "DE",         "Debugging Extensions"},
    FeatureBitName{ExtendedEdx,   3, "PSE",        "Page Size Extensions"},
    FeatureBitName{ExtendedEdx,   4, "TSC",        "Time Stamp Counter"},
    FeatureBitName{ExtendedEdx,   5, "MSR",        "Model Specific Registers"},
    FeatureBitName{ExtendedEdx,   6, "PAE",        "Page Address Extensions"},
    FeatureBitName{ExtendedEdx,   7, "MCE",        "Machine Check Exception"},
    FeatureBitName{ExtendedEdx,   8, "CX8",        "CMPXCHG8B Instruction"},
    FeatureBitName{ExtendedEdx,   9, "APIC",       "On-chip APIC Hardware"},
    FeatureBitName{ExtendedEdx,  11, "SEP",        "SYSCALL/SYSRET Instructions"},
    FeatureBitName{ExtendedEdx,  12, "MTRR",       "Memory Type Range Registers"},
    FeatureBitName{ExtendedEdx,  13, "PGE",        "Page Global Enable"},
    FeatureBitName{ExtendedEdx,  14, "MCA",        "Machine Check Architecture"},
    FeatureBitName{ExtendedEdx,  15, "CMOV",       "Conditional Move Instruction"},
    FeatureBitName{ExtendedEdx,  16, "PAT",        "Page Attribute Table"},
    FeatureBitName{ExtendedEdx,  17, "PSE-36",     "36-bit Page Size Extension"},
    FeatureBitName{ExtendedEdx,  19, "MP",         "Multiprocessing Capable"},
    FeatureBitName{ExtendedEdx,  20, "NX",         "No-execute Page Protection"},
    FeatureBitName{ExtendedEdx,  22, "MMX+",       "MMX Instruction Extensions"},
    FeatureBitName{ExtendedEdx,  23, "MMX",        "MMX Instructions"},
    FeatureBitName{ExtendedEdx,  24, "FXSR",       "FXSAVE/FXRSTOR Instructions"},
    FeatureBitName{ExtendedEdx,  29, "LM",         "Long Mode (LM)"},
    FeatureBitName{ExtendedEdx,  30, "3DNow!+",    "3DNow! Instruction Extensions"},
    FeatureBitName{ExtendedEdx,  31, "3DNow!",     "3DNow! Instructions"},

    FeatureBitName{ViaEdx,        0, "AIS",        "Alternate Instruction Set"},
    FeatureBitName{ViaEdx,        1, "AIS-E",      "AIS enabled"},
    FeatureBitName{ViaEdx,        2, "RNG",        "Random Number Generator"},
    FeatureBitName{ViaEdx,        3, "RNG-E",      "RNG enabled"},
    FeatureBitName{ViaEdx,        4, "LH",         "LongHaul MSR 0000_110Ah"},
    FeatureBitName{ViaEdx,        5, "FEMMS",      "FEMMS"},
    FeatureBitName{ViaEdx,        6, "ACE",        "Advanced Cryptography Engine"},
    FeatureBitName{ViaEdx,        7, "ACE-E",      "ACE enabled"},

    FeatureBitName{TransmetaEdx,  0, "BAD",        "recovery CMS active"},
    FeatureBitName{TransmetaEdx,  1, "LR",         "LongRun"},
    FeatureBitName{TransmetaEdx,  2, "???",        "unknown"},
    FeatureBitName{TransmetaEdx,  3, "LRTI",       "LongRun Table Interface"},
};
// clang-format on

}  // namespace

// The span views the namespace-scope constexpr table, which lives for the whole program, so
// callers may keep it. Its five rows follow page order, so the row of page n is element n - 1.
std::span<const FeatureWordSource> FeatureWordSources()
{
    return kSources;
}

// The page first passes through FeaturePageFromNumber, so only 1-5 can reach the index. Later
// pages are clamped too: StructuredEbx is number 6, FeaturePageFromNumber(6) gives StandardEdx,
// and the result is the "Standard Flags (EDX)" row. A caller that needs a later page's source has
// to ask AddedFeatureSource before this, as FeaturePageTitle does.
const FeatureWordSource& FeatureSource(FeaturePage page)
{
    // An out-of-range enum value falls back to page 1 rather than reading past the table.
    const int number = FeaturePageNumber(FeaturePageFromNumber(FeaturePageNumber(page)));
    // The index relies on kSources keeping page n at element n - 1; for example, TransmetaEdx is
    // number 5 and reads element 4. Reordering the table would hand back another page's leaf and
    // register without any error.
    return kSources[static_cast<size_t>(number - 1)];
}

// This is the same static table as the names lookup uses, so the span never dangles.
std::span<const FeatureBitName> FeatureBitNames()
{
    return kNames;
}

// The result comes from a linear scan of kNames that takes the first row whose page and bit both
// match. For example, (ExtendedEdx, 11) finds "SEP" with "SYSCALL/SYSRET Instructions", while
// (StandardEdx, 11) finds "SEP" with "SYSENTER/SYSEXIT Instructions". The same bit number means
// different things on different pages.
FeatureBitName FeatureName(FeaturePage page, int bit)
{
    for (const FeatureBitName& row : kNames) {
        // The row is returned by value, and its pointers refer to string literals, so the copy
        // stays valid after the call.
        if (row.page == page && row.bit == bit) return row;
    }
    // Nothing matched. This happens for a reserved bit such as (StandardEdx, 10), for a bit
    // outside 0-31, and for any bit of pages 6-9, none of which has a row here. The result still
    // carries the requested page and bit, so a caller can use it like a found row.
    return FeatureBitName{page, bit, "", "Reserved"};
}
