// The exported K7/K8 FID and VID codes that the engine's decoders and the multiplier
// dialog share.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "corvane/fidvid_codes.h"

namespace {

using namespace corvane;

TEST(FidVidCodes, DesktopK7MultipliersAreTheFidCodesBut16And18)
{
    // clang-format off
    constexpr std::array<double, 32> kDesktop = {
       11.0, 11.5, 12.0, 12.5,  5.0,  5.5,  6.0,  6.5,
        7.0,  7.5,  8.0,  8.5,  9.0,  9.5, 10.0, 10.5,
       25.0, 19.0, 26.0, 20.0, 13.0, 13.5, 14.0, 21.0,
       15.0, 22.0, 16.0, 16.5, 17.0, 18.0, 23.0, 24.0,
    };
    // clang-format on
    constexpr std::array<double, 32> decoded = K7DesktopMultipliers();
    for (uint32_t code = 0; code < 32; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(decoded[code], kDesktop[code]);
        if (code != 16 && code != 18) {
            EXPECT_EQ(decoded[code], K7FidMultiplier(code));
        }
    }
    EXPECT_EQ(K7FidMultiplier(16), 3.0);
    EXPECT_EQ(K7FidMultiplier(18), 4.0);
}

// Codes past the 32-entry table read 0.0. VIDs 0 to 14 step down 50 mV from 2000 (14 gives 2000 -
// 14 * 50 = 1300), and VIDs 16 to 30 step down 25 mV from 1275 (30 gives 1275 - 14 * 25 = 925).
// VIDs 15, 31 and 32 carry no voltage and read 0.
TEST(FidVidCodes, K7CodesOutsideTheTablesAndWithoutVoltageReadZero)
{
    EXPECT_EQ(K7FidMultiplier(32), 0.0);
    EXPECT_EQ(K7FidMultiplier(0xFFFFFFFFu), 0.0);
    EXPECT_EQ(K7VidMillivolts(0), 2000);
    EXPECT_EQ(K7VidMillivolts(14), 1300);
    EXPECT_EQ(K7VidMillivolts(15), 0);
    EXPECT_EQ(K7VidMillivolts(16), 1275);
    EXPECT_EQ(K7VidMillivolts(30), 925);
    EXPECT_EQ(K7VidMillivolts(31), 0);
    EXPECT_EQ(K7VidMillivolts(32), 0);
}

// Each K8 FID adds 0.5 to a multiplier of 4.0, so 63 gives 4.0 + 31.5 = 35.5 and the last offered
// code gives 25.0. Each K8 VID takes 25 mV off 1550, so the last offered code gives 800.
TEST(FidVidCodes, K8CodesFollowTheFormulaOverTheOfferedRange)
{
    EXPECT_EQ(K8FidMultiplier(0), 4.0);
    EXPECT_EQ(K8FidMultiplier(1), 4.5);
    EXPECT_EQ(K8FidMultiplier(kK8FidChoices - 1), 25.0);
    EXPECT_EQ(K8FidMultiplier(63), 35.5);  // six bits in the status register
    EXPECT_EQ(K8VidMillivolts(0), 1550);
    EXPECT_EQ(K8VidMillivolts(kK8VidChoices - 1), 800);
    // K8VidVolts must equal the millivolt value divided by 1000 for all 32 codes, including codes
    // past the offered range.
    for (int vid = 0; vid < 32; ++vid) {
        SCOPED_TRACE(vid);
        EXPECT_NEAR(K8VidVolts(static_cast<uint32_t>(vid)), K8VidMillivolts(vid) * 0.001, 1e-9);
    }
}

}  // namespace
