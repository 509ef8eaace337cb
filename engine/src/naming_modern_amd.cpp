// AMD processors past the old tables: family 0x10 (K10) and later, and the K8 revisions
// D to G. Families, models, code names and sockets as AMD's documentation (revision
// guides, the BIOS and kernel developer's guides, processor programming references
// and product pages) gives them; where one
// signature covers several code names or sockets, the brand string decides, and where
// it cannot, the row leaves the code name or the platform empty. Every row decodes
// the multiplier from the P-state registers (RatioClass::AmdPState).
#include <array>
#include <string>

#include "cpu_match.h"
#include "naming_modern.h"
#include "naming_source.h"

namespace {

using namespace modern_naming;
using namespace cpu_match;
using corvane::RatioClass;

// Builds the match for one row of kAmdRows from a display family, a set of display models and a
// brand text, and always tests that text against the cleaned brand string. A nullptr brand is
// passed through unchanged; per the table's own comment, such a row comes last for its model and
// takes the rest of that model. A must stay constexpr because kAmdRows is a constexpr array that
// calls it in its initializer.
constexpr CpuMatch A(int family, DisplayModels models, const char* brand)
{
    // BrandIn::Cleaned ties every brand text in kAmdRows to the string CleanedBrand returns, which
    // is the same string NameModernAmd passes to IdentityOf. New rows therefore have to spell
    // their text as it reads after cleaning, not as the raw brand string reads.
    return Display(family, models, {brand, BrandIn::Cleaned});
}

// Same as A but with the display family fixed at 0x0F, so no row of kK8Rows can name another
// family. NameAmdK8Revision also checks that family before it looks at the table. K8 must stay
// constexpr for the same reason as A: kK8Rows is a constexpr array built from its results.
constexpr CpuMatch K8(DisplayModels models, const char* brand)
{
    // 0x0F is base family 15 with extended family 0. Per the header, the extended family is added
    // only for family 15. For example, leaf 1 EAX 0x00020FB1 gives family 0x0F and display model
    // (2 << 4) | 0xB = 0x2B. A K10 part also reports base family 15 but with extended family 1, so
    // it gets 0x10 and can only match kAmdRows.
    return Display(0x0F, models, {brand, BrandIn::Cleaned});
}

// One row of kAmdRows: the match plus the three strings that reach ApplyNaming. No multiplier
// class is stored, because NameModernAmd passes RatioClass::AmdPState for every row of this table.
struct AmdRow {
    // Family, model set and brand text only. Unlike K8Row there is no cache-size column, and
    // NameModernAmd's filter accepts every row, so the first row whose match succeeds is the one
    // used.
    CpuMatch match;  // display family and model, cleaned brand string
    // Always a string literal here, "" where model and brand leave the code name uncertain.
    // Examples are the closing rows of family 0x10 models 0x02 to 0x0A and of family 0x1A model
    // 0x24. In those cases ApplyNaming writes the cleaned brand string alone.
    const char* codeName;
    // Left "" where one model spans several packages and the brand cannot pick one. For example,
    // family 0x15 model 0x10 gives the "M APU" row and its closing row no platform, while the
    // desktop "A10-5" to "A4-5" and Athlon rows of the same model get "Socket FM2".
    const char* platform;
    // Process rule in micrometres as text, so "0.045" is 45 nm. Every row of kAmdRows fills it,
    // the closing nullptr rows included, so a match always carries a rule even when code name and
    // platform are both empty.
    const char* rule;
};

// First matching row wins: per model the brand rows come first, then the row for
// the rest of that model.
// clang-format off
constexpr auto kAmdRows = std::to_array<AmdRow>({
    //fam  model         brand               code name         platform        rule
    // K10 (family 0x10)
    {A(0x10, One(0x02),    "Opteron 13"),       "Budapest",       "Socket AM2+",  "0.065"},
    {A(0x10, One(0x02),    "Opteron"),          "Barcelona",      "Socket F",     "0.065"},
    {A(0x10, One(0x02),    "Phenom 9"),         "Agena",          "Socket AM2+",  "0.065"},
    {A(0x10, One(0x02),    "Phenom 8"),         "Toliman",        "Socket AM2+",  "0.065"},
    {A(0x10, One(0x02),    "Athlon 7"),         "Kuma",           "Socket AM2+",  "0.065"},
    {A(0x10, One(0x02),    nullptr),            "",               "",             "0.065"},
    {A(0x10, One(0x04),    "TWKR"),             "Deneb",          "",             "0.045"},
    {A(0x10, One(0x04),    "Opteron 13"),       "Suzuka",         "Socket AM3",   "0.045"},
    {A(0x10, One(0x04),    "Opteron 23"),       "Shanghai",       "Socket F",     "0.045"},
    {A(0x10, One(0x04),    "Opteron 83"),       "Shanghai",       "Socket F",     "0.045"},
    {A(0x10, One(0x04),    "Phenom II X4 920"), "Deneb",          "Socket AM2+",  "0.045"},
    {A(0x10, One(0x04),    "Phenom II X4 940"), "Deneb",          "Socket AM2+",  "0.045"},
    {A(0x10, One(0x04),    "Phenom II X4"),     "Deneb",          "Socket AM3",   "0.045"},
    {A(0x10, One(0x04),    "Phenom II X3"),     "Heka",           "Socket AM3",   "0.045"},
    {A(0x10, One(0x04),    "Phenom II X2"),     "Callisto",       "Socket AM3",   "0.045"},
    {A(0x10, One(0x04),    nullptr),            "",               "",             "0.045"},
    {A(0x10, One(0x05),    "Athlon II X4"),     "Propus",         "Socket AM3",   "0.045"},
    {A(0x10, One(0x05),    "Phenom II X4 8"),   "Propus",         "Socket AM3",   "0.045"},
    {A(0x10, One(0x05),    "Athlon II X3"),     "Rana",           "Socket AM3",   "0.045"},
    {A(0x10, One(0x05),    nullptr),            "",               "",             "0.045"},
    {A(0x10, One(0x06),    "Athlon II X2"),     "Regor",          "Socket AM3",   "0.045"},
    {A(0x10, One(0x06),    "Sempron 1"),        "Sargas",         "Socket AM3",   "0.045"},
    {A(0x10, One(0x06),    nullptr),            "",               "",             "0.045"},
    {A(0x10, One(0x08),    "Opteron 24"),       "Istanbul",       "Socket F",     "0.045"},
    {A(0x10, One(0x08),    "Opteron 84"),       "Istanbul",       "Socket F",     "0.045"},
    {A(0x10, One(0x08),    "Opteron 41"),       "Lisbon",         "Socket C32",   "0.045"},
    {A(0x10, One(0x08),    nullptr),            "",               "",             "0.045"},
    {A(0x10, One(0x09),    nullptr),            "Magny-Cours",    "Socket G34",   "0.045"},
    {A(0x10, One(0x0A),    "Phenom II X6"),     "Thuban",         "Socket AM3",   "0.045"},
    {A(0x10, One(0x0A),    "Phenom II X4"),     "Zosma",          "Socket AM3",   "0.045"},
    {A(0x10, One(0x0A),    nullptr),            "",               "",             "0.045"},
    // Griffin, Llano, Bobcat
    {A(0x11, One(0x03),    nullptr),            "Griffin",        "Socket S1g2",  "0.065"},
    {A(0x12, One(0x01),    "M APU"),            "Llano",          "Socket FS1",   "0.032"},
    {A(0x12, One(0x01),    "MX APU"),           "Llano",          "Socket FS1",   "0.032"},
    {A(0x12, One(0x01),    "APU"),              "Llano",          "Socket FM1",   "0.032"},
    {A(0x12, One(0x01),    "Athlon II X"),      "Llano",          "Socket FM1",   "0.032"},
    {A(0x12, One(0x01),    nullptr),            "Llano",          "",             "0.032"},
    {A(0x14, One(0x00),    nullptr),            "",               "",             "0.040"},
    {A(0x14, Models(0x01, 0x02), "C-"),               "Ontario",        "Socket FT1",   "0.040"},
    {A(0x14, Models(0x01, 0x02), "E-"),               "Zacate",         "Socket FT1",   "0.040"},
    {A(0x14, Models(0x01, 0x02), "E1-"),              "Zacate",         "Socket FT1",   "0.040"},
    {A(0x14, Models(0x01, 0x02), "E2-"),              "Zacate",         "Socket FT1",   "0.040"},
    {A(0x14, Models(0x01, 0x02), nullptr),            "",               "Socket FT1",   "0.040"},
    // Bulldozer family (0x15)
    {A(0x15, One(0x00),    "Eng Sample"),       "",               "",             "0.032"},
    {A(0x15, One(0x01),    "FX-"),              "Zambezi",        "Socket AM3+",  "0.032"},
    {A(0x15, One(0x01),    "Opteron 62"),       "Interlagos",     "Socket G34",   "0.032"},
    {A(0x15, One(0x01),    "Opteron 42"),       "Valencia",       "Socket C32",   "0.032"},
    {A(0x15, One(0x01),    "Opteron 32"),       "Zurich",         "Socket AM3+",  "0.032"},
    {A(0x15, One(0x01),    nullptr),            "",               "",             "0.032"},
    {A(0x15, One(0x02),    "FX-"),              "Vishera",        "Socket AM3+",  "0.032"},
    {A(0x15, One(0x02),    "Opteron 63"),       "Abu Dhabi",      "Socket G34",   "0.032"},
    {A(0x15, One(0x02),    "Opteron 43"),       "Seoul",          "Socket C32",   "0.032"},
    {A(0x15, One(0x02),    "Opteron 33"),       "Delhi",          "Socket AM3+",  "0.032"},
    {A(0x15, One(0x02),    nullptr),            "",               "",             "0.032"},
    // Trinity and Richland: desktop lines on Socket FM2, mobile ("M") ones in
    // several packages
    {A(0x15, One(0x10),    "M APU"),            "Trinity",        "",             "0.032"},
    {A(0x15, One(0x10),    "A10-5"),            "Trinity",        "Socket FM2",   "0.032"},
    {A(0x15, One(0x10),    "A8-5"),             "Trinity",        "Socket FM2",   "0.032"},
    {A(0x15, One(0x10),    "A6-5"),             "Trinity",        "Socket FM2",   "0.032"},
    {A(0x15, One(0x10),    "A4-5"),             "Trinity",        "Socket FM2",   "0.032"},
    {A(0x15, One(0x10),    "Athlon X4 7"),      "Trinity",        "Socket FM2",   "0.032"},
    {A(0x15, One(0x10),    "Athlon X2 3"),      "Trinity",        "Socket FM2",   "0.032"},
    {A(0x15, One(0x10),    nullptr),            "Trinity",        "",             "0.032"},
    {A(0x15, One(0x13),    "M APU"),            "Richland",       "",             "0.032"},
    {A(0x15, One(0x13),    "A10-6"),            "Richland",       "Socket FM2",   "0.032"},
    {A(0x15, One(0x13),    "A8-6"),             "Richland",       "Socket FM2",   "0.032"},
    {A(0x15, One(0x13),    "A6-6"),             "Richland",       "Socket FM2",   "0.032"},
    {A(0x15, One(0x13),    "A4-6"),             "Richland",       "Socket FM2",   "0.032"},
    {A(0x15, One(0x13),    "A4-4000"),          "Richland",       "Socket FM2",   "0.032"},
    {A(0x15, One(0x13),    "A4-4020"),          "Richland",       "Socket FM2",   "0.032"},
    {A(0x15, One(0x13),    "A4-7300"),          "Richland",       "Socket FM2",   "0.032"},
    {A(0x15, One(0x13),    "Athlon X4 7"),      "Richland",       "Socket FM2",   "0.032"},
    {A(0x15, One(0x13),    "Athlon X2 3"),      "Richland",       "Socket FM2",   "0.032"},
    {A(0x15, One(0x13),    nullptr),            "Richland",       "",             "0.032"},
    // Kaveri and Godavari: the desktop lines on Socket FM2+
    {A(0x15, One(0x30),    "A10-7850K"),        "Kaveri",         "Socket FM2+",  "0.028"},
    {A(0x15, One(0x30),    "A10-7800"),         "Kaveri",         "Socket FM2+",  "0.028"},
    {A(0x15, One(0x30),    "A10-7700K"),        "Kaveri",         "Socket FM2+",  "0.028"},
    {A(0x15, One(0x30),    "A8-7600"),          "Kaveri",         "Socket FM2+",  "0.028"},
    {A(0x15, One(0x30),    "A8-7650K"),         "Kaveri",         "Socket FM2+",  "0.028"},
    {A(0x15, One(0x30),    "A6-7400K"),         "Kaveri",         "Socket FM2+",  "0.028"},
    {A(0x15, One(0x30),    "Athlon X4 8"),      "Kaveri",         "Socket FM2+",  "0.028"},
    {A(0x15, One(0x30),    nullptr),            "Kaveri",         "",             "0.028"},
    {A(0x15, One(0x38),    "A10-7"),            "Godavari",       "Socket FM2+",  "0.028"},
    {A(0x15, One(0x38),    "A10-8"),            "Godavari",       "Socket FM2+",  "0.028"},
    {A(0x15, One(0x38),    "A8-7"),             "Godavari",       "Socket FM2+",  "0.028"},
    {A(0x15, One(0x38),    "A6-7"),             "Godavari",       "Socket FM2+",  "0.028"},
    {A(0x15, One(0x38),    "Athlon X4 8"),      "Godavari",       "Socket FM2+",  "0.028"},
    {A(0x15, One(0x38),    nullptr),            "Godavari",       "",             "0.028"},
    {A(0x15, One(0x60),    nullptr),            "Carrizo",        "",             "0.028"},
    // Bristol Ridge: the desktop lines on Socket AM4, the mobile "P" and "B" parts
    // in other packages
    {A(0x15, One(0x65),    "P R"),              "Bristol Ridge",  "",             "0.028"},
    {A(0x15, One(0x65),    "B R"),              "Bristol Ridge",  "",             "0.028"},
    {A(0x15, One(0x65),    "A12-98"),           "Bristol Ridge",  "Socket AM4",   "0.028"},
    {A(0x15, One(0x65),    "A10-97"),           "Bristol Ridge",  "Socket AM4",   "0.028"},
    {A(0x15, One(0x65),    "A8-96"),            "Bristol Ridge",  "Socket AM4",   "0.028"},
    {A(0x15, One(0x65),    "A6-95"),            "Bristol Ridge",  "Socket AM4",   "0.028"},
    {A(0x15, One(0x65),    "A12-8870"),         "Bristol Ridge",  "Socket AM4",   "0.028"},
    {A(0x15, One(0x65),    "A10-8770"),         "Bristol Ridge",  "Socket AM4",   "0.028"},
    {A(0x15, One(0x65),    "A8-8670"),          "Bristol Ridge",  "Socket AM4",   "0.028"},
    {A(0x15, One(0x65),    "A6-8570"),          "Bristol Ridge",  "Socket AM4",   "0.028"},
    {A(0x15, One(0x65),    "Athlon X4 9"),      "Bristol Ridge",  "Socket AM4",   "0.028"},
    {A(0x15, One(0x65),    nullptr),            "Bristol Ridge",  "",             "0.028"},
    {A(0x15, One(0x70),    nullptr),            "Stoney Ridge",   "",             "0.028"},
    // Jaguar and Puma (0x16)
    {A(0x16, One(0x00),    "Athlon 5"),         "Kabini",         "Socket AM1",   "0.028"},
    {A(0x16, One(0x00),    "Sempron 2"),        "Kabini",         "Socket AM1",   "0.028"},
    {A(0x16, One(0x00),    "Sempron 3"),        "Kabini",         "Socket AM1",   "0.028"},
    {A(0x16, One(0x00),    "A4-1"),             "Temash",         "",             "0.028"},
    {A(0x16, One(0x00),    "A6-1"),             "Temash",         "",             "0.028"},
    {A(0x16, One(0x00),    "A4-5"),             "Kabini",         "",             "0.028"},
    {A(0x16, One(0x00),    "A6-5"),             "Kabini",         "",             "0.028"},
    {A(0x16, One(0x00),    "E1-2"),             "Kabini",         "",             "0.028"},
    {A(0x16, One(0x00),    "E2-3"),             "Kabini",         "",             "0.028"},
    {A(0x16, One(0x00),    nullptr),            "",               "",             "0.028"},
    {A(0x16, One(0x30),    "Micro-"),           "Mullins",        "",             "0.028"},
    {A(0x16, One(0x30),    "A4-6"),             "Beema",          "",             "0.028"},
    {A(0x16, One(0x30),    "A6-6"),             "Beema",          "",             "0.028"},
    {A(0x16, One(0x30),    "A8-6"),             "Beema",          "",             "0.028"},
    {A(0x16, One(0x30),    "E1-6"),             "Beema",          "",             "0.028"},
    {A(0x16, One(0x30),    "E2-6"),             "Beema",          "",             "0.028"},
    {A(0x16, One(0x30),    "A4-7"),             "Carrizo-L",      "",             "0.028"},
    {A(0x16, One(0x30),    "A6-7"),             "Carrizo-L",      "",             "0.028"},
    {A(0x16, One(0x30),    "A8-7"),             "Carrizo-L",      "",             "0.028"},
    {A(0x16, One(0x30),    "E1-7"),             "Carrizo-L",      "",             "0.028"},
    {A(0x16, One(0x30),    "E2-7"),             "Carrizo-L",      "",             "0.028"},
    {A(0x16, One(0x30),    nullptr),            "",               "",             "0.028"},
    // Zen, Zen+ and Zen 2 (0x17); the desktop APUs ("G", "GE") on Socket AM4
    {A(0x17, One(0x00),    "Eng Sample"),       "",               "",             "0.014"},
    {A(0x17, One(0x01),    "EPYC"),             "Naples",         "Socket SP3",   "0.014"},
    {A(0x17, One(0x01),    "Threadripper"),     "Whitehaven",     "Socket TR4",   "0.014"},
    {A(0x17, One(0x01),    "Ryzen"),            "Summit Ridge",   "Socket AM4",   "0.014"},
    {A(0x17, One(0x01),    nullptr),            "",               "",             "0.014"},
    {A(0x17, One(0x08),    "Threadripper"),     "Colfax",         "Socket TR4",   "0.012"},
    {A(0x17, One(0x08),    "Ryzen"),            "Pinnacle Ridge", "Socket AM4",   "0.012"},
    {A(0x17, One(0x08),    nullptr),            "",               "",             "0.012"},
    {A(0x17, One(0x11),    "G with Radeon"),    "Raven Ridge",    "Socket AM4",   "0.014"},
    {A(0x17, One(0x11),    "GE with Radeon"),   "Raven Ridge",    "Socket AM4",   "0.014"},
    {A(0x17, One(0x11),    "G w/ Radeon"),      "Raven Ridge",    "Socket AM4",   "0.014"},
    {A(0x17, One(0x11),    "GE w/ Radeon"),     "Raven Ridge",    "Socket AM4",   "0.014"},
    {A(0x17, One(0x11),    nullptr),            "Raven Ridge",    "",             "0.014"},
    {A(0x17, One(0x18),    "G with Radeon"),    "Picasso",        "Socket AM4",   "0.012"},
    {A(0x17, One(0x18),    "GE with Radeon"),   "Picasso",        "Socket AM4",   "0.012"},
    {A(0x17, One(0x18),    "G w/ Radeon"),      "Picasso",        "Socket AM4",   "0.012"},
    {A(0x17, One(0x18),    "GE w/ Radeon"),     "Picasso",        "Socket AM4",   "0.012"},
    {A(0x17, One(0x18),    nullptr),            "Picasso",        "",             "0.012"},
    {A(0x17, One(0x20),    nullptr),            "Dali",           "",             "0.014"},
    {A(0x17, One(0x31),    "EPYC"),             "Rome",           "Socket SP3",   "0.007"},
    {A(0x17, One(0x31),    "Threadripper PRO"), "Castle Peak",    "Socket sWRX8", "0.007"},
    {A(0x17, One(0x31),    "Threadripper"),     "Castle Peak",    "Socket sTRX4", "0.007"},
    {A(0x17, One(0x31),    nullptr),            "",               "",             "0.007"},
    {A(0x17, One(0x60),    "G with Radeon"),    "Renoir",         "Socket AM4",   "0.007"},
    {A(0x17, One(0x60),    "GE with Radeon"),   "Renoir",         "Socket AM4",   "0.007"},
    {A(0x17, One(0x60),    "G w/ Radeon"),      "Renoir",         "Socket AM4",   "0.007"},
    {A(0x17, One(0x60),    "GE w/ Radeon"),     "Renoir",         "Socket AM4",   "0.007"},
    {A(0x17, One(0x60),    nullptr),            "Renoir",         "",             "0.007"},
    {A(0x17, One(0x68),    nullptr),            "Lucienne",       "",             "0.007"},
    {A(0x17, One(0x71),    nullptr),            "Matisse",        "Socket AM4",   "0.007"},
    {A(0x17, One(0x90),    nullptr),            "Van Gogh",       "",             "0.007"},
    {A(0x17, One(0xA0),    nullptr),            "Mendocino",      "",             "0.006"},
    // Zen 3 and Zen 4 (0x19)
    {A(0x19, One(0x01),    "EPYC"),             "Milan",          "Socket SP3",   "0.007"},
    {A(0x19, One(0x01),    nullptr),            "Milan",          "",             "0.007"},
    {A(0x19, One(0x08),    "Threadripper"),     "Chagall",        "Socket sWRX8", "0.007"},
    {A(0x19, One(0x08),    nullptr),            "Chagall",        "",             "0.007"},
    {A(0x19, One(0x11),    "EPYC"),             "Genoa",          "Socket SP5",   "0.005"},
    {A(0x19, One(0x11),    nullptr),            "Genoa",          "",             "0.005"},
    {A(0x19, One(0x18),    "Threadripper"),     "Storm Peak",     "Socket sTR5",  "0.005"},
    {A(0x19, One(0x18),    nullptr),            "Storm Peak",     "",             "0.005"},
    {A(0x19, One(0x21),    nullptr),            "Vermeer",        "Socket AM4",   "0.007"},
    {A(0x19, One(0x44),    nullptr),            "Rembrandt",      "",             "0.006"},
    {A(0x19, One(0x50),    "G with Radeon"),    "Cezanne",        "Socket AM4",   "0.007"},
    {A(0x19, One(0x50),    "GE with Radeon"),   "Cezanne",        "Socket AM4",   "0.007"},
    {A(0x19, One(0x50),    "GT with Radeon"),   "Cezanne",        "Socket AM4",   "0.007"},
    {A(0x19, One(0x50),    "25U"),              "Barcelo",        "",             "0.007"},
    {A(0x19, One(0x50),    "25C"),              "Barcelo",        "",             "0.007"},
    {A(0x19, One(0x50),    nullptr),            "Cezanne",        "",             "0.007"},
    {A(0x19, One(0x61),    "HX"),               "Dragon Range",   "",             "0.005"},
    {A(0x19, One(0x61),    nullptr),            "Raphael",        "Socket AM5",   "0.005"},
    // Models 0x74 and 0x75: Phoenix silicon, sold as the Ryzen 7040 line (Phoenix), the
    // Ryzen 8040 line (Hawk Point) and the desktop Ryzen 8000G on Socket AM5; 0x78 and
    // 0x7C: the smaller die of the Ryzen 5 8540U and 8500G, the Ryzen 200 line and
    // others, code names not certain
    {A(0x19, Models(0x74, 0x75), "8945H"),            "Hawk Point",     "",             "0.004"},
    {A(0x19, Models(0x74, 0x75), "8845H"),            "Hawk Point",     "",             "0.004"},
    {A(0x19, Models(0x74, 0x75), "8840H"),            "Hawk Point",     "",             "0.004"},
    {A(0x19, Models(0x74, 0x75), "8840U"),            "Hawk Point",     "",             "0.004"},
    {A(0x19, Models(0x74, 0x75), "8645H"),            "Hawk Point",     "",             "0.004"},
    {A(0x19, Models(0x74, 0x75), "8640H"),            "Hawk Point",     "",             "0.004"},
    {A(0x19, Models(0x74, 0x75), "8640U"),            "Hawk Point",     "",             "0.004"},
    {A(0x19, Models(0x74, 0x78), "G w/ Radeon"),      "",               "Socket AM5",   "0.004"},
    {A(0x19, Models(0x74, 0x78), "GE w/ Radeon"),     "",               "Socket AM5",   "0.004"},
    {A(0x19, Models(0x74, 0x78), "8700F"),            "",               "Socket AM5",   "0.004"},
    {A(0x19, Models(0x74, 0x78), "8400F"),            "",               "Socket AM5",   "0.004"},
    {A(0x19, One(0x74),    nullptr),            "Phoenix",        "",             "0.004"},
    {A(0x19, One(0x75),    nullptr),            "",               "",             "0.004"},
    {A(0x19, One(0x78),    nullptr),            "",               "",             "0.004"},
    {A(0x19, One(0x7C),    nullptr),            "",               "",             "0.004"},
    {A(0x19, One(0xA0),    "EPYC 8"),           "Siena",          "Socket SP6",   "0.005"},
    {A(0x19, One(0xA0),    "EPYC 97"),          "Bergamo",        "Socket SP5",   "0.005"},
    {A(0x19, One(0xA0),    nullptr),            "",               "",             "0.005"},
    // Zen 5 (0x1A); every Threadripper of it on Socket sTR5
    {A(0x1A, Models(0x00, 0x1F), "Threadripper"),     "",               "Socket sTR5",  "0.004"},
    {A(0x1A, One(0x02),    "EPYC"),             "Turin",          "Socket SP5",   "0.004"},
    {A(0x1A, One(0x02),    nullptr),            "Turin",          "",             "0.004"},
    {A(0x1A, One(0x11),    "EPYC"),             "Turin",          "Socket SP5",   "0.003"},
    {A(0x1A, One(0x11),    nullptr),            "Turin",          "",             "0.003"},
    // Model 0x24: Strix Point in the Ryzen AI 300 line; the later lines on the same
    // silicon have no code name of AMD's own here
    {A(0x1A, One(0x24),    "Ryzen AI 9 HX 37"), "Strix Point",    "",             "0.004"},
    {A(0x1A, One(0x24),    "Ryzen AI 9 HX PRO 37"), "Strix Point", "",            "0.004"},
    {A(0x1A, One(0x24),    "Ryzen AI 9 36"),    "Strix Point",    "",             "0.004"},
    {A(0x1A, One(0x24),    "Ryzen AI 9 PRO 36"), "Strix Point",   "",             "0.004"},
    {A(0x1A, One(0x24),    "Ryzen AI 7 36"),    "Strix Point",    "",             "0.004"},
    {A(0x1A, One(0x24),    "Ryzen AI 7 PRO 36"), "Strix Point",   "",             "0.004"},
    {A(0x1A, One(0x24),    nullptr),            "",               "",             "0.004"},
    {A(0x1A, One(0x44),    "HX"),               "Fire Range",     "",             "0.004"},
    {A(0x1A, One(0x44),    nullptr),            "Granite Ridge",  "Socket AM5",   "0.004"},
    {A(0x1A, One(0x60),    "Ryzen AI 7 35"),    "Krackan Point",  "",             "0.004"},
    {A(0x1A, One(0x60),    "Ryzen AI 7 PRO 35"), "Krackan Point", "",             "0.004"},
    {A(0x1A, One(0x60),    "Ryzen AI 5 34"),    "Krackan Point",  "",             "0.004"},
    {A(0x1A, One(0x60),    "Ryzen AI 5 PRO 34"), "Krackan Point", "",             "0.004"},
    {A(0x1A, Models(0x60, 0x68), nullptr),            "",               "",             "0.004"},
    {A(0x1A, One(0x70),    nullptr),            "Strix Halo",     "",             "0.004"},
});
// clang-format on

// Family 0Fh (K8) with extended model bits: revisions D to G. The display model tells
// the silicon and the package (AMD 25759 revision guide for Athlon 64 and Opteron,
// CPUID values of revisions D and E; AMD 33610 revision guide for NPT family 0Fh,
// revisions F and G); the brand string tells the processor line and so the code name.
// Revision D and E silicon and revision F are 90 nm, revision G is 65 nm. Rows for
// lines whose code name does not follow from model and brand leave it empty.
struct K8Row {
    // Family 0x0F by display model, taken from the model set given to K8, plus a cleaned-brand
    // text. As in kAmdRows, each model's nullptr row closes that model, and the Models(0x10, 0xFF)
    // row at the end closes the table.
    CpuMatch match;  // family 0Fh by display model, cleaned brand string
    // Compared with ctx.l2Cache by the lambda in NameAmdK8Revision: 0 lets any size through,
    // anything else needs an exact match. Only the two Turion 64 X2 rows of model 0x48 set it. A
    // part reporting 512 fails the 256 row and gets "Trinidad". One reporting 1024 fails both and
    // falls to the model's nullptr row, which names no code name but still gives Socket S1g1.
    int l2;          // L2 size in KB, 0 for any
    // "" where model and brand do not settle the code name. Examples are every revision D row
    // without a brand text, the "Athlon 64 FX" rows of models 0x1F and 0x2F, and the "Athlon 64
    // X2" rows of models 0x4F and 0x5F.
    const char* codeName;
    // Filled on most rows, since the display model mostly tells the package. It is "" where ASB1
    // and socketed lines share a signature and the brand cannot separate them: the " L3" row and
    // the closing rows of 0x6B and 0x6F/0x7F, and also the 0x41 "Athlon 64 FX" row and the final
    // catch-all.
    const char* platform;
    // "" on the revision D rows for models 0x14, 0x15, 0x17, 0x18 and 0x1B, and on the final
    // catch-all. Otherwise it is "0.09" for revisions D to F and "0.065" for revision G, per the
    // table comment above.
    const char* rule;
};

// clang-format off
constexpr auto kK8Rows = std::to_array<K8Row>({
    //model          brand            l2   code name       platform        rule
    // Revision D: SH-D0 (1 MB), CH-D0 and DH-D0 (512 KB) silicon
    {K8(One(0x14),      nullptr),         0,   "",             "Socket 754",   ""},
    {K8(One(0x15),      nullptr),         0,   "",             "Socket 940",   ""},
    {K8(One(0x17),      nullptr),         0,   "",             "Socket 939",   ""},
    {K8(One(0x18),      nullptr),         0,   "",             "Socket 754",   ""},
    {K8(One(0x1B),      nullptr),         0,   "",             "Socket 939",   ""},
    {K8(One(0x1C),      "Mobile"),        0,   "",             "Socket 754",   "0.09"},
    {K8(One(0x1C),      "Sempron"),       0,   "Palermo",      "Socket 754",   "0.09"},
    {K8(One(0x1C),      nullptr),         0,   "",             "Socket 754",   "0.09"},
    {K8(One(0x1F),      "Sempron"),       0,   "Palermo",      "Socket 939",   "0.09"},
    {K8(One(0x1F),      "Athlon 64 FX"),  0,   "",             "Socket 939",   "0.09"},
    {K8(One(0x1F),      "Athlon 64"),     0,   "Winchester",   "Socket 939",   "0.09"},
    {K8(One(0x1F),      nullptr),         0,   "",             "Socket 939",   "0.09"},
    // Revision E: JH-E (dual core, 1 MB each), SH-E (1 MB), BH-E (dual core,
    // 512 KB each) and DH-E (512 KB) silicon
    {K8(One(0x21),      "Opteron 2"),     0,   "Italy",        "Socket 940",   "0.09"},
    {K8(One(0x21),      "Opteron 8"),     0,   "Egypt",        "Socket 940",   "0.09"},
    {K8(One(0x21),      nullptr),         0,   "",             "Socket 940",   "0.09"},
    {K8(One(0x23),      "Opteron 1"),     0,   "Denmark",      "Socket 939",   "0.09"},
    {K8(One(0x23),      "Athlon 64 FX"),  0,   "Toledo",       "Socket 939",   "0.09"},
    {K8(One(0x23),      "Athlon 64 X2"),  0,   "Toledo",       "Socket 939",   "0.09"},
    {K8(One(0x23),      nullptr),         0,   "",             "Socket 939",   "0.09"},
    {K8(One(0x24),      "Turion 64"),     0,   "Lancaster",    "Socket 754",   "0.09"},
    {K8(One(0x24),      "Mobile Athlon 64"), 0, "Newark",      "Socket 754",   "0.09"},
    {K8(One(0x24),      nullptr),         0,   "",             "Socket 754",   "0.09"},
    {K8(One(0x25),      "Opteron 1"),     0,   "Venus",        "Socket 940",   "0.09"},
    {K8(One(0x25),      "Opteron 2"),     0,   "Troy",         "Socket 940",   "0.09"},
    {K8(One(0x25),      "Opteron 8"),     0,   "Athens",       "Socket 940",   "0.09"},
    {K8(One(0x25),      nullptr),         0,   "",             "Socket 940",   "0.09"},
    {K8(One(0x27),      "Opteron 1"),     0,   "Venus",        "Socket 939",   "0.09"},
    {K8(One(0x27),      "Athlon 64 FX"),  0,   "San Diego",    "Socket 939",   "0.09"},
    {K8(One(0x27),      "Athlon 64"),     0,   "San Diego",    "Socket 939",   "0.09"},
    {K8(One(0x27),      nullptr),         0,   "",             "Socket 939",   "0.09"},
    {K8(One(0x2B),      "Athlon 64 X2"),  0,   "Manchester",   "Socket 939",   "0.09"},
    {K8(One(0x2B),      nullptr),         0,   "",             "Socket 939",   "0.09"},
    {K8(One(0x2C),      "Mobile"),        0,   "",             "Socket 754",   "0.09"},
    {K8(One(0x2C),      "Sempron"),       0,   "Palermo",      "Socket 754",   "0.09"},
    {K8(One(0x2C),      "Athlon 64"),     0,   "Venice",       "Socket 754",   "0.09"},
    {K8(One(0x2C),      nullptr),         0,   "",             "Socket 754",   "0.09"},
    {K8(One(0x2F),      "Sempron"),       0,   "Palermo",      "Socket 939",   "0.09"},
    {K8(One(0x2F),      "Athlon 64 FX"),  0,   "",             "Socket 939",   "0.09"},
    {K8(One(0x2F),      "Athlon 64"),     0,   "Venice",       "Socket 939",   "0.09"},
    {K8(One(0x2F),      nullptr),         0,   "",             "Socket 939",   "0.09"},
    // Revision F (NPT): JH-F (dual core, 1 MB each), SH-F (1 MB), BH-F (dual core,
    // 512 or 256 KB each) and DH-F (512 KB or less) silicon
    {K8(One(0x40),      nullptr),         0,   "",             "Socket S1g1",  "0.09"},
    {K8(One(0x41),      "Opteron"),       0,   "Santa Rosa",   "Socket F",     "0.09"},
    {K8(One(0x41),      "Athlon 64 FX"),  0,   "Windsor",      "",             "0.09"},
    {K8(One(0x41),      nullptr),         0,   "",             "Socket F",     "0.09"},
    {K8(One(0x43),      "Opteron"),       0,   "Santa Ana",    "Socket AM2",   "0.09"},
    {K8(One(0x43),      "Athlon 64 FX"),  0,   "Windsor",      "Socket AM2",   "0.09"},
    {K8(One(0x43),      "Athlon 64 X2"),  0,   "Windsor",      "Socket AM2",   "0.09"},
    {K8(One(0x43),      nullptr),         0,   "",             "Socket AM2",   "0.09"},
    {K8(One(0x44),      nullptr),         0,   "",             "Socket S1g1",  "0.09"},
    {K8(One(0x45),      nullptr),         0,   "",             "Socket F",     "0.09"},
    {K8(One(0x47),      nullptr),         0,   "",             "Socket AM2",   "0.09"},
    {K8(One(0x48),      "Turion 64 X2"),  256, "Taylor",       "Socket S1g1",  "0.09"},
    {K8(One(0x48),      "Turion 64 X2"),  512, "Trinidad",     "Socket S1g1",  "0.09"},
    {K8(One(0x48),      nullptr),         0,   "",             "Socket S1g1",  "0.09"},
    {K8(One(0x4B),      "Athlon 64 X2"),  0,   "Windsor",      "Socket AM2",   "0.09"},
    {K8(One(0x4B),      nullptr),         0,   "",             "Socket AM2",   "0.09"},
    {K8(One(0x4C),      nullptr),         0,   "",             "Socket S1g1",  "0.09"},
    {K8(One(0x4F),      "Athlon 64 X2"),  0,   "",             "Socket AM2",   "0.09"},
    {K8(One(0x4F),      "Athlon 64"),     0,   "Orleans",      "Socket AM2",   "0.09"},
    {K8(One(0x4F),      "Sempron"),       0,   "Manila",       "Socket AM2",   "0.09"},
    {K8(One(0x4F),      nullptr),         0,   "",             "Socket AM2",   "0.09"},
    {K8(One(0x5D),      "Opteron"),       0,   "Santa Rosa",   "Socket F",     "0.09"},
    {K8(One(0x5D),      nullptr),         0,   "",             "Socket F",     "0.09"},
    {K8(One(0x5F),      "Athlon 64 X2"),  0,   "",             "Socket AM2",   "0.09"},
    {K8(One(0x5F),      "Athlon 64"),     0,   "Orleans",      "Socket AM2",   "0.09"},
    {K8(One(0x5F),      "Sempron"),       0,   "Manila",       "Socket AM2",   "0.09"},
    {K8(One(0x5F),      nullptr),         0,   "",             "Socket AM2",   "0.09"},
    {K8(One(0xC1),      "Opteron"),       0,   "Santa Rosa",   "Socket F",     "0.09"},
    {K8(One(0xC1),      nullptr),         0,   "",             "Socket F",     "0.09"},
    // Revision G (65 nm): BH-G (dual core) and DH-G (single core) silicon; the
    // lines in the ASB1 package share the signatures of the socketed ones
    {K8(One(0x68),      "Neo"),           0,   "",             "Socket ASB1",  "0.065"},
    {K8(One(0x68),      "Turion 64 X2"),  0,   "Tyler",        "Socket S1g1",  "0.065"},
    {K8(One(0x68),      nullptr),         0,   "",             "Socket S1g1",  "0.065"},
    {K8(One(0x6B),      "Neo"),           0,   "",             "Socket ASB1",  "0.065"},
    {K8(One(0x6B),      " L3"),           0,   "",             "",             "0.065"},
    {K8(One(0x6B),      "Athlon 64 X2"),  0,   "Brisbane",     "Socket AM2",   "0.065"},
    {K8(One(0x6B),      "Athlon X2"),     0,   "Brisbane",     "Socket AM2",   "0.065"},
    {K8(One(0x6B),      "Athlon Dual Core"), 0, "Brisbane",    "Socket AM2",   "0.065"},
    {K8(One(0x6B),      "Sempron Dual Core"), 0, "Brisbane",   "Socket AM2",   "0.065"},
    {K8(One(0x6B),      nullptr),         0,   "",             "",             "0.065"},
    {K8(Pair(0x6C, 0x7C),   "Sempron"),       0,   "Sherman",      "Socket S1g1",  "0.065"},
    {K8(One(0x6C),      nullptr),         0,   "",             "Socket S1g1",  "0.065"},
    {K8(One(0x7C),      nullptr),         0,   "",             "Socket S1g1",  "0.065"},
    {K8(Pair(0x6F, 0x7F),   "Neo"),           0,   "Huron",        "Socket ASB1",  "0.065"},
    {K8(Pair(0x6F, 0x7F),   "Sempron 200U"),  0,   "Huron",        "Socket ASB1",  "0.065"},
    {K8(Pair(0x6F, 0x7F),   "Sempron 210U"),  0,   "Huron",        "Socket ASB1",  "0.065"},
    {K8(Pair(0x6F, 0x7F),   "Athlon 64"),     0,   "Lima",         "Socket AM2",   "0.065"},
    {K8(Pair(0x6F, 0x7F),   "Athlon LE"),     0,   "Lima",         "Socket AM2",   "0.065"},
    {K8(Pair(0x6F, 0x7F),   "Sempron"),       0,   "Sparta",       "Socket AM2",   "0.065"},
    {K8(Pair(0x6F, 0x7F),   nullptr),         0,   "",             "",             "0.065"},
    // Any other later model: the brand string alone, never a first-silicon name
    {K8(Models(0x10, 0xFF),   nullptr),         0,   "",             "",             ""},
});
// clang-format on

}  // namespace

