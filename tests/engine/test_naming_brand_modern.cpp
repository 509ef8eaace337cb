// Naming of current processors: one line per signature and brand string, with the
// name, code name, platform and process rule the vendor's documentation gives that
// part, and the multiplier class. Parts whose signature and brand string do not tell
// the code name or the socket for certain must leave it empty.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "cpu_context.h"
#include "naming.h"
#include "naming_modern.h"

namespace {

// Vendor codes written into vendorCode. NameModern sends only kIntel to the Intel table, so any
// other value, not just kAmd, goes to the AMD table.
constexpr int kIntel = 1;
constexpr int kAmd = 2;

// A context as detection leaves it before naming: vendor, leaf 1 EAX and brand string.
CpuContext Context(int vendor, uint32_t signature, const char* brand)
{
    // Built by value and returned as a whole, so every test row starts from its own context and
    // nothing carries over from an earlier row.
    CpuContext ctx;
    // Reset runs before any field is assigned, so it cannot overwrite the values set below.
    ctx.Reset(1);
    ctx.cpuidSupported = 1;
    ctx.vendorCode = vendor;
    // The raw leaf 1 EAX is kept whole because only it carries the extended model and family bits
    // (16 to 27). The three fields below drop those bits, and the naming functions and
    // DisplayFamily/DisplayModel read them from here.
    ctx.signature = signature;
    // Only the base nibbles are stored. 0x906EA gives family 6, model 0xE, stepping 0xA, and
    // 0xA60F12 gives family 0xF, model 1, stepping 2. The values with the extended bits folded in
    // are what DisplayFamily and DisplayModel return.
    ctx.family = static_cast<int>((signature >> 8) & 0xF);
    ctx.model = static_cast<int>((signature >> 4) & 0xF);
    ctx.stepping = static_cast<int>(signature & 0xF);
    // The brand goes in exactly as given, with padding spaces and trademark marks. Stripping them
    // is part of what the naming under test must do, as the expected fullName values show.
    SetText(ctx.nameString, brand);
    // These are the values a part without a front-side bus should keep.
    // FrontSideBusLinesReadQuadDataRate checks that only the quad-data-rate signatures replace
    // them with "QDR" and 4.
    SetText(ctx.dataRateText, "---");
    ctx.busRateFactor = 0;
    return ctx;
}

// Dispatches on the vendor once and returns the chosen function's result, which is true when a row
// named the part. The parameterized test and the unknown-signature test both go through this same
// dispatch.
bool NameModern(CpuContext& ctx)
{
    return ctx.vendorCode == kIntel ? NameModernIntel(ctx) : NameModernAmd(ctx);
}

// One table row: the inputs Context needs, then the four results NameModern must leave in the
// context.
struct Case {
    // Also serves as the test name suffix through the generator passed to
    // INSTANTIATE_TEST_SUITE_P. It must therefore be unique across kCases and use only letters,
    // digits and underscores.
    const char* label;
    int vendor;
    uint32_t signature;
    const char* brand;
    // Expected fullName: the brand with its vendor word, trademark marks, the word CPU and the
    // clock removed, then the code name in parentheses. Rows that cannot be placed for certain,
    // such as "Core i5-8265U" on 0x806EC next to the Comet Lake 0x806EC row, carry no code name.
    const char* fullName;
    // Expected socket, or empty where signature and brand leave it open. For example, 0x206A7
    // yields "LGA1155" for the i7-2600K and Pentium G620 but "" for the i5-2520M and Celeron 847.
    const char* platform;
    // Process rule as text in micrometres, so "0.045" is the 45 nm of the Core 2 rows. It is ""
    // where the table expects none, as for 0xA06D1.
    const char* rule;
    // Compared as a plain number. The table uses 0 for the Core 2, Conroe-L and Atom rows up to
    // 0x406C4, 32 for the Nehalem and Westmere rows, 30 for every later Intel row and 31 for every
    // AMD row.
    int ratioClass;
};

// gtest finds this through argument-dependent lookup. Printing only the label means a failing row
// is named in the report instead of being dumped as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.label;
}

