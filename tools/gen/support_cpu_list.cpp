// Writes SupportCPUList.html: every processor the engine's naming tables can name.
//
// The old tables are private to their files, so this runs the naming routines
// themselves over a sweep of contexts (vendor, family, model, stepping and the
// other values the rows test) and keeps each distinct (vendor, name, platform,
// process rule) with the signatures and conditions that produce it. The tables of
// later processors name a processor from its brand string with the code name of the
// row that matches; their rows are listed as they stand, in their order.
//
// Usage: gen_support_cpu_list OUTPUT.html
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corvane/vendor_code.h"
#include "cpu_context.h"
#include "cpu_match.h"
#include "naming.h"
#include "naming_modern.h"
#include "naming_other_later.h"

namespace {

// Values swept besides family, model and stepping. Each has a fixed list of
// values; a sweep run walks some of them.
enum Dim : int {
    // Each enumerator indexes the dimension list from MakeDims and the per-dimension arrays in Run
    // and SignatureInfo.
    kCpuType,
    kBrandId,
    kL2,
    kL3,
    kLogical,
    kFidVid,
    kPlatformId,
    kOrigSystemClock,
    // Swept as bit 8 of the feature ECX word, see ApplyDim.
    kTm2,
    kFamilyEx,
    kNameString,
    // Count of dimensions; it sizes every per-dimension array, so it must stay last.
    kDimCount,
};

// One value of a dimension. `number` is written into the context, truncated to int except for the
// system clock. `label` is the text shown in the Conditions column.
struct DimValue {
    double number;
    const char* text;  // the name string for kNameString
    const char* label;
};

// A dimension's label in conditions and its list of values. Position in the list is the bit index
// used in the masks of SignatureInfo.
struct DimInfo {
    const char* label;
    std::vector<DimValue> values;
};

// clang-format off
constexpr const char* kBrandHex[32] = {
    "00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "0A", "0B", "0C", "0D", "0E", "0F",
    "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "1A", "1B", "1C", "1D", "1E", "1F",
};
// clang-format on

std::vector<DimInfo> MakeDims()
{
    // Indexed by Dim. Sweep keeps one bit per value in a 64-bit mask, so each list must stay under
    // 64 values; the brand ID list is the longest at 32.
    std::vector<DimInfo> dims(kDimCount);
    dims[kCpuType] = {"processor type", {{0, "", "OEM"}, {1, "", "OverDrive"}}};
    dims[kBrandId].label = "brand ID";
    // Brand IDs 0 to 31, labelled as two hex digits.
    for (int i = 0; i < 32; ++i) dims[kBrandId].values.push_back({double(i), "", kBrandHex[i]});
    dims[kL2] = {"L2",
                 {{-1, "", "unknown"},
                  {0, "", "none"},
                  {64, "", "64 KB"},
                  {128, "", "128 KB"},
                  {256, "", "256 KB"},
                  {512, "", "512 KB"},
                  {1024, "", "1 MB"},
                  {2048, "", "2 MB"}}};
    dims[kL3] = {"L3", {{-1, "", "none"}, {2048, "", "2 MB"}}};
    dims[kLogical] = {"logical processors", {{1, "", "1"}, {2, "", "2 or more"}}};
    dims[kFidVid] = {"FID/VID control", {{0, "", "no"}, {1, "", "yes"}}};
    dims[kPlatformId] = {"platform ID", {{0, "", "even"}, {1, "", "odd"}}};
    // The only dimension kept as a fraction: 133.3 is stored unrounded in origSystemClock.
    dims[kOrigSystemClock] = {"system clock", {{-1, "", "unknown"}, {133.3, "", "133 MHz"}}};
    dims[kTm2] = {"Thermal Monitor 2", {{0, "", "no"}, {1, "", "yes"}}};
    dims[kFamilyEx] = {"extended family", {{0, "", "00"}, {1, "", "01"}, {2, "", "02"}}};
    // Index 0, with empty text, stands for a brand string holding none of the searched texts;
    // DimCondition relies on that position.
    dims[kNameString] = {"brand string",
                         {{0, "", "other"},
                          {0, "MP", "\"MP\""},
                          {0, "3120", "\"3120\""},
                          {0, "3200", "\"3200\""},
                          {0, "5400", "\"5400\""},
                          {0, "5500", "\"5500\""},
                          {0, "5600", "\"5600\""},
                          {0, "5800", "\"5800\""},
                          {0, "8300", "\"8300\""},
                          {0, "8600", "\"8600\""},
                          {0, "8620", "\"8620\""}}};
    return dims;
}

void ApplyDim(CpuContext& ctx, int dim, const DimValue& v)
{
    // Truncated once for all the integer fields; the system clock below uses the double itself.
    const int n = static_cast<int>(v.number);
    switch (dim) {
        case kCpuType:
            ctx.cpuType = n;
            break;
        case kBrandId:
            ctx.brandId = n;
            break;
        case kL2:
            ctx.l2Cache = n;
            break;
        case kL3:
            ctx.l3Cache = n;
            break;
        case kLogical:
            ctx.logicalCount = n;
            break;
        case kFidVid:
            ctx.fidVidControl = n;
            break;
        case kPlatformId:
            ctx.platformId = n;
            break;
        case kOrigSystemClock:
            ctx.origSystemClock = v.number;
            break;
        case kTm2:
            // Sets only bit 8 and clears every other bit of featureEcx.
            ctx.featureEcx = n ? (1u << 8) : 0u;
            break;
        case kFamilyEx:
            ctx.familyEx = n;
            break;
        case kNameString:
            SetText(ctx.nameString, v.text);
            break;
        default:
            break;
    }
}

// One sweep: a vendor, its naming routine, the families and the values walked.
// A dimension's list holds indexes into its values; an empty list is not walked.
struct Run {
    int vendorCode;
    const char* vendorName;  // short name before naming (VIA rows change it)
    // The naming routine; it fills fullName, platform and processRule, and may change vendorName.
    void (*name)(CpuContext&);
    int familyFrom;
    int familyTo;
    // Indexed by Dim: positions into that dimension's values to walk.
    std::array<std::vector<int>, kDimCount> walk;
};

// Every index of the dimension, 0 to n - 1, so the run walks all its values.
std::vector<int> All(const std::vector<DimInfo>& dims, int dim)
{
    std::vector<int> idx(dims[dim].values.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    return idx;
}

// Maps texts to indexes by exact comparison, in the order the texts are given. An empty text
// selects index 0, "other", and a text with no match adds nothing.
std::vector<int> NameStrings(std::initializer_list<const char*> texts,
                             const std::vector<DimInfo>& dims)
{
    std::vector<int> idx;
    for (const char* t : texts) {
        for (size_t i = 0; i < dims[kNameString].values.size(); ++i) {
            if (std::strcmp(dims[kNameString].values[i].text, t) == 0) {
                idx.push_back(static_cast<int>(i));
            }
        }
    }
    return idx;
}

std::vector<Run> MakeRuns(const std::vector<DimInfo>& d)
{
    using Texts = std::initializer_list<const char*>;
    std::vector<Run> runs;
    using enum corvane::VendorCode;
    // Listed dimensions walk all their values. A non-empty `nameStrings` also walks those brand
    // strings. Dimensions left out stay at the values the reset context gives them.
    auto add = [&](corvane::VendorCode code, const char* vendor, void (*fn)(CpuContext&), int from,
                   int to, std::initializer_list<int> dims, Texts nameStrings = {}) {
        Run run{corvane::ToInt(code), vendor, fn, from, to, {}};
        for (int dim : dims) run.walk[dim] = All(d, dim);
        if (nameStrings.size() != 0) run.walk[kNameString] = NameStrings(nameStrings, d);
        runs.push_back(run);
    };
    // Intel: families 3 to 14, then family 15 with the values its rows test.
    add(Intel, "Intel", NameIntel, 3, 14, {kCpuType, kBrandId, kL2, kPlatformId});
    add(Intel, "Intel", NameIntel, 15, 15,
        {kCpuType, kBrandId, kL2, kL3, kLogical, kOrigSystemClock, kTm2, kFamilyEx});
    // AMD and Transmeta also search the brand string for these texts.
    add(Amd, "AMD", NameAmd, 3, 15, {kBrandId, kL2, kFidVid}, Texts{"", "MP"});
    add(Transmeta, "Transmeta", NameTransmeta, 3, 15, {},
        Texts{"", "3120", "3200", "5400", "5500", "5600", "5800", "8300", "8600", "8620"});
    // With no dimensions walked, only family, model and stepping vary: 13 * 16 * 16 namings.
    add(Cyrix, "Cyrix", NameCyrixVia, 3, 15, {});
    // Starts as "IDT"; the naming routine may rename the vendor, and entries are keyed by the name
    // after naming.
    add(Centaur, "IDT", NameCyrixVia, 3, 15, {});
    add(Umc, "UMC", NameOtherVendor, 3, 15, {});
    add(Rise, "Rise", NameOtherVendor, 3, 15, {});
    add(NexGen, "NexGen", NameOtherVendor, 3, 15, {});
    add(Compaq, "Compaq", NameOtherVendor, 3, 15, {});
    add(Nsc, "NSC", NameOtherVendor, 3, 15, {});
    return runs;
}

// One slot per family and model; the families swept run no higher than 15, so 256 slots suffice.
constexpr int kSignatures = 16 * 16;  // family * 16 + model

// What produced a result for one family and model.
struct SignatureInfo {
    // Bit s is set when stepping s gave the entry.
    uint16_t steppings = 0;                   // stepping bits
    std::array<uint64_t, kDimCount> seen{};   // value bits that gave the result
    std::array<uint64_t, kDimCount> swept{};  // value bits walked in those runs
};

// A distinct result and what produced it.
struct Entry {
    std::string vendor;
    std::string fullName;
    std::string platform;
    std::string processRule;
    // Indexed by family * 16 + model; a slot whose steppings are zero never produced this entry.
    std::vector<SignatureInfo> signatures = std::vector<SignatureInfo>(kSignatures);
};

// Runs the sweeps and merges identical naming results into entries, recording for each entry where
// and under what values it appeared.
class Collector {
public:
    explicit Collector(const std::vector<DimInfo>& dims) : m_dims(dims) {}

    void Sweep(const Run& run);
    std::vector<Entry>& entries() { return m_entries; }

private:
    Entry& Find(const CpuContext& ctx);

    // Held by reference: the dimension list must outlive the collector.
    const std::vector<DimInfo>& m_dims;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, size_t> m_index;
    // Index of the entry found last, or SIZE_MAX before the first.
    size_t m_last = SIZE_MAX;
};

Entry& Collector::Find(const CpuContext& ctx)
{
    // Neighbouring combinations usually name the same processor, so the last entry is compared
    // field by field before any key is built.
    if (m_last != SIZE_MAX) {
        const Entry& e = m_entries[m_last];
        if (e.fullName == ctx.fullName && e.vendor == ctx.vendorName &&
            e.platform == ctx.platform && e.processRule == ctx.processRule) {
            return m_entries[m_last];
        }
    }
    // Fields are joined with the 0x1F separator so that different splits, such as "A" + "BC"
    // against "AB" + "C", give different keys.
    std::string key = std::string(ctx.vendorName) + '\x1f' + ctx.fullName + '\x1f' + ctx.platform +
                      '\x1f' + ctx.processRule;
    // The index stored is the position the new entry is about to take; for a key already present,
    // the existing index comes back and nothing is added.
    auto [it, added] = m_index.try_emplace(std::move(key), m_entries.size());
    if (added) {
        Entry e;
        e.vendor = ctx.vendorName;
        e.fullName = ctx.fullName;
        e.platform = ctx.platform;
        e.processRule = ctx.processRule;
        m_entries.push_back(std::move(e));
    }
    // The reference returned points into m_entries, so it must not be kept past the next Find,
    // whose push_back may move the vector.
    m_last = it->second;
    return m_entries[m_last];
}

void Collector::Sweep(const Run& run)
{
    // Dimensions this run does not walk count as "any value" for its results.
    std::array<uint64_t, kDimCount> fixedSeen{};
    std::array<uint64_t, kDimCount> walked{};
    std::vector<int> active;
    for (int dim = 0; dim < kDimCount; ++dim) {
        // A mask with one bit per value; for L2's eight values it is 0xFF.
        const uint64_t all = (uint64_t{1} << m_dims[dim].values.size()) - 1;
        // A dimension not walked is marked as giving the result for every value, so Conditions
        // leaves it out.
        if (run.walk[dim].empty()) {
            fixedSeen[dim] = all;
            walked[dim] = all;
        } else {
            for (int i : run.walk[dim]) walked[dim] |= uint64_t{1} << i;
            active.push_back(dim);
        }
    }

    // Odometer positions: at[k] indexes run.walk[active[k]].
    std::vector<size_t> at(active.size(), 0);
    CpuContext ctx{};
    for (int family = run.familyFrom; family <= run.familyTo; ++family) {
        for (int model = 0; model < 16; ++model) {
            for (int stepping = 0; stepping < 16; ++stepping) {
                // Every stepping starts the walk again from the first value of each dimension.
                std::fill(at.begin(), at.end(), 0);
                for (;;) {
                    // The context is rebuilt for each combination, so nothing from the previous
                    // naming call can leak into the next one.
                    ctx.Reset(1);
                    ctx.cpuidSupported = 1;
                    ctx.vendorCode = run.vendorCode;
                    SetText(ctx.vendorName, run.vendorName);
                    ctx.family = family;
                    ctx.model = model;
                    ctx.stepping = stepping;
                    for (size_t k = 0; k < active.size(); ++k) {
                        const int dim = active[k];
                        ApplyDim(ctx, dim, m_dims[dim].values[run.walk[dim][at[k]]]);
                    }
                    run.name(ctx);

                    // An empty name or "Unknown CPU" is not recorded.
                    if (ctx.fullName[0] != '\0' && std::strcmp(ctx.fullName, "Unknown CPU") != 0) {
                        // The key uses the context after naming, so a renamed vendor files the
                        // result under its new name.
                        SignatureInfo& sig = Find(ctx).signatures[family * 16 + model];
                        sig.steppings = uint16_t(sig.steppings | (1u << stepping));
                        for (int dim = 0; dim < kDimCount; ++dim) {
                            sig.seen[dim] |= fixedSeen[dim];
                            sig.swept[dim] |= walked[dim];
                        }
                        for (size_t k = 0; k < active.size(); ++k) {
                            const int dim = active[k];
                            // Only the exact value of each walked dimension that gave this result
                            // is marked as seen.
                            sig.seen[dim] |= uint64_t{1} << run.walk[dim][at[k]];
                        }
                    }

                    // Next combination of the walked values.
                    size_t k = 0;
                    // Advances the odometer: the first position counts up, and when it wraps it
                    // resets to 0 and carries into the next one. With sizes 2 and 3 the order is
                    // (0,0), (1,0), (0,1), (1,1), (0,2), (1,2), then a carry past the last
                    // position ends the walk. With nothing walked, k is already the size, so the
                    // body runs once.
                    while (k < active.size() && ++at[k] == run.walk[active[k]].size()) {
                        at[k++] = 0;
                    }
                    if (k == active.size()) break;
                }
            }
        }
    }
}

// --- Text of the page ------------------------------------------------------------

std::string Html(std::string_view text)
{
    // Escapes the characters that matter in text and in double-quoted attribute values; every
    // other byte, including UTF-8, passes unchanged.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

constexpr char kHexDigit[] = "0123456789ABCDEF";
// An en dash in UTF-8, used between the ends of a range.
constexpr char kDash[] = "\u2013";

// Families every run walks; a result seen for (nearly) all of them reads "any".
constexpr int kFirstFamily = 3;
// Every run covers these families: Intel in two runs, 3 to 14 and then 15; the others 3 to 15 in
// one.
constexpr int kLastFamily = 15;

// "0-3,5,8-F" for the set bits of a 16-bit mask.
std::string Ranges(uint16_t mask, const char* separator = ", ")
{
    // Collects runs of set bits. Mask 0x012F, bits 0, 1, 2, 3, 5 and 8, gives "0–3, 5, 8". A
    // single bit gets no dash, and an empty mask gives an empty string.
    std::string out;
    for (int i = 0; i < 16;) {
        if (!(mask & (1u << i))) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < 16 && (mask & (1u << (j + 1)))) ++j;
        if (!out.empty()) out += separator;
        out += kHexDigit[i];
        if (j > i) {
            out += kDash;
            out += kHexDigit[j];
        }
        i = j + 1;
    }
    return out;
}

// Labels of the set bits, in value order, joined with commas.
std::string ValueList(const DimInfo& info, uint64_t mask)
{
    std::string out;
    for (size_t i = 0; i < info.values.size(); ++i) {
        if (!(mask & (uint64_t{1} << i))) continue;
        out += (out.empty() ? "" : ", ") + std::string(info.values[i].label);
    }
    return out;
}

// One dimension that mattered: the values that gave the result, or "not" the
// others when those are fewer.
std::string DimCondition(const DimInfo& info, int dim, uint64_t seen, uint64_t swept)
{
    // Walked values that did not give the result.
    const uint64_t others = swept & ~seen;
    if (dim == kNameString) {
        // Value 0 is a brand string holding none of the searched texts.
        if (seen & 1) {
            const bool several = __builtin_popcountll(others) > 1;
            return std::string(info.label) + (several ? " without any of " : " without ") +
                   ValueList(info, others);
        }
        return std::string(info.label) + " with " + ValueList(info, seen);
    }
    // Whichever list is shorter is shown, with seen values winning a tie. Six of L2's eight values
    // seen gives "L2 not unknown, none".
    const bool listSeen = __builtin_popcountll(seen) <= __builtin_popcountll(others);
    return std::string(info.label) + " " +
           (listSeen ? ValueList(info, seen) : "not " + ValueList(info, others));
}

// The values the result depends on for one signature; dimensions where every
// walked value gave it are left out.
std::string Conditions(const SignatureInfo& sig, const std::vector<DimInfo>& dims)
{
    std::string out;
    for (int dim = 0; dim < kDimCount; ++dim) {
        // `seen` is limited to what was walked. When every walked value gave the result, the
        // dimension puts no condition on it and is skipped.
        const uint64_t seen = sig.seen[dim] & sig.swept[dim];
        if (seen == sig.swept[dim]) continue;
        out += (out.empty() ? "" : "; ") + DimCondition(dims[dim], dim, seen, sig.swept[dim]);
    }
    return out;
}

// Signatures that share steppings and conditions, shown as one line.
struct SignatureGroup {
    // Indexed by family: bit m marks model m as giving the entry.
    std::array<uint16_t, 16> models{};  // [family] -> model bits
    uint16_t steppings = 0;
    std::string conditions;
};

std::vector<SignatureGroup> Groups(const Entry& e, const std::vector<DimInfo>& dims)
{
    std::vector<SignatureGroup> groups;
    // Signatures merge into a group only when both the stepping mask and the conditions text match
    // exactly; groups keep the order of their first signature.
    for (int i = 0; i < kSignatures; ++i) {
        const SignatureInfo& sig = e.signatures[i];
        if (sig.steppings == 0) continue;
        const std::string conditions = Conditions(sig, dims);
        auto it = std::find_if(groups.begin(), groups.end(), [&](const SignatureGroup& g) {
            return g.steppings == sig.steppings && g.conditions == conditions;
        });
        if (it == groups.end()) {
            groups.push_back({{}, sig.steppings, conditions});
            it = groups.end() - 1;
        }
        // i / 16 is the family and i % 16 the model, undoing the index used in Sweep.
        it->models[i / 16] = uint16_t(it->models[i / 16] | (1u << (i % 16)));
    }
    return groups;
}

// "6/8", "4/3, 7", "3-F/0-F" (families with the same models joined), or "any" /
// "any but 5/4" when the group covers (nearly) every walked family and model.
std::string SignatureText(const SignatureGroup& g)
{
    // Only families 3 to 15 count toward "missing"; any model in families 0 to 2 sets `outside`
    // and rules out "any".
    std::string missing;
    int missingCount = 0;
    bool outside = false;
    for (int f = 0; f < 16; ++f) {
        const bool walked = f >= kFirstFamily && f <= kLastFamily;
        if (!walked) {
            outside = outside || g.models[f] != 0;
            continue;
        }
        for (int m = 0; m < 16; ++m) {
            if (g.models[f] & (1u << m)) continue;
            ++missingCount;
            missing +=
                (missing.empty() ? "" : ", ") + std::string(1, kHexDigit[f]) + "/" + kHexDigit[m];
        }
    }
    std::string text;
    // "any" needs all 13 * 16 = 208 walked signatures.
    if (!outside && missingCount == 0) {
        text = "any";
    } else if (!outside && missingCount <= 2) {
        text = "any but " + missing;
    } else {
        // Consecutive families with identical model masks are merged, so all models of families 3
        // to F read "3–F/0–F".
        for (int f = 0; f < 16;) {
            if (g.models[f] == 0) {
                ++f;
                continue;
            }
            int last = f;
            while (last + 1 < 16 && g.models[last + 1] == g.models[f]) ++last;
            std::string families(1, kHexDigit[f]);
            if (last > f) families += kDash + std::string(1, kHexDigit[last]);
            text += (text.empty() ? "" : "; ") + families + "/" + Ranges(g.models[f]);
            f = last + 1;
        }
    }
    // The steppings are named only when some of the 16 are absent.
    if (g.steppings != 0xFFFF) text += " (stepping " + Ranges(g.steppings) + ")";
    return text;
}

// The lowest family and model that give the entry, for sorting.
int FirstSignature(const Entry& e)
{
    for (int i = 0; i < kSignatures; ++i) {
        if (e.signatures[i].steppings) return i;
    }
    return kSignatures;
}

// Order of the vendor sections on the page; any vendor not listed sorts after these.
constexpr const char* kVendorOrder[] = {"Intel", "AMD",     "Transmeta", "Cyrix",  "IDT",
                                        "VIA",   "Zhaoxin", "Hygon",     "NexGen", "NSC",
                                        "Rise",  "UMC",     "Compaq"};

int VendorOrder(const std::string& vendor)
{
    const int n = static_cast<int>(std::size(kVendorOrder));
    for (int i = 0; i < n; ++i) {
        if (vendor == kVendorOrder[i]) return i;
    }
    return n;
}

// Lower-cases ASCII capitals only: "AMD" becomes "vendor-amd".
std::string Anchor(const std::string& vendor)
{
    std::string a = "vendor-";
    for (char c : vendor) a += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return a;
}

// Everything from the doctype to the introduction; Page adds the body and closes the document.
constexpr char kPageHead[] =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<title>Kestrix: supported processors</title>\n"
    "<style>\n"
    "body { font-family: sans-serif; margin: 1.5em; color: #222; }\n"
    "table { border-collapse: collapse; margin-bottom: 2em; }\n"
    "th, td { border: 1px solid #bbb; padding: 0.25em 0.6em; text-align: left;"
    " vertical-align: top; }\n"
    "th { background: #e8e8ee; }\n"
    "td.sig { font-family: monospace; white-space: nowrap; }\n"
    "p.note { max-width: 50em; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<h1>Processors Kestrix knows by name</h1>\n"
    "<p class=\"note\">This list is made from the naming tables of the Corvane engine when "
    "Kestrix is built. Each row is one name with the platform and process rule shown beside "
    "it. <em>Signature</em> gives the family and model (hexadecimal, family/model, as the "
    "main window shows them) that lead to the name, with the steppings where only some do. "
    "<em>Conditions</em> lists the other values the name depends on: cache sizes, brand ID, "
    "processor type, the brand string and the like.</p>\n"
    "<p class=\"note\">Later processors (Intel family 6 with an extended model, the K8 "
    "revisions D to G, AMD from family 10h on, VIA from the C7 on, Zhaoxin and Hygon) are "
    "named from the brand string they report, with the code name, platform and process rule "
    "of the first row that matches. Their tables follow each vendor's list, row by row in "
    "the order they are searched. <em>Signature</em> gives the family and model as the "
    "makers number them (the extended family and model included, hexadecimal), "
    "<em>Brand string holds</em> the text the brand string must contain. A processor no "
    "row matches is named by its brand string alone.</p>\n";

// --- The tables of later processors ------------------------------------------------

struct LaterTable {
    std::string vendor;
    const char* caption;
    std::vector<cpu_match::RowView> rows;
};

// Any vendor code other than Zhaoxin or Hygon files its rows under VIA.
const char* LaterVendor(int vendorCode)
{
    if (vendorCode == corvane::VendorCode::Zhaoxin) return "Zhaoxin";
    if (vendorCode == corvane::VendorCode::Hygon) return "Hygon";
    return "VIA";  // CentaurHauls, or either of Centaur and Zhaoxin: the VIA section
}

std::vector<LaterTable> LaterTables()
{
    // The four fixed tables come first, in this order, ahead of any "Later processors" table added
    // below.
    std::vector<LaterTable> tables = {
        {"Intel", "Family 6 and NetBurst processors the old table leaves unnamed",
         IntelBetweenTablesRows()},
        {"Intel", "Current processors (family 6 with an extended model)", ModernIntelRows()},
        {"AMD", "K8 revisions D to G (family 0Fh with an extended model)", AmdK8RevisionRows()},
        {"AMD", "Current processors (family 10h and later)", ModernAmdRows()},
    };
    // The table of later VIA, Zhaoxin and Hygon processors, one table per vendor.
    for (const cpu_match::RowView& row : LaterProcessorRows()) {
        const std::string vendor = LaterVendor(row.vendorCode);
        auto it = std::find_if(tables.begin(), tables.end(), [&](const LaterTable& t) {
            // A caption starting with 'L' marks the "Later processors" tables made here; none of
            // the fixed captions begins with that letter.
            return t.vendor == vendor && t.caption[0] == 'L';
        });
        if (it == tables.end()) {
            tables.push_back({vendor, "Later processors", {}});
            it = tables.end() - 1;
        }
        // Rows keep the order LaterProcessorRows gives them, which is the order they are searched.
        it->rows.push_back(row);
    }
    return tables;
}

// The values 0-255 for which `holds` is true, as "74-78", "6C, 7C" or "any".
template <typename Holds>
std::string ValueRanges(int last, int digits, Holds holds)
{
    std::string out;
    int count = 0;
    for (int i = 0; i <= last;) {
        if (!holds(i)) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 <= last && holds(j + 1)) ++j;
        char text[32];
        if (j > i) {
            std::snprintf(text, sizeof text, "%0*X%s%0*X", digits, i, kDash, digits, j);
        } else {
            std::snprintf(text, sizeof text, "%0*X", digits, i);
        }
        out += (out.empty() ? "" : ", ") + std::string(text);
        count += j - i + 1;
        i = j + 1;
    }
    return count == last + 1 ? "any" : out;
}

bool HoldsEvery(const cpu_match::Values& v, int last)
{
    for (int i = 0; i <= last; ++i) {
        if (!v.Holds(i)) return false;
    }
    return true;
}

// "06/9E", "19/74-78", "0F/6C, 7C": the family and model as the makers number them
// (display family and model, hexadecimal); rows that ignore the extended model give
// the model alone.
std::string LaterSignature(const cpu_match::CpuMatch& m)
{
    std::string family;
    // When every base family matches, the extended family is not examined at all.
    if (HoldsEvery(m.family, 15)) {
        family = "any";
    } else if (HoldsEvery(m.extFamily, 255)) {
        family = ValueRanges(15, 2, [&](int f) { return m.family.Holds(f); });
    } else {
        // Display family: below 15 it is the base family; from 15 it is 15 plus the extended
        // family. So 0x19 needs base family 15 and extended family 0x0A.
        family = ValueRanges(0x10F, 2, [&](int f) {
            if (f < 15) return m.family.Holds(f);
            return m.family.Holds(15) && m.extFamily.Holds(f - 15);
        });
    }
    std::string model;
    // Both nibbles unrestricted gives "any".
    if (HoldsEvery(m.model, 15) && HoldsEvery(m.extModel, 15)) {
        model = "any";
    } else if (HoldsEvery(m.extModel, 15)) {
        model = ValueRanges(15, 1, [&](int v) { return m.model.Holds(v); });
    } else {
        // Display model is the extended model in the high nibble over the base model, so 0x9E
        // needs extended model 9 and model 0xE.
        model = ValueRanges(
            255, 2, [&](int v) { return m.extModel.Holds(v >> 4) && m.model.Holds(v & 15); });
    }
    std::string text = family + "/" + model;
    if (!HoldsEvery(m.stepping, 15)) {
        const auto stepping = [&](int v) { return m.stepping.Holds(v); };
        text += " (stepping " + ValueRanges(15, 1, stepping) + ")";
    }
    return text;
}

std::string LaterBrand(const cpu_match::BrandTest& test)
{
    // A null or empty text means any brand string matches.
    if (test.text == nullptr || test.text[0] == '\0') return "any";
    std::string text = "\u201c" + std::string(test.text) + "\u201d";
    // Marks rows whose text is matched without regard to case.
    if (test.in == cpu_match::BrandIn::RawAnyCase) text += " (any case)";
    return text;
}

std::string LaterTableHtml(const LaterTable& table)
{
    std::string html = "<h3>" + Html(table.caption) + "</h3>\n";
    html +=
        "<table>\n"
        "<tr><th>Code name</th><th>Platform</th><th>Process (\u00b5m)</th><th>Signature</th>"
        "<th>Brand string holds</th><th>Conditions</th></tr>\n";
    for (const cpu_match::RowView& row : table.rows) {
        // The row's own condition text comes first; a required name is appended after it.
        std::string conditions = row.others;
        if (row.name != nullptr) {
            conditions +=
                std::string(conditions.empty() ? "" : "; ") + "named \u201c" + row.name + "\u201d";
        }
        html += "<tr><td>" + Html(row.codeName) + "</td><td>" + Html(row.platform) + "</td><td>" +
                Html(row.rule) + "</td><td class=\"sig\">" + Html(LaterSignature(row.match)) +
                "</td><td>" + Html(LaterBrand(row.match.brand)) + "</td><td>" + Html(conditions) +
                "</td></tr>\n";
    }
    html += "</table>\n";
    return html;
}

std::string Page(std::vector<Entry>& entries, const std::vector<DimInfo>& dims)
{
    // Sorting by vendor first keeps each vendor's entries together, which the single cursor below
    // relies on. Within a vendor, entries run by lowest signature, then name, platform and process
    // rule.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int va = VendorOrder(a.vendor), vb = VendorOrder(b.vendor);
        if (va != vb) return va < vb;
        if (a.vendor != b.vendor) return a.vendor < b.vendor;
        const int sa = FirstSignature(a), sb = FirstSignature(b);
        if (sa != sb) return sa < sb;
        if (a.fullName != b.fullName) return a.fullName < b.fullName;
        if (a.platform != b.platform) return a.platform < b.platform;
        return a.processRule < b.processRule;
    });

    const std::vector<LaterTable> later = LaterTables();
    std::vector<std::string> vendors;
    for (const Entry& e : entries) {
        // Because entries are already grouped by vendor, comparing with the last name found gives
        // each vendor once.
        if (vendors.empty() || vendors.back() != e.vendor) vendors.push_back(e.vendor);
    }
    for (const LaterTable& t : later) {
        // Adds vendors that have only later tables, such as VIA, Zhaoxin or Hygon.
        if (std::find(vendors.begin(), vendors.end(), t.vendor) == vendors.end()) {
            vendors.push_back(t.vendor);
        }
    }
    // Stable, so vendors missing from kVendorOrder keep the order they were first met.
    std::stable_sort(
        vendors.begin(), vendors.end(),
        [](const std::string& a, const std::string& b) { return VendorOrder(a) < VendorOrder(b); });

    std::string html = kPageHead;
    html += "<p>";
    for (size_t i = 0; i < vendors.size(); ++i) {
        html += (i ? " | " : "") + std::string("<a href=\"#") + Anchor(vendors[i]) + "\">" +
                Html(vendors[i]) + "</a>";
    }
    html += "</p>\n";

    // A cursor shared across vendors: it works because vendors and entries are in the same order.
    size_t i = 0;
    for (const std::string& vendor : vendors) {
        html += "\n<h2 id=\"" + Anchor(vendor) + "\">" + Html(vendor) + "</h2>\n";
        // A vendor with no swept entries gets no old table, only its later tables.
        const bool old = i < entries.size() && entries[i].vendor == vendor;
        if (old) {
            html +=
                "<table>\n"
                "<tr><th>Processor</th><th>Platform</th><th>Process (\u00b5m)</th>"
                "<th>Signature</th><th>Conditions</th></tr>\n";
        }
        for (; i < entries.size() && entries[i].vendor == vendor; ++i) {
            const Entry& e = entries[i];
            const std::vector<SignatureGroup> groups = Groups(e, dims);
            // With several groups, the name, platform and process cells span all of the entry's
            // rows and are written only on the first.
            const std::string span =
                groups.size() > 1 ? " rowspan=\"" + std::to_string(groups.size()) + "\"" : "";
            for (size_t g = 0; g < groups.size(); ++g) {
                html += "<tr>";
                if (g == 0) {
                    html += "<td" + span + ">" + Html(e.fullName) + "</td><td" + span + ">" +
                            Html(e.platform) + "</td><td" + span + ">" + Html(e.processRule) +
                            "</td>";
                }
                html += "<td class=\"sig\">" + Html(SignatureText(groups[g])) + "</td><td>" +
                        Html(groups[g].conditions) + "</td></tr>\n";
            }
        }
        if (old) html += "</table>\n";
        // Later tables follow the vendor's old table, in the order LaterTables made them.
        for (const LaterTable& t : later) {
            if (t.vendor == vendor) html += LaterTableHtml(t);
        }
    }
    html += "</body>\n</html>\n";
    return html;
}

}  // namespace

int main(int argc, char** argv)
{
    // Wrong arguments exit with 2; failures to write exit with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.html\n", argc > 0 ? argv[0] : "gen");
        return 2;
    }
    const std::vector<DimInfo> dims = MakeDims();
    Collector collector(dims);
    for (const Run& run : MakeRuns(dims)) collector.Sweep(run);
    const std::string page = Page(collector.entries(), dims);

    // Written beside the target and renamed, so a failed run leaves no half page.
    const std::string temp = std::string(argv[1]) + ".tmp";
    // Binary mode, so the page is written byte for byte without newline translation.
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        std::perror(temp.c_str());
        return 1;
    }
    // Detects a short write; the close result is checked as well, since buffered data may fail to
    // reach the file when it is flushed.
    const bool written = std::fwrite(page.data(), 1, page.size(), out) == page.size();
    // The rename happens only after a complete write and close. On any failure the temporary file
    // is removed, and a page already at the target is left as it was.
    if (std::fclose(out) != 0 || !written || std::rename(temp.c_str(), argv[1]) != 0) {
        std::perror(argv[1]);
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
