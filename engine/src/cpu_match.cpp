/*
 * Tests a table row's processor columns against one processor. IdentityOf gathers the leaf 1
 * numbers and both forms of the brand string, Holds applies the brand-string test, and Matches
 * needs every Values range and the brand test to hold.
 */
#include "cpu_match.h"

#include <cctype>

#include "bits.h"

namespace cpu_match {

namespace {

char Upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool ContainsAnyCase(std::string_view text, std::string_view what)
{
    // A needle longer than the text cannot fit at any position.
    if (what.size() > text.size()) return false;
    for (size_t at = 0; at + what.size() <= text.size(); ++at) {
        size_t i = 0;
        while (i < what.size() && Upper(text[at + i]) == Upper(what[i])) ++i;
        if (i == what.size()) return true;
    }
    return false;
}

}  // namespace

CpuId IdentityOf(const CpuContext& ctx, std::string_view cleaned)
{
    // The extended family and model come straight from the signature's bits. Detection sets
    // familyEx and modelEx only for family or model 15. strnlen keeps the brand string within its
    // 49 bytes even without a terminator.
    return {ctx.family,
            static_cast<int>(bits(ctx.signature, 27, 20)),
            ctx.model,
            static_cast<int>(bits(ctx.signature, 19, 16)),
            ctx.stepping,
            std::string_view(ctx.nameString, strnlen(ctx.nameString, sizeof ctx.nameString)),
            cleaned};
}

bool Holds(const BrandTest& test, const CpuId& cpu)
{
    if (test.text == nullptr || test.text[0] == '\0') return true;
    switch (test.in) {
        case BrandIn::Raw:
            return cpu.raw.find(test.text) != std::string_view::npos;
        case BrandIn::RawAnyCase:
            return ContainsAnyCase(cpu.raw, test.text);
        case BrandIn::Cleaned:
            return cpu.cleaned.find(test.text) != std::string_view::npos;
    }
    // Reached only for a BrandIn value outside the three enumerators.
    return false;
}

bool Matches(const CpuMatch& m, const CpuId& cpu)
{
    return m.family.Holds(cpu.family) && m.extFamily.Holds(cpu.extFamily) &&
           m.model.Holds(cpu.model) && m.extModel.Holds(cpu.extModel) &&
           m.stepping.Holds(cpu.stepping) && Holds(m.brand, cpu);
}

}  // namespace cpu_match