// clang-format off
constexpr Case kCases[] = {
    // Core 2, 45 nm: the brand string tells Yorkfield, Wolfdale, Penryn and the Xeons apart.
    {"Yorkfield",            kIntel, 0x1067A, "Intel(R) Core(TM)2 Quad CPU    Q9650  @ 3.00GHz",  "Core2 Quad Q9650 (Yorkfield)",         "LGA775",     "0.045", 0},
    {"Wolfdale",             kIntel, 0x1067A, "Intel(R) Core(TM)2 Duo CPU     E8400  @ 3.00GHz",  "Core2 Duo E8400 (Wolfdale)",           "LGA775",     "0.045", 0},
    {"PentiumWolfdale",      kIntel, 0x1067A, "Pentium(R) Dual-Core  CPU      E5200  @ 2.50GHz",  "Pentium Dual-Core E5200 (Wolfdale)",   "LGA775",     "0.045", 0},
    {"PenrynMobile",         kIntel, 0x10676, "Intel(R) Core(TM)2 Duo CPU     T9400  @ 2.53GHz",  "Core2 Duo T9400 (Penryn)",             "",           "0.045", 0},
    {"PenrynMobileQuad",     kIntel, 0x1067A, "Intel(R) Core(TM)2 Quad CPU    Q9000  @ 2.00GHz",  "Core2 Quad Q9000 (Penryn)",            "",           "0.045", 0},
    {"Harpertown",           kIntel, 0x10676, "Intel(R) Xeon(R) CPU           E5450  @ 3.00GHz",  "Xeon E5450 (Harpertown)",              "LGA771",     "0.045", 0},
    {"PenrynOtherXeon",      kIntel, 0x1067A, "Intel(R) Xeon(R) CPU           L3014  @ 2.40GHz",  "Xeon L3014",                           "",           "0.045", 0},
    {"Dunnington",           kIntel, 0x106D1, "Intel(R) Xeon(R) CPU           X7460  @ 2.66GHz",  "Xeon X7460 (Dunnington)",              "Socket 604", "0.045", 0},
    {"ConroeL",              kIntel, 0x10661, "Intel(R) Celeron(R) CPU        430  @ 1.80GHz",    "Celeron 430 (Conroe-L)",               "LGA775",     "0.065", 0},
    // Nehalem and Westmere: 133.33 MHz class.
    {"Bloomfield",           kIntel, 0x106A5, "Intel(R) Core(TM) i7 CPU         920  @ 2.67GHz",  "Core i7 920 (Bloomfield)",             "LGA1366",    "0.045", 32},
    {"Gainestown",           kIntel, 0x106A5, "Intel(R) Xeon(R) CPU           X5570  @ 2.93GHz",  "Xeon X5570 (Gainestown)",              "LGA1366",    "0.045", 32},
    {"Lynnfield",            kIntel, 0x106E5, "Intel(R) Core(TM) i7 CPU         860  @ 2.80GHz",  "Core i7 860 (Lynnfield)",              "LGA1156",    "0.045", 32},
    {"Clarksfield",          kIntel, 0x106E5, "Intel(R) Core(TM) i7 CPU       Q 720  @ 1.60GHz",  "Core i7 Q 720 (Clarksfield)",          "",           "0.045", 32},
    {"Beckton",              kIntel, 0x206E6, "Intel(R) Xeon(R) CPU           X7560  @ 2.27GHz",  "Xeon X7560 (Beckton)",                 "LGA1567",    "0.045", 32},
    {"Clarkdale",            kIntel, 0x20655, "Intel(R) Core(TM) i5 CPU         661  @ 3.33GHz",  "Core i5 661 (Clarkdale)",              "LGA1156",    "0.032", 32},
    {"Arrandale",            kIntel, 0x20652, "Intel(R) Core(TM) i5 CPU       M 520  @ 2.40GHz",  "Core i5 M 520 (Arrandale)",            "",           "0.032", 32},
    {"Gulftown",             kIntel, 0x206C2, "Intel(R) Core(TM) i7 CPU       X 980  @ 3.33GHz",  "Core i7 X 980 (Gulftown)",             "LGA1366",    "0.032", 32},
    {"WestmereEP",           kIntel, 0x206C2, "Intel(R) Xeon(R) CPU           X5670  @ 2.93GHz",  "Xeon X5670 (Westmere-EP)",             "LGA1366",    "0.032", 32},
    {"WestmereEX",           kIntel, 0x206F2, "Intel(R) Xeon(R) CPU E7- 4870  @ 2.40GHz",         "Xeon E7- 4870 (Westmere-EX)",          "LGA1567",    "0.032", 32},
    // Sandy Bridge to Comet Lake: desktop parts get their socket, mobile parts none.
    {"SandyBridgeDesktop",   kIntel, 0x206A7, "Intel(R) Core(TM) i7-2600K CPU @ 3.40GHz",         "Core i7-2600K (Sandy Bridge)",         "LGA1155",    "0.032", 30},
    {"SandyBridgeMobile",    kIntel, 0x206A7, "Intel(R) Core(TM) i5-2520M CPU @ 2.50GHz",         "Core i5-2520M (Sandy Bridge)",         "",           "0.032", 30},
    {"SandyBridgePentiumG",  kIntel, 0x206A7, "Intel(R) Pentium(R) CPU G620 @ 2.60GHz",           "Pentium G620 (Sandy Bridge)",          "LGA1155",    "0.032", 30},
    {"SandyBridgeCeleron847",kIntel, 0x206A7, "Intel(R) Celeron(R) CPU 847 @ 1.10GHz",            "Celeron 847 (Sandy Bridge)",           "",           "0.032", 30},
    {"SandyBridgeEP",        kIntel, 0x206D7, "Intel(R) Xeon(R) CPU E5-2680 0 @ 2.70GHz",         "Xeon E5-2680 0 (Sandy Bridge-EP)",     "LGA2011",    "0.032", 30},
    {"SandyBridgeEN",        kIntel, 0x206D7, "Intel(R) Xeon(R) CPU E5-2420 0 @ 1.90GHz",         "Xeon E5-2420 0 (Sandy Bridge-EN)",     "LGA1356",    "0.032", 30},
    {"SandyBridgeE",         kIntel, 0x206D7, "Intel(R) Core(TM) i7-3930K CPU @ 3.20GHz",         "Core i7-3930K (Sandy Bridge-E)",       "LGA2011",    "0.032", 30},
    {"IvyBridgeXeonE3",      kIntel, 0x306A9, "Intel(R) Xeon(R) CPU E3-1230 V2 @ 3.30GHz",        "Xeon E3-1230 V2 (Ivy Bridge)",         "LGA1155",    "0.022", 30},
    {"IvyBridgeEX",          kIntel, 0x306E7, "Intel(R) Xeon(R) CPU E7-8890 v2 @ 2.80GHz",        "Xeon E7-8890 v2 (Ivy Bridge-EX)",      "LGA2011-1",  "0.022", 30},
    {"HaswellDesktop",       kIntel, 0x306C3, "Intel(R) Core(TM) i7-4770K CPU @ 3.50GHz",         "Core i7-4770K (Haswell)",              "LGA1150",    "0.022", 30},
    {"HaswellLowPower",      kIntel, 0x306C3, "Intel(R) Core(TM) i5-4570T CPU @ 2.90GHz",         "Core i5-4570T (Haswell)",              "LGA1150",    "0.022", 30},
    {"HaswellMobileQuad",    kIntel, 0x306C3, "Intel(R) Core(TM) i7-4710HQ CPU @ 2.50GHz",        "Core i7-4710HQ (Haswell)",             "",           "0.022", 30},
    {"HaswellUlt",           kIntel, 0x40651, "Intel(R) Core(TM) i5-4200U CPU @ 1.60GHz",         "Core i5-4200U (Haswell)",              "",           "0.022", 30},
    {"CrystalWell",          kIntel, 0x40661, "Intel(R) Core(TM) i7-4770R CPU @ 3.20GHz",         "Core i7-4770R (Crystal Well)",         "",           "0.022", 30},
    {"HaswellEP",            kIntel, 0x306F2, "Intel(R) Xeon(R) CPU E5-2690 v3 @ 2.60GHz",        "Xeon E5-2690 v3 (Haswell-EP)",         "LGA2011-3",  "0.022", 30},
    {"BroadwellDesktopC",    kIntel, 0x40671, "Intel(R) Core(TM) i7-5775C CPU @ 3.30GHz",         "Core i7-5775C (Broadwell)",            "LGA1150",    "0.014", 30},
    {"BroadwellSolderedR",   kIntel, 0x40671, "Intel(R) Core(TM) i5-5675R CPU @ 3.10GHz",         "Core i5-5675R (Broadwell)",            "",           "0.014", 30},
    {"BroadwellEP",          kIntel, 0x406F1, "Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz",        "Xeon E5-2680 v4 (Broadwell-EP)",       "LGA2011-3",  "0.014", 30},
    {"BroadwellE",           kIntel, 0x406F1, "Intel(R) Core(TM) i7-6950X CPU @ 3.00GHz",         "Core i7-6950X (Broadwell-E)",          "LGA2011-3",  "0.014", 30},
    {"SkylakeDesktop",       kIntel, 0x506E3, "Intel(R) Core(TM) i7-6700K CPU @ 4.00GHz",         "Core i7-6700K (Skylake)",              "LGA1151",    "0.014", 30},
    {"SkylakeMobileU",       kIntel, 0x406E3, "Intel(R) Core(TM) i7-6500U CPU @ 2.50GHz",         "Core i7-6500U (Skylake)",              "",           "0.014", 30},
    {"SkylakeSP",            kIntel, 0x50654, "Intel(R) Xeon(R) Gold 6148 CPU @ 2.40GHz",         "Xeon Gold 6148 (Skylake-SP)",          "LGA3647",    "0.014", 30},
    {"SkylakeX",             kIntel, 0x50654, "Intel(R) Core(TM) i9-7900X CPU @ 3.30GHz",         "Core i9-7900X (Skylake-X)",            "LGA2066",    "0.014", 30},
    {"CascadeLake",          kIntel, 0x50657, "Intel(R) Xeon(R) Gold 6248 CPU @ 2.50GHz",         "Xeon Gold 6248 (Cascade Lake)",        "LGA3647",    "0.014", 30},
    {"CascadeLakeW",         kIntel, 0x50657, "Intel(R) Xeon(R) W-2295 CPU @ 3.00GHz",            "Xeon W-2295 (Cascade Lake)",           "LGA2066",    "0.014", 30},
    {"CooperLake",           kIntel, 0x5065B, "Intel(R) Xeon(R) Platinum 8380H CPU @ 2.90GHz",    "Xeon Platinum 8380H (Cooper Lake)",    "LGA4189",    "0.014", 30},
    {"KabyLakeMobile",       kIntel, 0x806E9, "Intel(R) Core(TM) i7-7500U CPU @ 2.70GHz",         "Core i7-7500U (Kaby Lake)",            "",           "0.014", 30},
    {"AmberLake",            kIntel, 0x806E9, "Intel(R) Core(TM) i5-8200Y CPU @ 1.30GHz",         "Core i5-8200Y (Amber Lake)",           "",           "0.014", 30},
    {"KabyLakeR",            kIntel, 0x806EA, "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz",         "Core i5-8250U (Kaby Lake-R)",          "",           "0.014", 30},
    {"WhiskeyLake",          kIntel, 0x806EB, "Intel(R) Core(TM) i7-8565U CPU @ 1.80GHz",         "Core i7-8565U (Whiskey Lake)",         "",           "0.014", 30},
    {"CometLakeU",           kIntel, 0x806EC, "Intel(R) Core(TM) i5-10210U CPU @ 1.60GHz",        "Core i5-10210U (Comet Lake)",          "",           "0.014", 30},
    {"Stepping12EighthGen",  kIntel, 0x806EC, "Intel(R) Core(TM) i5-8265U CPU @ 1.60GHz",         "Core i5-8265U",                        "",           "0.014", 30},
    {"KabyLakeDesktop",      kIntel, 0x906E9, "Intel(R) Core(TM) i7-7700K CPU @ 4.20GHz",         "Core i7-7700K (Kaby Lake)",            "LGA1151",    "0.014", 30},
    {"KabyLakeX",            kIntel, 0x906E9, "Intel(R) Core(TM) i7-7740X CPU @ 4.30GHz",         "Core i7-7740X (Kaby Lake)",            "LGA2066",    "0.014", 30},
    {"CoffeeLakeDesktop",    kIntel, 0x906EA, "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz",          "Core i7-8700 (Coffee Lake)",           "LGA1151",    "0.014", 30},
    {"CoffeeLakeMobile",     kIntel, 0x906EA, "Intel(R) Core(TM) i7-8750H CPU @ 2.20GHz",         "Core i7-8750H (Coffee Lake)",          "",           "0.014", 30},
    {"CoffeeLakeRefresh",    kIntel, 0x906EC, "Intel(R) Core(TM) i9-9900K CPU @ 3.60GHz",         "Core i9-9900K (Coffee Lake)",          "LGA1151",    "0.014", 30},
    {"CoffeeLakePentiumGold",kIntel, 0x906EB, "Intel(R) Pentium(R) Gold G5400 CPU @ 3.70GHz",     "Pentium Gold G5400 (Coffee Lake)",     "LGA1151",    "0.014", 30},
    {"CometLakeDesktop",     kIntel, 0xA0655, "Intel(R) Core(TM) i9-10900K CPU @ 3.70GHz",        "Core i9-10900K (Comet Lake)",          "LGA1200",    "0.014", 30},
    {"RocketLake",           kIntel, 0xA0671, "11th Gen Intel(R) Core(TM) i9-11900K @ 3.50GHz",   "11th Gen Core i9-11900K (Rocket Lake)","LGA1200",    "0.014", 30},
    {"IceLakeSP",            kIntel, 0x606A6, "Intel(R) Xeon(R) Platinum 8380 CPU @ 2.30GHz",     "Xeon Platinum 8380 (Ice Lake-SP)",     "LGA4189",    "0.010", 30},
    {"TigerLake",            kIntel, 0x806C1, "11th Gen Intel(R) Core(TM) i7-1165G7 @ 2.80GHz",   "11th Gen Core i7-1165G7 (Tiger Lake)", "",           "0.010", 30},
    {"AlderLakeS",           kIntel, 0x90672, "12th Gen Intel(R) Core(TM) i9-12900K",             "12th Gen Core i9-12900K (Alder Lake-S)","LGA1700",   "0.010", 30},
    {"AlderLakeMobileP",     kIntel, 0x906A3, "12th Gen Intel(R) Core(TM) i7-1260P",              "12th Gen Core i7-1260P (Alder Lake)",  "",           "0.010", 30},
    {"AlderLakeN",           kIntel, 0xB06E0, "Intel(R) N100",                                    "N100 (Alder Lake-N)",                  "",           "0.010", 30},
    {"RaptorLakeS",          kIntel, 0xB0671, "13th Gen Intel(R) Core(TM) i9-13900K",             "13th Gen Core i9-13900K (Raptor Lake-S)","LGA1700",  "0.010", 30},
    {"RaptorLakeHX",         kIntel, 0xB0671, "13th Gen Intel(R) Core(TM) i9-13980HX",            "13th Gen Core i9-13980HX (Raptor Lake)","",          "0.010", 30},
    {"MeteorLake",           kIntel, 0xA06A4, "Intel(R) Core(TM) Ultra 7 155H",                   "Core Ultra 7 155H (Meteor Lake)",      "",           "0.007", 30},
    {"ArrowLakeS",           kIntel, 0xC0662, "Intel(R) Core(TM) Ultra 9 285K",                   "Core Ultra 9 285K (Arrow Lake-S)",     "LGA1851",    "0.003", 30},
    {"SapphireRapids",       kIntel, 0x806F8, "Intel(R) Xeon(R) Platinum 8480+",                  "Xeon Platinum 8480+ (Sapphire Rapids)","LGA4677",    "0.010", 30},
    {"GraniteRapidsAP",      kIntel, 0xA06D1, "Intel(R) Xeon(R) 6980P",                           "Xeon 6980P (Granite Rapids)",          "LGA7529",    "",      30},
    // Atom and E-core lines.
    {"Diamondville",         kIntel, 0x106C2, "Intel(R) Atom(TM) CPU N270   @ 1.60GHz",           "Atom N270 (Diamondville)",             "",           "0.045", 0},
    {"Pineview",             kIntel, 0x106CA, "Intel(R) Atom(TM) CPU D510   @ 1.66GHz",           "Atom D510 (Pineview)",                 "",           "0.045", 0},
    {"Cedarview",            kIntel, 0x30661, "Intel(R) Atom(TM) CPU D2700   @ 2.13GHz",          "Atom D2700 (Cedarview)",               "",           "0.032", 0},
    {"BayTrail",             kIntel, 0x30678, "Intel(R) Celeron(R) CPU  J1900  @ 1.99GHz",        "Celeron J1900 (Bay Trail)",            "",           "0.022", 0},
    {"Avoton",               kIntel, 0x406D8, "Intel(R) Atom(TM) CPU  C2750  @ 2.40GHz",          "Atom C2750 (Avoton)",                  "",           "0.022", 0},
    {"CherryTrail",          kIntel, 0x406C4, "Intel(R) Atom(TM) x5-Z8350  CPU @ 1.44GHz",        "Atom x5-Z8350 (Cherry Trail)",         "",           "0.014", 0},
    {"Braswell",             kIntel, 0x406C4, "Intel(R) Celeron(R) CPU  N3050  @ 1.60GHz",        "Celeron N3050 (Braswell)",             "",           "0.014", 0},
    {"ApolloLake",           kIntel, 0x506C9, "Intel(R) Celeron(R) CPU J3455 @ 1.50GHz",          "Celeron J3455 (Apollo Lake)",          "",           "0.014", 30},
    {"GeminiLake",           kIntel, 0x706A8, "Intel(R) Celeron(R) J4125 CPU @ 2.00GHz",          "Celeron J4125 (Gemini Lake)",          "",           "0.014", 30},
    {"JasperLake",           kIntel, 0x906C0, "Intel(R) Celeron(R) N5105 @ 2.00GHz",              "Celeron N5105 (Jasper Lake)",          "",           "0.010", 30},

    // AMD K10 and the families after it.
    {"DenebSocketAM2Plus",   kAmd,   0x100F42, "AMD Phenom(tm) II X4 940 Processor",              "Phenom II X4 940 (Deneb)",             "Socket AM2+",  "0.045", 31},
    {"DenebSocketAM3",       kAmd,   0x100F43, "AMD Phenom(tm) II X4 965 Processor",              "Phenom II X4 965 (Deneb)",             "Socket AM3",   "0.045", 31},
    {"Thuban",               kAmd,   0x100FA0, "AMD Phenom(tm) II X6 1090T Processor",            "Phenom II X6 1090T (Thuban)",          "Socket AM3",   "0.045", 31},
    {"Agena",                kAmd,   0x100F23, "AMD Phenom(tm) 9950 Quad-Core Processor",         "Phenom 9950 Quad-Core (Agena)",        "Socket AM2+",  "0.065", 31},
    {"Barcelona",            kAmd,   0x100F23, "Quad-Core AMD Opteron(tm) Processor 2356",        "Quad-Core Opteron 2356 (Barcelona)",   "Socket F",     "0.065", 31},
    {"Regor",                kAmd,   0x100F62, "AMD Athlon(tm) II X2 250 Processor",              "Athlon II X2 250 (Regor)",             "Socket AM3",   "0.045", 31},
    {"MagnyCours",           kAmd,   0x100F91, "AMD Opteron(tm) Processor 6174",                  "Opteron 6174 (Magny-Cours)",           "Socket G34",   "0.045", 31},
    {"Griffin",              kAmd,   0x200F31, "AMD Turion(tm) X2 Ultra Dual-Core Mobile ZM-82",  "Turion X2 Ultra Dual-Core Mobile ZM-82 (Griffin)", "Socket S1g2", "0.065", 31},
    // Desktop APUs whose brand string tells the socket (FM1, FM2+, AM4); an empty
    // platform here before their lines were told apart from the mobile ones.
    {"Llano",                kAmd,   0x300F10, "AMD A8-3850 APU with Radeon(tm) HD Graphics",     "A8-3850 APU with Radeon HD Graphics (Llano)", "Socket FM1", "0.032", 31},
    {"Zacate",               kAmd,   0x500F20, "AMD E-350 Processor",                             "E-350 (Zacate)",                       "Socket FT1",   "0.040", 31},
    {"Ontario",              kAmd,   0x500F20, "AMD C-60 APU with Radeon(tm) HD Graphics",        "C-60 APU with Radeon HD Graphics (Ontario)", "Socket FT1", "0.040", 31},
    {"Zambezi",              kAmd,   0x600F12, "AMD FX(tm)-8150 Eight-Core Processor",            "FX-8150 Eight-Core (Zambezi)",         "Socket AM3+",  "0.032", 31},
    {"Vishera",              kAmd,   0x600F20, "AMD FX(tm)-8350 Eight-Core Processor",            "FX-8350 Eight-Core (Vishera)",         "Socket AM3+",  "0.032", 31},
    {"AbuDhabi",             kAmd,   0x600F20, "AMD Opteron(TM) Processor 6376",                  "Opteron 6376 (Abu Dhabi)",             "Socket G34",   "0.032", 31},
    {"Godavari",             kAmd,   0x630F81, "AMD A10-7870K Radeon R7, 12 Compute Cores 4C+8G", "A10-7870K Radeon R7, 12 Compute Cores 4C+8G (Godavari)", "Socket FM2+", "0.028", 31},
    {"Kabini",               kAmd,   0x700F01, "AMD Athlon(tm) 5350 APU with Radeon(tm) R3",      "Athlon 5350 APU with Radeon R3 (Kabini)", "Socket AM1", "0.028", 31},
    {"SummitRidge",          kAmd,   0x800F11, "AMD Ryzen 7 1800X Eight-Core Processor",          "Ryzen 7 1800X Eight-Core (Summit Ridge)", "Socket AM4", "0.014", 31},
    {"Naples",               kAmd,   0x800F12, "AMD EPYC 7601 32-Core Processor",                 "EPYC 7601 32-Core (Naples)",           "Socket SP3",   "0.014", 31},
    {"Whitehaven",           kAmd,   0x800F11, "AMD Ryzen Threadripper 1950X 16-Core Processor",  "Ryzen Threadripper 1950X 16-Core (Whitehaven)", "Socket TR4", "0.014", 31},
    {"PinnacleRidge",        kAmd,   0x800F82, "AMD Ryzen 7 2700X Eight-Core Processor",          "Ryzen 7 2700X Eight-Core (Pinnacle Ridge)", "Socket AM4", "0.012", 31},
    {"RavenRidge",           kAmd,   0x810F10, "AMD Ryzen 5 2400G with Radeon Vega Graphics",     "Ryzen 5 2400G with Radeon Vega Graphics (Raven Ridge)", "Socket AM4", "0.014", 31},
    {"Rome",                 kAmd,   0x830F10, "AMD EPYC 7742 64-Core Processor",                 "EPYC 7742 64-Core (Rome)",             "Socket SP3",   "0.007", 31},
    {"CastlePeak",           kAmd,   0x830F10, "AMD Ryzen Threadripper 3970X 32-Core Processor",  "Ryzen Threadripper 3970X 32-Core (Castle Peak)", "Socket sTRX4", "0.007", 31},
    {"CastlePeakPro",        kAmd,   0x830F10, "AMD Ryzen Threadripper PRO 3995WX 64-Cores",      "Ryzen Threadripper PRO 3995WX 64-Cores (Castle Peak)", "Socket sWRX8", "0.007", 31},
    {"Matisse",              kAmd,   0x870F10, "AMD Ryzen 7 3700X 8-Core Processor             ", "Ryzen 7 3700X 8-Core (Matisse)",       "Socket AM4",   "0.007", 31},
    {"Renoir",               kAmd,   0x860F01, "AMD Ryzen 7 4800H with Radeon Graphics",          "Ryzen 7 4800H with Radeon Graphics (Renoir)", "",    "0.007", 31},
    {"Milan",                kAmd,   0xA00F11, "AMD EPYC 7763 64-Core Processor",                 "EPYC 7763 64-Core (Milan)",            "Socket SP3",   "0.007", 31},
    {"Vermeer",              kAmd,   0xA20F10, "AMD Ryzen 9 5950X 16-Core Processor",             "Ryzen 9 5950X 16-Core (Vermeer)",      "Socket AM4",   "0.007", 31},
    {"Cezanne",              kAmd,   0xA50F00, "AMD Ryzen 7 5800U with Radeon Graphics",          "Ryzen 7 5800U with Radeon Graphics (Cezanne)", "",   "0.007", 31},
    {"Barcelo",              kAmd,   0xA50F00, "AMD Ryzen 7 5825U with Radeon Graphics",          "Ryzen 7 5825U with Radeon Graphics (Barcelo)", "",   "0.007", 31},
    {"Genoa",                kAmd,   0xA10F11, "AMD EPYC 9654 96-Core Processor",                 "EPYC 9654 96-Core (Genoa)",            "Socket SP5",   "0.005", 31},
    {"Raphael",              kAmd,   0xA60F12, "AMD Ryzen 9 7950X 16-Core Processor",             "Ryzen 9 7950X 16-Core (Raphael)",      "Socket AM5",   "0.005", 31},
    {"DragonRange",          kAmd,   0xA60F12, "AMD Ryzen 9 7945HX with Radeon Graphics",         "Ryzen 9 7945HX with Radeon Graphics (Dragon Range)", "", "0.005", 31},
    {"Phoenix",              kAmd,   0xA70F41, "AMD Ryzen 7 7840U w/ Radeon 780M Graphics",       "Ryzen 7 7840U w/ Radeon 780M Graphics (Phoenix)", "", "0.004", 31},
    {"Bergamo",              kAmd,   0xAA0F01, "AMD EPYC 9754 128-Core Processor",                "EPYC 9754 128-Core (Bergamo)",         "Socket SP5",   "0.005", 31},
    {"Siena",                kAmd,   0xAA0F02, "AMD EPYC 8534P 64-Core Processor",                "EPYC 8534P 64-Core (Siena)",           "Socket SP6",   "0.005", 31},
    {"Turin",                kAmd,   0xB00F21, "AMD EPYC 9755 128-Core Processor",                "EPYC 9755 128-Core (Turin)",           "Socket SP5",   "0.004", 31},
    {"StrixPoint",           kAmd,   0xB20F40, "AMD Ryzen AI 9 HX 370 w/ Radeon 890M",            "Ryzen AI 9 HX 370 w/ Radeon 890M (Strix Point)", "",  "0.004", 31},
    {"GraniteRidge",         kAmd,   0xB40F40, "AMD Ryzen 9 9950X 16-Core Processor",             "Ryzen 9 9950X 16-Core (Granite Ridge)", "Socket AM5",  "0.004", 31},
    // Sockets of the desktop lines, and the models after the first tables (issue 14).
    {"DenebTwkr",            kAmd,   0x100F42, "AMD Phenom(tm) II 42 TWKR Black Edition",         "Phenom II 42 TWKR Black Edition (Deneb)", "",        "0.045", 31},
    {"LlanoMobile",          kAmd,   0x300F10, "AMD E2-3000M APU with Radeon(tm) HD Graphics",    "E2-3000M APU with Radeon HD Graphics (Llano)", "Socket FS1", "0.032", 31},
    {"LlanoAthlon",          kAmd,   0x300F10, "AMD Athlon(tm) II X4 641 Quad-Core Processor",    "Athlon II X4 641 Quad-Core (Llano)",   "Socket FM1",   "0.032", 31},
    {"BobcatSample",         kAmd,   0x500F01, "AMD Engineering Sample",                          "Engineering Sample",                   "",             "0.040", 31},
    {"BulldozerSample",      kAmd,   0x600F01, "AMD Eng Sample, ZD302046W4K43_36/30/20_2/8_A",    "Eng Sample, ZD302046W4K43_36/30/20_2/8_A", "",       "0.032", 31},
    {"TrinityDesktop",       kAmd,   0x610F01, "AMD A10-5800K APU with Radeon(tm) HD Graphics",   "A10-5800K APU with Radeon HD Graphics (Trinity)", "Socket FM2", "0.032", 31},
    {"TrinityMobile",        kAmd,   0x610F01, "AMD A10-4600M APU with Radeon(tm) HD Graphics",   "A10-4600M APU with Radeon HD Graphics (Trinity)", "", "0.032", 31},
    {"RichlandDesktop",      kAmd,   0x610F31, "AMD A10-6800K APU with Radeon(tm) HD Graphics",   "A10-6800K APU with Radeon HD Graphics (Richland)", "Socket FM2", "0.032", 31},
    {"RichlandMobile",       kAmd,   0x610F31, "AMD A10-5750M APU with Radeon(tm) HD Graphics",   "A10-5750M APU with Radeon HD Graphics (Richland)", "", "0.032", 31},
    {"KaveriDesktop",        kAmd,   0x630F01, "AMD A10-7850K Radeon R7, 12 Compute Cores 4C+8G", "A10-7850K Radeon R7, 12 Compute Cores 4C+8G (Kaveri)", "Socket FM2+", "0.028", 31},
    {"KaveriMobile",         kAmd,   0x630F01, "AMD A10-7300 Radeon R6, 10 Compute Cores 4C+6G",  "A10-7300 Radeon R6, 10 Compute Cores 4C+6G (Kaveri)", "", "0.028", 31},
    {"BristolRidgeDesktop",  kAmd,   0x660F51, "AMD PRO A12-8870 R7, 12 COMPUTE CORES 4C+8G",     "PRO A12-8870 R7, 12 COMPUTE CORES 4C+8G (Bristol Ridge)", "Socket AM4", "0.028", 31},
    {"BristolRidgeMobile",   kAmd,   0x660F51, "AMD A12-9700P RADEON R7, 10 COMPUTE CORES 4C+6G", "A12-9700P RADEON R7, 10 COMPUTE CORES 4C+6G (Bristol Ridge)", "", "0.028", 31},
    {"BristolRidgeMobilePro", kAmd,  0x660F51, "AMD PRO A12-9800B R7, 12 COMPUTE CORES 4C+8G",    "PRO A12-9800B R7, 12 COMPUTE CORES 4C+8G (Bristol Ridge)", "", "0.028", 31},
    {"ZenSample",            kAmd,   0x800F00, "AMD Eng Sample: 2D3151A2M88E4_35/31_N",           "Eng Sample: 2D3151A2M88E4_35/31_N",    "",             "0.014", 31},
    {"PicassoDesktop",       kAmd,   0x810F81, "AMD Athlon PRO 300GE w/ Radeon Vega Graphics",    "Athlon PRO 300GE w/ Radeon Vega Graphics (Picasso)", "Socket AM4", "0.012", 31},
    {"PicassoMobile",        kAmd,   0x810F81, "AMD Ryzen 5 3500U with Radeon Vega Mobile Gfx",   "Ryzen 5 3500U with Radeon Vega Mobile Gfx (Picasso)", "", "0.012", 31},
    {"RenoirDesktop",        kAmd,   0x860F01, "AMD Ryzen 7 4700G with Radeon Graphics",          "Ryzen 7 4700G with Radeon Graphics (Renoir)", "Socket AM4", "0.007", 31},
    {"CezanneDesktop",       kAmd,   0xA50F00, "AMD Ryzen 7 5700G with Radeon Graphics",          "Ryzen 7 5700G with Radeon Graphics (Cezanne)", "Socket AM4", "0.007", 31},
    {"CezanneMobile",        kAmd,   0xA50F00, "AMD Ryzen 9 5900HS with Radeon Graphics",         "Ryzen 9 5900HS with Radeon Graphics (Cezanne)", "",  "0.007", 31},
    {"HawkPoint",            kAmd,   0xA70F52, "AMD Ryzen 7 8845HS w/ Radeon 780M Graphics",      "Ryzen 7 8845HS w/ Radeon 780M Graphics (Hawk Point)", "", "0.004", 31},
    {"Desktop8000G",         kAmd,   0xA70F52, "AMD Ryzen 7 8700G w/ Radeon 780M Graphics",       "Ryzen 7 8700G w/ Radeon 780M Graphics", "Socket AM5",  "0.004", 31},
    {"Desktop8000GSmall",    kAmd,   0xA70F80, "AMD Ryzen 5 8500G w/ Radeon 740M Graphics",       "Ryzen 5 8500G w/ Radeon 740M Graphics", "Socket AM5",  "0.004", 31},
    {"Ryzen200Small",        kAmd,   0xA70FC0, "AMD Ryzen 5 PRO 215 w/ Radeon 740M Graphics",     "Ryzen 5 PRO 215 w/ Radeon 740M Graphics", "",        "0.004", 31},
    {"StrixPointPro",        kAmd,   0xB20F40, "AMD Ryzen AI 7 PRO 360 w/ Radeon 880M",           "Ryzen AI 7 PRO 360 w/ Radeon 880M (Strix Point)", "", "0.004", 31},
    {"RyzenAi400OnStrix",    kAmd,   0xB20F40, "AMD Ryzen AI 9 465 w/ Radeon 880M",               "Ryzen AI 9 465 w/ Radeon 880M",        "",             "0.004", 31},
    {"KrackanPoint",         kAmd,   0xB60F00, "AMD Ryzen AI 7 350 w/ Radeon 860M",               "Ryzen AI 7 350 w/ Radeon 860M (Krackan Point)", "",  "0.004", 31},
    {"RyzenAi400OnKrackan",  kAmd,   0xB60F00, "AMD Ryzen AI 7 450 w/ Radeon 860M",               "Ryzen AI 7 450 w/ Radeon 860M",        "",             "0.004", 31},
    {"KrackanSmall",         kAmd,   0xB60F80, "AMD Ryzen AI 5 430 w/ Radeon 840M",               "Ryzen AI 5 430 w/ Radeon 840M",        "",             "0.004", 31},
    {"ThreadripperZen5",     kAmd,   0xB00F81, "AMD Ryzen Threadripper PRO 9995WX 96-Cores",      "Ryzen Threadripper PRO 9995WX 96-Cores", "Socket sTR5", "0.004", 31},
};
// clang-format on

