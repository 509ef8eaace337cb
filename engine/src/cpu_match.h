// Which processors a table row is for: the one condition vocabulary of the naming and
// register tables. A row's processor columns form a CpuMatch (family, extended family,
// model, extended model, stepping, brand-string test); its other conditions (cache
// sizes, brand id, vendor ...) are Values columns. Tables are searched from the top;
// the first row whose conditions all hold wins.
#pragma once

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/ratio_class.h"
#include "corvane/vendor_code.h"
#include "cpu_context.h"

namespace cpu_match {

// A condition on one integer: the inclusive range lo..hi, and besides it the values
// 0-31 whose bits are set in `also`.
struct Values {
    int lo;
    int hi;
    uint32_t also = 0;

    constexpr bool Holds(int v) const
    {
        return (lo <= v && v <= hi) || (v >= 0 && v < 32 && ((also >> v) & 1u) != 0);
    }
};

// clang-format off
inline constexpr Values kAny{INT_MIN, INT_MAX, 0};           // every value, unknown (-1) included
constexpr Values Is(int v)            { return {v, v, 0}; }
constexpr Values In(int lo, int hi)   { return {lo, hi, 0}; }
constexpr Values From(int v)          { return {v, INT_MAX, 0}; }
constexpr Values Above(int v)         { return {v + 1, INT_MAX, 0}; }
constexpr Values UpTo(int v)          { return {INT_MIN, v, 0}; }
// clang-format on

constexpr Values Is(corvane::VendorCode v)
{
    return Is(corvane::ToInt(v));
}
constexpr Values Is(corvane::RatioClass r)
{
    return Is(corvane::ToInt(r));
}
constexpr Values In(corvane::RatioClass lo, corvane::RatioClass hi)
{
    return In(corvane::ToInt(lo), corvane::ToInt(hi));
}

// The values 0-31 given (numbers or codes).
template <typename... T>
constexpr Values OneOf(T... values)
{
    uint32_t set = 0;
    for (int v : {static_cast<int>(values)...}) {
        if (v < 0 || v > 31) throw std::logic_error("OneOf takes values 0-31");
        set |= 1u << v;
    }
    return {1, 0, set};
}

// Where a row's brand-string text is looked for; every test is a plain substring search.
enum class BrandIn : uint8_t {
    Raw,         // the brand string as the processor gives it, case-sensitive
    RawAnyCase,  // the same, any case
    Cleaned,     // as CleanBrandString gives it, case-sensitive
};

// nullptr or "" holds for every processor.
struct BrandTest {
    const char* text = nullptr;
    BrandIn in = BrandIn::Raw;
};

struct CpuMatch {
    Values family = kAny;     // leaf 1 EAX bits 11-8
    Values extFamily = kAny;  // bits 27-20
    Values model = kAny;      // bits 7-4
    Values extModel = kAny;   // bits 19-16
    Values stepping = kAny;   // bits 3-0
    BrandTest brand{};
};

// Display family (the extended family added to family 15) and display model (the
// extended model above the model, families 6 and up): the numbers the makers give
// their current processors. `family` and the model range become the row's columns.
struct DisplayModels {
    int lo;
    int hi;
    bool pair;  // lo and hi only, not the range between them
};
constexpr DisplayModels One(int model)
{
    return {model, model, false};
}
constexpr DisplayModels Models(int lo, int hi)
{
    return {lo, hi, false};
}
constexpr DisplayModels Pair(int a, int b)
{
    return {a, b, true};
}
inline constexpr DisplayModels kAnyModel{0, 0xFF, false};

constexpr CpuMatch Display(int family, DisplayModels models, BrandTest brand,
                           Values stepping = kAny)
{
    CpuMatch m;
    if (family >= 15) {
        m.family = Is(15);
        m.extFamily = Is(family - 15);
    } else {
        m.family = Is(family);
    }
    const int loHigh = models.lo >> 4;
    const int hiHigh = models.hi >> 4;
    if (models.pair) {
        if ((models.lo & 15) != (models.hi & 15)) throw std::logic_error("pair differs in model");
        m.extModel = OneOf(loHigh, hiHigh);
        m.model = Is(models.lo & 15);
    } else if (loHigh == hiHigh) {
        m.extModel = Is(loHigh);
        m.model = In(models.lo & 15, models.hi & 15);
    } else if ((models.lo & 15) == 0 && (models.hi & 15) == 15) {
        m.extModel = In(loHigh, hiHigh);
    } else {
        throw std::logic_error("a display model range must be whole extended models");
    }
    m.stepping = stepping;
    m.brand = brand;
    return m;
}

// The processor a row is tested against: its leaf 1 numbers and both forms of its
// brand string.
struct CpuId {
    int family;
    int extFamily;
    int model;
    int extModel;
    int stepping;
    std::string_view raw;
    std::string_view cleaned;
};

// Family, model and stepping as detection decoded them; the extended fields from the
// signature. `cleaned` must outlive the result (CleanedBrand of the context).
CpuId IdentityOf(const CpuContext& ctx, std::string_view cleaned);

bool Holds(const BrandTest& test, const CpuId& cpu);

// The one test of a row's processor columns.
bool Matches(const CpuMatch& m, const CpuId& cpu);

// A naming row as the list of supported processors shows it: which processors it
// names and what it gives them besides the brand string.
struct RowView {
    CpuMatch match;
    int vendorCode;    // 0: the table's vendor
    const char* name;  // nullptr: the cleaned brand string
    const char* codeName;
    const char* platform;
    const char* rule;
    std::string others;  // further conditions in words, empty for none
};

// The first row whose processor columns match and for which `others` holds, or nullptr.
template <typename Rows, typename Others>
const typename Rows::value_type* FirstMatch(const Rows& rows, const CpuId& cpu, Others others)
{
    for (const auto& row : rows) {
        if (Matches(row.match, cpu) && others(row)) return &row;
    }
    return nullptr;
}

}  // namespace cpu_match
