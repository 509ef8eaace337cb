// Machines with more than 32 logical processors: the select ids reach processors 0 to
// 31 exactly as before, the select by number every processor from 32 up, and a
// processor that cannot be pinned is refused instead of read elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "corvane/sysinfo.h"
#include "support/engine_rig.h"
#include "support/many_processors.h"

namespace {

class ManyProcessors : public ::testing::TestWithParam<int> {};

TEST_P(ManyProcessors, EachProcessorIsSelectedAndAnswersItself)
{
    const int count = GetParam();
    EngineRig r(ManyProcessorsDump(count));
    for (int cpu = 0; cpu < count; ++cpu) {
        SCOPED_TRACE(cpu);
        if (cpu < 32) {
            r.Select(cpu);
        } else {
            ASSERT_EQ(r.engine().SetInteger(SI_SELECT_CPU_NUMBER, cpu), 0);
        }
        EXPECT_EQ(r.Integer(SI_APIC_ID), cpu);
        EXPECT_EQ(r.Integer(SI_CPU_COUNT), count);
        EXPECT_EQ(r.replayPort().current(), 0);  // the caller's processor given back
        // The select by number reaches the first 32 as well, the same way.
        if (cpu < 32) {
            ASSERT_EQ(r.engine().SetInteger(SI_SELECT_CPU_NUMBER, cpu), 0);
            EXPECT_EQ(r.Integer(SI_APIC_ID), cpu);
        }
    }
    EXPECT_EQ(r.port().pinCpus.size(), static_cast<size_t>(count + 32));
}

INSTANTIATE_TEST_SUITE_P(Counts, ManyProcessors, ::testing::Values(64, 128, 256),
                         [](const auto& p) { return std::to_string(p.param) + "Processors"; });

TEST(ManyProcessorsSelect, SelectIdsKeepTheirRangeAnd0x1120IsNoSelect)
{
    EngineRig r(ManyProcessorsDump(64));
    int out = -1;
    EXPECT_EQ(r.engine().GetInteger(SI_SELECT_CPU_LAST, &out), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(r.Integer(SI_APIC_ID), 31);
    EXPECT_EQ(r.ctx().affinityMask, 0x80000000u);

    // 0x1120 selects nothing, also on a machine that has a processor 32.
    const int pinsBefore = r.port().pins();
    out = 3;
    EXPECT_EQ(r.engine().GetInteger(SI_SELECT_CPU_LAST + 1, &out), -1);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(r.port().pins(), pinsBefore);
    EXPECT_EQ(r.Integer(SI_APIC_ID), 31);

    // The select by number is a SetInteger only; its id is no property.
    out = 3;
    EXPECT_EQ(r.engine().GetInteger(SI_SELECT_CPU_NUMBER, &out), -1);
    EXPECT_EQ(r.port().pins(), pinsBefore);
    char buffer[256] = "x";
    EXPECT_EQ(r.engine().GetString(SI_SELECT_CPU_NUMBER, buffer), -1);

    // Past 31 the context records no mask, only the processor.
    ASSERT_EQ(r.engine().SetInteger(SI_SELECT_CPU_NUMBER, 40), 0);
    EXPECT_EQ(r.ctx().affinityMask, 0u);
    EXPECT_EQ(r.ctx().selectedCpu, 40);
}

TEST(ManyProcessorsSelect, RefusedSelectLeavesNothingThatPassesForData)
{
    struct Case {
        const char* name;
        int cpu;
        bool offline;  // the processor is present but offline
    };
    const Case cases[] = {
        {"beyond the machine", 64, false}, {"far beyond", 5000, false},   {"negative", -1, false},
        {"offline past 31", 40, true},     {"offline below 32", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig r(ManyProcessorsDump(64));
        if (c.offline) r.port().offline.Add(c.cpu);
        // A processor read before: its values must not stay behind.
        ASSERT_EQ(r.engine().SetInteger(SI_SELECT_CPU_NUMBER, 33), 0);
        ASSERT_EQ(r.Integer(SI_APIC_ID), 33);

        EXPECT_EQ(r.engine().SetInteger(SI_SELECT_CPU_NUMBER, c.cpu), -1);
        EXPECT_EQ(r.Integer(SI_APIC_ID), -1);
        EXPECT_EQ(r.Integer(SI_FAMILY), -1);
        EXPECT_EQ(r.String(SI_VENDOR_STRING), "");
        EXPECT_EQ(r.String(SI_CPU_NAME), "");
        EXPECT_EQ(r.replayPort().current(), 0);

        // The next select that can be pinned reads again.
        ASSERT_EQ(r.engine().SetInteger(SI_SELECT_CPU_NUMBER, 50), 0);
        EXPECT_EQ(r.Integer(SI_APIC_ID), 50);
    }
}

TEST(ManyProcessorsSelect, RefusedFirstSelectAnswersUnknownValues)
{
    EngineRig r(ManyProcessorsDump(2));
    EXPECT_EQ(r.engine().SetInteger(SI_SELECT_CPU_NUMBER, 2), -1);
    EXPECT_EQ(r.Integer(SI_APIC_ID), -1);
    EXPECT_EQ(r.String(SI_VENDOR_STRING), "");
}

// The shared dumps of machines with more than 32 processors (a 256-processor EPYC, a
// 288-processor Xeon Phi ...): every processor is selected and answers with its own
// section's signature and initial APIC id.
TEST(ManyProcessorsSelect, EveryProcessorOfTheLargeSharedDumps)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(KESTRIX_SHARED_DUMPS_DIR) / "extra";
    if (!fs::is_directory(folder)) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true") FAIL() << "no shared dumps at " << folder;
        GTEST_SKIP() << "no shared dumps at " << folder;
    }
    int machines = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
        auto r = EngineRig::FromFile(entry.path().string());
        if (!r->parsed() || r->replayPort().ProcessorCount() <= 32) continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++machines;
        const CpuDump& dump = r->replayPort().dump();
        for (int cpu = 0; cpu < r->replayPort().ProcessorCount(); ++cpu) {
            SCOPED_TRACE(cpu);
            if (cpu < 32) {
                r->Select(cpu);
            } else {
                ASSERT_EQ(r->engine().SetInteger(SI_SELECT_CPU_NUMBER, cpu), 0);
            }
            const CpuidRegs* leaf1 = dump.processors[static_cast<size_t>(cpu)].Find(1, 0);
            if (!leaf1) continue;
            EXPECT_EQ(static_cast<uint32_t>(r->Integer(SI_SIGNATURE)), leaf1->eax);
            if (r->ctx().family == 15) {
                EXPECT_EQ(r->Integer(SI_APIC_ID), static_cast<int>(leaf1->ebx >> 24));
            }
        }
    }
    EXPECT_GE(machines, 1);
}

}  // namespace