class ModernNaming : public ::testing::TestWithParam<Case> {};

TEST_P(ModernNaming, NameCodeNamePlatformRuleAndRatioClass)
{
    const Case& c = GetParam();
    CpuContext ctx = Context(c.vendor, c.signature, c.brand);
    // Checks the table itself. A row that the earlier naming tables would already handle fails
    // here, before its strings are compared, rather than passing or failing for the wrong reason.
    ASSERT_TRUE(IsPastNamingTables(ctx));
    // ASSERT rather than EXPECT, so a row that is not named stops before the string checks read
    // fields that naming never wrote.
    ASSERT_TRUE(NameModern(ctx));
    // STREQ compares contents, since these fields are character buffers (sizeof ctx.fullName is
    // taken below). Using EXPECT keeps all four mismatches of a row in one report.
    EXPECT_STREQ(ctx.fullName, c.fullName);
    EXPECT_STREQ(ctx.platform, c.platform);
    EXPECT_STREQ(ctx.processRule, c.rule);
    EXPECT_EQ(ctx.ratioClass, c.ratioClass);
}

// ValuesIn makes one test per kCases element, and the lambda turns each label into the name, e.g.
// Cases/ModernNaming.NameCodeNamePlatformRuleAndRatioClass/Yorkfield. gtest rejects duplicate
// names at registration, so two rows may not share a label.
INSTANTIATE_TEST_SUITE_P(Cases, ModernNaming, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.label); });

