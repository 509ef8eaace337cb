// The fleet outputs of corvane-query: Prometheus' text format and Ansible's local facts.
#include "model/fleet_output.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// ---- shared -------------------------------------------------------------------------

// `text` with every byte sequence that is no UTF-8 replaced by U+FFFD: both formats are
// UTF-8, and a parser refuses the whole file over one stray byte.
std::string Utf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        size_t length = 0;
        uint32_t min = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, min = 0x80, code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, min = 0x800, code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, min = 0x10000, code = lead & 0x07u;
        }
        size_t n = length == 0 ? 0 : 1;
        while (n > 0 && n < length && i + n < text.size() && (byte(i + n) & 0xC0) == 0x80) {
            code = (code << 6) | (byte(i + n) & 0x3Fu);
            ++n;
        }
        const bool valid = length > 0 && n == length && code >= min && code <= 0x10FFFF &&
                           !(code >= 0xD800 && code <= 0xDFFF);
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            i += n > 0 ? n : 1;
        }
    }
    return out;
}

// The shortest decimal that reads back as `value`, with '.' whatever the locale.
std::string Real(double value)
{
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

bool Usable(const DetailReal& r)
{
    return r.known() && std::isfinite(r.value) && r.value > 0;
}

const ProcessorDetail* SelectedProcessor(const Details& d)
{
    for (const ProcessorDetail& p : d.processors)
        if (p.cpu == d.selected) return &p;
    return nullptr;
}

// The microcode revision of the selected processor (known on the live machine only).
DetailText Microcode(const Details& d)
{
    const ProcessorDetail* p = SelectedProcessor(d);
    if (!p) return DetailText{"", "the selected processor was not read"};
    return p->microcode;
}

// ---- Prometheus ---------------------------------------------------------------------

struct Sample {
    std::string labels;  // `name="value",...` without braces; empty: none
    std::string value;
};

class Exposition {
public:
    // One gauge with its samples; a gauge without samples is left out whole.
    void Gauge(const char* name, const char* help, const std::vector<Sample>& samples)
    {
        if (samples.empty()) return;
        out_ += std::string("# HELP ") + name + " " + help + "\n";
        out_ += std::string("# TYPE ") + name + " gauge\n";
        for (const Sample& s : samples) {
            out_ += name;
            if (!s.labels.empty()) out_ += "{" + s.labels + "}";
            out_ += " " + s.value + "\n";
        }
    }
    void Comment(const std::string& text) { out_ += "# " + text + "\n"; }
    const std::string& Text() const { return out_; }

private:
    std::string out_;
};

std::string Label(const char* name, const std::string& value)
{
    return std::string(name) + "=" + PrometheusLabelValue(value);
}

std::string Labels(std::initializer_list<std::string> labels)
{
    std::string out;
    for (const std::string& l : labels) out += (out.empty() ? "" : ",") + l;
    return out;
}

std::string KnownText(const DetailText& t)
{
    return t.known() ? t.value : std::string();
}

std::string KnownNumber(const DetailNumber& n)
{
    return n.known() ? std::to_string(n.value) : std::string();
}

// A clock in megahertz as whole hertz; no sample when it is empty.
std::vector<Sample> Hertz(const DetailReal& mhz)
{
    if (!Usable(mhz)) return {};
    return {{"", std::to_string(std::llround(mhz.value * 1e6))}};
}

std::vector<Sample> Hertz(const DetailNumber& mhz)
{
    if (!mhz.known() || mhz.value <= 0) return {};
    return {{"", std::to_string(mhz.value * 1000000)}};
}

std::vector<Sample> Ratio(const DetailReal& r)
{
    if (!Usable(r)) return {};
    return {{"", Real(r.value)}};
}

std::vector<Sample> Count(bool known, long long n)
{
    if (!known || n < 0) return {};
    return {{"", std::to_string(n)}};
}

// clang-format off
struct ClockRow {
    const char* name;
    const char* help;
    DetailReal Identification::*mhz;
};
constexpr ClockRow kClocks[] = {
    {"kestrix_cpu_clock_hertz",                  "The processor's clock, as measured.",                                          &Identification::clockMhz},
    {"kestrix_cpu_original_clock_hertz",         "The processor's original (rated) clock.",                                      &Identification::originalClockMhz},
    {"kestrix_cpu_system_clock_hertz",           "The system clock the multiplier applies to, as measured.",                     &Identification::systemClockMhz},
    {"kestrix_cpu_original_system_clock_hertz",  "The original system clock the multiplier applies to.",                         &Identification::originalSystemClockMhz},
    {"kestrix_cpu_system_bus_hertz",             "The system bus's transfer rate (the system clock times its transfers per clock).", &Identification::systemBusMhz},
    {"kestrix_cpu_original_system_bus_hertz",    "The original system bus's transfer rate.",                                     &Identification::originalSystemBusMhz},
};
constexpr ClockRow kMultipliers[] = {
    {"kestrix_cpu_multiplier",                   "The processor's clock over the system clock, as measured.",                    &Identification::multiplier},
    {"kestrix_cpu_original_multiplier",          "The original processor clock over the original system clock.",                &Identification::originalMultiplier},
};
struct ReportedClockRow {
    const char* name;
    const char* help;
    DetailNumber Details::*mhz;
};
constexpr ReportedClockRow kReportedClocks[] = {
    {"kestrix_cpu_base_clock_hertz",             "The base clock the processor reports (CPUID leaf 0x16).",                      &Details::baseMhz},
    {"kestrix_cpu_max_clock_hertz",              "The maximum clock the processor reports (CPUID leaf 0x16).",                   &Details::maximumMhz},
    {"kestrix_cpu_bus_clock_hertz",              "The bus (reference) clock the processor reports (CPUID leaf 0x16).",           &Details::busMhz},
};
// clang-format on

void PrometheusCaches(const Details& d, Exposition& out)
{
    std::vector<Sample> sizes, ways, lines, instances;
    std::set<std::tuple<int, std::string, int>> taken;
    for (const CacheDetail& c : d.caches) {
        if (!c.reason.empty() || c.sizeBytes <= 0) continue;
        // Two kinds of one level and type (a hybrid processor's) differ in how many
        // processors share one; a third alike would repeat a series and fail the scrape.
        if (!taken.insert({c.level, c.type, c.sharedBy}).second) {
            out.Comment("kestrix_cpu_cache_*: another level " + std::to_string(c.level) + " " +
                        Utf8(c.type) + " cache of " + std::to_string(c.sizeBytes) +
                        " bytes is left out: its labels are those of one above");
            continue;
        }
        const std::string labels =
            Labels({Label("level", std::to_string(c.level)), Label("type", c.type),
                    Label("shared_by", c.sharedBy < 0 ? "" : std::to_string(c.sharedBy))});
        sizes.push_back({labels, std::to_string(c.sizeBytes)});
        if (c.ways > 0) ways.push_back({labels, std::to_string(c.ways)});
        if (c.lineSize > 0) lines.push_back({labels, std::to_string(c.lineSize)});
        if (c.sharedBy >= 0 && c.instances >= 0)
            instances.push_back({labels, std::to_string(c.instances)});
    }
    out.Gauge("kestrix_cpu_cache_size_bytes",
              "The size of one cache of the level and type; shared_by: the logical processors "
              "sharing one (empty when not reported).",
              sizes);
    out.Gauge("kestrix_cpu_cache_ways",
              "The ways of one set of the cache (left out when it is fully associative).", ways);
    out.Gauge("kestrix_cpu_cache_line_size_bytes", "The cache's line size.", lines);
    out.Gauge("kestrix_cpu_cache_instances",
              "How many such caches the processors read have together.", instances);
}

// ---- JSON for Ansible ---------------------------------------------------------------

std::string Quoted(std::string_view raw)
{
    const std::string text = Utf8(raw);
    std::string out = "\"";
    for (unsigned char ch : text) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (ch < 0x20 || ch == 0x7F) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", ch);
                    out += esc;
                } else {
                    out += static_cast<char>(ch);
                }
        }
    }
    return out + "\"";
}

