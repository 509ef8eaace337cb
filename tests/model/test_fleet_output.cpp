// The fleet outputs made from hand-made details: Prometheus' text format (read back by the
// strict reader in support/prometheus_text.h; node_exporter reads it in tests/fleet) and the
// Ansible facts file.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "model/fleet_output.h"
#include "support/prometheus_text.h"

namespace {

using prometheus_text::Exposition;
using prometheus_text::ReadExposition;
using prometheus_text::Series;

// A Pentium 4 as the program identifies it from a dump: everything the dump tells.
Details Northwood()
{
    // Details is filled by hand, field by field, so every figure that PrometheusText and
    // AnsibleFacts print can be checked against a value this function set.
    Details d;
    d.selected = 0;
    d.source = "northwood.txt";
    d.vendor = "GenuineIntel";
    d.brand = "Intel(R) Pentium(R) 4 CPU 2.40GHz";
    d.processorCount = 1;
    Identification& id = d.identification;
    id.signature.value = "0x00000F29";
    id.family.value = 15;
    id.model.value = 2;
    id.stepping.value = 9;
    id.name.value = "Intel Pentium 4 HT";
    id.codeName.value = "Northwood";
    id.platform.value = "Socket 478";
    // These megahertz figures come back as hertz in the first test: 2394.52 becomes 2394520000 and
    // 199.54 becomes 199540000, compared exactly.
    id.clockMhz.value = 2394.52;
    id.systemClockMhz.value = 199.54;
    id.systemBusMhz.value = 798.18;
    id.multiplier.value = 12;
    id.originalClockMhz.value = 2400;
    id.originalSystemClockMhz.value = 200;
    id.originalSystemBusMhz.value = 800;
    id.originalMultiplier.value = 12;
    id.flags = {"MMX", "SSE", "SSE2", "HTT"};
    // These three carry a reason and no value. The second test expects their base, max and bus
    // clock metrics to be absent, and the facts test expects clocks.base_mhz to carry this
    // sentence.
    d.baseMhz.reason = d.maximumMhz.reason = d.busMhz.reason = "not reported by this processor";
    d.topology.known = true;
    // Topology is marked known with every count at 1, so the count metrics read 1. When the second
    // test resets it to Topology{}, those series disappear.
    d.topology.packages = d.topology.dies = d.topology.cores = d.topology.threads = 1;
    d.topology.threadsPerCore = 1;
    // Each cache row gives level, type, size, ways and line size, then two -1s and a reason. In
    // the hybrid test the sixth and seventh fields appear as the shared_by label and the
    // cache_instances value.
    d.caches = {{1, "data", 8192, 4, 64, -1, -1, ""}, {2, "unified", 524288, 8, 64, -1, -1, ""}};
    ProcessorDetail p;
    p.cpu = 0;
    p.read = true;
    // Microcode has only a reason here, so the info series carries an empty microcode label, and
    // the facts file gives null plus this sentence under its reasons.
    p.microcode.reason = "known only on the running machine, not in a dump";
    d.processors = {p};
    return d;
}

using Labels = std::map<std::string, std::string>;

TEST(PrometheusText, ReadsBackWithTheDumpsFigures)
{
    const Exposition e = ReadExposition(PrometheusText(Northwood()));
    ASSERT_TRUE(e.errors.empty()) << ::testing::PrintToString(e.errors);
    // The info metric must have exactly one series; its figures live in its labels.
    ASSERT_EQ(e.metrics.at("kestrix_cpu_info").size(), 1u);
    EXPECT_EQ(e.metrics.at("kestrix_cpu_info")[0].labels, (Labels{{"vendor", "GenuineIntel"},
                                                                  {"name", "Intel Pentium 4 HT"},
                                                                  {"code_name", "Northwood"},
                                                                  {"family", "15"},
                                                                  {"model", "2"},
                                                                  {"stepping", "9"},
                                                                  {"microcode", ""}}));
    // The info series always reads 1, because its information is carried entirely by its labels.
    EXPECT_EQ(e.Value("kestrix_cpu_info"), 1);
    // Megahertz as whole hertz; the multiplier as it is.
    EXPECT_EQ(e.Value("kestrix_cpu_clock_hertz"), 2394520000.0);
    EXPECT_EQ(e.Value("kestrix_cpu_original_clock_hertz"), 2400000000.0);
    EXPECT_EQ(e.Value("kestrix_cpu_system_clock_hertz"), 199540000.0);
    EXPECT_EQ(e.Value("kestrix_cpu_original_system_bus_hertz"), 800000000.0);
    EXPECT_EQ(e.Value("kestrix_cpu_multiplier"), 12);
    // Cache series are told apart by their labels. Value selects a series by the labels given, so
    // level 1 data and level 2 unified each resolve to a single series.
    EXPECT_EQ(e.Value("kestrix_cpu_cache_size_bytes", {{"level", "1"}, {"type", "data"}}), 8192);
    EXPECT_EQ(e.Value("kestrix_cpu_cache_size_bytes", {{"level", "2"}, {"type", "unified"}}),
              524288);
    EXPECT_EQ(e.Value("kestrix_cpu_cache_ways", {{"level", "2"}}), 8);
    EXPECT_EQ(e.Value("kestrix_cpu_cache_line_size_bytes", {{"level", "1"}}), 64);
    for (const char* count : {"kestrix_cpu_packages", "kestrix_cpu_cores", "kestrix_cpu_threads",
                              "kestrix_cpu_logical_processors"})
        EXPECT_EQ(e.Value(count), 1) << count;
}

// A value that is empty (0 or -1 with a reason) must drop its series rather than be printed as 0,
// which would read as a real measurement.
TEST(PrometheusText, EmptyValuesAreLeftOutNeverZero)
{
    Details d = Northwood();
    Identification& id = d.identification;
    // A zero value paired with a reason is how these fields mark themselves empty.
    id.clockMhz = DetailReal{0, "not measured"};
    id.multiplier = DetailReal{0, "the registers could not be read"};
    id.systemBusMhz = DetailReal{0, "not reported by this processor"};
    // The family is emptied by -1, but the info series keeps the label as an empty string, as the
    // checks below show, rather than losing the label.
    id.family = DetailNumber{-1, "not reported by this processor"};
    id.codeName = DetailText{"", "not known for this model"};
    d.topology = Topology{};
    d.topologyReason = "the processors could not be read";
    // This level 3 row has size 0 and a reason, so it must produce no series at all. That is why
    // cache_size_bytes keeps only the first two rows.
    d.caches.push_back({3, "unified", 0, -1, 0, -1, -1, "not reported by this processor"});
    // Ways of 0 marks a fully associative cache: the level 1 size series stays, but no ways series
    // is written for it.
    d.caches[0].ways = 0;  // fully associative: no number of ways to give

    const std::string text = PrometheusText(d);
    const Exposition e = ReadExposition(text);
    ASSERT_TRUE(e.errors.empty()) << ::testing::PrintToString(e.errors);
    // leaf 0x16's clocks were never there; the ones emptied above are gone with them.
    for (const char* gone :
         {"kestrix_cpu_clock_hertz", "kestrix_cpu_multiplier", "kestrix_cpu_system_bus_hertz",
          "kestrix_cpu_base_clock_hertz", "kestrix_cpu_max_clock_hertz",
          "kestrix_cpu_bus_clock_hertz", "kestrix_cpu_packages", "kestrix_cpu_dies",
          "kestrix_cpu_cores", "kestrix_cpu_threads"}) {
        EXPECT_EQ(e.metrics.count(gone), 0u) << gone;
        // The raw text is searched too. A metric name followed by a space also matches its # HELP
        // and # TYPE lines, so those lines must be gone as well, not only the samples.
        EXPECT_EQ(text.find(std::string(gone) + " "), std::string::npos) << gone;
    }
    // Only the current clock was emptied, so the original clock's series still appears.
    EXPECT_EQ(e.Value("kestrix_cpu_original_clock_hertz"), 2400000000.0);
    const Labels& info = e.metrics.at("kestrix_cpu_info")[0].labels;
    EXPECT_EQ(info.at("family"), "");
    EXPECT_EQ(info.at("code_name"), "");
    // Emptied labels are kept with empty values, so the info series has the same seven labels as
    // in the first test.
    EXPECT_EQ(info.size(), 7u);
    // The empty level 3 has no series; the fully associative level 1 has no ways.
    EXPECT_EQ(e.metrics.at("kestrix_cpu_cache_size_bytes").size(), 2u);
    // Value returns NaN when no series matches the labels, which is how the missing ways series
    // for level 1 is detected.
    EXPECT_TRUE(std::isnan(e.Value("kestrix_cpu_cache_ways", {{"level", "1"}})));
    EXPECT_EQ(e.Value("kestrix_cpu_cache_ways", {{"level", "2"}}), 8);
    // Every series that remains must be positive, which shows that no zero was written in place of
    // an empty value.
    for (const auto& [name, series] : e.metrics)
        for (const Series& s : series) EXPECT_GT(s.value, 0) << name;
}

// Backslash, double quote and newline are escaped, and a tab passes through unchanged. Bytes that
// are not valid UTF-8 become U+FFFD, with one per byte for the overlong form and one for the whole
// surrogate sequence.
TEST(PrometheusText, LabelValuesAreEscaped)
{
    struct Row {
        const char* in;
        const char* out;
    };
    // clang-format off
    const Row rows[] = {
        {"Intel Pentium 4",       "\"Intel Pentium 4\""},
        {"C:\\cpu",               "\"C:\\\\cpu\""},
        {"the \"fast\" one",      "\"the \\\"fast\\\" one\""},
        {"two\nlines",            "\"two\\nlines\""},
        {"\\\"\n",                "\"\\\\\\\"\\n\""},
        {"tab\tstays",            "\"tab\tstays\""},
        {"",                      "\"\""},
        {"VIA C3 \xC2\xB5",       "\"VIA C3 \xC2\xB5\""},           // UTF-8 kept
        {"bad \xFF byte",         "\"bad \xEF\xBF\xBD byte\""},     // no UTF-8: U+FFFD
        {"cut \xE2\x84",          "\"cut \xEF\xBF\xBD\""},          // a sequence cut short
        {"long \xC0\xAF",         "\"long \xEF\xBF\xBD\xEF\xBF\xBD\""},  // an overlong form
        {"half \xED\xA0\x80 x",   "\"half \xEF\xBF\xBD x\""},   // a surrogate, one U+FFFD
    };
    // clang-format on
    for (const Row& r : rows) EXPECT_EQ(PrometheusLabelValue(r.in), r.out) << r.in;

    // The same escaping is run through a whole exposition: the strict reader must unescape the
    // labels back to exactly the original strings.
    Details d = Northwood();
    d.vendor = "Genuine\"Intel\"";
    d.identification.name.value = "back\\slash\nand line";
    const Exposition e = ReadExposition(PrometheusText(d));
    ASSERT_TRUE(e.errors.empty()) << ::testing::PrintToString(e.errors);
    const Labels& info = e.metrics.at("kestrix_cpu_info")[0].labels;
    EXPECT_EQ(info.at("vendor"), "Genuine\"Intel\"");
    EXPECT_EQ(info.at("name"), "back\\slash\nand line");
}

// The microcode label comes from processors[selected], not from the first processor. With selected
// at 1 the label must read 0x2a, not 0x1f.
TEST(PrometheusText, MicrocodeIsTheSelectedProcessors)
{
    Details d = Northwood();
    d.live = true;
    d.selected = 1;
    // Resizing keeps Northwood's processor 0 and adds a default processor at index 1; both are
    // then given their own microcode.
    d.processors.resize(2);
    d.processors[0].cpu = 0;
    d.processors[0].microcode = DetailText{"0x1f", ""};
    d.processors[1].cpu = 1;
    d.processors[1].microcode = DetailText{"0x2a", ""};
    const Exposition e = ReadExposition(PrometheusText(d));
    ASSERT_TRUE(e.errors.empty()) << ::testing::PrintToString(e.errors);
    EXPECT_EQ(e.metrics.at("kestrix_cpu_info")[0].labels.at("microcode"), "0x2a");
}

TEST(PrometheusText, HybridCachesOfOneLevelStayApart)
{
    Details d = Northwood();
    // Performance cores' level 2 (shared by two threads), efficient cores' (by four),
    // and one more alike in level, type and sharing, which no series may repeat.
    d.caches = {{2, "unified", 1310720, 10, 64, 2, 8, ""},
                {2, "unified", 2097152, 16, 64, 4, 2, ""},
                {2, "unified", 4194304, 16, 64, 4, 1, ""}};
    const std::string text = PrometheusText(d);
    const Exposition e = ReadExposition(text);
    ASSERT_TRUE(e.errors.empty()) << ::testing::PrintToString(e.errors);
    EXPECT_EQ(e.Value("kestrix_cpu_cache_size_bytes", {{"shared_by", "2"}}), 1310720);
    EXPECT_EQ(e.Value("kestrix_cpu_cache_size_bytes", {{"shared_by", "4"}}), 2097152);
    // The seventh field of the first row, 8, becomes the instance count of the cache that is
    // shared by two.
    EXPECT_EQ(e.Value("kestrix_cpu_cache_instances", {{"shared_by", "2"}}), 8);
    EXPECT_EQ(e.metrics.at("kestrix_cpu_cache_size_bytes").size(), 2u);
    EXPECT_NE(text.find("# kestrix_cpu_cache_*: another level 2 unified cache of 4194304 bytes"),
              std::string::npos);
}

// Plain substrings of the facts file: Ansible itself reads it in tests/fleet.
TEST(AnsibleFacts, NamedValuesWithNullsAndTheirReasons)
{
    Details d = Northwood();
    // The name holds a quote, a newline and a byte that is not UTF-8. The facts file must escape
    // the first two in JSON and replace the byte with U+FFFD.
    d.identification.name.value = "the \"fast\" one\n\xFF";
    d.identification.clockMhz = DetailReal{0, "not measured"};
    // Ways of 0 on the level 2 row must produce "fully_associative": true and "ways": null.
    d.caches[1].ways = 0;
    const std::string facts = AnsibleFacts(d);
    // Each expected substring begins with a newline and its indentation, which pins its depth: two
    // spaces at the top level, four inside objects such as clocks, and six inside a cache entry.
    for (const char* expected : {
             "\n  \"schema\": 1,\n",
             "\n  \"vendor\": \"GenuineIntel\",\n",
             "\n  \"family\": 15,\n",
             "\n  \"model\": 2,\n",
             "\n  \"stepping\": 9,\n",
             "\n  \"name\": \"the \\\"fast\\\" one\\n\xEF\xBF\xBD\",\n",
             "\n  \"microcode\": null,\n",
             "\n    \"current_mhz\": null,\n",
             "\n    \"original_clock_mhz\": 2400,\n",
             "\n    \"multiplier\": 12,\n",
             "\n    \"packages\": 1,\n",
             "\n      \"size_bytes\": 524288,\n",
             "\n      \"fully_associative\": true,\n",
             "\n      \"ways\": null,\n",
             "\n    \"HTT\"\n",
             "\n    \"microcode\": \"known only on the running machine, not in a dump\",\n",
             "\n    \"clocks.current_mhz\": \"not measured\",\n",
             "\n    \"clocks.base_mhz\": \"not reported by this processor\",\n",
         })
        EXPECT_NE(facts.find(expected), std::string::npos) << expected << "\nin\n" << facts;
    EXPECT_EQ(facts.front(), '{');
    EXPECT_EQ(facts.substr(facts.size() - 2), "}\n");
    // A list member's nulls are said by the member, not by a path into the list.
    EXPECT_EQ(facts.find("\"caches."), std::string::npos);
}

TEST(AnsibleFacts, UnknownTopologyIsNullWithItsReason)
{
    Details d = Northwood();
    // Resetting topology clears its known flag and counts, so each count must become null, with
    // the topology reason repeated under keys such as topology.cores.
    d.topology = Topology{};
    d.topologyReason = "the processors could not be read";
    d.caches.clear();
    d.cachesReason = "not reported by this processor";
    const std::string facts = AnsibleFacts(d);
    EXPECT_NE(facts.find("\n    \"cores\": null,\n"), std::string::npos) << facts;
    EXPECT_NE(facts.find("\n    \"topology.cores\": \"the processors could not be read\",\n"),
              std::string::npos)
        << facts;
    // An empty cache list is written as [] and followed directly by its reason at the top level.
    EXPECT_NE(facts.find("\n  \"caches\": [],\n  \"caches_reason\": \"not reported by this "
                         "processor\",\n"),
              std::string::npos)
        << facts;
}

}  // namespace