// Naming also sets the data-rate text and bus factor. Here only the Yorkfield, Dunnington and
// Diamondville signatures must turn the "---" and 0 that Context writes into "QDR" and 4, while
// 0x106CA, 0x106E5 and 0x906EA must keep them unchanged.
TEST(ModernNaming, FrontSideBusLinesReadQuadDataRate)
{
    // Local to this test: a signature and brand go in, and the expected rate text and factor come
    // out.
    struct Rate {
        uint32_t signature;
        const char* brand;
        const char* text;
        int factor;
    };
    // clang-format off
    const Rate rates[] = {
        {0x1067A, "Intel(R) Core(TM)2 Quad CPU    Q9650  @ 3.00GHz", "QDR", 4},  // Yorkfield
        {0x106D1, "Intel(R) Xeon(R) CPU           X7460  @ 2.66GHz", "QDR", 4},  // Dunnington
        {0x106C2, "Intel(R) Atom(TM) CPU N270   @ 1.60GHz",          "QDR", 4},  // Diamondville
        {0x106CA, "Intel(R) Atom(TM) CPU D510   @ 1.66GHz",          "---", 0},  // Pineview: DMI
        {0x106E5, "Intel(R) Core(TM) i7 CPU         860  @ 2.80GHz", "---", 0},  // Lynnfield
        {0x906EA, "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz",         "---", 0},
    };
    // clang-format on
    for (const Rate& r : rates) {
        // Tags each failure in this iteration with the brand, since all six rows share one test
        // name.
        SCOPED_TRACE(r.brand);
        CpuContext ctx = Context(kIntel, r.signature, r.brand);
        // Calls the Intel function directly, since every row here is a family 6 Intel signature
        // and NameModern's dispatch would add nothing.
        ASSERT_TRUE(NameModernIntel(ctx));
        EXPECT_STREQ(ctx.dataRateText, r.text);
        EXPECT_EQ(ctx.busRateFactor, r.factor);
    }
}

