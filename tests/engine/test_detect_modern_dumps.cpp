// The shared dumps of real processors: the processors of the old tables come out
// exactly as they did before the tables of current processors existed, and the two
// current processors get the code name and caches the `cpuid` tool reports for them.
// Skips when the dumps folder is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/ratio_class.h"
#include "corvane/sysinfo.h"
#include "naming.h"
#include "naming_modern.h"
#include "support/engine_rig.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDumps = KESTRIX_SHARED_DUMPS_DIR;

struct Before {
    const char* file;
    const char* fullName;
    const char* platform;
    const char* processRule;
    const char* dataRate;
    std::array<int, 5> sizes;  // L1 instruction, L1 data, L2, L3, trace cache
    std::array<int, 8> details;
    const char* texts;  // the eight detail texts joined with '|'
};

// Processor 0 of each dump as the engine read it before the tables of current
// processors were added (captured from that build with corvane-query).
// clang-format off
const Before kBefore[] = {
    {"intel-0480-486",            "486DX4",                    "",                  "",          "SDR", {-1, -1, -1, -1, -1},    {-1, -1, -1, -1, -1, -1, -1, -1}, "|||||||"},
    {"intel-0543-p55c",           "Pentium MMX (P55C)",        "",                  "0.28",      "SDR", {16, 16, -1, -1, -1},    {-1, -1, -1, -1, -1, -1, -1, -1}, "|||||||"},
    {"intel-0617-p6",             "Pentium Pro (P6)",          "Socket 8",          "0.35/0.50", "SDR", {8, 8, 256, -1, -1},     {4, 32, 2, 32, 4, 32, -1, -1},    "4|32|2|32|4|32|-1|-1"},
    {"intel-0651-p2-covington",   "Celeron (Covinton)",        "Slot 1",            "0.25",      "SDR", {16, 16, 0, -1, -1},     {4, 32, 4, 32, -1, -1, -1, -1},   "4|32|4|32|-1|-1|-1|-1"},
    {"intel-0683-p3-coppermine",  "Pentium III (Coppermine)",  "Socket 370",        "0.18",      "SDR", {16, 16, 256, -1, -1},   {4, 32, 4, 32, 8, 32, -1, -1},    "4|32|4|32|8|32|-1|-1"},
    {"intel-06B1-p3-tualatin",    "Pentium III-S (Tualatin)",  "Socket 370",        "0.13",      "SDR", {16, 16, 512, -1, -1},   {4, 32, 4, 32, 8, 32, -1, -1},    "4|32|4|32|8|32|-1|-1"},
    {"intel-0695-pm-banias",      "Mobile Celeron (Banias)",   "Mobile Module",     "0.13",      "QDR", {32, 32, 512, -1, -1},   {8, 64, 8, 64, 8, 64, -1, -1},    "8|64|8|64|8|64|-1|-1"},
    // Since then: leaf 2 descriptors 0x7D and 0x49 (the 2 MB and 4 MB L2) and 0x60 (the
    // 16 KB L1 data cache) are known, and models without a row of the old table that
    // carry a brand string are named (Intel's Pentium M on 90 nm, Core 2 Extreme X6800
    // and Celeron D datasheets).
    {"intel-06D8-pm-dothan",      "Pentium M (Dothan)",        "",                  "0.09",      "SDR", {32, 32, 2048, -1, -1},  {8, 64, 8, 64, 8, 64, -1, -1},    "8|64|8|64|8|64|-1|-1"},
    {"intel-06F6-conroe",         "Core2 X6800 (Conroe)",      "LGA775",            "0.065",     "SDR", {32, 32, 4096, -1, -1},  {8, 64, 8, 64, 16, 64, -1, -1},   "8|64|8|64|16|64|-1|-1"},
    {"intel-0F29-p4-northwood",   "Pentium 4 HT (Northwood)",  "Socket 478",        "0.13",      "QDR", {-1, 8, 512, 0, 12},     {8, -1, 4, 64, 8, 64, -1, -1},    "8|-1|4|64|8|64|-1|-1"},
    {"intel-0F41-p4-prescott",    "Celeron D (Prescott-256K)", "LGA775",            "0.09",      "QDR", {-1, 16, 256, 0, 12},    {8, -1, 8, 64, 4, 64, -1, -1},    "8|-1|8|64|4|64|-1|-1"},
    {"amd-0580-k6-chomper",       "K6-2 (K6-3D)",              "Socket 7",          "0.25",      "SDR", {32, 32, -1, -1, -1},    {2, 32, 2, 32, -1, -1, -1, -1},   "2|32|2|32||||"},
    {"amd-0644-k7-thunderbird",   "Athlon (Thunderbird)",      "Slot A / Socket A", "0.18",      "DDR", {64, 64, 256, -1, -1},   {2, 64, 2, 64, 8, 64, -1, -1},    "2|64|2|64|16|64||"},
    {"amd-06A0-k7-barton",        "Athlon XP (Barton)",        "Socket A",          "0.13",      "DDR", {64, 64, 512, -1, -1},   {2, 64, 2, 64, 8, 64, -1, -1},    "2|64|2|64|16|64||"},
    {"amd-0F4A-k8-clawhammer",    "Athlon 64 (ClawHammer)",    "Socket 754",        "0.13",      "---", {64, 64, 512, -1, -1},   {2, 64, 2, 64, 8, 64, -1, -1},    "2|64|2|64|16|64||"},
    {"amd-0F51-k8-sledgehammer",  "Opteron DP (SledgeHammer)", "Socket 940",        "0.13",      "---", {64, 64, 1024, -1, -1},  {2, 64, 2, 64, 8, 64, -1, -1},    "2|64|2|64|16|64||"},
    {"centaur-0698-c5p-nehemiah", "C3 (Nehemiah)",             "Socket 370",        "0.13",      "SDR", {64, 64, 64, -1, -1},    {4, 32, 4, 32, 8, 32, -1, -1},    "4|32|4|32|16|32||"},
    {"cyrix-0600-mii",            "6x86MX (M II)",             "Socket 7",          "0.35",      "SDR", {-1, -1, -1, -1, -1},    {-1, -1, -1, -1, -1, -1, -1, -1}, "|||||||"},
    {"transmeta-0F24-efficeon",   "Efficeon (Astro)",          "Mobile Module",     "0.13",      "SDR", {128, 64, 1024, -1, -1}, {4, 64, 8, 32, 4, 128, -1, -1},   "4|64|8|32|4|128||"},
    {"nsc-0551-geode-gx2",        "Geode",                     "",                  "",          "SDR", {16, 16, 0, -1, -1},     {4, 32, 4, 32, 0, 0, -1, -1},     "4|32|4|32|None|0||"},
    {"rise-0580-mp6ii",           "Unknown CPU",               "Socket 7",          "0.25",      "SDR", {8, 8, -1, -1, -1},      {-1, -1, -1, -1, -1, -1, -1, -1}, "|||||||"},
};
// clang-format on

