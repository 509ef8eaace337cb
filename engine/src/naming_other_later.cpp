// Table of the processors of the other vendors after the original naming tables.
// Rows from the makers' documents: VIA C7 and Nano product briefs and datasheets
// (C7 "Esther", 90 nm; Nano 1000-3000 "Isaiah", 65 nm; Nano X2, QuadCore and Eden X2,
// 40 nm; Eden X4, 28 nm), Centaur's CNS core (16 nm), Zhaoxin's model list as Zhaoxin's
// own Linux support gives it (family 6 model 0x0F steppings 0x0E-0x0F and model 0x19
// ZhangJiang, the ZX-C; family 7 model 0x1B WuDaoKou, the ZX-D of KX-5000/KH-20000,
// 28 nm; model 0x3B LuJiaZui, the ZX-E of KX-6000/KH-30000, 16 nm; model 0x5B
// Yongfeng), and Hygon's family 0x18 model 0 (Dhyana, 14 nm). Where a model number
// does not tell the code name, socket or process for certain, the row leaves it empty.
//
// Name rule: the cleaned brand string, then the code name in parentheses ("Nano L2200
// (Isaiah)"); a brand string that names nothing but the code name ("VIA Esther
// processor 1500MHz") takes the row's line name ("C7 (Esther)").
#include "naming_other_later.h"

#include <array>
#include <cctype>
#include <string_view>
#include <vector>

#include "bits.h"
#include "cpu_match.h"
#include "naming_source.h"

namespace {

using namespace cpu_match;

using enum corvane::VendorCode;

constexpr Values kCentaurOrZhaoxin = OneOf(Centaur, Zhaoxin);
constexpr int kAnyFamily = -1;

// Family and model as the makers number these parts (the extended family added for
// family 15, the extended model bits above the model), the brand string's word or
// words in any case (nullptr: any) and the stepping.
constexpr CpuMatch Later(int family, DisplayModels model, const char* brand,
                         Values stepping = In(0, 15))
{
    const BrandTest test{brand, BrandIn::RawAnyCase};
    if (family == kAnyFamily) return {.stepping = stepping, .brand = test};
    return Display(family, model, test, stepping);
}

struct LaterRow {
    Values vendorCode;  // 5 CentaurHauls, 12 Zhaoxin, 13 Hygon
    CpuMatch match;
    const char* lineName;  // name when the brand string names only the code name
    const char* codeName;
    const char* platform;
    const char* rule;
};

// clang-format off
constexpr auto kLaterRows = std::to_array<LaterRow>({
    // vendor           match                                       line   codeName      platform rule
    {Is(Centaur),       Later(6, One(0x0A), nullptr),               "C7",  "Esther",     "", "0.09"},
    {Is(Centaur),       Later(6, One(0x0D), nullptr),               "C7",  "Esther",     "", "0.09"},
    {Is(Centaur),       Later(6, One(0x0F), "ZHAOXIN", In(14, 15)), "",    "ZhangJiang", "", "0.028"},
    {Is(Zhaoxin),       Later(6, One(0x0F), nullptr, In(14, 15)),   "",    "ZhangJiang", "", "0.028"},
    {Is(Centaur),       Later(6, One(0x0F), "Nano X2", In(0, 13)),  "",    "Isaiah",     "", "0.04"},
    {Is(Centaur),       Later(6, One(0x0F), "QuadCore", In(0, 13)), "",    "Isaiah",     "", "0.04"},
    {Is(Centaur),       Later(6, One(0x0F), "Eden X2", In(0, 13)),  "",    "Isaiah",     "", "0.04"},
    {Is(Centaur),       Later(6, One(0x0F), "Eden X4", In(0, 13)),  "",    "",           "", "0.028"},
    {Is(Centaur),       Later(6, One(0x0F), "Nano", In(0, 10)),     "",    "Isaiah",     "", "0.065"},
    {Is(Centaur),       Later(6, One(0x0F), nullptr, In(0, 13)),    "",    "Isaiah",     "", ""},
    {Is(Centaur),       Later(6, One(0x47), nullptr),               "CHA", "CNS",        "", "0.016"},
    {kCentaurOrZhaoxin, Later(6, One(0x19), nullptr),               "",    "ZhangJiang", "", "0.028"},
    {kCentaurOrZhaoxin, Later(7, One(0x1B), nullptr),               "",    "WuDaoKou",   "", "0.028"},
    {kCentaurOrZhaoxin, Later(7, One(0x3B), nullptr),               "",    "LuJiaZui",   "", "0.016"},
    {kCentaurOrZhaoxin, Later(7, One(0x5B), nullptr),               "",    "Yongfeng",   "", ""},
    {kCentaurOrZhaoxin, Later(kAnyFamily, kAnyModel, "ZHAOXIN"),    "",    "",           "", ""},
    {Is(Zhaoxin),       Later(kAnyFamily, kAnyModel, nullptr),      "",    "",           "", ""},
    {Is(Hygon),         Later(0x18, One(0x00), nullptr),            "",    "Dhyana",     "", "0.014"},
    {Is(Hygon),         Later(kAnyFamily, kAnyModel, nullptr),      "",    "",           "", ""},
});
// clang-format on

char Upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool SameCaseless(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

bool ContainsCaseless(std::string_view text, std::string_view what)
{
    if (what.size() > text.size()) return false;
    for (size_t at = 0; at + what.size() <= text.size(); ++at)
        if (SameCaseless(text.substr(at, what.size()), what)) return true;
    return false;
}

bool IsClockWord(std::string_view w)
{
    if (SameCaseless(w, "MHz") || SameCaseless(w, "GHz")) return true;
    if (w.size() < 3 || !std::isdigit(static_cast<unsigned char>(w[0]))) return false;
    return SameCaseless(w.substr(w.size() - 2), "Hz");
}

bool IsVendorWord(std::string_view w)
{
    for (std::string_view vendor :
         {"VIA", "ZHAOXIN", "Hygon", "Centaur", "CentaurHauls", "IDT", "Cyrix"})
        if (SameCaseless(w, vendor)) return true;
    return false;
}

}  // namespace

std::string CleanOtherBrand(const char* brand, bool dropVendor)
{
    std::string s(brand);
    for (std::string_view mark :
         {"(R)", "(r)", "(TM)", "(tm)", "(Tm)", "\xC2\xAE", "\xE2\x84\xA2"}) {
        for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at))
            s.replace(at, mark.size(), " ");
    }
    std::vector<std::string> words;
    size_t at = 0;
    while (at < s.size()) {
        while (at < s.size() && s[at] == ' ') ++at;
        size_t end = at;
        while (end < s.size() && s[end] != ' ') ++end;
        if (end > at) words.push_back(s.substr(at, end - at));
        at = end;
    }
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string w = words[i];
        const size_t clock = w.find('@');
        if (clock != std::string::npos) w.resize(clock);  // "L2200@1600MHz", "@ 2.74GHz"
        const bool leadingVendor = dropVendor && out.empty() && IsVendorWord(w);
        if (!w.empty() && !leadingVendor && !IsClockWord(w) && !SameCaseless(w, "Processor")) {
            if (!out.empty()) out += ' ';
            out += w;
        }
        if (clock != std::string::npos) break;  // the clock ends the name
    }
    return out;
}

