// The one row-matching type of the naming and register tables: its condition values,
// the display family and model it is written in, and its brand-string tests.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "cpu_context.h"
#include "cpu_match.h"
#include "naming_modern.h"

namespace {

using namespace cpu_match;

// Value-initialized context holding only the signature and its three low nibbles, with no vendor
// or brand, so a match can only depend on family and model.
CpuContext Signature(uint32_t signature)
{
    CpuContext ctx{};
    ctx.Reset(1);
    ctx.signature = signature;
    ctx.family = static_cast<int>((signature >> 8) & 0xF);
    ctx.model = static_cast<int>((signature >> 4) & 0xF);
    ctx.stepping = static_cast<int>(signature & 0xF);
    return ctx;
}

// Bounds as tested: In and From include their ends, Above excludes its bound (128 fails, 256
// holds), and UpTo also holds -1.
TEST(CpuMatch, ValuesHoldTheirRangeAndSet)
{
    EXPECT_TRUE(kAny.Holds(-1));
    EXPECT_TRUE(kAny.Holds(INT_MAX));
    EXPECT_TRUE(Is(5).Holds(5));
    EXPECT_FALSE(Is(5).Holds(4));
    EXPECT_TRUE(In(2, 4).Holds(4));
    EXPECT_FALSE(In(2, 4).Holds(5));
    EXPECT_TRUE(From(8).Holds(15));
    EXPECT_FALSE(From(8).Holds(-1));
    EXPECT_FALSE(Above(128).Holds(128));
    EXPECT_TRUE(Above(128).Holds(256));
    EXPECT_TRUE(UpTo(5).Holds(-1));  // an unknown model counts as below every real one
    EXPECT_FALSE(UpTo(5).Holds(6));
    const Values set = OneOf(4, 5, 10, 15);
    // Scanning -1 through 39 shows the set holds its four members and nothing else.
    for (int v = -1; v < 40; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(set.Holds(v), v == 4 || v == 5 || v == 10 || v == 15);
    }
    // Is and In also take enum values and test them against plain integers.
    EXPECT_TRUE(Is(corvane::VendorCode::Zhaoxin).Holds(12));
    EXPECT_TRUE(In(corvane::RatioClass::IntelModern, corvane::RatioClass::IntelNehalem).Holds(31));
}

// One Display row and the family and model span it should hold; pair is true when only the two
// ends count, not the range between them.
struct DisplayCase {
    const char* label;
    CpuMatch match;
    int family;  // display family
    int lo, hi;  // display models
    bool pair;   // lo and hi only
};

// Every signature (extended family 0-15, extended model, family, model) against the
// display numbers the row was written in: the extended family added to family 15, the
// extended model above the model from family 6 on.
TEST(CpuMatch, DisplayRowsHoldExactlyTheirDisplaySignatures)
{
    // clang-format off
    const DisplayCase cases[] = {
        {"ZenThreeRange",    Display(0x19, Models(0x60, 0x68), {}), 0x19, 0x60, 0x68, false},
        {"WholeExtModels",   Display(0x1A, Models(0x00, 0x1F), {}), 0x1A, 0x00, 0x1F, false},
        {"K8LaterModels",    Display(0x0F, Models(0x10, 0xFF), {}), 0x0F, 0x10, 0xFF, false},
        {"K8Pair",           Display(0x0F, Pair(0x6F, 0x7F), {}),   0x0F, 0x6F, 0x7F, true},
        {"IntelFamily6",     Display(6, One(0x9E), {}),             6,    0x9E, 0x9E, false},
        {"ZhaoxinFamily7",   Display(7, One(0x1B), {}),             7,    0x1B, 0x1B, false},
        {"HygonFamily18h",   Display(0x18, One(0x00), {}),          0x18, 0x00, 0x00, false},
    };
    // clang-format on
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Counts signatures the row holds, so a row that holds none fails at the end.
        int holding = 0;
        for (uint32_t extFamily = 0; extFamily < 16; ++extFamily) {
            // The twelve bits of low are extended model, family and model, placed at bits 16-19,
            // 8-11 and 4-7 with stepping 0; low 0x96E with extended family 0 gives 0x906E0,
            // display family 6 and model 0x9E, the IntelFamily6 row.
            for (uint32_t low = 0; low < 0x1000; ++low) {  // ext model, family, model
                const uint32_t signature =
                    (extFamily << 20) | ((low >> 8) << 16) | ((low & 0xFF) << 4);
                const CpuContext ctx = Signature(signature);
                const int base = ctx.family;
                // Only base family 15 adds the extended family: extended family 10 gives 0x19 and
                // 3 gives 0x12, while base 6 stays 6 whatever the extended bits say.
                const int family = base == 15 ? 15 + static_cast<int>(extFamily) : base;
                const int extModel = static_cast<int>(low >> 8);
                // From base family 6 up, including 7, the extended model becomes the high nibble,
                // so ZhaoxinFamily7's 0x1B is extended model 1 over model 0xB; below 6 only the
                // model nibble counts.
                const int model = base >= 6 ? extModel << 4 | ctx.model : ctx.model;
                // For families 6 and 15 this test's formulas are also checked against the naming's
                // DisplayFamily and DisplayModel, so both agree on every such signature.
                if (base == 6 || base == 15) {
                    ASSERT_EQ(family, modern_naming::DisplayFamily(signature));
                    ASSERT_EQ(model, modern_naming::DisplayModel(signature));
                }
                const bool inModels =
                    c.pair ? (model == c.lo || model == c.hi) : (model >= c.lo && model <= c.hi);
                const bool expected = family == c.family && inModels;
                // Identity with an empty brand; every row here has an empty brand test, so only
                // family and model decide.
                const bool held = Matches(c.match, IdentityOf(ctx, {}));
                ASSERT_EQ(held, expected) << std::hex << signature;
                holding += held ? 1 : 0;
            }
        }
        EXPECT_GT(holding, 0);
    }
}