std::string JoinedDetailTexts(EngineRig& r)
{
    std::string joined;
    for (uint32_t i = 0; i < 8; ++i) {
        if (i > 0) joined += '|';
        joined += r.String(SI_L1_I_WAYS + i);
    }
    return joined;
}

void ExpectCaches(EngineRig& r, const std::array<int, 4>& sizes, const std::array<int, 8>& details)
{
    EXPECT_EQ(r.Integer(SI_L1_I_CACHE), sizes[0]);
    EXPECT_EQ(r.Integer(SI_L1_D_CACHE), sizes[1]);
    EXPECT_EQ(r.Integer(SI_L2_CACHE), sizes[2]);
    EXPECT_EQ(r.Integer(SI_L3_CACHE), sizes[3]);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(r.Integer(SI_L1_I_WAYS + i), details[i]) << i;
}

TEST(ModernDumps, ProcessorsOfTheOldTablesAreUnchanged)
{
    if (!fs::is_directory(kDumps)) GTEST_SKIP() << "no shared dumps at " << kDumps;
    for (const Before& b : kBefore) {
        SCOPED_TRACE(b.file);
        const fs::path file = kDumps / (std::string(b.file) + ".txt");
        if (!fs::exists(file)) {
            ADD_FAILURE() << "missing dump " << file;
            continue;
        }
        auto r = EngineRig::FromFile(file.string());
        r->Select(0);
        ASSERT_FALSE(IsPastNamingTables(r->ctx()));
        EXPECT_EQ(r->String(SI_FULL_NAME), b.fullName);
        EXPECT_EQ(r->String(SI_PLATFORM), b.platform);
        EXPECT_EQ(r->String(SI_PROCESS_RULE), b.processRule);
        EXPECT_EQ(r->String(SI_DATA_RATE_TEXT), b.dataRate);
        ExpectCaches(*r, {b.sizes[0], b.sizes[1], b.sizes[2], b.sizes[3]}, b.details);
        EXPECT_EQ(r->Integer(SI_TRACE_CACHE), b.sizes[4]);
        EXPECT_EQ(JoinedDetailTexts(*r), b.texts);
    }
}

