// Intel processors between the old tables and the table of current processors: the
// family 6 models without extended model bits that the old table leaves unnamed
// (13 Dothan, 14 Yonah and Sossaman, 15 Merom, Conroe, Kentsfield, Woodcrest,
// Clovertown, Tigerton) and the NetBurst models 4 and 6 (Prescott, Prescott-2M,
// Smithfield, Nocona, Irwindale, Paxville, Potomac, Cedar Mill, Presler, Dempsey,
// Tulsa). These carry a brand string; the rows tell the lines apart by it, by the
// signature and by the caches, as Intel's documents give them: the datasheets and
// specification updates of the Pentium M on 90 nm, Core Solo and Core Duo, Core 2 Duo,
// Core 2 Quad and Extreme, Xeon 3000/3200, 5100/5300 and 7200/7300, Pentium 4 on 90 nm
// and 65 nm, Pentium D and Extreme Edition, Celeron D, Xeon on 90 nm, Xeon MP, Dual-Core
// Xeon 5000, 7000 and 7100, and ARK. Where the processor does not tell the code name or
// the socket for certain, the row leaves it empty.
//
// Used only where the old table gives no name (or "Unknown CPU") and the processor
// has a brand string; with no row matching, the name is the brand string alone.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "cpu_match.h"
#include "naming.h"
#include "naming_modern.h"
#include "naming_source.h"