// Pretty-printed JSON, two spaces a level. Each empty value is a null whose reason is
// kept under its path ("clocks.base_mhz") for the "empty" object at the end.
class FactsWriter {
public:
    FactsWriter& Key(const std::string& name)
    {
        Separate();
        out_ += Quoted(name) + ": ";
        keyed_ = true;
        key_ = name;
        return *this;
    }
    void Begin(char bracket)
    {
        // An object under a key is a step of the path; one in a list is none.
        const bool named = bracket == '{' && keyed_;
        if (named) path_.push_back(key_);
        Raw(std::string(1, bracket));
        open_.push_back({bracket, named, true});
    }
    void End()
    {
        const Open open = open_.back();
        open_.pop_back();
        if (!open.empty) out_ += "\n" + std::string(open_.size() * 2, ' ');
        out_ += open.bracket == '{' ? '}' : ']';
        if (open.named) path_.pop_back();
    }
    void Raw(const std::string& raw)
    {
        if (!keyed_) Separate();
        keyed_ = false;
        out_ += raw;
    }
    void String(const std::string& text) { Raw(Quoted(text)); }
    void Number(long long n) { Raw(std::to_string(n)); }
    void Bool(bool b) { Raw(b ? "true" : "false"); }
    // A null, and why; the reason is recorded only where the path names one value.
    void Empty(const std::string& reason, bool record = true)
    {
        const std::string name = key_;
        Raw("null");
        if (!record) return;
        std::string path;
        for (const std::string& p : path_) path += p + ".";
        reasons_.emplace_back(path + name, reason);
    }

