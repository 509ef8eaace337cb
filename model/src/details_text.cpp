/*
 * Turns a filled Details into two reports: an aligned plain-text page and a JSON document. Text
 * lines go through Line, so every value sits in a column after a 20-character label, and every
 * empty value prints as a dash with its reason. ProcessorTable lays out one row per logical
 * processor. It sizes each column to its widest cell and gathers the empty cells into footnotes
 * grouped by column and reason. DetailsJson and JsonProcessor write the same facts with
 * JsonWriter, using null plus a reason where the text shows a dash. Every Begin there is closed by
 * a matching End.
 */
#include "model/details_text.h"

#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "json_writer.h"
#include "platform/clock.h"
#include "platform/cpu_dump.h"
#include "platform/real_port.h"
#include "platform/replay_port.h"

namespace {

// ---- text ---------------------------------------------------------------------------

constexpr int kLabelWidth = 20;

// The indent counts toward kLabelWidth. A label longer than the width is not cut; it pushes the
// colon right. Example: Line("Dies", "2", 2) gives "  Dies" padded to 20 columns, then ": 2\n".
std::string Line(const std::string& label, const std::string& value, int indent = 0)
{
    std::string line(static_cast<size_t>(indent), ' ');
    line += label;
    if (line.size() < kLabelWidth) line.resize(kLabelWidth, ' ');
    return line + ": " + value + "\n";
}

// The one form every empty value takes in the text report, so a dash with a parenthesised reason
// always means "no value".
std::string Empty(const std::string& reason)
{
    return "- (" + reason + ")";
}

// The unit is appended without a space, so callers pass it with its leading space (" MHz").
std::string Shown(const DetailNumber& n, const char* unit = "")
{
    return n.known() ? std::to_string(n.value) + unit : Empty(n.reason);
}

std::string Shown(const DetailText& t)
{
    return t.known() ? t.value : Empty(t.reason);
}

// Uses the largest unit that divides the size exactly. Example: 32768 gives "32 KB", and 1572864
// gives "1536 KB" because it is not a whole number of MB. A size of 0 prints "0 MB".
std::string SizeText(long long bytes)
{
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
    if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::string CacheName(const CacheDetail& c)
{
    return "L" + std::to_string(c.level) + " " + c.type;
}

// A cache with a reason shows only that reason. Otherwise ways 0 means fully associative and
// negative ways means unreported. A line size of 0 or less is unreported. A negative sharedBy also
// hides the instance count.
std::string CacheText(const CacheDetail& c)
{
    if (!c.reason.empty()) return Empty(c.reason);
    std::string text = SizeText(c.sizeBytes) + ", ";
    text += c.ways == 0  ? std::string("fully associative")
            : c.ways < 0 ? "ways " + Empty("not reported by this processor")
                         : std::to_string(c.ways) + "-way";
    text += c.lineSize > 0 ? ", " + std::to_string(c.lineSize) + "-byte lines, "
                           : ", lines " + Empty("not reported by this processor") + ", ";
    if (c.sharedBy < 0) {
        text += "shared by " + Empty("not reported by this processor");
    } else {
        text += "shared by " + std::to_string(c.sharedBy) +
                (c.sharedBy == 1 ? " logical processor" : " logical processors");
        text += ", " + std::to_string(c.instances) + " in all";
    }
    return text;
}

// Words wrapped to lines below `width`, continued under the value column.
std::string Wrapped(const std::string& label, const std::vector<std::string>& words)
{
    // An empty list still prints its label, with "none" as the value.
    if (words.empty()) return Line(label, "none");
    std::string text;
    std::string line;
    bool first = true;
    for (const std::string& w : words) {
        // A word starts a new line when the value column (22), the line so far, a space and the
        // word would pass 100 characters. A word longer than that still goes out whole on its own
        // line. Only the first output line carries the label; the rest are indented 22 spaces.
        if (!line.empty() && kLabelWidth + 2 + line.size() + 1 + w.size() > 100) {
            text += first ? Line(label, line) : std::string(kLabelWidth + 2, ' ') + line + "\n";
            first = false;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + w;
    }
    text += first ? Line(label, line) : std::string(kLabelWidth + 2, ' ') + line + "\n";
    return text;
}

// Text that is already at least width long comes back unchanged, so an oversized cell widens the
// line rather than being cut.
std::string Padded(const std::string& text, size_t width, bool right)
{
    if (text.size() >= width) return text;
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text : text + pad;
}

// "0-3, 8, 10-11"
std::string Ranges(const std::vector<int>& cpus)
{
    std::string text;
    for (size_t i = 0; i < cpus.size();) {
        size_t j = i;
        while (j + 1 < cpus.size() && cpus[j + 1] == cpus[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += std::to_string(cpus[i]);
        if (j > i) text += "-" + std::to_string(cpus[j]);
        i = j + 1;
    }
    return text;
}

// Lowercase and unpadded, for example "0x1a".
std::string HexId(uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", id);
    return text;
}

// Builds one row per processor, then sizes each column to the longer of its heading and its widest
// cell. It prints heading and rows, then one footnote for each column and reason pair that left
// cells empty. Each row must have exactly as many cells as columns, eleven, because widths[i] and
// columns[i] are indexed by cell position.
std::string ProcessorTable(const Details& d)
{
    struct Column {
        const char* heading;
        bool right;
    };
    const std::vector<Column> columns = {
        {"CPU", true},        {"State", false},      {"APIC id", true},        {"Package", true},
        {"Die", true},        {"Core", true},        {"Thread", true},         {"Type", false},
        {"Microcode", false}, {"Current MHz", true}, {"Effective MHz", false},
    };
    // Empty cells: column -> reason -> processors.
    std::map<std::string, std::map<std::string, std::vector<int>>> empties;
    std::vector<std::vector<std::string>> rows;
    for (const ProcessorDetail& p : d.processors) {
        std::vector<std::string> row;
        // An empty cell shows "-" and records this processor under its column and reason, so the
        // reason is stated once in a footnote instead of in every cell.
        const auto cell = [&](const char* column, bool known, const std::string& value,
                              const std::string& reason) {
            if (known) {
                row.push_back(value);
            } else {
                row.push_back("-");
                empties[column][reason].push_back(p.cpu);
            }
        };
        row.push_back(std::to_string(p.cpu));
        cell("State", p.online.known(), p.online.value, p.online.reason);
        const bool ids = p.read;
        // The five id columns share one footnote under a combined label. Only the APIC id cell
        // records it, and the other four are plain dashes, so an unread processor is listed once.
        cell("APIC id, package, die, core, thread", ids, HexId(p.apicId), p.unreadReason);
        row.push_back(ids ? std::to_string(p.package) : "-");
        row.push_back(ids ? std::to_string(p.die) : "-");
        row.push_back(ids ? std::to_string(p.core) : "-");
        row.push_back(ids ? std::to_string(p.thread) : "-");
        const bool typed = p.coreType != CoreType::None;
        // An unread processor's own reason comes first, then the system-wide core-type reason,
        // else "not reported by this processor".
        cell("Type", typed, CoreTypeName(p.coreType),
             !ids                        ? p.unreadReason
             : d.coreTypesReason.empty() ? "not reported by this processor"
                                         : d.coreTypesReason);
        cell("Microcode", p.microcode.known(), p.microcode.value, p.microcode.reason);
        cell("Current MHz", p.currentMhz.known(), std::to_string(p.currentMhz.value),
             p.currentMhz.reason);
        cell("Effective MHz", p.effectiveMhz.known(),
             std::to_string(p.effectiveMhz.value) + " (" + p.effectiveMethod + ")",
             p.effectiveMhz.reason);
        rows.push_back(std::move(row));
    }
    std::vector<size_t> widths;
    widths.reserve(columns.size());
    for (const Column& c : columns) widths.push_back(std::string(c.heading).size());
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());

    std::string text = "Processors\n";
    const auto emit = [&](const std::vector<std::string>& cells) {
        std::string line = " ";
        for (size_t i = 0; i < cells.size(); ++i)
            line += " " + Padded(cells[i], widths[i], columns[i].right);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    };
    std::vector<std::string> headings;
    headings.reserve(columns.size());
    for (const Column& c : columns) headings.emplace_back(c.heading);
    emit(headings);
    for (const auto& row : rows) emit(row);
    // Footnotes come out in std::map order, by column name and then by reason, not in table order.
    for (const auto& [column, reasons] : empties) {
        for (const auto& [reason, cpus] : reasons) {
            // "every processor" is chosen by count alone, which holds because each processor
            // records at most one cell per column.
            const bool all = cpus.size() == d.processors.size();
            text += "  " + column + " of " +
                    (all ? std::string("every processor") : "processor " + Ranges(cpus)) + ": " +
                    Empty(reason) + "\n";
        }
    }
    return text;
}

// An unread processor gets a read_reason, and each id field is written as null with that reason
// instead of a number. online becomes true only for the exact text "online".
void JsonProcessor(JsonWriter& j, const Details& d, const ProcessorDetail& p)
{
    j.Begin('{');
    j.Key("cpu").Number(p.cpu);
    j.Key("read").Bool(p.read);
    if (!p.read) j.Key("read_reason").String(p.unreadReason);
    if (p.read) {
        j.Key("apic_id").Number(p.apicId);
        j.Key("package").Number(p.package);
        j.Key("die").Number(p.die);
        j.Key("core").Number(p.core);
        j.Key("thread").Number(p.thread);
    } else {
        for (const char* name : {"apic_id", "package", "die", "core", "thread"})
            j.NullWithReason(name, p.unreadReason);
    }
    if (p.coreType != CoreType::None) {
        j.Key("core_type").String(CoreTypeName(p.coreType));
    } else {
        j.NullWithReason("core_type", !p.read                     ? p.unreadReason
                                      : d.coreTypesReason.empty() ? "not reported by this processor"
                                                                  : d.coreTypesReason);
    }
    if (p.online.known()) {
        j.Key("online").Bool(p.online.value == "online");
    } else {
        j.NullWithReason("online", p.online.reason);
    }
    j.Field("microcode", p.microcode);
    j.Field("current_mhz", p.currentMhz);
    j.Field("effective_mhz", p.effectiveMhz);
    if (p.effectiveMhz.known()) {
        j.Key("effective_method").String(p.effectiveMethod);
    } else {
        j.NullWithReason("effective_method", p.effectiveMhz.reason);
    }
    j.End();
}

}  // namespace

// Writes the sections in a fixed order and ends with the processor table. Each value prints either
// as text or as an empty value with its reason.
std::string DetailsText(const Details& d)
{
    std::string text = "Details\n";
    text += Line("Source", d.source);
    text += Line("Vendor", d.vendor.empty() ? Empty("not reported by this processor") : d.vendor);
    text += Line("Name", d.brand.empty() ? Empty("not reported by this processor") : d.brand);
    text += Line("Logical processors", std::to_string(d.processorCount));
    text += "\nTopology\n";
    const Topology& t = d.topology;
    if (t.known) {
        text += Line("Packages", std::to_string(t.packages), 2);
        text += Line("Dies", std::to_string(t.dies), 2);
        text += Line("Cores", std::to_string(t.cores), 2);
        text += Line("Threads", std::to_string(t.threads), 2);
        text += Line("Threads per core", std::to_string(t.threadsPerCore), 2);
        text += Line("From", t.source, 2);
        // Threads counts processors read with a distinct APIC id. It falls below the processor
        // count when some processors were unread or repeated an earlier APIC id.
        if (t.threads < d.processorCount)
            text += Line("Counted over",
                         std::to_string(t.threads) + " of " + std::to_string(d.processorCount) +
                             " processors",
                         2);
    } else {
        text += Line("Packages, cores", Empty(d.topologyReason), 2);
    }
    text += Line("Kernel (sysfs)",
                 d.sysfsTopology.known()
                     ? d.sysfsTopology.value + (d.sysfsAgrees ? " (agrees)" : " (differs)")
                     : Empty(d.sysfsTopology.reason),
                 2);
    text += "\n";
    text += Line("Core types", d.coreTypesReason.empty()
                                   ? std::to_string(d.performanceCores) + " performance, " +
                                         std::to_string(d.efficientCores) + " efficient"
                                   : Empty(d.coreTypesReason));
    text += Line("x86-64 level", d.x86_64Level.known()
                                     ? "x86-64-v" + std::to_string(d.x86_64Level.value)
                                     : Empty(d.x86_64Level.reason));
    text += Wrapped("Extensions", d.extensions);
    text += "\nCaches\n";
    // With no caches only the reason prints. Otherwise each cache gets its own line.
    if (d.caches.empty()) text += Line("Caches", Empty(d.cachesReason), 2);
    for (const CacheDetail& c : d.caches) text += Line(CacheName(c), CacheText(c), 2);
    text += "\n";
    text += Line("Hypervisor", Shown(d.hypervisor));
    text += Line("Base frequency", Shown(d.baseMhz, " MHz"));
    text += Line("Maximum frequency", Shown(d.maximumMhz, " MHz"));
    text += Line("Bus frequency", Shown(d.busMhz, " MHz"));
    text += Line("Invariant TSC", Shown(d.invariantTsc));
    text += "\nVulnerabilities\n";
    // A vulnerabilities reason is printed, but any listed vulnerabilities still follow it, unlike
    // the JSON, which writes one or the other.
    if (!d.vulnerabilitiesReason.empty()) {
        text += Line("Vulnerabilities", Empty(d.vulnerabilitiesReason), 2);
    }
    for (const Vulnerability& v : d.vulnerabilities) text += Line(v.name, v.status, 2);
    if (!d.emptyValues.empty()) {
        text += "\nEmpty values\n";
        for (const Details::EmptyValue& v : d.emptyValues) text += Line(v.label, v.reason, 2);
    }
    text += "\n" + ProcessorTable(d);
    return text;
}

// Each Begin opened here is closed by an End in reverse order. The last End closes the root object
// before Text is taken.
std::string DetailsJson(const Details& d)
{
    JsonWriter j;
    j.Begin('{');
    j.Key("schema").Number(kDetailsJsonSchema);
    j.Key("source").Begin('{');
    j.Key("kind").String(d.live ? "live" : "dump");
    j.Key("name").String(d.source);
    j.End();
    j.Field("vendor",
            DetailText{d.vendor, d.vendor.empty() ? "not reported by this processor" : ""});
    const Identification& id = d.identification;
    j.Key("processor").Number(d.selected);
    j.Field("signature", id.signature);
    j.Field("family", id.family);
    j.Field("model", id.model);
    j.Field("stepping", id.stepping);
    j.Field("name", id.name);
    j.Field("brand", DetailText{d.brand, d.brand.empty() ? "not reported by this processor" : ""});
    j.Field("code_name", id.codeName);
    j.Field("platform", id.platform);
    j.Field("process", id.process);
    j.Field("process_nm", id.processNm);
    WriteClocks(j, d);
    j.Key("flags").Begin('[');
    for (const std::string& f : id.flags) j.String(f);
    j.End();
    j.Key("logical_processors").Number(d.processorCount);
    if (d.topology.known) {
        const Topology& t = d.topology;
        j.Key("topology").Begin('{');
        j.Key("packages").Number(t.packages);
        j.Key("dies").Number(t.dies);
        j.Key("cores").Number(t.cores);
        j.Key("threads").Number(t.threads);
        j.Key("threads_per_core").Number(t.threadsPerCore);
        j.Key("from").String(t.source);
        j.End();
    } else {
        j.NullWithReason("topology", d.topologyReason);
    }
    j.Field("sysfs_topology", d.sysfsTopology);
    if (d.sysfsTopology.known()) {
        j.Key("sysfs_agrees").Bool(d.sysfsAgrees);
    } else {
        j.NullWithReason("sysfs_agrees", d.sysfsTopology.reason);
    }
    if (d.coreTypesReason.empty()) {
        j.Key("core_types").Begin('{');
        j.Key("performance").Number(d.performanceCores);
        j.Key("efficient").Number(d.efficientCores);
        j.End();
    } else {
        j.NullWithReason("core_types", d.coreTypesReason);
    }
    j.Field("x86_64_level", d.x86_64Level);
    j.Key("extensions").Begin('[');
    for (const std::string& e : d.extensions) j.String(e);
    j.End();
    j.Key("caches").Begin('[');
    for (const CacheDetail& c : d.caches) WriteCache(j, c);
    j.End();
    // caches is always an array, possibly empty. caches_reason is written only when it is empty.
    if (d.caches.empty()) j.Key("caches_reason").String(d.cachesReason);
    j.Key("hypervisor_present").Bool(d.hypervisorPresent);
    j.Field("hypervisor", d.hypervisor);
    if (d.invariantTsc.known()) {
        // invariant_tsc is true only for the exact text "yes". Any other known text writes false.
        j.Key("invariant_tsc").Bool(d.invariantTsc.value == "yes");
    } else {
        j.NullWithReason("invariant_tsc", d.invariantTsc.reason);
    }
    // The list is written only when there is no reason. Otherwise the key becomes null with the
    // reason, so a list found despite a reason is left out of the JSON.
    if (d.vulnerabilitiesReason.empty()) {
        j.Key("vulnerabilities").Begin('[');
        for (const Vulnerability& v : d.vulnerabilities) {
            j.Begin('{');
            j.Key("name").String(v.name);
            j.Key("status").String(v.status);
            j.End();
        }
        j.End();
    } else {
        j.NullWithReason("vulnerabilities", d.vulnerabilitiesReason);
    }
    j.Key("processors").Begin('[');
    for (const ProcessorDetail& p : d.processors) JsonProcessor(j, d, p);
    j.End();
    // The main window's empty values: each key with the reason it is empty.
    j.Key("empty_values").Begin('{');
    for (const Details::EmptyValue& v : d.emptyValues) j.Key(v.key).String(v.reason);
    j.End();
    j.End();
    return j.Text();
}
