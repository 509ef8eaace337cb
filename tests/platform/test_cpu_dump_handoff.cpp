// Handing a dump read once to the engine: the text it is written out as reads back
// the same, and while a hand-off lives the engine library's side finds the program's
// parsed dump itself.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/cpu_dump.h"
#include "platform/dump_handoff.h"
#include "platform/replay_port.h"
#include "support/dump_text.h"
#include "support/fake_clock.h"

namespace {

CpuDump Parse(const std::string& text)
{
    CpuDump dump;
    DumpError error;
    EXPECT_TRUE(ParseCpuDump(text, "fixture", &dump, &error)) << error.Text();
    return dump;
}

void ExpectSameProcessors(const CpuDump& a, const CpuDump& b)
{
    ASSERT_EQ(a.processors.size(), b.processors.size());
    for (size_t i = 0; i < a.processors.size(); ++i) {
        SCOPED_TRACE(i);
        const DumpProcessor& x = a.processors[i];
        const DumpProcessor& y = b.processors[i];
        EXPECT_TRUE(x.leaves == y.leaves);
        EXPECT_EQ(x.msrs, y.msrs);
        EXPECT_EQ(x.tscHz, y.tscHz);
        EXPECT_EQ(x.fidVidController, y.fidVidController);
    }
}

// Two processors with every kind of line, and a third without CPUID.
CpuDump Sample()
{
    DumpText d;
    d.Cpu().Vendor("AuthenticAMD", 1).Leaf(1, 0x6A0, 0, 0, 0x10).Leaf(4, 1, 2, 3, 4, 7);
    d.Msr(0xC0010042, 0x0012000Cull).Msr(0x2A, 0xFFFFFFFF00000001ull).FidVid(7);
    d.Raw("   tsc-hz: 1333333333.5");
    d.Cpu().Vendor("GenuineIntel", 1).Leaf(1, 0xF29, 0, 0, 0x10).TscHz(2.4e9).FidVid(8);
    d.Cpu();
    return Parse(d.str());
}

class EnvironmentGuard {
public:
    EnvironmentGuard()
    {
        if (const char* v = std::getenv(kCpuDumpEnv)) saved_ = v, had_ = true;
    }
    ~EnvironmentGuard()
    {
        if (had_) {
            setenv(kCpuDumpEnv, saved_.c_str(), 1);
        } else {
            unsetenv(kCpuDumpEnv);
        }
    }

private:
    std::string saved_;
    bool had_ = false;
};

TEST(DumpHandoff, WrittenOutTextReadsBackTheSame)
{
    const CpuDump dump = Sample();
    ASSERT_EQ(dump.processors.size(), 3u);
    ExpectSameProcessors(Parse(CpuDumpText(dump)), dump);
}

TEST(DumpHandoff, LibrarySideFindsTheHandedDumpWhileTheHandoffLives)
{
    const EnvironmentGuard guard;
    setenv(kCpuDumpEnv, "/home/someone/dump.txt", 1);
    const CpuDump outer = Sample();
    const CpuDump inner = Parse(DumpText().Leaf(0, 1, 0, 0, 0).str());
    EXPECT_EQ(HandedDump(), nullptr);
    {
        const DumpHandoff handoff(outer);
        // The very object the program parsed, not a copy of it.
        EXPECT_EQ(HandedDump(), &outer);
        {
            const DumpHandoff nested(inner);
            EXPECT_EQ(HandedDump(), &inner);
        }
        EXPECT_EQ(HandedDump(), &outer);
        // The variable keeps naming the user's file for everything else of the run.
        EXPECT_STREQ(std::getenv(kCpuDumpEnv), "/home/someone/dump.txt");
    }
    EXPECT_EQ(HandedDump(), nullptr);
}

TEST(DumpHandoff, SlotOfAnotherBuildIsNotRead)
{
    // The slot starts with its version; a library of a build that numbers it
    // differently must not read a dump whose layout it cannot know.
    auto* version = static_cast<uint32_t*>(::dlsym(RTLD_DEFAULT, kDumpHandoffSymbol));
    ASSERT_NE(version, nullptr) << "the test program does not export the slot";
    const CpuDump dump = Sample();
    const DumpHandoff handoff(dump);
    ASSERT_EQ(HandedDump(), &dump);
    const uint32_t saved = *version;
    *version = saved + 1;
    EXPECT_EQ(HandedDump(), nullptr);
    *version = saved;
    EXPECT_EQ(HandedDump(), &dump);
}

// The engine copies the handed dump into its port while the hand-off lives; the copy
// shares the program's leaves instead of copying them (a 256-processor dump holds some
// 16,000) and keeps them, so the program may then move its dump away (the printing run
// hands it to its own port) or drop it.
TEST(DumpHandoff, EnginesCopySharesTheLeavesAndOutlivesTheProgramsDump)
{
    auto program = std::make_unique<CpuDump>(Sample());
    const CpuidRegs* programLeaf = program->processors[1].Find(1, 0);
    FakeClock clock;
    std::unique_ptr<ReplayProcessorPort> engine;
    {
        const DumpHandoff handoff(*program);
        engine = std::make_unique<ReplayProcessorPort>(*HandedDump(), clock);
    }
    EXPECT_EQ(engine->dump().processors[1].Find(1, 0), programLeaf) << "the leaves were copied";

    ReplayProcessorPort programPort(std::move(*program), clock);
    program.reset();
    ExpectSameProcessors(engine->dump(), programPort.dump());
    SavedAffinity saved;
    ASSERT_TRUE(engine->SetThreadAffinity(CpuSet::Of(1), &saved));
    EXPECT_EQ(engine->Cpuid(1, 0).eax, 0xF29u);
    EXPECT_EQ(engine->Cpuid(0, 0).ebx, 0x756E6547u);  // "Genu"
}

}  // namespace
