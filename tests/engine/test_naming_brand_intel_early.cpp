// Intel processors between the old tables and the table of current processors: the
// family 6 models 13-15 and the NetBurst models 4 and 6 that the old table leaves
// unnamed or calls "Unknown CPU". Expected values from Intel's datasheets and
// specification updates of each line (see naming_modern_intel_early.cpp).
#include <gtest/gtest.h>

#include <string>

#include "cpu_context.h"
#include "naming.h"
#include "naming_modern.h"

namespace {

// One test row's input to Context. Aggregate rows fill the fields in order, so a row that gives
// only a signature, brand and L2 size, as "Dothan" does, keeps l3 at -1, logical at 1, amd64 at 0
// and given empty.
struct Input {
    uint32_t signature;
    const char* brand;
    int l2 = -1;
    int l3 = -1;
    // Logical count alone can split a signature: SmithfieldPentiumD and SmithfieldExtreme share
    // 0xF47 and the same brand form, and 2 gives "Pentium D" while 4 gives "Pentium Extreme
    // Edition".
    int logical = 1;
    // Decides the platform in some rows: CeleronDEm64t and CeleronDNoEm64t differ only here, and 1
    // gives "LGA775" while 0 leaves the platform empty.
    int amd64 = 0;
    // Context copies this into fullName before the call, so the NetBurst rows start from "Unknown
    // CPU" and the family 6 rows from an empty name.
    const char* given = "";  // what the old table wrote
};

// Expected strings, compared with ctx.fullName, ctx.platform and ctx.processRule after a
// successful call; an empty string means the field is expected to be empty.
struct Output {
    const char* fullName;
    const char* platform;
    const char* rule;
};

struct Case {
    const char* name;
    Input in;
    Output out;
};

// Builds the context a naming call would see. Only the low twelve bits of the signature reach
// family, model and stepping, so extended family and model stay only in ctx.signature.
CpuContext Context(const Input& in)
{
    CpuContext ctx;
    // Reset runs first so that it cannot overwrite the fields set below.
    ctx.Reset(1);
    ctx.cpuidSupported = 1;
    ctx.vendorCode = 1;
    ctx.signature = in.signature;
    // Example: 0x6D8 gives family 6, model 13 and stepping 8, and 0xF41 gives family 15, model 4
    // and stepping 1; 0x20661 gives family 6 and model 6 because its extended model 2 is not
    // folded in.
    ctx.family = static_cast<int>((in.signature >> 8) & 0xF);
    ctx.model = static_cast<int>((in.signature >> 4) & 0xF);
    ctx.stepping = static_cast<int>(in.signature & 0xF);
    ctx.l2Cache = in.l2;
    ctx.l3Cache = in.l3;
    ctx.logicalCount = in.logical;
    ctx.amd64 = in.amd64;
    // The brand goes to nameString, which the naming reads; fullName gets the old table's result,
    // which the call may keep or replace.
    SetText(ctx.nameString, in.brand);
    SetText(ctx.fullName, in.given);
    return ctx;
}

// clang-format off
const Case kCases[] = {
    {"Dothan",                {0x6D8, "Intel(R) Pentium(R) M processor 1.60GHz", 2048},                                     {"Pentium M (Dothan)", "", "0.09"}},
    {"DothanCeleronM",        {0x6D8, "Intel(R) Celeron(R) M processor         1.50GHz", 1024},                             {"Celeron M (Dothan)", "", "0.09"}},
    {"YonahCoreDuo",          {0x6E8, "Genuine Intel(R) CPU           T2500  @ 2.00GHz", 2048},                             {"Genuine T2500", "", "0.065"}},
    {"YonahCoreDuoBrand",     {0x6EC, "Intel(R) Core(TM) Duo CPU      T2500  @ 2.00GHz", 2048},                             {"Core Duo T2500 (Yonah)", "", "0.065"}},
    {"Sossaman",              {0x6E8, "Intel(R) Xeon(R) CPU            LV  @ 2.00GHz", 2048},                               {"Xeon LV (Sossaman)", "", "0.065"}},
    {"ConroeE6600",           {0x6F6, "Intel(R) Core(TM)2 CPU          6600  @ 2.40GHz", 4096},                             {"Core2 6600 (Conroe)", "LGA775", "0.065"}},
    {"MeromT7200",            {0x6F6, "Intel(R) Core(TM)2 Duo CPU     T7200  @ 2.00GHz", 4096},                             {"Core2 Duo T7200 (Merom)", "", "0.065"}},
    {"WoodcrestXeon5160",     {0x6F6, "Intel(R) Xeon(R) CPU            5160  @ 3.00GHz", 4096},                             {"Xeon 5160 (Woodcrest)", "LGA771", "0.065"}},
    {"ClovertownXeonE5345",   {0x6F7, "Intel(R) Xeon(R) CPU           E5345  @ 2.33GHz", 4096},                             {"Xeon E5345 (Clovertown)", "LGA771", "0.065"}},
    {"TigertonXeonX7350",     {0x6FB, "Intel(R) Xeon(R) CPU           X7350  @ 2.93GHz", 4096},                             {"Xeon X7350 (Tigerton)", "Socket 604", "0.065"}},
    {"KentsfieldQuad",        {0x6F7, "Intel(R) Core(TM)2 Quad CPU    Q6600  @ 2.40GHz", 4096},                             {"Core2 Quad Q6600 (Kentsfield)", "LGA775", "0.065"}},
    {"CeleronDEm64t",         {0xF41, "Intel(R) Celeron(R) CPU 2.53GHz", 256, 0, 1, 1, "Unknown CPU"},                      {"Celeron D (Prescott-256K)", "LGA775", "0.09"}},
    {"CeleronDNoEm64t",       {0xF41, "Intel(R) Celeron(R) CPU 2.53GHz", 256, 0, 1, 0, "Unknown CPU"},                      {"Celeron D (Prescott-256K)", "", "0.09"}},
    {"Prescott2M",            {0xF43, "Intel(R) Pentium(R) 4 CPU 3.20GHz", 2048, 0, 2, 1, "Unknown CPU"},                   {"Pentium 4 (Prescott-2M)", "LGA775", "0.09"}},
    {"Pentium4EE373",         {0xF43, "Intel(R) Pentium(R) 4 CPU 3.73GHz", 2048, 0, 2, 1, "Unknown CPU"},                   {"Pentium 4 Extreme Edition (Prescott-2M)", "LGA775", "0.09"}},
    {"SmithfieldPentiumD",    {0xF47, "Intel(R) Pentium(R) D CPU 3.00GHz", 1024, 0, 2, 1, "Unknown CPU"},                   {"Pentium D (Smithfield)", "LGA775", "0.09"}},
    {"SmithfieldExtreme",     {0xF47, "Intel(R) Pentium(R) D CPU 3.20GHz", 1024, 0, 4, 1, "Unknown CPU"},                   {"Pentium Extreme Edition (Smithfield)", "LGA775", "0.09"}},
    {"Irwindale",             {0xF4A, "Intel(R) Xeon(TM) CPU 3.40GHz", 2048, 0, 2, 1, "Unknown CPU"},                       {"Xeon (Irwindale)", "Socket 604", "0.09"}},
    {"NoconaOrCranford",      {0xF41, "Intel(R) Xeon(TM) CPU 3.60GHz", 1024, 0, 2, 1, "Unknown CPU"},                       {"Xeon", "Socket 604", "0.09"}},
    {"Potomac",               {0xF41, "Intel(R) Xeon(TM) MP CPU 3.33GHz", 1024, 8192, 2, 1, "Unknown CPU"},                 {"Xeon MP (Potomac)", "Socket 604", "0.09"}},
    {"Cranford",              {0xF41, "Intel(R) Xeon(TM) MP CPU 3.16GHz", 1024, 0, 2, 1, "Unknown CPU"},                    {"Xeon MP (Cranford)", "Socket 604", "0.09"}},
    {"MobilePrescott",        {0xF41, "Mobile Intel(R) Pentium(R) 4 CPU 3.33GHz", 1024, 0, 2, 0, "Unknown CPU"},            {"Mobile Pentium 4 (Prescott)", "", "0.09"}},
    {"PaxvilleMP",            {0xF48, "Intel(R) Xeon(TM) CPU 2.66GHz", 1024, 0, 4, 1, "Unknown CPU"},                       {"Xeon MP (Paxville)", "Socket 604", "0.09"}},
    {"PaxvilleTwoMB",         {0xF48, "Intel(R) Xeon(TM) CPU 2.80GHz", 2048, 0, 4, 1, "Unknown CPU"},                       {"Xeon (Paxville)", "Socket 604", "0.09"}},
    {"CedarMill",             {0xF65, "Intel(R) Pentium(R) 4 CPU 3.00GHz", 2048, 0, 2, 1, "Unknown CPU"},                   {"Pentium 4 (Cedar Mill)", "LGA775", "0.065"}},
    {"Presler",               {0xF62, "Intel(R) Pentium(R) D CPU 3.40GHz", 2048, 0, 2, 1, "Unknown CPU"},                   {"Pentium D (Presler)", "LGA775", "0.065"}},
    {"PreslerExtreme",        {0xF65, "Intel(R) Pentium(R) CPU 3.73GHz", 2048, 0, 4, 1, "Unknown CPU"},                     {"Pentium Extreme Edition (Presler)", "LGA775", "0.065"}},
    {"CedarMillCeleronD",     {0xF65, "Intel(R) Celeron(R) D CPU 3.46GHz", 512, 0, 1, 1, "Unknown CPU"},                    {"Celeron D (Cedar Mill-512K)", "LGA775", "0.065"}},
    {"Dempsey",               {0xF64, "Intel(R) Xeon(TM) CPU 3.20GHz", 2048, 0, 4, 1, "Unknown CPU"},                       {"Xeon (Dempsey)", "LGA771", "0.065"}},
    {"Tulsa",                 {0xF68, "Intel(R) Xeon(R) CPU 7140M @ 3.40GHz", 1024, 16384, 4, 1, "Unknown CPU"},            {"Xeon MP (Tulsa)", "Socket 604", "0.065"}},
    {"TulsaSample",           {0xF66, "Genuine Intel(R) CPU 3.00GHz", 1024, 6144, 4, 1, "Unknown CPU"},                     {"Genuine (Tulsa)", "Socket 604", "0.065"}},
    {"BrandWithParenthesis",  {0xF65, "Intel(R) Genuine CPU (sample) 3.00GHz", 2048, 0, 1, 1, "Unknown CPU"},             {"Genuine", "", "0.065"}},
    {"UnlistedNetBurstModel", {0xF71, "Intel(R) Pentium(R) 4 CPU 4.00GHz", 1024, 0, 1, 1, "Unknown CPU"},                   {"Pentium 4", "", ""}},
};
// clang-format on

TEST(IntelBetweenTables, NamesTheLinesFromSignatureBrandAndCaches)
{
    // Every row must be claimed (true) and must set all three strings; SCOPED_TRACE names the row
    // in any failure message.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CpuContext ctx = Context(c.in);
        EXPECT_TRUE(NameIntelBetweenTables(ctx));
        EXPECT_STREQ(ctx.fullName, c.out.fullName);
        EXPECT_STREQ(ctx.platform, c.out.platform);
        EXPECT_STREQ(ctx.processRule, c.out.rule);
    }
}