// Names a family 0x0F part from kK8Rows in four steps. It gates on display family and model,
// cleans the brand once, takes the first row whose match succeeds and whose l2 fits ctx.l2Cache,
// and writes the names while keeping the multiplier class already in ctx. The header says NameAmd
// calls it after the family 15 table, so ctx.ratioClass holds that table's class here. Called
// earlier, it would keep whatever class ctx held at that point.
bool NameAmdK8Revision(CpuContext& ctx)
{
    // Both tests must pass before anything is read or written. Family 0x0F excludes K10 and later,
    // and a display model of 0x10 or more excludes first K8 silicon with extended model 0. For
    // example, EAX 0x00000F48 gives display model 0x04 and returns false at once, while 0x00020FB1
    // gives 0x2B and goes on to the table.
    if (DisplayFamily(ctx.signature) != 0x0F || DisplayModel(ctx.signature) < 0x10) return false;
    // Cleaned once and used twice: for matching through IdentityOf and as the name text
    // ApplyNaming writes. Matching and naming therefore always see the same string. The local
    // lives until ApplyNaming has returned.
    const std::string brand = CleanedBrand(ctx);
    // FirstMatch walks kK8Rows in order and applies two tests per row: the row's match against
    // IdentityOf(ctx, brand), and the l2 lambda. That makes row order part of the data. Where one
    // brand could satisfy two texts, the narrower must sit higher, as "Athlon 64 FX" does above
    // "Athlon 64" for model 0x1F; otherwise an FX could be named Winchester.
    const K8Row* row = FirstMatch(kK8Rows, IdentityOf(ctx, brand),
                                  [&](const K8Row& r) { return r.l2 == 0 || r.l2 == ctx.l2Cache; });
    // No row: ctx has not been touched yet, so returning false keeps the header's promise that
    // nothing changes.
    if (row == nullptr) return false;
    // The family 15 table's multiplier class stays.
    const auto kept = static_cast<RatioClass>(ctx.ratioClass);
    // Naming is filled by position as codeName, platform, rule, ratioClass, quadPumpedBus.
    // Swapping two of its const char* fields would still compile and would silently swap what
    // lands in ctx. quadPumpedBus is false for every K8 row, and the kept class from the line
    // above goes in unchanged.
    ApplyNaming(ctx, brand, {row->codeName, row->platform, row->rule, kept, false});
    // Hands the tag "amd-k8-revisions", the table and the chosen row to NoteNameRow after the
    // names are written. NameModernAmd calls it before ApplyNaming instead, so the ctx each call
    // sees differs.
    NoteNameRow(ctx, "amd-k8-revisions", kK8Rows, row);
    // Reached only after a row matched and ApplyNaming wrote the names.
    return true;
}