// The row constructors throw std::logic_error as the row is written, before any matching.
TEST(CpuMatch, DisplayModelsThatAreNoProductAreRefused)
{
    // 0x6C-0x7C would take 0x6D-0x7B too: write the two models as a pair.
    EXPECT_THROW(Display(0x0F, Models(0x6C, 0x7C), {}), std::logic_error);
    EXPECT_THROW(Display(0x0F, Pair(0x6C, 0x7F), {}), std::logic_error);
    EXPECT_THROW(OneOf(32), std::logic_error);
}

struct BrandCase {
    const char* label;
    BrandTest test;
    bool holds;
};

TEST(CpuMatch, BrandTestsLookWhereTheRowSays)
{
    // Family 6 model 0x9E stepping 0xA with a full brand string.
    CpuContext ctx = Signature(0x906EA);
    SetText(ctx.nameString, "Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz");
    const std::string cleaned = modern_naming::CleanedBrand(ctx);
    // Cleaning drops "Intel(R)", the "(TM)" mark and the "CPU @ 3.70GHz" tail.
    ASSERT_EQ(cleaned, "Core i7-8700K");
    const CpuId cpu = IdentityOf(ctx, cleaned);
    // clang-format off
    const BrandCase cases[] = {
        {"NoTextHolds",            {nullptr, BrandIn::Raw},             true},
        {"EmptyTextHolds",         {"", BrandIn::Cleaned},              true},
        {"RawAsGiven",             {"Core(TM) i7", BrandIn::Raw},       true},
        {"RawKeepsTrademarks",     {"Core i7", BrandIn::Raw},           false},
        {"RawIsCaseSensitive",     {"intel", BrandIn::Raw},             false},
        {"RawAnyCase",             {"intel(r) CORE", BrandIn::RawAnyCase}, true},
        {"CleanedWithoutMarks",    {"Core i7-8700K", BrandIn::Cleaned}, true},
        {"CleanedWithoutVendor",   {"Intel", BrandIn::Cleaned},         false},
        {"CleanedIsCaseSensitive", {"core i7", BrandIn::Cleaned},       false},
    };
    // clang-format on
    for (const BrandCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Raw tests search nameString as written, RawAnyCase ignores case, and Cleaned searches
        // the cleaned text; a null or empty text holds for any processor.
        EXPECT_EQ(Holds(c.test, cpu), c.holds);
        // A row with only the brand test set gives the same answer as the test alone, so for this
        // processor the other fields left at their defaults never refuse it.
        EXPECT_EQ(Matches(CpuMatch{.brand = c.test}, cpu), c.holds);
    }
}

}  // namespace
