// Multipliers of current processors. Intel: the SDM's MSR_PLATFORM_INFO (0xCE) and
// IA32_PERF_STATUS (0x198). AMD: the P-state status (0xC0010063) and P-state
// definition registers (0xC0010064 + n) as the BKDGs and PPRs of each family lay
// them out.
#include "ratio_modern.h"

#include <array>

#include "bits.h"
#include "corvane/ratio_class.h"
#include "msr.h"
#include "naming_modern.h"
#include "ratio_tables.h"

namespace {

constexpr uint32_t kPStateStatus = 0xC0010063;
constexpr uint32_t kFirstPState = 0xC0010064;

using corvane::RatioClass;

struct IntelRatioRow {
    RatioClass ratioClass;
    unsigned currentHi, currentLo;  // ratio field of 0x198
    int busIndex;
};

// clang-format off
constexpr std::array kIntelRatios = {
    IntelRatioRow{RatioClass::IntelModern,  15, 8, kBus100},
    IntelRatioRow{RatioClass::IntelNehalem,  7, 0, kBus133},
};
// clang-format on

// How a family turns its frequency and divisor identifiers into a core clock:
//   Binary:  100 MHz x (FID + offset) / 2^DID, DID 0-4     (families 0x10, 0x11, 0x15, 0x16)
//   Eighths: 200 MHz x FID / DID, DID in eighths, not 0     (families 0x17-0x19)
//   FiveMhz: 5 MHz x FID, no divisor                         (family 0x1A)
// Families 0x12 and 0x14 have no row: Llano lays the divisor out differently and
// Bobcat's clock needs the PLL setting of a configuration register.
enum class Cof { Binary, Eighths, FiveMhz };

struct PStateRow {
    int familyLo, familyHi;
    unsigned fidHi, fidLo;
    unsigned didHi, didLo;
    uint32_t fidOffset;
    Cof formula;
};

// clang-format off
constexpr std::array kPStateRows = {
    //        family      FID     DID     offset formula
    PStateRow{0x10, 0x10,  5, 0,  8, 6,  0x10,  Cof::Binary},
    PStateRow{0x11, 0x11,  5, 0,  8, 6,  0x08,  Cof::Binary},
    PStateRow{0x15, 0x16,  5, 0,  8, 6,  0x10,  Cof::Binary},
    PStateRow{0x17, 0x19,  7, 0, 13, 8,  0,     Cof::Eighths},
    PStateRow{0x1A, 0x1A, 11, 0,  0, 0,  0,     Cof::FiveMhz},
};
// clang-format on

constexpr double kAmdReferenceMhz = 100.0;

std::optional<double> IntelRatio(uint32_t field)
{
    if (field == 0) return std::nullopt;
    return static_cast<double>(field);
}

std::optional<double> AmdMultiplier(int family, uint32_t lo, uint32_t hi)
{
    const std::optional<double> mhz = AmdPStateClockMhz(family, lo, hi);
    if (!mhz) return std::nullopt;
    return *mhz / kAmdReferenceMhz;
}

}  // namespace

uint32_t ResolveRatioRegister(EngineEnv& env, uint32_t index)
{
    if (index != kCurrentPStateRegister) return index;
    uint32_t lo = 0;
    uint32_t hi = 0;
    ReadMsr(env, kPStateStatus, &lo, &hi);
    return kFirstPState + bits(lo, 2, 0);
}

std::optional<double> AmdPStateClockMhz(int displayFamily, uint32_t lo, uint32_t hi)
{
    if (!bit(hi, 31)) return std::nullopt;  // PstateEn
    for (const PStateRow& row : kPStateRows) {
        if (displayFamily < row.familyLo || displayFamily > row.familyHi) continue;
        const uint32_t fid = bits(lo, row.fidHi, row.fidLo);
        const uint32_t did = row.formula == Cof::FiveMhz ? 0 : bits(lo, row.didHi, row.didLo);
        switch (row.formula) {
            case Cof::Binary:
                if (did > 4) return std::nullopt;
                return 100.0 * (fid + row.fidOffset) / static_cast<double>(1u << did);
            case Cof::Eighths:
                if (did == 0 || fid == 0) return std::nullopt;
                return 200.0 * fid / did;
            case Cof::FiveMhz:
                if (fid == 0) return std::nullopt;
                return 5.0 * fid;
        }
    }
    return std::nullopt;
}

ModernMultipliers DecodeModernMultipliers(const CpuContext& ctx)
{
    if (ctx.ratioClass == RatioClass::AmdPState) {
        // Family 15 plus the extended family of leaf 1.
        const int family =
            static_cast<int>(bits(ctx.signature, 11, 8) + bits(ctx.signature, 27, 20));
        return {AmdMultiplier(family, ctx.msr2Lo, ctx.msr2Hi),
                AmdMultiplier(family, ctx.msr1Lo, ctx.msr1Hi), kBus100};
    }
    for (const IntelRatioRow& row : kIntelRatios) {
        if (ctx.ratioClass != row.ratioClass) continue;
        return {IntelRatio(bits(ctx.msr2Lo, row.currentHi, row.currentLo)),
                IntelRatio(bits(ctx.msr1Lo, 15, 8)), row.busIndex};
    }
    return {std::nullopt, std::nullopt, kBusUnknown};
}

void SettleModernSystemClock(CpuContext& ctx)
{
    if (!corvane::IsModernRatioClass(ctx.ratioClass)) return;
    if (ctx.origMultiplier <= 0 || ctx.curMultiplier < 0.5 || ctx.clockMhz <= 0) return;
    ctx.curSystemClock = ctx.clockMhz / ctx.origMultiplier;
    ctx.curSystemBus = ctx.curSystemClock * ctx.busRateFactor;
}