    void Field(const std::string& name, const DetailText& t)
    {
        Key(name);
        if (t.known()) {
            String(t.value);
        } else {
            Empty(t.reason);
        }
    }
    void Field(const std::string& name, const DetailNumber& n)
    {
        Key(name);
        if (n.known()) {
            Number(n.value);
        } else {
            Empty(n.reason);
        }
    }
    void Field(const std::string& name, const DetailReal& r)
    {
        Key(name);
        if (r.known() && std::isfinite(r.value)) {
            Raw(Real(r.value));
        } else {
            Empty(r.known() ? std::string("not a number") : r.reason);
        }
    }

    const std::vector<std::pair<std::string, std::string>>& reasons() const { return reasons_; }
    std::string Text() const { return out_ + "\n"; }

private:
    struct Open {
        char bracket;
        bool named;  // opened under a key: one step of the path
        bool empty;  // nothing in it yet
    };

    void Separate()
    {
        if (open_.empty()) return;
        if (!open_.back().empty) out_ += ",";
        open_.back().empty = false;
        out_ += "\n" + std::string(open_.size() * 2, ' ');
    }

    std::string out_;
    std::vector<Open> open_;
    std::vector<std::string> path_;  // the keys of the objects open below the top one
    std::string key_;
    bool keyed_ = false;
    std::vector<std::pair<std::string, std::string>> reasons_;
};

constexpr char kNotReported[] = "not reported by this processor";

void FactsCache(FactsWriter& j, const CacheDetail& c)
{
    j.Begin('{');
    j.Key("level").Number(c.level);
    j.Key("type").String(c.type);
    // A cache's empty figures are said once per cache, not per list index.
    if (!c.reason.empty()) {
        for (const char* name :
             {"size_bytes", "fully_associative", "ways", "line_size", "shared_by", "instances"})
            j.Key(name).Empty(c.reason, false);
        j.Key("reason").String(c.reason);
        j.End();
        return;
    }
    j.Key("size_bytes").Number(c.sizeBytes);
    if (c.ways < 0) {
        j.Key("fully_associative").Empty(kNotReported, false);
        j.Key("ways").Empty(kNotReported, false);
    } else {
        j.Key("fully_associative").Bool(c.ways == 0);
        if (c.ways == 0) {
            j.Key("ways").Empty("fully associative", false);
        } else {
            j.Key("ways").Number(c.ways);
        }
    }
    if (c.lineSize > 0) {
        j.Key("line_size").Number(c.lineSize);
    } else {
        j.Key("line_size").Empty(kNotReported, false);
    }
    if (c.sharedBy < 0) {
        j.Key("shared_by").Empty(kNotReported, false);
        j.Key("instances").Empty(kNotReported, false);
    } else {
        j.Key("shared_by").Number(c.sharedBy);
        j.Key("instances").Number(c.instances);
    }
    j.End();
}

}  // namespace

std::string PrometheusLabelValue(const std::string& text)
{
    std::string out = "\"";
    for (char ch : Utf8(text)) {
        switch (ch) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += ch;
        }
    }
    return out + "\"";
}