// Every dump of the old tables, every processor section: no ratio class or code name
// of the tables of current processors reaches them.
TEST(ModernDumps, NoOldProcessorTakesTheNewPaths)
{
    if (!fs::is_directory(kDumps)) GTEST_SKIP() << "no shared dumps at " << kDumps;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kDumps))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    int old = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        auto r = EngineRig::FromFile(file.string());
        ASSERT_TRUE(r->parsed());
        for (int cpu = 0; cpu < r->port().ProcessorCount() && cpu < 32; ++cpu) {
            r->Select(cpu);
            if (IsPastNamingTables(r->ctx())) continue;
            ++old;
            EXPECT_FALSE(corvane::IsModernRatioClass(r->ctx().ratioClass));
            // Data rates the old path gives; "---" only for AMD family 15.
            const std::string rate = r->String(SI_DATA_RATE_TEXT);
            if (rate == "---") {
                EXPECT_EQ(r->ctx().vendorCode, 2);
            }
        }
    }
    EXPECT_GT(old, 70);
}

struct Current {
    const char* file;
    const char* fullName;
    const char* codeName;
    const char* platform;
    const char* processRule;
    std::array<int, 4> sizes;
    std::array<int, 8> details;
};

// What `cpuid -f FILE -1` reports: "(uarch synth)" and "(synth)" for the code name,
// the deterministic cache parameters (leaf 4, leaf 0x8000001D) for the caches:
//   Lynnfield B1, Nehalem, 45nm: L1 data 32 KB 8-way, L1 instruction 32 KB 4-way,
//     L2 256 KB 8-way, L3 8 MB 16-way, all 64-byte lines.
//   Summit Ridge ZP-B1, Zen, 14nm: L1 data 32 KB 8-way, L1 instruction 64 KB 4-way,
//     L2 512 KB 8-way, L3 8 MB 16-way (per core complex), all 64-byte lines.
// clang-format off
const Current kCurrent[] = {
    {"intel-106E5-lynnfield", "Core i7 860 (Lynnfield)",                 "Lynnfield",    "LGA1156",    "0.045",
     {32, 32, 256, 8192}, {4, 64, 8, 64, 8, 64, 16, 64}},
    {"amd-800F11-k17-zen",    "Ryzen 7 1800X Eight-Core (Summit Ridge)", "Summit Ridge", "Socket AM4", "0.014",
     {64, 32, 512, 8192}, {4, 64, 8, 64, 8, 64, 16, 64}},
};
// clang-format on

TEST(ModernDumps, CurrentProcessorsAsTheCpuidToolReportsThem)
{
    if (!fs::is_directory(kDumps)) GTEST_SKIP() << "no shared dumps at " << kDumps;
    for (const Current& c : kCurrent) {
        SCOPED_TRACE(c.file);
        const fs::path file = kDumps / (std::string(c.file) + ".txt");
        if (!fs::exists(file)) {
            ADD_FAILURE() << "missing dump " << file;
            continue;
        }
        auto r = EngineRig::FromFile(file.string());
        ASSERT_GT(r->port().ProcessorCount(), 1);
        for (int cpu = 0; cpu < r->port().ProcessorCount() && cpu < 32; ++cpu) {
            SCOPED_TRACE(cpu);
            r->Select(cpu);
            EXPECT_EQ(r->String(SI_FULL_NAME), c.fullName);
            EXPECT_EQ(r->String(SI_CODE_NAME), c.codeName);
            EXPECT_EQ(r->String(SI_PLATFORM), c.platform);
            EXPECT_EQ(r->String(SI_PROCESS_RULE), c.processRule);
            ExpectCaches(*r, c.sizes, c.details);
        }
    }
}

}  // namespace