// Has no family gate of its own. Every row of kAmdRows is keyed on display family 0x10 to 0x1A, so
// a family 0x0F part, or an unlisted model such as family 0x10 model 0x03, finds no row and
// returns false. Unlike NameAmdK8Revision, it replaces the ratio class in ctx with AmdPState.
bool NameModernAmd(CpuContext& ctx)
{
    // One cleaned string serves both the match and the written name, as in NameAmdK8Revision.
    const std::string brand = CleanedBrand(ctx);
    // The filter accepts every row, so only the match and table order decide. This is why the
    // Models(0x00, 0x1F) Threadripper row sits above the family 0x1A model 0x02 and 0x11 rows:
    // such a brand on those models meets it first and gets Socket sTR5 with no code name.
    // Likewise, "Threadripper PRO" on family 0x17 model 0x31 must stay above plain "Threadripper"
    // to get sWRX8.
    const AmdRow* row =
        FirstMatch(kAmdRows, IdentityOf(ctx, brand), [](const AmdRow&) { return true; });
    // No row: false, returned before NoteNameRow or ApplyNaming touch ctx.
    if (row == nullptr) return false;
    // Called while ctx still holds its values from before naming, since ApplyNaming comes next;
    // the tag "modern-amd" marks this table.
    NoteNameRow(ctx, "modern-amd", kAmdRows, row);
    // RatioClass::AmdPState goes with every row of this table, so the multiplier is decoded from
    // the P-state registers whichever family matched. quadPumpedBus is false because no row here
    // describes a four-transfer front-side bus.
    ApplyNaming(ctx, brand,
                {row->codeName, row->platform, row->rule, RatioClass::AmdPState, false});
    return true;
}