std::string PrometheusText(const Details& d)
{
    const Identification& id = d.identification;
    Exposition out;
    const std::string info =
        Labels({Label("vendor", d.vendor), Label("name", KnownText(id.name)),
                Label("code_name", KnownText(id.codeName)), Label("family", KnownNumber(id.family)),
                Label("model", KnownNumber(id.model)), Label("stepping", KnownNumber(id.stepping)),
                Label("microcode", KnownText(Microcode(d)))});
    out.Gauge("kestrix_cpu_info",
              "The processor identified: vendor, name, code name, family, model, stepping and "
              "microcode revision (the running machine's only); always 1.",
              {{info, "1"}});
    for (const ClockRow& row : kClocks) out.Gauge(row.name, row.help, Hertz(id.*row.mhz));
    for (const ClockRow& row : kMultipliers) out.Gauge(row.name, row.help, Ratio(id.*row.mhz));
    for (const ReportedClockRow& row : kReportedClocks)
        out.Gauge(row.name, row.help, Hertz(d.*row.mhz));
    PrometheusCaches(d, out);
    const Topology& t = d.topology;
    out.Gauge("kestrix_cpu_logical_processors",
              "The logical processors the machine (or the dump) has.",
              Count(d.processorCount > 0, d.processorCount));
    out.Gauge("kestrix_cpu_packages", "The processor packages (sockets), from CPUID.",
              Count(t.known, t.packages));
    out.Gauge("kestrix_cpu_dies", "The dies over all packages, from CPUID.",
              Count(t.known, t.dies));
    out.Gauge("kestrix_cpu_cores", "The cores over all packages, from CPUID.",
              Count(t.known, t.cores));
    out.Gauge("kestrix_cpu_threads", "The hardware threads counted, from CPUID.",
              Count(t.known, t.threads));
    return out.Text();
}

std::string AnsibleFacts(const Details& d)
{
    const Identification& id = d.identification;
    FactsWriter j;
    j.Begin('{');
    j.Key("schema").Number(kAnsibleFactsSchema);
    j.Key("source").String(d.live ? "live" : "dump");
    j.Key("source_name").String(d.source);
    j.Key("processor").Number(d.selected);
    j.Field("vendor", DetailText{d.vendor, d.vendor.empty() ? kNotReported : ""});
    j.Field("signature", id.signature);
    j.Field("family", id.family);
    j.Field("model", id.model);
    j.Field("stepping", id.stepping);
    j.Field("name", id.name);
    j.Field("brand", DetailText{d.brand, d.brand.empty() ? kNotReported : ""});
    j.Field("code_name", id.codeName);
    j.Field("platform", id.platform);
    j.Field("process", id.process);
    j.Field("process_nm", id.processNm);
    j.Field("microcode", Microcode(d));
    j.Key("clocks").Begin('{');
    j.Field("current_mhz", id.clockMhz);
    j.Field("system_clock_mhz", id.systemClockMhz);
    j.Field("system_bus_mhz", id.systemBusMhz);
    j.Field("multiplier", id.multiplier);
    j.Field("original_clock_mhz", id.originalClockMhz);
    j.Field("original_system_clock_mhz", id.originalSystemClockMhz);
    j.Field("original_system_bus_mhz", id.originalSystemBusMhz);
    j.Field("original_multiplier", id.originalMultiplier);
    j.Field("base_mhz", d.baseMhz);
    j.Field("max_mhz", d.maximumMhz);
    j.Field("bus_mhz", d.busMhz);
    j.End();
    j.Key("logical_processors").Number(d.processorCount);
    j.Key("topology").Begin('{');
    const Topology& t = d.topology;
    const std::pair<const char*, int> counts[] = {{"packages", t.packages},
                                                  {"dies", t.dies},
                                                  {"cores", t.cores},
                                                  {"threads", t.threads},
                                                  {"threads_per_core", t.threadsPerCore}};
    for (const auto& [name, value] : counts) {
        if (t.known) {
            j.Key(name).Number(value);
        } else {
            j.Key(name).Empty(d.topologyReason);
        }
    }
    j.End();
    j.Key("caches").Begin('[');
    for (const CacheDetail& c : d.caches) FactsCache(j, c);
    j.End();
    if (d.caches.empty()) j.Key("caches_reason").String(d.cachesReason);
    j.Key("flags").Begin('[');
    for (const std::string& f : id.flags) j.String(f);
    j.End();
    j.Field("x86_64_level", d.x86_64Level);
    j.Field("hypervisor", d.hypervisor);
    // Every null above with its reason, by its path.
    const auto reasons = j.reasons();
    j.Key("empty").Begin('{');
    for (const auto& [path, reason] : reasons) j.Key(path).String(reason);
    j.End();
    j.End();
    return j.Text();
}