TEST(IntelBetweenTables, TheOldTableHoldsWhereItNamesTheProcessor)
{
    // A name of the old table stands, and without a brand string nothing changes: the
    // old table's "Unknown CPU" and empty names of models 13-15 stay as they were.
    for (const Input& in :
         {Input{0xF29, "Intel(R) Pentium(R) 4 CPU 2.80GHz", 512, 0, 2, 0,
                "Pentium 4 HT (Northwood)"},
          Input{0xF41, "", 256, 0, 1, 1, "Unknown CPU"}, Input{0x6D8, "", 2048}}) {
        // Inputs have no label, so the signature identifies a failing case; two of the cases share
        // 0xF41-family style inputs and differ only in brand.
        SCOPED_TRACE(in.signature);
        CpuContext ctx = Context(in);
        // A platform the call would never produce is planted so that any write to it, even on a
        // refused call, shows up at the check below.
        SetText(ctx.platform, "Socket 478");
        // The three inputs cover a real old-table name, an empty brand with "Unknown CPU", and an
        // empty brand with an empty name on family 6 model 13.
        EXPECT_FALSE(NameIntelBetweenTables(ctx));
        EXPECT_STREQ(ctx.fullName, in.given);
        EXPECT_STREQ(ctx.platform, "Socket 478");
    }
}

