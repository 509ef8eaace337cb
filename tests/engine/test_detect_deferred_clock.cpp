// A select that leaves the clock pending identifies the processor without timing
// anything; the measurement asked afterwards leaves every property as an undeferred
// select does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/sysinfo.h"
#include "support/dump_text.h"
#include "support/engine_rig.h"

namespace {

namespace fs = std::filesystem;

// Ids that act on the processor when read: left out of the comparison.
bool Acts(uint32_t id)
{
    return id == SI_CLOCK_REFRESH || id == SI_MULTIPLIER_REFRESH || id == SI_LONGRUN_REFRESH ||
           id == SI_FIDVID_READ;
}

// Every property of the selected processor in every form, one line each.
std::vector<std::string> Properties(EngineRig& r)
{
    std::vector<std::string> lines;
#define CORVANE_READ_PROPERTY(symbol, id)                                                        \
    if (!Acts(id)) {                                                                             \
        lines.push_back(std::string(#symbol) + " " + r.String(id) + " | " + r.Text(id) + " | " + \
                        std::to_string(r.Integer(id)));                                          \
    }
    CORVANE_PROPERTY_IDS(CORVANE_READ_PROPERTY)
#undef CORVANE_READ_PROPERTY
    return lines;
}

int Measure(EngineRig& r)
{
    int out = -1;
    EXPECT_EQ(r.engine().GetInteger(SI_MEASURE_CLOCK, &out), 0);
    return out;
}

// Every processor of the dump: deferred and measured equals undeferred.
void ExpectSameAsUndeferred(const std::string& path)
{
    SCOPED_TRACE(path);
    auto whole = EngineRig::FromFile(path, FakeClock::ExactRate());
    auto deferred = EngineRig::FromFile(path, FakeClock::ExactRate());
    ASSERT_TRUE(whole->parsed());
    ASSERT_EQ(deferred->engine().SetInteger(SI_DEFER_CLOCK, 1), 0);
    const int count = std::min(whole->port().ProcessorCount(), 32);
    for (int cpu = 0; cpu < count; ++cpu) {
        SCOPED_TRACE(cpu);
        whole->Select(cpu);
        deferred->Select(cpu);
        EXPECT_EQ(Measure(*deferred), 1);
        EXPECT_EQ(Properties(*deferred), Properties(*whole));
    }
}

std::vector<std::string> DumpsUnder(const fs::path& folder)
{
    std::vector<std::string> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(DeferredClock, SelectIdentifiesWithoutTiming)
{
    DumpText d;
    d.Cpu();
    d.Vendor("GenuineIntel", 2);
    d.Leaf(1, 0x00000F29, 0x00020809, 0, (1u << 4) | (1u << 5) | (1u << 23));
    d.Leaf(0x80000000, 0x80000004, 0, 0, 0);
    d.Brand("      Intel(R) Pentium(R) 4 CPU 2.40GHz");
    d.Msr(0x2C, 0x0C02000C);
    d.TscHz(2400e6);
    EngineRig r(d.str(), FakeClock::ExactRate());
    ASSERT_EQ(r.engine().SetInteger(SI_DEFER_CLOCK, 1), 0);

    const int64_t before = r.clock().NowNs();
    r.Select(0);
    // Identified: the name and the signature are there; no clock was read.
    EXPECT_EQ(r.clock().NowNs(), before);
    EXPECT_EQ(r.Integer(SI_FAMILY), 15);
    EXPECT_FALSE(r.String(SI_CPU_NAME).empty());
    EXPECT_EQ(r.Text(SI_CLOCK), "");

    EXPECT_EQ(Measure(r), 1);
    EXPECT_GT(r.clock().NowNs(), before);
    EXPECT_EQ(r.Text(SI_CLOCK), "2400.00");
    // Nothing is pending any more.
    const int64_t measured = r.clock().NowNs();
    EXPECT_EQ(Measure(r), 0);
    EXPECT_EQ(r.clock().NowNs(), measured);

    // Undeferred again: a select measures at once.
    ASSERT_EQ(r.engine().SetInteger(SI_DEFER_CLOCK, 0), 0);
    r.Select(0);
    EXPECT_GT(r.clock().NowNs(), measured);
    EXPECT_EQ(Measure(r), 0);
}

TEST(DeferredClock, MeasuredValuesEqualAnUndeferredSelectOnTheFixtures)
{
    for (const std::string& path : DumpsUnder(fs::path(KESTRIX_FIXTURES_DIR) / "dumps")) {
        if (path.find("broken") != std::string::npos) continue;
        ExpectSameAsUndeferred(path);
    }
}

TEST(DeferredClock, MeasuredValuesEqualAnUndeferredSelectOnTheSharedDumps)
{
    const auto files = DumpsUnder(KESTRIX_SHARED_DUMPS_DIR);
    if (files.empty()) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL() << "no shared dumps at " KESTRIX_SHARED_DUMPS_DIR;
        GTEST_SKIP() << "no shared dumps at " KESTRIX_SHARED_DUMPS_DIR;
    }
    for (const std::string& path : files) ExpectSameAsUndeferred(path);
}
