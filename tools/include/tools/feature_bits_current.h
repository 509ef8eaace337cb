// Feature bits of today's processors: the four later pages (CPUID 7 sub-leaf 0
// EBX, ECX, EDX and CPUID 0x80000001 ECX), and the names the vendors now give to
// bits that the five pages of feature_bits.h call "Reserved". The five pages'
// own names stay as they are; these only fill their gaps.
#pragma once

#include <cstdint>
#include <span>

#include "tools/feature_bits.h"

// All pages, the five of feature_bits.h first.
inline constexpr int kAllFeaturePageCount = 9;
inline constexpr int kAddedFeaturePageCount = kAllFeaturePageCount - kFeaturePageCount;

// Page number 1-9 and back; a number outside 1-9 gives StandardEdx.
inline constexpr FeaturePage AnyFeaturePageFromNumber(int number)
{
    return number >= 1 && number <= kAllFeaturePageCount ? static_cast<FeaturePage>(number)
                                                         : FeaturePage::StandardEdx;
}

inline constexpr bool IsAddedFeaturePage(FeaturePage page)
{
    return FeaturePageNumber(page) > kFeaturePageCount &&
           FeaturePageNumber(page) <= kAllFeaturePageCount;
}

// Where a later page's word comes from: register `reg` of CPUID `leaf`, sub-leaf
// `subleaf`. The word exists only when CPUID `rangeLeaf` answers an EAX of at
// least `leaf` (unsigned), that is when the leaf lies within its range;
// otherwise it is 0.
struct AddedFeatureWordSource {
    FeaturePage page;
    const char* title;  // caption of the page's button
    uint32_t rangeLeaf;
    uint32_t leaf;
    uint32_t subleaf;
    FeatureRegister reg;
};

// The four later pages' sources, in page order.
std::span<const AddedFeatureWordSource> AddedFeatureWordSources();
// The source of a later page; null for one of the five pages.
const AddedFeatureWordSource* AddedFeatureSource(FeaturePage page);

// The caption of any page's button.
const char* FeaturePageTitle(FeaturePage page);

// When a row's name applies.
enum class NameUse {
    Always,
    WhenSet,  // only while the bit is set: the processor itself leaves it clear
};

// One bit as the vendors name it today.
struct CurrentFeatureBitName {
    FeaturePage page;
    int bit;
    const char* abbreviation;
    const char* fullName;
    NameUse use;
};

// Every row, page by page, bit by bit. Rows of the five pages name only bits
// that FeatureName calls "Reserved".
std::span<const CurrentFeatureBitName> CurrentFeatureBitNames();

// The name of one bit as the pages show it, for a bit whose value is `set`: the
// five pages' own name where they have one, else today's name, else "Reserved"
// with an empty abbreviation (also for bits outside 0-31 and unknown pages).
FeatureBitName CurrentFeatureName(FeaturePage page, int bit, bool set = true);