// Model 7 of family 15 is not one the call can date, so it names the line from the brand but must
// not clear a rule or ratio class set earlier.
TEST(IntelBetweenTables, KeepsTheOldTablesRuleAndRatioClassWhereItKnowsNone)
{
    // Only signature, brand and L2 are given; the rest keep the Input defaults, as in the
    // UnlistedNetBurstModel row of kCases.
    CpuContext ctx = Context({0xF71, "Intel(R) Pentium(R) 4 CPU 4.00GHz", 1024});
    SetText(ctx.processRule, "0.13");
    ctx.ratioClass = 6;
    // The call still claims the processor, since it writes a name from the brand even without a
    // process rule.
    EXPECT_TRUE(NameIntelBetweenTables(ctx));
    EXPECT_STREQ(ctx.fullName, "Pentium 4");
    EXPECT_STREQ(ctx.processRule, "0.13");
    EXPECT_EQ(ctx.ratioClass, 6);
}

}  // namespace

namespace {

// Rows of the table of current processors added for the dumps of rarer and newer parts:
// ARK's code name and socket of each part, the model from Intel's SDM vol. 4 and the
// product briefs.
struct ModernCase {
    // Rows for NameModernIntel check name and platform only; the process rule is not compared
    // here.
    const char* name;
    uint32_t signature;
    const char* brand;
    const char* fullName;
    const char* platform;
};

// clang-format off
const ModernCase kModernCases[] = {
    {"TunnelCreek",      0x20661, "Intel(R) Atom(TM) CPU E680   @ 1.60GHz",  "Atom E680 (Tunnel Creek)",            ""},
    {"Lincroft",         0x20661, "Intel(R) Atom(TM) CPU Z670   @ 1.50GHz",  "Atom Z670 (Lincroft)",                ""},
    {"Tolapai",          0x10650, "Genuine Intel(R) processor 1.20GHz",     "Genuine 1.20GHz (Tolapai)",           ""},
    {"SoFIA",            0x506D1, "Genuine Intel(R) CPU         @ 728",     "Genuine (SoFIA)",                     ""},
    {"XeonPhiSocketed",  0x50671, "Intel(R) Xeon Phi(TM) CPU 7290 @ 1.50GHz", "Xeon Phi 7290 (Knights Landing)",   "LGA3647"},
    {"EmeraldCapitals",  0xC06F2, "INTEL(R) XEON(R) SILVER 4514Y",          "XEON SILVER 4514Y (Emerald Rapids)",  "LGA4677"},
    {"Xeon6300P",        0xB0671, "Intel(R) Xeon(R) 6315P",                 "Xeon 6315P (Raptor Lake)",            "LGA1700"},
    {"AmberLakePentium", 0x806E9, "Intel(R) Pentium(R) CPU 4425Y @ 1.70GHz", "Pentium 4425Y (Amber Lake)",         ""},
    {"KabyLakePentium",  0x806E9, "Intel(R) Pentium(R) CPU 4415U @ 2.30GHz", "Pentium 4415U (Kaby Lake)",          ""},
    {"WildcatLake",      0xD0651, "Intel(R) Core(TM) 5 320",                "Core 5 320 (Wildcat Lake)",           ""},
    {"ClearwaterForest", 0xD06D1, "Intel(R) Xeon(R) 6+",                    "Xeon 6+ (Clearwater Forest)",         ""},
};
// clang-format on

TEST(IntelCurrentRows, RarerAndNewerParts)
{
    // Rows that share a signature are told apart by the brand alone: 0x20661 is "Tunnel Creek" for
    // E680 and "Lincroft" for Z670, and 0x806E9 is "Amber Lake" for 4425Y and "Kaby Lake" for
    // 4415U.
    for (const ModernCase& c : kModernCases) {
        SCOPED_TRACE(c.name);
        // Only signature and brand are set, so caches stay at -1, logical count at 1 and the given
        // name empty.
        CpuContext ctx = Context({c.signature, c.brand});
        EXPECT_TRUE(NameModernIntel(ctx));
        EXPECT_STREQ(ctx.fullName, c.fullName);
        EXPECT_STREQ(ctx.platform, c.platform);
    }
}

}  // namespace

