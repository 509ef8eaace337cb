// Intel processors past the old tables: family 6 with extended model bits, from the
// 45 nm Core 2 to the current Core, Xeon and E-core lines. Models, steppings, code
// names and sockets as Intel's product documentation (ARK, datasheets, the SDM's
// signature tables) gives them; where one signature covers parts of several code
// names or sockets, the brand string decides, and where it cannot, the row leaves
// the code name or the platform empty.
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "cpu_match.h"
#include "naming_modern.h"
#include "naming_source.h"

namespace {

using namespace modern_naming;
using namespace cpu_match;
using corvane::RatioClass;

// Which parts a row applies to: any, or only socketed desktop parts (IsDesktopPart).
enum Seg { Any, Desk };

// One table entry, taken for a CPU when its match fits the CPU's identity and its segment admits
// the part; its naming is then applied as a whole. Several rows often share one model and differ
// only in brand fragment, stepping set or segment, so a row has meaning only together with the
// rows above it for the same model.
struct IntelRow {
    CpuMatch match;  // family 6 by display model, stepping, cleaned brand string
    // Any rows apply to every part, and Desk rows only when IsDesktopPart accepted the cleaned
    // brand. Every Desk row in the table is followed by an Any row with the same match, so a part
    // that is not desktop still finds a row for that model. In each such following row the
    // platform is left empty.
    Seg segment;
    // Code name, platform, rule, ratio class and bus flag, in the column order of the table
    // header; ApplyNaming receives it together with the brand. An empty code name or platform
    // marks a signature the brand could not settle. Several rows, such as Tolapai and the newest
    // client models, also leave the rule empty.
    Naming naming;
};

// Every stepping from 0 through 15, the whole four-bit stepping field, so a row built with it
// ignores stepping. Where stepping does tell parts apart (models 0x55, 0x8E and 0x9E), the
// narrower sets come first and a kAll row closes the model's group. That row catches the steppings
// the sets leave out; for example 0x55 stepping 8 ends there with no code name.
constexpr Values kAll = In(0, 15);

// Family 6, one display model.
constexpr CpuMatch M6(int model, Values stepping, const char* brand)
{
    // Every row of the table goes through this helper, so all rows are family 6 and keyed by
    // display model. The brand fragment is compared with the cleaned brand, the same string
    // NameModernIntel hands to IdentityOf. A null brand is how the table writes the row for the
    // rest of a model. Because the first matching row wins, that row must sit after the model's
    // brand rows, or they could never be reached.
    return Display(6, One(model), {brand, BrandIn::Cleaned}, stepping);
}
// Carried by the Core 2 rows, the EP80579 row and the Atom rows up to model 0x4C.
constexpr RatioClass R0 = RatioClass::None;           // no ratio registers decoded
// Used from the Sandy Bridge rows on, and by the Atom lines from Apollo Lake (model 0x5C) on.
constexpr RatioClass R30 = RatioClass::IntelModern;   // 100 MHz base clock
// Used only by the Nehalem and Westmere models 0x1A, 0x1E, 0x2E, 0x25, 0x2C and 0x2F.
constexpr RatioClass R32 = RatioClass::IntelNehalem;  // 133.33 MHz base clock
// Set on the Core 2 rows (0x16, 0x17, 0x1D) and on the Silverthorne and Diamondville rows of Atom
// model 0x1C. The Pineview rows and the fallback row of that same model are NoFsb, so for 0x1C the
// brand decides the bus as well as the code name.
constexpr bool Fsb = true;                            // quad-pumped front-side bus
// Every row from Nehalem on carries this, as does Tolapai and each Atom row outside the
// Silverthorne and Diamondville ones.
constexpr bool NoFsb = false;

// First matching row wins: per model the brand rows come first, then the row for
// the rest of that model.
// clang-format off
constexpr auto kIntelRows = std::to_array<IntelRow>({
    //  mdl  stepping  brand                  seg    code name           platform      rule     cls  bus
    // Core 2, 65 nm and 45 nm, front-side bus
    {M6(0x16, kAll,    "Celeron 4"),           Any,  {"Conroe-L",         "LGA775",     "0.065", R0,  Fsb}},
    {M6(0x16, kAll,    nullptr),               Any,  {"",                 "",           "0.065", R0,  Fsb}},
    {M6(0x17, kAll,    "Xeon E54"),            Any,  {"Harpertown",       "LGA771",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Xeon X54"),            Any,  {"Harpertown",       "LGA771",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Xeon L54"),            Any,  {"Harpertown",       "LGA771",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Xeon E52"),            Any,  {"Wolfdale-DP",      "LGA771",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Xeon X52"),            Any,  {"Wolfdale-DP",      "LGA771",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Xeon L52"),            Any,  {"Wolfdale-DP",      "LGA771",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Xeon X33"),            Any,  {"Yorkfield",        "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Xeon L33"),            Any,  {"Yorkfield",        "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Xeon E31"),            Any,  {"Wolfdale",         "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Quad Q8"),       Any,  {"Yorkfield",        "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Quad Q93"),      Any,  {"Yorkfield",        "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Quad Q94"),      Any,  {"Yorkfield",        "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Quad Q95"),      Any,  {"Yorkfield",        "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Quad Q96"),      Any,  {"Yorkfield",        "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Extreme X9775"), Any,  {"Yorkfield",        "LGA771",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Extreme X96"),   Any,  {"Yorkfield",        "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Extreme X97"),   Any,  {"Yorkfield",        "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Duo E7"),        Any,  {"Wolfdale",         "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Duo E8"),        Any,  {"Wolfdale",         "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Dual-Core E5"),        Any,  {"Wolfdale",         "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Dual-Core E6"),        Any,  {"Wolfdale",         "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Pentium E5"),          Any,  {"Wolfdale",         "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Pentium E6"),          Any,  {"Wolfdale",         "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Celeron E3"),          Any,  {"Wolfdale",         "LGA775",     "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Quad Q90"),      Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Quad Q91"),      Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Extreme X90"),   Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Extreme X91"),   Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Duo T"),         Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Duo P"),         Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Duo S"),         Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Duo L"),         Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Duo U"),         Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Core2 Solo"),          Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Dual-Core T"),         Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Pentium SU"),          Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Celeron SU"),          Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Celeron 7"),           Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    "Celeron 9"),           Any,  {"Penryn",           "",           "0.045", R0,  Fsb}},
    {M6(0x17, kAll,    nullptr),               Any,  {"",                 "",           "0.045", R0,  Fsb}},
    {M6(0x1D, kAll,    nullptr),               Any,  {"Dunnington",       "Socket 604", "0.045", R0,  Fsb}},
    // EP80579 integrated processor, a Pentium M core with the chipset on one die
    {M6(0x15, kAll,    nullptr),               Any,  {"Tolapai",          "",           "",      R0,  NoFsb}},
    // Nehalem and Westmere: 133.33 MHz base clock
    {M6(0x1A, kAll,    "Xeon W35"),            Any,  {"Bloomfield",       "LGA1366",    "0.045", R32, NoFsb}},
    {M6(0x1A, kAll,    "Xeon E55"),            Any,  {"Gainestown",       "LGA1366",    "0.045", R32, NoFsb}},
    {M6(0x1A, kAll,    "Xeon L55"),            Any,  {"Gainestown",       "LGA1366",    "0.045", R32, NoFsb}},
    {M6(0x1A, kAll,    "Xeon X55"),            Any,  {"Gainestown",       "LGA1366",    "0.045", R32, NoFsb}},
    {M6(0x1A, kAll,    "Xeon W55"),            Any,  {"Gainestown",       "LGA1366",    "0.045", R32, NoFsb}},
    {M6(0x1A, kAll,    "Core i7"),             Any,  {"Bloomfield",       "LGA1366",    "0.045", R32, NoFsb}},
    {M6(0x1A, kAll,    nullptr),               Any,  {"",                 "LGA1366",    "0.045", R32, NoFsb}},
    {M6(0x1E, kAll,    "Xeon X34"),            Any,  {"Lynnfield",        "LGA1156",    "0.045", R32, NoFsb}},
    {M6(0x1E, kAll,    "Xeon L34"),            Any,  {"Lynnfield",        "LGA1156",    "0.045", R32, NoFsb}},
    {M6(0x1E, kAll,    "Core i7 Q "),          Any,  {"Clarksfield",      "",           "0.045", R32, NoFsb}},
    {M6(0x1E, kAll,    "Core i7 X "),          Any,  {"Clarksfield",      "",           "0.045", R32, NoFsb}},
    {M6(0x1E, kAll,    "Core i5 7"),           Any,  {"Lynnfield",        "LGA1156",    "0.045", R32, NoFsb}},
    {M6(0x1E, kAll,    "Core i7 8"),           Any,  {"Lynnfield",        "LGA1156",    "0.045", R32, NoFsb}},
    {M6(0x1E, kAll,    nullptr),               Any,  {"",                 "",           "0.045", R32, NoFsb}},
    {M6(0x2E, kAll,    nullptr),               Any,  {"Beckton",          "LGA1567",    "0.045", R32, NoFsb}},
    {M6(0x25, kAll,    "Core i3 5"),           Any,  {"Clarkdale",        "LGA1156",    "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Core i5 6"),           Any,  {"Clarkdale",        "LGA1156",    "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Pentium G6"),          Any,  {"Clarkdale",        "LGA1156",    "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Celeron G1"),          Any,  {"Clarkdale",        "LGA1156",    "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Xeon L34"),            Any,  {"Clarkdale",        "LGA1156",    "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Core i3 M "),          Any,  {"Arrandale",        "",           "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Core i5 M "),          Any,  {"Arrandale",        "",           "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Core i7 M "),          Any,  {"Arrandale",        "",           "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Core i3 U "),          Any,  {"Arrandale",        "",           "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Core i5 U "),          Any,  {"Arrandale",        "",           "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Core i7 U "),          Any,  {"Arrandale",        "",           "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Core i7 L "),          Any,  {"Arrandale",        "",           "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Pentium P6"),          Any,  {"Arrandale",        "",           "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Pentium U5"),          Any,  {"Arrandale",        "",           "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Celeron P4"),          Any,  {"Arrandale",        "",           "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    "Celeron U3"),          Any,  {"Arrandale",        "",           "0.032", R32, NoFsb}},
    {M6(0x25, kAll,    nullptr),               Any,  {"",                 "",           "0.032", R32, NoFsb}},
    {M6(0x2C, kAll,    "Xeon W36"),            Any,  {"Gulftown",         "LGA1366",    "0.032", R32, NoFsb}},
    {M6(0x2C, kAll,    "Core i7"),             Any,  {"Gulftown",         "LGA1366",    "0.032", R32, NoFsb}},
    {M6(0x2C, kAll,    "Xeon E56"),            Any,  {"Westmere-EP",      "LGA1366",    "0.032", R32, NoFsb}},
    {M6(0x2C, kAll,    "Xeon L56"),            Any,  {"Westmere-EP",      "LGA1366",    "0.032", R32, NoFsb}},
    {M6(0x2C, kAll,    "Xeon X56"),            Any,  {"Westmere-EP",      "LGA1366",    "0.032", R32, NoFsb}},
    {M6(0x2C, kAll,    "Xeon W56"),            Any,  {"Westmere-EP",      "LGA1366",    "0.032", R32, NoFsb}},
    {M6(0x2C, kAll,    nullptr),               Any,  {"",                 "LGA1366",    "0.032", R32, NoFsb}},
    {M6(0x2F, kAll,    nullptr),               Any,  {"Westmere-EX",      "LGA1567",    "0.032", R32, NoFsb}},
    // Sandy Bridge to Comet Lake
    {M6(0x2A, kAll,    "Xeon E3-12"),          Any,  {"Sandy Bridge",     "LGA1155",    "0.032", R30, NoFsb}},
    {M6(0x2A, kAll,    nullptr),               Desk, {"Sandy Bridge",     "LGA1155",    "0.032", R30, NoFsb}},
    {M6(0x2A, kAll,    nullptr),               Any,  {"Sandy Bridge",     "",           "0.032", R30, NoFsb}},
    {M6(0x2D, kAll,    "Core i7"),             Any,  {"Sandy Bridge-E",   "LGA2011",    "0.032", R30, NoFsb}},
    {M6(0x2D, kAll,    "Xeon E5-24"),          Any,  {"Sandy Bridge-EN",  "LGA1356",    "0.032", R30, NoFsb}},
    {M6(0x2D, kAll,    "Xeon E5-14"),          Any,  {"Sandy Bridge-EN",  "LGA1356",    "0.032", R30, NoFsb}},
    {M6(0x2D, kAll,    "Xeon E5-"),            Any,  {"Sandy Bridge-EP",  "LGA2011",    "0.032", R30, NoFsb}},
    {M6(0x2D, kAll,    nullptr),               Any,  {"",                 "",           "0.032", R30, NoFsb}},
    {M6(0x3A, kAll,    "Xeon E3-12"),          Any,  {"Ivy Bridge",       "LGA1155",    "0.022", R30, NoFsb}},
    {M6(0x3A, kAll,    nullptr),               Desk, {"Ivy Bridge",       "LGA1155",    "0.022", R30, NoFsb}},
    {M6(0x3A, kAll,    nullptr),               Any,  {"Ivy Bridge",       "",           "0.022", R30, NoFsb}},
    {M6(0x3E, kAll,    "Core i7"),             Any,  {"Ivy Bridge-E",     "LGA2011",    "0.022", R30, NoFsb}},
    {M6(0x3E, kAll,    "Xeon E5-24"),          Any,  {"Ivy Bridge-EN",    "LGA1356",    "0.022", R30, NoFsb}},
    {M6(0x3E, kAll,    "Xeon E5-14"),          Any,  {"Ivy Bridge-EN",    "LGA1356",    "0.022", R30, NoFsb}},
    {M6(0x3E, kAll,    "Xeon E5-"),            Any,  {"Ivy Bridge-EP",    "LGA2011",    "0.022", R30, NoFsb}},
    {M6(0x3E, kAll,    "Xeon E7-"),            Any,  {"Ivy Bridge-EX",    "LGA2011-1",  "0.022", R30, NoFsb}},
    {M6(0x3E, kAll,    nullptr),               Any,  {"",                 "",           "0.022", R30, NoFsb}},
    {M6(0x3C, kAll,    "Xeon E3-12"),          Any,  {"Haswell",          "LGA1150",    "0.022", R30, NoFsb}},
    {M6(0x3C, kAll,    nullptr),               Desk, {"Haswell",          "LGA1150",    "0.022", R30, NoFsb}},
    {M6(0x3C, kAll,    nullptr),               Any,  {"Haswell",          "",           "0.022", R30, NoFsb}},
    {M6(0x45, kAll,    nullptr),               Any,  {"Haswell",          "",           "0.022", R30, NoFsb}},
    {M6(0x46, kAll,    nullptr),               Any,  {"Crystal Well",     "",           "0.022", R30, NoFsb}},
    {M6(0x3F, kAll,    "Core i7"),             Any,  {"Haswell-E",        "LGA2011-3",  "0.022", R30, NoFsb}},
    {M6(0x3F, kAll,    "Xeon E5-"),            Any,  {"Haswell-EP",       "LGA2011-3",  "0.022", R30, NoFsb}},
    {M6(0x3F, kAll,    "Xeon E7-"),            Any,  {"Haswell-EX",       "LGA2011-1",  "0.022", R30, NoFsb}},
    {M6(0x3F, kAll,    nullptr),               Any,  {"",                 "",           "0.022", R30, NoFsb}},
    {M6(0x3D, kAll,    nullptr),               Any,  {"Broadwell",        "",           "0.014", R30, NoFsb}},
    {M6(0x47, kAll,    "Xeon E3-12"),          Any,  {"Broadwell",        "LGA1150",    "0.014", R30, NoFsb}},
    {M6(0x47, kAll,    nullptr),               Desk, {"Broadwell",        "LGA1150",    "0.014", R30, NoFsb}},
    {M6(0x47, kAll,    nullptr),               Any,  {"Broadwell",        "",           "0.014", R30, NoFsb}},
    {M6(0x4F, kAll,    "Core i7"),             Any,  {"Broadwell-E",      "LGA2011-3",  "0.014", R30, NoFsb}},
    {M6(0x4F, kAll,    "Xeon E5-"),            Any,  {"Broadwell-EP",     "LGA2011-3",  "0.014", R30, NoFsb}},
    {M6(0x4F, kAll,    "Xeon E7-"),            Any,  {"Broadwell-EX",     "LGA2011-1",  "0.014", R30, NoFsb}},
    {M6(0x4F, kAll,    nullptr),               Any,  {"",                 "",           "0.014", R30, NoFsb}},
    {M6(0x56, kAll,    nullptr),               Any,  {"Broadwell-DE",     "",           "0.014", R30, NoFsb}},
    {M6(0x4E, kAll,    nullptr),               Any,  {"Skylake",          "",           "0.014", R30, NoFsb}},
    {M6(0x5E, kAll,    "Xeon E3-12"),          Any,  {"Skylake",          "LGA1151",    "0.014", R30, NoFsb}},
    {M6(0x5E, kAll,    nullptr),               Desk, {"Skylake",          "LGA1151",    "0.014", R30, NoFsb}},
    {M6(0x5E, kAll,    nullptr),               Any,  {"Skylake",          "",           "0.014", R30, NoFsb}},
    {M6(0x55, In(0, 4),  "Core i"),              Any,  {"Skylake-X",        "LGA2066",    "0.014", R30, NoFsb}},
    {M6(0x55, In(0, 4),  "Xeon W-2"),            Any,  {"Skylake",          "LGA2066",    "0.014", R30, NoFsb}},
    {M6(0x55, In(0, 4),  "Xeon D-2"),            Any,  {"Skylake",          "",           "0.014", R30, NoFsb}},
    {M6(0x55, In(0, 4),  "Xeon"),                Any,  {"Skylake-SP",       "LGA3647",    "0.014", R30, NoFsb}},
    {M6(0x55, In(0, 4),  nullptr),               Any,  {"Skylake",          "",           "0.014", R30, NoFsb}},
    {M6(0x55, In(5, 7),  "Xeon Platinum 92"),    Any,  {"Cascade Lake",     "",           "0.014", R30, NoFsb}},
    {M6(0x55, In(5, 7),  "Xeon W-32"),           Any,  {"Cascade Lake",     "LGA3647",    "0.014", R30, NoFsb}},
    {M6(0x55, In(5, 7),  "Xeon W-22"),           Any,  {"Cascade Lake",     "LGA2066",    "0.014", R30, NoFsb}},
    {M6(0x55, In(5, 7),  "Core i"),              Any,  {"Cascade Lake",     "LGA2066",    "0.014", R30, NoFsb}},
    {M6(0x55, In(5, 7),  "Xeon"),                Any,  {"Cascade Lake",     "LGA3647",    "0.014", R30, NoFsb}},
    {M6(0x55, In(5, 7),  nullptr),               Any,  {"Cascade Lake",     "",           "0.014", R30, NoFsb}},
    {M6(0x55, In(10, 11),"Xeon"),                Any,  {"Cooper Lake",      "LGA4189",    "0.014", R30, NoFsb}},
    {M6(0x55, In(10, 11),nullptr),               Any,  {"Cooper Lake",      "",           "0.014", R30, NoFsb}},
    {M6(0x55, kAll,    nullptr),               Any,  {"",                 "",           "0.014", R30, NoFsb}},
    {M6(0x8E, Is(9),  "-8"),                  Any,  {"Amber Lake",       "",           "0.014", R30, NoFsb}},
    {M6(0x8E, Is(9),  "Pentium 4425Y"),       Any,  {"Amber Lake",       "",           "0.014", R30, NoFsb}},
    {M6(0x8E, Is(9),  "Core"),                Any,  {"Kaby Lake",        "",           "0.014", R30, NoFsb}},
    {M6(0x8E, Is(9),  "Pentium 44"),          Any,  {"Kaby Lake",        "",           "0.014", R30, NoFsb}},
    {M6(0x8E, Is(9),  "Celeron 3"),           Any,  {"Kaby Lake",        "",           "0.014", R30, NoFsb}},
    {M6(0x8E, Is(10), nullptr),               Any,  {"Kaby Lake-R",      "",           "0.014", R30, NoFsb}},
    {M6(0x8E, Is(11), nullptr),               Any,  {"Whiskey Lake",     "",           "0.014", R30, NoFsb}},
    {M6(0x8E, Is(12), "-10"),                 Any,  {"Comet Lake",       "",           "0.014", R30, NoFsb}},
    {M6(0x8E, kAll,    nullptr),               Any,  {"",                 "",           "0.014", R30, NoFsb}},
    {M6(0x9E, Is(9),  "Core i7-7740X"),       Any,  {"Kaby Lake",        "LGA2066",    "0.014", R30, NoFsb}},
    {M6(0x9E, Is(9),  "Core i5-7640X"),       Any,  {"Kaby Lake",        "LGA2066",    "0.014", R30, NoFsb}},
    {M6(0x9E, Is(9),  "Xeon E3-12"),          Any,  {"Kaby Lake",        "LGA1151",    "0.014", R30, NoFsb}},
    {M6(0x9E, Is(9),  nullptr),               Desk, {"Kaby Lake",        "LGA1151",    "0.014", R30, NoFsb}},
    {M6(0x9E, Is(9),  nullptr),               Any,  {"Kaby Lake",        "",           "0.014", R30, NoFsb}},
    {M6(0x9E, In(10, 13),nullptr),               Desk, {"Coffee Lake",      "LGA1151",    "0.014", R30, NoFsb}},
    {M6(0x9E, In(10, 13),nullptr),               Any,  {"Coffee Lake",      "",           "0.014", R30, NoFsb}},
    {M6(0x9E, kAll,    nullptr),               Any,  {"",                 "",           "0.014", R30, NoFsb}},
    {M6(0xA5, kAll,    "Xeon W-12"),           Any,  {"Comet Lake",       "LGA1200",    "0.014", R30, NoFsb}},
    {M6(0xA5, kAll,    nullptr),               Desk, {"Comet Lake",       "LGA1200",    "0.014", R30, NoFsb}},
    {M6(0xA5, kAll,    nullptr),               Any,  {"Comet Lake",       "",           "0.014", R30, NoFsb}},
    {M6(0xA6, kAll,    nullptr),               Any,  {"Comet Lake",       "",           "0.014", R30, NoFsb}},
    {M6(0xA7, kAll,    "Xeon E-23"),           Any,  {"Rocket Lake",      "LGA1200",    "0.014", R30, NoFsb}},
    {M6(0xA7, kAll,    "Xeon W-13"),           Any,  {"Rocket Lake",      "LGA1200",    "0.014", R30, NoFsb}},
    {M6(0xA7, kAll,    nullptr),               Desk, {"Rocket Lake",      "LGA1200",    "0.014", R30, NoFsb}},
    {M6(0xA7, kAll,    nullptr),               Any,  {"Rocket Lake",      "",           "0.014", R30, NoFsb}},
    // 10 nm (Intel 7) and later
    {M6(0x66, kAll,    nullptr),               Any,  {"Cannon Lake",      "",           "0.010", R30, NoFsb}},
    {M6(0x7E, kAll,    nullptr),               Any,  {"Ice Lake",         "",           "0.010", R30, NoFsb}},
    {M6(0x6A, kAll,    "Xeon"),                Any,  {"Ice Lake-SP",      "LGA4189",    "0.010", R30, NoFsb}},
    {M6(0x6A, kAll,    nullptr),               Any,  {"Ice Lake-SP",      "",           "0.010", R30, NoFsb}},
    {M6(0x6C, kAll,    nullptr),               Any,  {"Ice Lake-D",       "",           "0.010", R30, NoFsb}},
    {M6(0x8C, kAll,    nullptr),               Any,  {"Tiger Lake",       "",           "0.010", R30, NoFsb}},
    {M6(0x8D, kAll,    nullptr),               Any,  {"Tiger Lake",       "",           "0.010", R30, NoFsb}},
    {M6(0x8A, kAll,    nullptr),               Any,  {"Lakefield",        "",           "0.010", R30, NoFsb}},
    {M6(0x97, kAll,    nullptr),               Desk, {"Alder Lake-S",     "LGA1700",    "0.010", R30, NoFsb}},
    {M6(0x97, kAll,    nullptr),               Any,  {"Alder Lake",       "",           "0.010", R30, NoFsb}},
    {M6(0x9A, kAll,    nullptr),               Any,  {"Alder Lake",       "",           "0.010", R30, NoFsb}},
    {M6(0xBE, kAll,    "N150"),                Any,  {"Twin Lake",        "",           "0.010", R30, NoFsb}},
    {M6(0xBE, kAll,    "N250"),                Any,  {"Twin Lake",        "",           "0.010", R30, NoFsb}},
    {M6(0xBE, kAll,    "N350"),                Any,  {"Twin Lake",        "",           "0.010", R30, NoFsb}},
    {M6(0xBE, kAll,    "N355"),                Any,  {"Twin Lake",        "",           "0.010", R30, NoFsb}},
    {M6(0xBE, kAll,    nullptr),               Any,  {"Alder Lake-N",     "",           "0.010", R30, NoFsb}},
    {M6(0xB7, kAll,    "Xeon 63"),             Any,  {"Raptor Lake",      "LGA1700",    "0.010", R30, NoFsb}},
    {M6(0xB7, kAll,    nullptr),               Desk, {"Raptor Lake-S",    "LGA1700",    "0.010", R30, NoFsb}},
    {M6(0xB7, kAll,    nullptr),               Any,  {"Raptor Lake",      "",           "0.010", R30, NoFsb}},
    {M6(0xBF, kAll,    nullptr),               Desk, {"Raptor Lake-S",    "LGA1700",    "0.010", R30, NoFsb}},
    {M6(0xBF, kAll,    nullptr),               Any,  {"Raptor Lake",      "",           "0.010", R30, NoFsb}},
    {M6(0xBA, kAll,    nullptr),               Any,  {"Raptor Lake",      "",           "0.010", R30, NoFsb}},
    {M6(0xAA, kAll,    nullptr),               Any,  {"Meteor Lake",      "",           "0.007", R30, NoFsb}},
    {M6(0xC6, kAll,    nullptr),               Desk, {"Arrow Lake-S",     "LGA1851",    "0.003", R30, NoFsb}},
    {M6(0xC6, kAll,    nullptr),               Any,  {"Arrow Lake",       "",           "0.003", R30, NoFsb}},
    {M6(0xC5, kAll,    nullptr),               Any,  {"Arrow Lake",       "",           "0.003", R30, NoFsb}},
    {M6(0xB5, kAll,    nullptr),               Any,  {"Arrow Lake",       "",           "",      R30, NoFsb}},
    {M6(0xBD, kAll,    nullptr),               Any,  {"Lunar Lake",       "",           "0.003", R30, NoFsb}},
    {M6(0xCC, kAll,    nullptr),               Any,  {"Panther Lake",     "",           "",      R30, NoFsb}},
    {M6(0xD5, kAll,    nullptr),               Any,  {"Wildcat Lake",     "",           "",      R30, NoFsb}},
    {M6(0x8F, kAll,    "Xeon"),                Any,  {"Sapphire Rapids",  "LGA4677",    "0.010", R30, NoFsb}},
    {M6(0x8F, kAll,    nullptr),               Any,  {"Sapphire Rapids",  "",           "0.010", R30, NoFsb}},
    {M6(0xCF, kAll,    "Xeon"),                Any,  {"Emerald Rapids",   "LGA4677",    "0.010", R30, NoFsb}},
    {M6(0xCF, kAll,    "XEON"),                Any,  {"Emerald Rapids",   "LGA4677",    "0.010", R30, NoFsb}},
    {M6(0xCF, kAll,    nullptr),               Any,  {"Emerald Rapids",   "",           "0.010", R30, NoFsb}},
    {M6(0xAD, kAll,    "Xeon 69"),             Any,  {"Granite Rapids",   "LGA7529",    "",      R30, NoFsb}},
    {M6(0xAD, kAll,    "Xeon 67"),             Any,  {"Granite Rapids",   "LGA4710",    "",      R30, NoFsb}},
    {M6(0xAD, kAll,    "Xeon 65"),             Any,  {"Granite Rapids",   "LGA4710",    "",      R30, NoFsb}},
    {M6(0xAD, kAll,    nullptr),               Any,  {"Granite Rapids",   "",           "",      R30, NoFsb}},
    {M6(0xAE, kAll,    nullptr),               Any,  {"Granite Rapids-D", "",           "",      R30, NoFsb}},
    {M6(0xDD, kAll,    nullptr),               Any,  {"Clearwater Forest", "",          "",      R30, NoFsb}},
    {M6(0xAF, kAll,    "Xeon 69"),             Any,  {"Sierra Forest",    "LGA7529",    "",      R30, NoFsb}},
    {M6(0xAF, kAll,    "Xeon 67"),             Any,  {"Sierra Forest",    "LGA4710",    "",      R30, NoFsb}},
    {M6(0xAF, kAll,    nullptr),               Any,  {"Sierra Forest",    "",           "",      R30, NoFsb}},
    {M6(0x57, kAll,    "Xeon Phi"),            Any,  {"Knights Landing",  "LGA3647",    "0.014", R30, NoFsb}},
    {M6(0x57, kAll,    nullptr),               Any,  {"Knights Landing",  "",           "0.014", R30, NoFsb}},
    {M6(0x85, kAll,    "Xeon Phi"),            Any,  {"Knights Mill",     "LGA3647",    "0.014", R30, NoFsb}},
    {M6(0x85, kAll,    nullptr),               Any,  {"Knights Mill",     "",           "0.014", R30, NoFsb}},
    // Atom and the E-core lines
    {M6(0x1C, kAll,    "Atom Z5"),             Any,  {"Silverthorne",     "",           "0.045", R0,  Fsb}},
    {M6(0x1C, kAll,    "Atom N2"),             Any,  {"Diamondville",     "",           "0.045", R0,  Fsb}},
    {M6(0x1C, kAll,    "Atom 2"),              Any,  {"Diamondville",     "",           "0.045", R0,  Fsb}},
    {M6(0x1C, kAll,    "Atom 3"),              Any,  {"Diamondville",     "",           "0.045", R0,  Fsb}},
    {M6(0x1C, kAll,    "Atom N4"),             Any,  {"Pineview",         "",           "0.045", R0,  NoFsb}},
    {M6(0x1C, kAll,    "Atom N5"),             Any,  {"Pineview",         "",           "0.045", R0,  NoFsb}},
    {M6(0x1C, kAll,    "Atom D4"),             Any,  {"Pineview",         "",           "0.045", R0,  NoFsb}},
    {M6(0x1C, kAll,    "Atom D5"),             Any,  {"Pineview",         "",           "0.045", R0,  NoFsb}},
    {M6(0x1C, kAll,    nullptr),               Any,  {"",                 "",           "0.045", R0,  NoFsb}},
    {M6(0x26, kAll,    "Atom E6"),             Any,  {"Tunnel Creek",     "",           "0.045", R0,  NoFsb}},
    {M6(0x26, kAll,    "Atom Z6"),             Any,  {"Lincroft",         "",           "0.045", R0,  NoFsb}},
    {M6(0x26, kAll,    nullptr),               Any,  {"",                 "",           "0.045", R0,  NoFsb}},
    {M6(0x36, kAll,    "Atom S1"),             Any,  {"Centerton",        "",           "0.032", R0,  NoFsb}},
    {M6(0x36, kAll,    "Atom D2"),             Any,  {"Cedarview",        "",           "0.032", R0,  NoFsb}},
    {M6(0x36, kAll,    "Atom N2"),             Any,  {"Cedarview",        "",           "0.032", R0,  NoFsb}},
    {M6(0x36, kAll,    nullptr),               Any,  {"",                 "",           "0.032", R0,  NoFsb}},
    {M6(0x27, kAll,    nullptr),               Any,  {"Penwell",          "",           "0.032", R0,  NoFsb}},
    {M6(0x35, kAll,    nullptr),               Any,  {"Cloverview",       "",           "0.032", R0,  NoFsb}},
    {M6(0x37, kAll,    nullptr),               Any,  {"Bay Trail",        "",           "0.022", R0,  NoFsb}},
    {M6(0x4A, kAll,    nullptr),               Any,  {"Merrifield",       "",           "0.022", R0,  NoFsb}},
    {M6(0x4D, kAll,    "C2358"),               Any,  {"Rangeley",         "",           "0.022", R0,  NoFsb}},
    {M6(0x4D, kAll,    "C2558"),               Any,  {"Rangeley",         "",           "0.022", R0,  NoFsb}},
    {M6(0x4D, kAll,    "C2758"),               Any,  {"Rangeley",         "",           "0.022", R0,  NoFsb}},
    {M6(0x4D, kAll,    "C2350"),               Any,  {"Avoton",           "",           "0.022", R0,  NoFsb}},
    {M6(0x4D, kAll,    "C2550"),               Any,  {"Avoton",           "",           "0.022", R0,  NoFsb}},
    {M6(0x4D, kAll,    "C2750"),               Any,  {"Avoton",           "",           "0.022", R0,  NoFsb}},
    {M6(0x4D, kAll,    nullptr),               Any,  {"",                 "",           "0.022", R0,  NoFsb}},
    {M6(0x5A, kAll,    nullptr),               Any,  {"Moorefield",       "",           "0.022", R0,  NoFsb}},
    {M6(0x5D, kAll,    nullptr),               Any,  {"SoFIA",            "",           "",      R0,  NoFsb}},
    {M6(0x4C, kAll,    "Atom x5-Z8"),          Any,  {"Cherry Trail",     "",           "0.014", R0,  NoFsb}},
    {M6(0x4C, kAll,    "Atom x7-Z8"),          Any,  {"Cherry Trail",     "",           "0.014", R0,  NoFsb}},
    {M6(0x4C, kAll,    "Atom Z8"),             Any,  {"Cherry Trail",     "",           "0.014", R0,  NoFsb}},
    {M6(0x4C, kAll,    "Celeron N3"),          Any,  {"Braswell",         "",           "0.014", R0,  NoFsb}},
    {M6(0x4C, kAll,    "Celeron J3"),          Any,  {"Braswell",         "",           "0.014", R0,  NoFsb}},
    {M6(0x4C, kAll,    "Pentium N37"),         Any,  {"Braswell",         "",           "0.014", R0,  NoFsb}},
    {M6(0x4C, kAll,    "Pentium J37"),         Any,  {"Braswell",         "",           "0.014", R0,  NoFsb}},
    {M6(0x4C, kAll,    nullptr),               Any,  {"",                 "",           "0.014", R0,  NoFsb}},
    {M6(0x5C, kAll,    nullptr),               Any,  {"Apollo Lake",      "",           "0.014", R30, NoFsb}},
    {M6(0x5F, kAll,    nullptr),               Any,  {"Denverton",        "",           "0.014", R30, NoFsb}},
    {M6(0x7A, kAll,    nullptr),               Any,  {"Gemini Lake",      "",           "0.014", R30, NoFsb}},
    {M6(0x86, kAll,    nullptr),               Any,  {"",                 "",           "0.010", R30, NoFsb}},
    {M6(0x96, kAll,    nullptr),               Any,  {"Elkhart Lake",     "",           "0.010", R30, NoFsb}},
    {M6(0x9C, kAll,    nullptr),               Any,  {"Jasper Lake",      "",           "0.010", R30, NoFsb}},
});
// clang-format on