// Lists kAmdRows in table order for the supported-processor list, one RowView per row, so the list
// shows rows in the order FirstMatch tries them.
std::vector<cpu_match::RowView> ModernAmdRows()
{
    std::vector<cpu_match::RowView> rows;
    // The count is known from the std::array, so one reservation covers every push_back in the
    // loop.
    rows.reserve(std::size(kAmdRows));
    for (const AmdRow& row : kAmdRows) {
        // RowView is filled by position: the match, then 0 and nullptr, then code name, platform
        // and rule, then "" as the last field. AmdRow has no cache condition, so that last field
        // stays empty for every row of this table.
        rows.push_back({row.match, 0, nullptr, row.codeName, row.platform, row.rule, ""});
    }
    return rows;
}

// Same shape as ModernAmdRows but over kK8Rows, with the l2 condition turned into text in the last
// field. That keeps the two model 0x48 Turion 64 X2 rows, alike in model and brand, apart in the
// list. There is no reserve here, so the vector may grow while filling; the result is the same.
std::vector<cpu_match::RowView> AmdK8RevisionRows()
{
    std::vector<cpu_match::RowView> rows;
    for (const K8Row& row : kK8Rows) {
        // 256 gives "L2 256 KB", 512 gives "L2 512 KB", and anything else, including 0 for any
        // size, gives "". A new row with another l2 value would still be filtered by size in
        // NameAmdK8Revision but would show no note here unless a branch for it is added.
        const char* l2 = row.l2 == 256 ? "L2 256 KB" : row.l2 == 512 ? "L2 512 KB" : "";
        // Only string literals go into the RowView, so its pointers stay valid after the vector is
        // returned.
        rows.push_back({row.match, 0, nullptr, row.codeName, row.platform, row.rule, l2});
    }
    return rows;
}
