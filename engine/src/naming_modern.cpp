// What the two tables of current processors share: the display signature, the brand
// test and the composition of the names.
#include "naming_modern.h"

#include <cstring>

#include "bits.h"
#include "naming.h"

namespace modern_naming {

int DisplayFamily(uint32_t signature)
{
    // Only base family 15 adds the extended family bits: base 15 with extended 1 gives 16, while
    // base 6 stays 6 whatever bits 27–20 hold.
    const int family = static_cast<int>(bits(signature, 11, 8));
    return family == 15 ? family + static_cast<int>(bits(signature, 27, 20)) : family;
}

int DisplayModel(uint32_t signature)
{
    const uint32_t family = bits(signature, 11, 8);
    const uint32_t model = bits(signature, 7, 4);
    const bool extended = family == 6 || family == 15;
    // Base family 6 or 15 puts bits 19–16 above the model: extended 1 and model 0xA give 0x1A, or
    // 26.
    return static_cast<int>(extended ? (bits(signature, 19, 16) << 4) | model : model);
}

std::string CleanedBrand(const CpuContext& ctx)
{
    // One byte larger than nameString, so CleanBrandString, which copies at most outSize - 1 bytes
    // and terminates, cannot cut a full brand short.
    char cleaned[sizeof ctx.nameString + 1] = {};
    CleanBrandString(ctx.nameString, cleaned, sizeof cleaned);
    return cleaned;
}

void ApplyNaming(CpuContext& ctx, std::string_view cleanedBrand, const Naming& naming)
{
    // Keeps the text before the first '('; with no '(' the whole brand is kept.
    std::string name(cleanedBrand.substr(0, cleanedBrand.find('(')));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) name = "Unknown CPU";

    std::string full = name;
    if (naming.codeName[0] != '\0') {
        const size_t capacity = sizeof ctx.fullName - 1;
        const size_t suffix = std::strlen(naming.codeName) + 3;  // " (" and ")"
        // Trims the name so " (codeName)" still fits in fullName, but only when the capacity
        // exceeds the suffix length.
        if (full.size() + suffix > capacity && capacity > suffix) {
            full.resize(capacity - suffix);
            while (!full.empty() && full.back() == ' ') full.pop_back();
        }
        full += " (";
        full += naming.codeName;
        full += ")";
    }
    SetText(ctx.fullName, full);
    SetText(ctx.platform, naming.platform);
    SetText(ctx.processRule, naming.rule);
    // Always overwritten here, even with None.
    ctx.ratioClass = corvane::ToInt(naming.ratioClass);
    // Only a quad-pumped bus writes QDR and factor 4; otherwise both are left as they were.
    if (naming.quadPumpedBus) {
        SetText(ctx.dataRateText, "QDR");
        ctx.busRateFactor = 4;
    }
}

}  // namespace modern_naming