namespace {

using namespace modern_naming;
using namespace cpu_match;

constexpr int kNone = 0;     // cache condition: absent or unknown (0 or -1)
constexpr int kPresent = 1;  // cache condition: present (> 0)
constexpr int kEither = 2;   // cache condition: any
constexpr Values kAnyL2 = In(-1, 1 << 20);

struct EarlyRow {
    CpuMatch match;    // family, model, stepping, cleaned brand string
    Values l2;         // KB
    int l3;            // kNone, kPresent or kEither
    int minLogical;    // logical processors a package at least reports, 0 for any
    bool needsAmd64;   // Intel 64 (EM64T) enabled
    const char* name;  // nullptr: the cleaned brand string
    const char* codeName;
    const char* platform;
    const char* rule;
};

constexpr Values kAll = In(0, 15);
constexpr Values L2(int kb)
{
    return Is(kb);
}

// The family and model without the extended bits, as the old tables number them.
constexpr CpuMatch E(int family, int model, Values stepping, const char* brand)
{
    return {Is(family), kAny, Is(model), kAny, stepping, {brand, BrandIn::Cleaned}};
}

// clang-format off
constexpr auto kEarlyRows = std::to_array<EarlyRow>({
    //  fam  mdl  stepping brand                 L2         L3         log amd64   name                          code name           platform       rule
    // Pentium M and Celeron M on 90 nm (Dothan)
    {E(6,   13,  kAll,    "Pentium M"),          kAnyL2,    kEither,   0,  false,  nullptr,                      "Dothan",           "",            "0.09"},
    {E(6,   13,  kAll,    "Celeron M"),          kAnyL2,    kEither,   0,  false,  nullptr,                      "Dothan",           "",            "0.09"},
    {E(6,   13,  kAll,    nullptr),              kAnyL2,    kEither,   0,  false,  nullptr,                      "",                 "",            "0.09"},
    // 65 nm Core Solo and Duo (Yonah), Xeon LV and ULV (Sossaman)
    {E(6,   14,  kAll,    "Xeon"),               kAnyL2,    kEither,   0,  false,  nullptr,                      "Sossaman",         "",            "0.065"},
    {E(6,   14,  kAll,    "Core Duo"),           kAnyL2,    kEither,   0,  false,  nullptr,                      "Yonah",            "",            "0.065"},
    {E(6,   14,  kAll,    "Core Solo"),          kAnyL2,    kEither,   0,  false,  nullptr,                      "Yonah",            "",            "0.065"},
    {E(6,   14,  kAll,    "Pentium M"),          kAnyL2,    kEither,   0,  false,  nullptr,                      "Yonah",            "",            "0.065"},
    {E(6,   14,  kAll,    "Pentium Dual"),       kAnyL2,    kEither,   0,  false,  nullptr,                      "Yonah",            "",            "0.065"},
    {E(6,   14,  kAll,    "Celeron M"),          kAnyL2,    kEither,   0,  false,  nullptr,                      "Yonah",            "",            "0.065"},
    {E(6,   14,  kAll,    nullptr),              kAnyL2,    kEither,   0,  false,  nullptr,                      "",                 "",            "0.065"},
    // 65 nm Core 2 and Xeon
    {E(6,   15,  kAll,    "Xeon 30"),            kAnyL2,    kEither,   0,  false,  nullptr,                      "Conroe",           "LGA775",      "0.065"},
    {E(6,   15,  kAll,    "Xeon X32"),           kAnyL2,    kEither,   0,  false,  nullptr,                      "Kentsfield",       "LGA775",      "0.065"},
    {E(6,   15,  kAll,    "Xeon 51"),            kAnyL2,    kEither,   0,  false,  nullptr,                      "Woodcrest",        "LGA771",      "0.065"},
    {E(6,   15,  kAll,    "Xeon E53"),           kAnyL2,    kEither,   0,  false,  nullptr,                      "Clovertown",       "LGA771",      "0.065"},
    {E(6,   15,  kAll,    "Xeon X53"),           kAnyL2,    kEither,   0,  false,  nullptr,                      "Clovertown",       "LGA771",      "0.065"},
    {E(6,   15,  kAll,    "Xeon L53"),           kAnyL2,    kEither,   0,  false,  nullptr,                      "Clovertown",       "LGA771",      "0.065"},
    {E(6,   15,  kAll,    "Xeon E72"),           kAnyL2,    kEither,   0,  false,  nullptr,                      "Tigerton",         "Socket 604",  "0.065"},
    {E(6,   15,  kAll,    "Xeon E73"),           kAnyL2,    kEither,   0,  false,  nullptr,                      "Tigerton",         "Socket 604",  "0.065"},
    {E(6,   15,  kAll,    "Xeon X73"),           kAnyL2,    kEither,   0,  false,  nullptr,                      "Tigerton",         "Socket 604",  "0.065"},
    {E(6,   15,  kAll,    "Xeon L73"),           kAnyL2,    kEither,   0,  false,  nullptr,                      "Tigerton",         "Socket 604",  "0.065"},
    {E(6,   15,  kAll,    "Core2 Quad"),         kAnyL2,    kEither,   0,  false,  nullptr,                      "Kentsfield",       "LGA775",      "0.065"},
    {E(6,   15,  kAll,    "Core2 Extreme Q"),    kAnyL2,    kEither,   0,  false,  nullptr,                      "Kentsfield",       "LGA775",      "0.065"},
    {E(6,   15,  kAll,    "X6800"),              kAnyL2,    kEither,   0,  false,  nullptr,                      "Conroe",           "LGA775",      "0.065"},
    {E(6,   15,  kAll,    "Core2 6"),            kAnyL2,    kEither,   0,  false,  nullptr,                      "Conroe",           "LGA775",      "0.065"},
    {E(6,   15,  kAll,    "Core2 Duo E6"),       kAnyL2,    kEither,   0,  false,  nullptr,                      "Conroe",           "LGA775",      "0.065"},
    {E(6,   15,  kAll,    "Core2 Duo E4"),       kAnyL2,    kEither,   0,  false,  nullptr,                      "",                 "LGA775",      "0.065"},
    {E(6,   15,  kAll,    "Core2 Duo T"),        kAnyL2,    kEither,   0,  false,  nullptr,                      "Merom",            "",            "0.065"},
    {E(6,   15,  kAll,    "Core2 Duo L"),        kAnyL2,    kEither,   0,  false,  nullptr,                      "Merom",            "",            "0.065"},
    {E(6,   15,  kAll,    "Core2 Duo U"),        kAnyL2,    kEither,   0,  false,  nullptr,                      "Merom",            "",            "0.065"},
    {E(6,   15,  kAll,    nullptr),              kAnyL2,    kEither,   0,  false,  nullptr,                      "",                 "",            "0.065"},
    // NetBurst on 90 nm with Intel 64: model 4
    {E(15,  4,   Is(8),  "Xeon"),               L2(1024),  kEither,   0,  false,  "Xeon MP",                    "Paxville",         "Socket 604",  "0.09"},
    {E(15,  4,   Is(8),  "Xeon"),               kAnyL2,    kEither,   0,  false,  "Xeon",                       "Paxville",         "Socket 604",  "0.09"},
    {E(15,  4,   kAll,    "Xeon"),               kAnyL2,    kPresent,  0,  false,  "Xeon MP",                    "Potomac",          "Socket 604",  "0.09"},
    {E(15,  4,   kAll,    "Xeon MP"),            kAnyL2,    kNone,     0,  false,  "Xeon MP",                    "Cranford",         "Socket 604",  "0.09"},
    {E(15,  4,   kAll,    "Xeon"),               L2(2048),  kNone,     0,  false,  "Xeon",                       "Irwindale",        "Socket 604",  "0.09"},
    {E(15,  4,   kAll,    "Xeon"),               kAnyL2,    kNone,     0,  false,  "Xeon",                       "",                 "Socket 604",  "0.09"},
    {E(15,  4,   kAll,    "Mobile Pentium 4"),   L2(1024),  kNone,     0,  false,  nullptr,                      "Prescott",         "",            "0.09"},
    {E(15,  4,   kAll,    "Mobile"),             kAnyL2,    kEither,   0,  false,  nullptr,                      "",                 "",            "0.09"},
    {E(15,  4,   kAll,    "Pentium"),            kAnyL2,    kEither,   4,  false,  "Pentium Extreme Edition",    "Smithfield",       "LGA775",      "0.09"},
    {E(15,  4,   kAll,    "Pentium D"),          kAnyL2,    kEither,   0,  false,  "Pentium D",                  "Smithfield",       "LGA775",      "0.09"},
    {E(15,  4,   kAll,    "Pentium 4 3.73GHz"),  L2(2048),  kNone,     0,  false,  "Pentium 4 Extreme Edition",  "Prescott-2M",      "LGA775",      "0.09"},
    {E(15,  4,   kAll,    "Pentium 4"),          L2(2048),  kNone,     0,  false,  "Pentium 4",                  "Prescott-2M",      "LGA775",      "0.09"},
    {E(15,  4,   kAll,    "Pentium 4"),          L2(1024),  kNone,     0,  true,   "Pentium 4",                  "Prescott",         "LGA775",      "0.09"},
    {E(15,  4,   kAll,    "Pentium 4"),          L2(1024),  kNone,     0,  false,  "Pentium 4",                  "Prescott",         "",            "0.09"},
    {E(15,  4,   kAll,    "Celeron"),            L2(256),   kNone,     0,  true,   "Celeron D",                  "Prescott-256K",    "LGA775",      "0.09"},
    {E(15,  4,   kAll,    "Celeron"),            L2(256),   kNone,     0,  false,  "Celeron D",                  "Prescott-256K",    "",            "0.09"},
    {E(15,  4,   kAll,    nullptr),              kAnyL2,    kEither,   0,  false,  nullptr,                      "",                 "",            "0.09"},
    // NetBurst on 65 nm: model 6
    {E(15,  6,   kAll,    "Xeon"),               kAnyL2,    kPresent,  0,  false,  "Xeon MP",                    "Tulsa",            "Socket 604",  "0.065"},
    {E(15,  6,   kAll,    nullptr),              kAnyL2,    kPresent,  0,  false,  nullptr,                      "Tulsa",            "Socket 604",  "0.065"},
    {E(15,  6,   kAll,    "Xeon"),               kAnyL2,    kNone,     0,  false,  "Xeon",                       "Dempsey",          "LGA771",      "0.065"},
    {E(15,  6,   kAll,    "Pentium"),            kAnyL2,    kNone,     4,  false,  "Pentium Extreme Edition",    "Presler",          "LGA775",      "0.065"},
    {E(15,  6,   kAll,    "Pentium D"),          kAnyL2,    kNone,     0,  false,  "Pentium D",                  "Presler",          "LGA775",      "0.065"},
    {E(15,  6,   kAll,    "Pentium 4"),          kAnyL2,    kNone,     0,  false,  "Pentium 4",                  "Cedar Mill",       "LGA775",      "0.065"},
    {E(15,  6,   kAll,    "Celeron"),            L2(512),   kNone,     0,  false,  "Celeron D",                  "Cedar Mill-512K",  "LGA775",      "0.065"},
    {E(15,  6,   kAll,    nullptr),              kAnyL2,    kEither,   0,  false,  nullptr,                      "",                 "",            "0.065"},
});
// clang-format on

bool CacheHolds(int condition, int kb)
{
    if (condition == kEither) return true;
    return (kb > 0) == (condition == kPresent);
}

// The cleaned brand string up to any "(" (detection splits the code name there) and
// without a rated clock left at its end ("Pentium M 1.60GHz": the older brand strings
// give the clock without "@").
std::string BrandName(const CpuContext& ctx)
{
    std::string name = CleanedBrand(ctx);
    name.erase(std::min(name.find('('), name.size()));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const size_t blank = name.rfind(' ');
    const std::string_view last = blank == std::string::npos
                                      ? std::string_view(name)
                                      : std::string_view(name).substr(blank + 1);
    const bool clock = last.size() > 3 && std::isdigit(static_cast<unsigned char>(last[0])) != 0 &&
                       (last.ends_with("MHz") || last.ends_with("GHz"));
    if (clock) name.erase(blank == std::string::npos ? 0 : blank);
    return name;
}

bool HasBrandString(const CpuContext& ctx)
{
    return std::string_view(ctx.nameString).find_first_not_of(' ') != std::string_view::npos;
}

}  // namespace