bool NameFromOtherBrand(CpuContext& ctx, bool dropVendor)
{
    const std::string name = CleanOtherBrand(ctx.nameString, dropVendor);
    if (name.empty()) return false;
    SetText(ctx.fullName, name);
    NoteNameFromBrand(ctx);
    return true;
}

bool NameLaterProcessor(CpuContext& ctx)
{
    const std::string brand = CleanOtherBrand(ctx.nameString, true);
    if (brand.empty()) return false;
    const LaterRow* row = FirstMatch(kLaterRows, IdentityOf(ctx, {}), [&](const LaterRow& r) {
        return r.vendorCode.Holds(ctx.vendorCode);
    });
    if (row == nullptr) return false;

    std::string name = brand.substr(0, brand.find('('));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if ((name.empty() || SameCaseless(name, row->codeName)) && row->lineName[0] != '\0')
        name = row->lineName;
    if (name.empty()) name = "Unknown CPU";
    std::string full = name;
    if (row->codeName[0] != '\0') {
        const size_t suffix = std::string_view(row->codeName).size() + 3;  // " (" and ")"
        const size_t capacity = sizeof ctx.fullName - 1;
        if (full.size() + suffix > capacity) full.resize(capacity - suffix);
        full += " (";
        full += row->codeName;
        full += ")";
    }
    SetText(ctx.fullName, full);
    SetText(ctx.platform, row->platform);
    SetText(ctx.processRule, row->rule);

    // Zhaoxin parts may report "CentaurHauls"; their brand string or family tells them.
    if (ctx.vendorCode == Centaur) {
        const uint32_t base = bits(ctx.signature, 11, 8);
        const uint32_t family = base == 15 ? base + bits(ctx.signature, 27, 20) : base;
        const bool zhaoxin = family >= 7 || ContainsCaseless(ctx.nameString, "ZHAOXIN");
        SetText(ctx.vendorName, zhaoxin ? "Zhaoxin" : "VIA");
    }
    NoteNameRow(ctx, "other-later", kLaterRows, row);
    return true;
}

std::vector<cpu_match::RowView> LaterProcessorRows()
{
    std::vector<cpu_match::RowView> rows;
    for (const LaterRow& row : kLaterRows) {
        // The vendor column holds one code, or Centaur and Zhaoxin.
        const int vendor = row.vendorCode.lo == row.vendorCode.hi ? row.vendorCode.lo : -1;
        rows.push_back({row.match, vendor, nullptr, row.codeName, row.platform, row.rule, ""});
    }
    return rows;
}