// A signature no row matches must make naming return false and write nothing, so whatever an
// earlier stage left in the context survives.
TEST(ModernNaming, SignaturesNoRowKnowsAreLeftAlone)
{
    struct Unknown {
        int vendor;
        uint32_t signature;
    };
    // Intel model 0x1F (never sold), AMD family 0x10 model 3, AMD family 0x18 and 0x1B.
    const Unknown unknowns[] = {
        {kIntel, 0x106F0}, {kAmd, 0x100F30}, {kAmd, 0x900F00}, {kAmd, 0xC00F00}};
    for (const Unknown& u : unknowns) {
        // The signature is streamed as a decimal number, so 0x106F0 appears in a failure trace as
        // 67312.
        SCOPED_TRACE(u.signature);
        // The brand is only a placeholder; each of these signatures must be rejected on the
        // signature alone.
        CpuContext ctx = Context(u.vendor, u.signature, "Some Brand");
        // Non-empty sentinels, not empty strings, so that a write of "" (which a part with an
        // unknown socket would get) still shows up as a change.
        SetText(ctx.fullName, "before");
        SetText(ctx.platform, "before");
        // 7 is none of the classes the table uses (0, 30, 31, 32), so any class naming writes
        // would differ from it.
        ctx.ratioClass = 7;
        EXPECT_FALSE(NameModern(ctx));
        EXPECT_STREQ(ctx.fullName, "before");
        EXPECT_STREQ(ctx.platform, "before");
        EXPECT_EQ(ctx.ratioClass, 7);
    }
}

