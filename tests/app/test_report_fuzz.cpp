// The BIOS date fuzz target's seeds and every input it once failed on, replayed through
// the same entry function, so a fixed fault stays fixed.
#include <gtest/gtest.h>

#include "../../fuzz/entry_bios_date.h"
#include "../../fuzz/replay_inputs.h"

namespace {

TEST(ReportFuzz, BiosDatePassesSeedsAndFormerFindings)
{
    const auto inputs = FuzzReplayInputs(KESTRIX_FIXTURES_DIR, "bios_date");
    ASSERT_FALSE(inputs.empty()) << "no seeds found for bios_date";
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.string());
        const auto bytes = FuzzReadInput(input);
        EXPECT_EQ(FuzzBiosDate(bytes.data(), bytes.size()), "");
    }
}

}  // namespace
