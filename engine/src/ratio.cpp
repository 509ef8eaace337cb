/*
 * Reads the model-specific registers that carry a processor's clock ratio and turns them into
 * multiplier, system clock and over-clock values in the CpuContext. kRegisterRows chooses, by
 * vendor, family, model, stepping, ratio class and FID/VID control, which register fills the first
 * pair (msr1Lo/msr1Hi) and which fills the second (msr2Lo/msr2Hi). UpdateClockRatio reads them,
 * then hands the context to the L2 speed and multiplier decoders.
 */
#include "ratio.h"

#include <array>
#include <cstdint>

#include "bits.h"
#include "msr.h"
#include "ratio_decode.h"
#include "ratio_modern.h"
#include "ratio_rows.h"

namespace {

using namespace ratio_rows;
using enum corvane::VendorCode;
using enum corvane::RatioClass;

// Register number 0 in a column means that pair is not read and keeps its earlier contents.
constexpr uint32_t kNone = 0;  // no register for this pair

// Which registers go into the first pair (msr1) and the second pair (msr2).
struct RegisterRow {
    // Each column is a Range tested with Holds against the context field of the same meaning.
    Range vendor;
    Range family;
    Range familyEx;
    Range model;
    Range stepping;
    Range ratioClass;
    Range fidVidControl;
    uint32_t first;
    uint32_t second;
    bool platId;  // the second register's high word carries platformId
};

// First matching row wins.
// clang-format off
constexpr std::array<RegisterRow, 17> kRegisterRows = {{
    // vendor     family  famEx  model    stepping  class                          fidVid first       second                  platId
    {Is(Intel),   kAll,   kAll,  kAll,    kAll,     In(IntelModern, IntelNehalem), kAll,  0xCE,       0x198,                  false},
    {Is(Amd),     kAll,   kAll,  kAll,    kAll,     Is(AmdPState),                 kAll,  0xC0010064, kCurrentPStateRegister, false},
    {Is(Intel),   Is(6),  kAll,  Is(8),   kAll,     kAll,                          kAll,  0x2A,       0x17,                   true},
    {Is(Intel),   Is(6),  kAll,  Is(9),   kAll,     kAll,                          kAll,  0x2A,       0x17,                   false},
    {Is(Intel),   Is(6),  kAll,  Is(12),  kAll,     kAll,                          kAll,  0x2A,       0x17,                   false},
    {Is(Intel),   Is(6),  kAll,  kAll,    kAll,     kAll,                          kAll,  0x2A,       kNone,                  false},
    {kAll,        kAll,   kAll,  kAll,    kAll,     In(Samuel2, Nehemiah),         kAll,  0x2A,       kNone,                  false},
    {Is(Intel),   Is(15), Is(0), kAll,    kAll,     kAll,                          kAll,  0x2A,       0x2C,                   false},
    {Is(Amd),     Is(15), kAll,  kAll,    kAll,     kAll,                          Is(1), 0xC0010015, 0xC0010042,             false},
    {Is(Amd),     Is(15), kAll,  kAll,    kAll,     kAll,                          kAll,  0xC0010015, kNone,                  false},
    {Is(Amd),     Is(5),  kAll,  From(8), kAll,     kAll,                          kAll,  0xC0000087, kNone,                  false},
    {Is(Amd),     Is(6),  kAll,  UpTo(2), kAll,     kAll,                          kAll,  0xC0010015, 0xC0010011,             false},
    {Is(Amd),     Is(6),  kAll,  kAll,    kAll,     kAll,                          Is(1), 0xC0010015, 0xC0010042,             false},
    {Is(Amd),     Is(6),  kAll,  kAll,    kAll,     kAll,                          kAll,  0xC0010015, kNone,                  false},
    {Is(Centaur), Is(5),  kAll,  Is(9),   kAll,     kAll,                          kAll,  0x10A,      0x147,                  false},
    {Is(Centaur), Is(5),  kAll,  Is(8),   In(7, 9), kAll,                          kAll,  0x10A,      0x147,                  false},
    {Is(Centaur), Is(5),  kAll,  From(8), kAll,     kAll,                          kAll,  0x10A,      kNone,                  false},
}};
// clang-format on

const RegisterRow* FindRegisterRow(const CpuContext& ctx)
{
    // Rows are tried in order, and the first one that every column holds wins, so narrower rows
    // precede broader ones. Intel family 6 model 8 comes before the family 6 row for any model,
    // and the AMD rows with FID/VID control 1 precede the same families without it. The Intel and
    // AMD ratio-class rows come first and so decide for any family.
    for (const RegisterRow& row : kRegisterRows) {
        if (row.vendor.Holds(ctx.vendorCode) && row.family.Holds(ctx.family) &&
            row.familyEx.Holds(ctx.familyEx) && row.model.Holds(ctx.model) &&
            row.stepping.Holds(ctx.stepping) && row.ratioClass.Holds(ctx.ratioClass) &&
            row.fidVidControl.Holds(ctx.fidVidControl)) {
            return &row;
        }
    }
    return nullptr;
}

void ReadRegisters(CpuContext& ctx, EngineEnv& env)
{
    const RegisterRow* row = FindRegisterRow(ctx);
    // With no row, nothing is read and the msr fields keep what they held before.
    if (row == nullptr) return;
    if (row->first != kNone) ReadMsr(env, row->first, &ctx.msr1Lo, &ctx.msr1Hi);
    if (row->second != kNone) {
        // Only the second register number goes through ResolveRatioRegister before the read; the
        // first is read by its number as it stands.
        ReadMsr(env, ResolveRatioRegister(env, row->second), &ctx.msr2Lo, &ctx.msr2Hi);
    }
    // Takes bits 20 to 18 of the second register's high word, a value from 0 to 7; only the Intel
    // family 6 model 8 row sets platId.
    if (row->platId) ctx.platformId = static_cast<int>(bits(ctx.msr2Hi, 20, 18));
}

}  // namespace

int UpdateClockRatio(CpuContext& ctx, EngineEnv& env)
{
    // Without model-specific registers there is nothing to read; all stays unknown.
    if (!ctx.hasMsr) return 0;

    ReadRegisters(ctx, env);
    DecodeL2Speed(ctx);
    // The multiplier and system clock are decoded only when a low word is nonzero; when both read
    // zero, their earlier values stay.
    if (ctx.msr1Lo != 0 || ctx.msr2Lo != 0) {
        DecodeMultiplier(ctx);
        SettleModernSystemClock(ctx);
    }
    // For Transmeta, the rated clock is the LongRun nominal clock, index 1 of longRunValues.
    if (ctx.vendorCode == VendorCode::Transmeta) ctx.origClock = ctx.longRunValues[1];
    // The over-clock compares a measured clock with the rated one: both must be known.
    if (ctx.origClock > 0 && ctx.clockMhz > 0) {
        // For example, a measured 2100 MHz against a rated 2000 gives 5, and 1800 against 2000
        // gives -10. When either clock is unknown, the earlier percentage stays.
        ctx.overclockPercent = ctx.clockMhz / ctx.origClock * 100 - 100;
    }
    // The result is 0 on every path.
    return 0;
}