// A socketed desktop part of the client lines, told by the model number of the brand
// string ("Core i7-8700K", "Core Ultra 7 265K", "Pentium G4560"): the G series of
// Pentium and Celeron, and Core numbers whose suffix letters are none or only K, F,
// S, T, X (XE), C and P. Mobile suffixes (M, U, Y, H, G, Q ...), soldered desktop
// and embedded parts (R, B, E, TE) and every other brand are not taken as desktop.
bool IsDesktopPart(std::string_view brand)
{
    // These three tests pick the numbering scheme checked below: Core i uses a hyphenated model
    // number, Core Ultra a bare one, and Pentium or Celeron only the G series.
    const bool coreI = brand.find("Core i") != std::string_view::npos;
    // Checked apart from Core i because "Core Ultra" does not contain "Core i"; its model numbers
    // carry no hyphen.
    const bool ultra = brand.find("Core Ultra") != std::string_view::npos;
    // Pentium and Celeron can only qualify through a G-series token; any other Pentium or Celeron
    // number is refused further down.
    const bool value = brand.find("Pentium") != std::string_view::npos ||
                       brand.find("Celeron") != std::string_view::npos;
    // A brand with none of the three fragments, such as a Xeon or an Atom, is never taken as
    // desktop, whatever its model number.
    if (!coreI && !ultra && !value) return false;

    // The model number is taken as the last blank-separated word, so "Core Ultra 7 265K" yields
    // "265K", and a brand with no blank is used whole. A trailing blank leaves the token empty,
    // and every later test refuses an empty token.
    const size_t blank = brand.rfind(' ');
    std::string_view token = blank == std::string_view::npos ? brand : brand.substr(blank + 1);
    // isdigit needs a value representable as unsigned char (or EOF), so the cast keeps brand bytes
    // above 127 from reaching it as negative values.
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // A G followed by a digit is the Pentium and Celeron desktop series ("Pentium G4560" gives
    // "G4560"). Returning value rather than true means such a token under a Core i or Core Ultra
    // brand alone is refused.
    if (token.size() >= 2 && token[0] == 'G' && digit(token[1])) return value;
    if (coreI) {
        // "Core i7-8700K"; the numbers without a hyphen ("Core i7 860") came earlier.
        const size_t hyphen = token.rfind('-');
        // A Core i token without a hyphen is refused before its digits are looked at.
        if (hyphen == std::string_view::npos) return false;
        // Drops everything through the last hyphen, so "i7-8700K" becomes "8700K" and only the
        // number and its suffix remain.
        token.remove_prefix(hyphen + 1);
    } else if (!ultra) {
        // Pentium and Celeron parts outside the G series end here, for example "Celeron N4000",
        // whose token starts with N.
        return false;
    }
    // The remaining token must begin with a digit. A last word such as a plain letter group, or a
    // hyphen followed directly by letters, fails here.
    if (token.empty() || !digit(token[0])) return false;

    // Skip the digits; what follows is the suffix. A number with no suffix ("Core i5-10400")
    // leaves the loop below with nothing to check and counts as desktop.
    size_t at = 0;
    while (at < token.size() && digit(token[at])) ++at;
    // previous starts as a blank rather than the last digit, so E is accepted only straight after
    // X. "980XE" passes, while "9700E" fails at its first letter and "9700TE" fails at the E after
    // T.
    for (char previous = ' '; at < token.size(); previous = token[at++]) {
        const char c = token[at];
        // Each suffix letter must be one of these seven, or the E of XE. Any other letter, digit
        // or sign ends the test with false, so "7700HQ" fails at H and "155H" at its H as well.
        const bool desktopLetter = std::string_view("KFSTXCP").find(c) != std::string_view::npos;
        if (!desktopLetter && !(c == 'E' && previous == 'X')) return false;
    }
    // Reached only when the number had no suffix or a suffix made only of accepted letters.
    return true;
}

}  // namespace