namespace {

// Intel family 0x12 and later (family 15 with an extended family of 3 or more) are past
// the old tables, whose family 15 rows would call them Itanium 2; the Itanium's own IA-32
// signatures (extended family 1 and 2) stay with the old table.
TEST(IntelBetweenTables, LaterFamiliesAreNotItanium)
{
    // Signature paired with the expected answer of IsPastNamingTables.
    struct FamilyCase {
        uint32_t signature;
        bool past;
    };
    // All five signatures have base family 15 in their low bits; extended family (bits 20-27) is 3
    // and 4 in the first two, which are past the tables, and 2, 1 and 0 in the rest, which are
    // not.
    for (const FamilyCase& c :
         {FamilyCase{0x00300F01, true}, FamilyCase{0x00400F01, true}, FamilyCase{0x00200F00, false},
          FamilyCase{0x00100F00, false}, FamilyCase{0x00000F41, false}}) {
        SCOPED_TRACE(c.signature);
        // Context folds in only the low nibbles, so every case looks like family 15 to the old
        // tables; only ctx.signature still holds the extended family.
        CpuContext ctx = Context({c.signature, "Intel(R) Core(TM) Ultra 9 485K"});
        EXPECT_EQ(IsPastNamingTables(ctx), c.past);
        // The naming calls below are checked only for signatures past the tables.
        if (!c.past) continue;
        // The current-processor table refuses these signatures, so the name can only come from the
        // brand string: "Intel(R) Core(TM) Ultra 9 485K" becomes "Core Ultra 9 485K".
        EXPECT_FALSE(NameModernIntel(ctx));
        NameFromBrandString(ctx);
        EXPECT_STREQ(ctx.fullName, "Core Ultra 9 485K");
    }
}

}  // namespace
