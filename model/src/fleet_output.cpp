// The fleet outputs of corvane-query: Prometheus' text format and Ansible's local facts.
#include "model/fleet_output.h"

#include "json_writer.h"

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

// A real value counts only when it is known, finite and above zero; anything else gives no sample.
bool Usable(const DetailReal& r)
{
    return r.known() && std::isfinite(r.value) && r.value > 0;
}

const ProcessorDetail* SelectedProcessor(const Details& d)
{
    // Finds the selected cpu by number; returns null when no processor read has it.
    for (const ProcessorDetail& p : d.processors)
        if (p.cpu == d.selected) return &p;
    return nullptr;
}

// The microcode revision of the selected processor (known on the live machine only).
DetailText Microcode(const Details& d)
{
    const ProcessorDetail* p = SelectedProcessor(d);
    // The reason stands in for the revision so the output shows why it is empty.
    if (!p) return DetailText{"", "the selected processor was not read"};
    return p->microcode;
}

// ---- Prometheus ---------------------------------------------------------------------

struct Sample {
    std::string labels;  // `name="value",...` without braces; empty: none
    std::string value;
};

// Accumulates Prometheus text exposition: each Gauge call appends its HELP and TYPE lines, then
// one line per sample.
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
            // An unlabelled sample is written bare, e.g. kestrix_cpu_packages 2, and a labelled
            // one as name{level="1"} value.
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
    // Joins with commas and no leading comma: {a, b} gives a,b.
    for (const std::string& l : labels) out += (out.empty() ? "" : ",") + l;
    return out;
}

std::string KnownText(const DetailText& t)
{
    // Unknown text becomes an empty label value, so the label is still present.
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
    // Rounded to whole hertz: 3400.5 MHz gives 3400500000.
    return {{"", std::to_string(std::llround(mhz.value * 1e6))}};
}

std::vector<Sample> Hertz(const DetailNumber& mhz)
{
    // Whole megahertz need no rounding; zero or negative gives no sample.
    if (!mhz.known() || mhz.value <= 0) return {};
    return {{"", std::to_string(mhz.value * 1000000)}};
}

std::vector<Sample> Ratio(const DetailReal& r)
{
    if (!Usable(r)) return {};
    return {{"", JsonReal(r.value)}};
}

std::vector<Sample> Count(bool known, long long n)
{
    // Unknown or negative counts leave the gauge out.
    if (!known || n < 0) return {};
    return {{"", std::to_string(n)}};
}

// clang-format off
struct ClockRow {
    const char* name;
    const char* help;
    // A member pointer lets one loop emit every row of the table.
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
    // Reported clocks come from Details rather than Identification and hold whole megahertz.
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
    // Series already written, keyed by level, type and sharedBy, the same triple the labels carry.
    std::set<std::tuple<int, std::string, int>> taken;
    for (const CacheDetail& c : d.caches) {
        // Caches with a reason or no size get no series.
        if (!c.reason.empty() || c.sizeBytes <= 0) continue;
        // Two kinds of one level and type (a hybrid processor's) differ in how many
        // processors share one; a third alike would repeat a series and fail the scrape.
        if (!taken.insert({c.level, c.type, c.sharedBy}).second) {
            // A duplicate is still named in a comment line rather than dropped silently.
            out.Comment("kestrix_cpu_cache_*: another level " + std::to_string(c.level) + " " +
                        ValidUtf8(c.type) + " cache of " + std::to_string(c.sizeBytes) +
                        " bytes is left out: its labels are those of one above");
            continue;
        }
        const std::string labels =
            Labels({Label("level", std::to_string(c.level)), Label("type", c.type),
                    Label("shared_by", c.sharedBy < 0 ? "" : std::to_string(c.sharedBy))});
        sizes.push_back({labels, std::to_string(c.sizeBytes)});
        if (c.ways > 0) ways.push_back({labels, std::to_string(c.ways)});
        if (c.lineSize > 0) lines.push_back({labels, std::to_string(c.lineSize)});
        // Instances are sent only when sharedBy is known too, so they always sit beside a filled
        // shared_by label.
        if (c.sharedBy >= 0 && c.instances >= 0)
            instances.push_back({labels, std::to_string(c.instances)});
    }
    // Gauge skips a vector that stayed empty, so a machine with no usable caches gets no cache
    // lines.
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

constexpr char kNotReported[] = "not reported by this processor";

}  // namespace

// Escapes backslash, double quote and newline after ValidUtf8 and wraps the result in quotes: the
// text a"b becomes "a\"b".
std::string PrometheusLabelValue(const std::string& text)
{
    std::string out = "\"";
    for (char ch : ValidUtf8(text)) {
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
    // Unknown identification fields become empty label values, so the info series always carries
    // all seven labels.
    const std::string info =
        Labels({Label("vendor", d.vendor), Label("name", KnownText(id.name)),
                Label("code_name", KnownText(id.codeName)), Label("family", KnownNumber(id.family)),
                Label("model", KnownNumber(id.model)), Label("stepping", KnownNumber(id.stepping)),
                Label("microcode", KnownText(Microcode(d)))});
    // An info-style gauge: the labels carry the data and the value is the constant 1.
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
    // ByPath makes the writer collect each null's reason keyed by its path, read back near the
    // end.
    JsonWriter j(JsonWriter::Reasons::ByPath);
    j.Begin('{');
    j.Key("schema").Number(kAnsibleFactsSchema);
    j.Key("source").String(d.live ? "live" : "dump");
    j.Key("source_name").String(d.source);
    j.Key("processor").Number(d.selected);
    // An empty vendor is passed with kNotReported as its reason.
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
    WriteClocks(j, d);
    j.Key("logical_processors").Number(d.processorCount);
    j.Key("topology").Begin('{');
    const Topology& t = d.topology;
    const std::pair<const char*, int> counts[] = {{"packages", t.packages},
                                                  {"dies", t.dies},
                                                  {"cores", t.cores},
                                                  {"threads", t.threads},
                                                  {"threads_per_core", t.threadsPerCore}};
    for (const auto& [name, value] : counts) {
        // Each topology key is a number when the topology is known, otherwise null with the shared
        // topologyReason.
        if (t.known) {
            j.Key(name).Number(value);
        } else {
            j.NullWithReason(name, d.topologyReason);
        }
    }
    j.End();
    j.Key("caches").Begin('[');
    for (const CacheDetail& c : d.caches) WriteCache(j, c);
    j.End();
    // caches_reason appears only when the list is empty.
    if (d.caches.empty()) j.Key("caches_reason").String(d.cachesReason);
    j.Key("flags").Begin('[');
    for (const std::string& f : id.flags) j.String(f);
    j.End();
    j.Field("x86_64_level", d.x86_64Level);
    j.Field("hypervisor", d.hypervisor);
    // Every null above with its reason, by its path.
    const auto reasons = j.reasonsByPath();
    j.Key("empty").Begin('{');
    for (const auto& [path, reason] : reasons) j.Key(path).String(reason);
    j.End();
    // Closes the top-level object opened at the start.
    j.End();
    return j.Text();
}