// Names a CPU from kIntelRows. The cleaned brand is built once and serves the desktop test, the
// identity the rows are matched against, and ApplyNaming. Returns true once a row's naming has
// been applied. Returns false without noting or applying anything when no row fits.
bool NameModernIntel(CpuContext& ctx)
{
    const std::string brand = CleanedBrand(ctx);
    // Decided once, from the brand alone and not from the model, so the same answer gates every
    // Desk row the scan passes.
    const bool desktop = IsDesktopPart(brand);
    // The predicate always admits Any rows and admits Desk rows only for a desktop part. Since
    // each Desk row is followed by an Any row with the same match, a refused Desk row falls
    // through to it. For model 0x9E stepping 9, "Core i7-7700K" passes the Desk row and gets Kaby
    // Lake on LGA1151. "Core i7-7700HQ" fails at H, skips that row and gets Kaby Lake with no
    // platform.
    const IntelRow* row = FirstMatch(kIntelRows, IdentityOf(ctx, brand), [&](const IntelRow& r) {
        return r.segment == Any || desktop;
    });
    // Every row is family 6, so any other family ends here. So does a family 6 model absent from
    // the table, or a stepping of 0x8E or 0x55 that no row covers… though each of those models
    // ends in a kAll row, so for them this cannot happen.
    if (row == nullptr) return false;
    // Called with the tag, the whole table and the winning row, before the naming is applied.
    NoteNameRow(ctx, "modern-intel", kIntelRows, row);
    // The brand passed along is the same cleaned string that chose the row.
    ApplyNaming(ctx, brand, row->naming);
    return true;
}

// Lists every row of kIntelRows in table order, one RowView per row, so position i in the result
// is row i of the table. The ratio class and the bus flag are not carried. The Desk segment
// survives only as the note "socketed desktop part"; Any rows get an empty note.
std::vector<cpu_match::RowView> ModernIntelRows()
{
    std::vector<cpu_match::RowView> rows;
    // One allocation for the full table size before the pushes.
    rows.reserve(std::size(kIntelRows));
    for (const IntelRow& row : kIntelRows) {
        // The second and third fields are 0 and nullptr for every row of this table. Code name,
        // platform and rule are the row's own strings, so entries left empty in the table show
        // empty here too.
        rows.push_back({row.match, 0, nullptr, row.naming.codeName, row.naming.platform,
                        row.naming.rule, row.segment == Desk ? "socketed desktop part" : ""});
    }
    // Returned by value; the row views point into the constant table's strings and match.
    return rows;
}
