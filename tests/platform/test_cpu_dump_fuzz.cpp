// The dump fuzz targets' seeds and every input they once failed on, replayed through the
// same entry functions, so a fixed fault stays fixed.
#include <gtest/gtest.h>

#include <string>

#include "../../fuzz/entry_dump.h"
#include "../../fuzz/replay_inputs.h"

// The engine entry needs the engine linked into this test.
#if __has_include("engine.h")
#include "../../fuzz/entry_dump_engine.h"
#define KESTRIX_FUZZ_HAVE_ENGINE 1
#endif

namespace {

TEST(CpuDumpFuzz, ReaderPassesSeedsAndFormerFindings)
{
    const auto inputs = FuzzReplayInputs(KESTRIX_FIXTURES_DIR, "dump_parse");
    ASSERT_FALSE(inputs.empty()) << "no seeds found for dump_parse";
    for (const auto& path : inputs) {
        SCOPED_TRACE(path.string());
        const auto bytes = FuzzReadInput(path);
        EXPECT_EQ(FuzzDumpParse(bytes.data(), bytes.size()), "");
    }
}

TEST(CpuDumpFuzz, EnginePassesSeedsAndFormerFindings)
{
#ifdef KESTRIX_FUZZ_HAVE_ENGINE
    const auto inputs = FuzzReplayInputs(KESTRIX_FIXTURES_DIR, "dump_engine");
    ASSERT_FALSE(inputs.empty()) << "no seeds found for dump_engine";
    for (const auto& path : inputs) {
        SCOPED_TRACE(path.string());
        const auto bytes = FuzzReadInput(path);
        EXPECT_EQ(FuzzDumpEngine(bytes.data(), bytes.size()), "");
    }
#else
    GTEST_SKIP() << "the engine (corvane_core) is not linked into this test";
#endif
}

// The entry functions themselves: a refused dump and a good one pass, and the rewritten
// form of a dump with every kind of line reads back.
TEST(CpuDumpFuzz, ReaderEntryAcceptsRefusalsAndRoundTrips)
{
    const std::string texts[] = {
        "",
        "CPU 0:\nbogus\n",
        "CPU 0:\n0x00000000 0x00: eax=0x1 ebx=0x2 ecx=0x3 edx=0x4\nmsr 0x10: lo=0x1 hi=0x2\n"
        "tsc-hz: 1.5e9\nfidvid: k8\nCPU 1:\n",
        "CPUID 00000004: 1-2-3-4\nCPUID 00000004: 5-6-7-8\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FuzzDumpParse(reinterpret_cast<const uint8_t*>(text.data()), text.size()), "");
    }
}

}  // namespace