bool NameIntelBetweenTables(CpuContext& ctx)
{
    const std::string_view given(ctx.fullName);
    if ((!given.empty() && given != "Unknown CPU") || !HasBrandString(ctx)) return false;

    const std::string brand = CleanedBrand(ctx);
    const auto others = [&](const EarlyRow& row) {
        return row.l2.Holds(ctx.l2Cache) && CacheHolds(row.l3, ctx.l3Cache) &&
               ctx.logicalCount >= row.minLogical && (!row.needsAmd64 || ctx.amd64 == 1);
    };
    const EarlyRow* match = FirstMatch(kEarlyRows, IdentityOf(ctx, brand), others);

    if (match != nullptr)
        NoteNameRow(ctx, "intel-between-tables", kEarlyRows, match);
    else
        NoteNameFromBrand(ctx);
    std::string full = match != nullptr && match->name != nullptr ? match->name : BrandName(ctx);
    if (full.empty()) full = "Unknown CPU";
    if (match != nullptr && match->codeName[0] != '\0') {
        full += " (";
        full += match->codeName;
        full += ")";
    }
    SetText(ctx.fullName, full);
    // The old table's platform and process rule stand where this table knows none.
    if (match != nullptr && match->platform[0] != '\0') SetText(ctx.platform, match->platform);
    if (match != nullptr && match->rule[0] != '\0') SetText(ctx.processRule, match->rule);
    return true;
}

std::vector<cpu_match::RowView> IntelBetweenTablesRows()
{
    std::vector<cpu_match::RowView> rows;
    for (const EarlyRow& row : kEarlyRows) {
        std::string others;
        const auto add = [&others](const std::string& condition) {
            others += (others.empty() ? "" : "; ") + condition;
        };
        if (row.l2.lo == row.l2.hi) add("L2 " + std::to_string(row.l2.lo) + " KB");
        if (row.l3 != kEither) add(row.l3 == kPresent ? "L3" : "no L3");
        if (row.minLogical > 0) add(std::to_string(row.minLogical) + " or more logical processors");
        if (row.needsAmd64) add("Intel 64");
        rows.push_back({row.match, 0, row.name, row.codeName, row.platform, row.rule, others});
    }
    return rows;
}
