// Names of the processor feature bits: the five feature words the Feature Flags
// pages show, where each word comes from, and one row per named bit. Plain data
// for the dialog, the report and anything else that names a bit.
#pragma once

#include <cstdint>
#include <span>

// The feature words, in page order (page 1 is StandardEdx). The first five are
// the pages this file names; the last four, and today's names of bits the first
// five leave reserved, are in feature_bits_current.h.
enum class FeaturePage : int {
    StandardEdx = 1,  // CPUID 1, EDX
    StandardEcx,      // CPUID 1, ECX
    ExtendedEdx,      // CPUID 0x80000001, EDX
    ViaEdx,           // CPUID 0xC0000001, EDX (VIA / Centaur)
    TransmetaEdx,     // CPUID 0x80860001, EDX
    StructuredEbx,    // CPUID 7 sub-leaf 0, EBX
    StructuredEcx,    // CPUID 7 sub-leaf 0, ECX
    StructuredEdx,    // CPUID 7 sub-leaf 0, EDX
    ExtendedEcx,      // CPUID 0x80000001, ECX
};

// The five pages below (StandardEdx to TransmetaEdx).
inline constexpr int kFeaturePageCount = 5;
inline constexpr int kFeatureBitsPerWord = 32;

enum class FeatureRegister { Eax, Ebx, Ecx, Edx };

// Where a page's word comes from: register `reg` of CPUID `leaf`. When
// `rangeLeaf` is not 0 the word exists only if CPUID `rangeLeaf` answers an EAX
// above `rangeLeaf` (unsigned); otherwise the word is 0.
struct FeatureWordSource {
    FeaturePage page;
    const char* title;  // caption of the page's button
    uint32_t leaf;
    FeatureRegister reg;
    uint32_t rangeLeaf;
};

// One named bit. Bits without a row are reserved (see FeatureName).
struct FeatureBitName {
    FeaturePage page;
    int bit;
    const char* abbreviation;
    const char* fullName;
};

// The sources of the five pages, in page order; a later page gives page 1's
// (see AddedFeatureSource).
std::span<const FeatureWordSource> FeatureWordSources();
const FeatureWordSource& FeatureSource(FeaturePage page);

// Every named bit of every page, page by page, bit by bit.
std::span<const FeatureBitName> FeatureBitNames();

// The name of one bit: its row, or an empty abbreviation with the full name
// "Reserved" for a bit that has none (including bits outside 0-31 and every bit
// of the last four pages). CurrentFeatureName gives the names shown today.
FeatureBitName FeatureName(FeaturePage page, int bit);

// Page number 1-5 and back; a number outside 1-5 gives StandardEdx.
inline constexpr int FeaturePageNumber(FeaturePage page)
{
    return static_cast<int>(page);
}
inline constexpr FeaturePage FeaturePageFromNumber(int number)
{
    return number >= 1 && number <= kFeaturePageCount ? static_cast<FeaturePage>(number)
                                                      : FeaturePage::StandardEdx;
}
