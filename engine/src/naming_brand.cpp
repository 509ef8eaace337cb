// Processors newer than the naming tables are named from their brand string.
#include <cstring>
#include <string>
#include <string_view>

#include "bits.h"
#include "corvane/vendor_code.h"
#include "naming.h"

bool IsPastNamingTables(const CpuContext& ctx)
{
    using enum corvane::VendorCode;
    if (ctx.cpuidSupported != 1) return false;
    // Intel family 6 with extended model bits: everything since Penryn-era Core.
    if (ctx.vendorCode == Intel && ctx.family == 6) return bits(ctx.signature, 19, 16) != 0;
    // Intel family 15 with an extended family of 3 or more (family 0x12 and later): no
    // Itanium, whose IA-32 signatures stop at extended family 2.
    if (ctx.vendorCode == Intel && ctx.family == 15) return bits(ctx.signature, 27, 20) >= 3;
    // AMD with an extended family: family 0x10 and later.
    if (ctx.vendorCode == Amd && ctx.family == 15)
        return ctx.familyEx > 0 || bits(ctx.signature, 27, 20) != 0;
    return false;
}

namespace {

bool StartsWithCaseless(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

void EraseAll(std::string& s, std::string_view what)
{
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at))
        s.erase(at, what.size());
}

bool IsWordEdge(const std::string& s, size_t at)
{
    return at >= s.size() || s[at] == ' ';
}

// Removes a whole word (bounded by blanks or the ends), any case.
void EraseWord(std::string& s, std::string_view word)
{
    for (size_t at = 0; at + word.size() <= s.size();) {
        const bool startEdge = at == 0 || s[at - 1] == ' ';
        if (startEdge && StartsWithCaseless(std::string_view(s).substr(at), word) &&
            IsWordEdge(s, at + word.size())) {
            s.erase(at, word.size());
        } else {
            ++at;
        }
    }
}

// Removes "CPU @ 2.40GHz", "@ 2.40GHz" and a bare "CPU" word.
void EraseClockSuffix(std::string& s)
{
    const size_t at = s.find('@');
    if (at != std::string::npos) {
        size_t end = at + 1;
        while (end < s.size() && s[end] == ' ') ++end;
        while (end < s.size() && s[end] != ' ') ++end;  // "2.40GHz"
        s.erase(at, end - at);
    }
    EraseWord(s, "CPU");
}

}  // namespace

void CleanBrandString(const char* brand, char* out, int outSize)
{
    std::string s(brand);
    for (std::string_view mark : {"(R)", "(r)", "(TM)", "(tm)", "(Tm)", "\xC2\xAE", "\xE2\x84\xA2"})
        EraseAll(s, mark);
    EraseClockSuffix(s);
    for (std::string_view word : {"Intel", "AMD", "Processor"}) EraseWord(s, word);
    // Repeated blanks, and blanks at either end.
    std::string tidy;
    for (char c : s) {
        if (c == ' ' && (tidy.empty() || tidy.back() == ' ')) continue;
        tidy += c;
    }
    while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
    if (outSize <= 0) return;
    const size_t n = tidy.size() < static_cast<size_t>(outSize - 1)
                         ? tidy.size()
                         : static_cast<size_t>(outSize - 1);
    std::memcpy(out, tidy.data(), n);
    out[n] = '\0';
}

void NameFromBrandString(CpuContext& ctx)
{
    SetText(ctx.fullName, "");
    SetText(ctx.platform, "");
    SetText(ctx.processRule, "");
    CleanBrandString(ctx.nameString, ctx.fullName, sizeof ctx.fullName);
}