TEST(ModernNaming, AnotherVendorsTableDoesNotMatch)
{
    // Intel's table holds family 6 only; AMD's no family below 0x10.
    CpuContext amdAsIntel = Context(kIntel, 0x800F11, "AMD Ryzen 7 1800X Eight-Core Processor");
    // 0x800F11 has base family 0xF, not 6, so the Intel table must reject it even with the vendor
    // code set to Intel.
    EXPECT_FALSE(NameModernIntel(amdAsIntel));
    // 0x906EA has display family 6, below 0x10, so the AMD table must reject it even though the
    // vendor code is AMD. A brand that names a known part is not enough to produce a match.
    CpuContext intelAsAmd = Context(kAmd, 0x906EA, "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
    EXPECT_FALSE(NameModernAmd(intelAsAmd));
}

// With no brand text, the signature alone still yields a code name, and the name falls back to a
// placeholder in front of it.
TEST(ModernNaming, EmptyBrandStringNamesTheCodeNameOnly)
{
    // 0x306C3 is the signature that the Haswell desktop, low-power and mobile-quad rows share.
    // Only their brands told their sockets apart, so without a brand none can be chosen.
    CpuContext ctx = Context(kIntel, 0x306C3, "");
    ASSERT_TRUE(NameModernIntel(ctx));
    EXPECT_STREQ(ctx.fullName, "Unknown CPU (Haswell)");
    EXPECT_STREQ(ctx.platform, "");  // desktop or mobile is not known
}

TEST(ModernNaming, ParenthesesLeftInTheBrandStringDoNotReachTheName)
{
    // The brand carries "(R)", "(TM)" and an "(ES)" tag; "(ES)" is the only one that is not a
    // trademark mark.
    CpuContext ctx = Context(kIntel, 0x306C3, "Intel(R) Core(TM) i7-4770 (ES) CPU @ 3.40GHz");
    ASSERT_TRUE(NameModernIntel(ctx));
    // "Intel", "(R)", "(TM)", "(ES)", "CPU" and the clock are all removed, leaving "Core i7-4770".
    // The only parentheses left are the ones naming adds around the code name.
    EXPECT_STREQ(ctx.fullName, "Core i7-4770 (Haswell)");
}

TEST(ModernNaming, LongBrandStringIsShortenedToKeepTheCodeName)
{
    // 48 characters of brand and a 16-character code name do not fit 64 together.
    const std::string brand(48, 'X');
    // 0xA06E0 + 0x1 is 0xA06E1. Base model 0xE with extended model 0xA gives display model 0xAE in
    // family 6. The 48 X's contain nothing that naming strips, so the brand reaches the name at
    // full length.
    CpuContext ctx = Context(kIntel, 0xA06E0 + 0x1, brand.c_str());  // model 0xAE
    ASSERT_TRUE(NameModernIntel(ctx));
    const std::string full = ctx.fullName;
    // The result must fill the buffer exactly up to the terminator, which shows the shortening
    // cuts just enough and no more.
    EXPECT_EQ(full.size(), sizeof ctx.fullName - 1);
    // Trace: " (Granite Rapids-D)" is 19 characters, and 48 + 19 = 67 exceeds 64. So three X's are
    // dropped from the brand, and 45 + 19 = 64 characters fit with the code name kept whole.
    EXPECT_EQ(full, std::string(45, 'X') + " (Granite Rapids-D)");
}

TEST(ModernNaming, DisplayFamilyAndModelOfTheSignature)
{
    using modern_naming::DisplayFamily;
    using modern_naming::DisplayModel;
    // 0x906EA has base family 6, so extended model 9 goes in front of base model 0xE to give 0x9E.
    // The extended family field, 0 here, is not added.
    EXPECT_EQ(DisplayFamily(0x906EA), 6);
    EXPECT_EQ(DisplayModel(0x906EA), 0x9E);
    // 0xA60F12: base family 0xF plus extended family 0x0A gives 0x19, and extended model 6 with
    // base model 1 gives 0x61.
    EXPECT_EQ(DisplayFamily(0xA60F12), 0x19);
    EXPECT_EQ(DisplayModel(0xA60F12), 0x61);
    // 0x100F42: 0xF + 0x01 = 0x10 for the family. Extended model 0 leaves model 4, the same as
    // Context's base nibble.
    EXPECT_EQ(DisplayFamily(0x100F42), 0x10);
    EXPECT_EQ(DisplayModel(0x100F42), 0x04);
    // Families other than 6 and 15 ignore the extended fields.
    EXPECT_EQ(DisplayFamily(0x0FF0543), 5);
    EXPECT_EQ(DisplayModel(0x0FF0543), 4);
}

}  // namespace
