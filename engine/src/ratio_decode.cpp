#include "ratio_decode.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "bits.h"
#include "corvane/fidvid_codes.h"
#include "ratio_modern.h"
#include "ratio_rows.h"
#include "ratio_tables.h"

namespace {

using namespace ratio_rows;
using enum corvane::VendorCode;
using enum corvane::RatioClass;
using corvane::K7FidMultiplier;
using corvane::K8FidMultiplier;

// What one processor line's decoder finds. A multiplier left empty keeps the value
// the context holds (unknown after a detection's reset, the previous one on a re-decode).
struct MultiplierDecode {
    std::optional<double> current;
    std::optional<double> original;
    int busIndex = kBusUnknown;
};

// The power-on configuration register (0x2A and its VIA counterpart): ratio code in
// bits 25-22, extended by bit 27 on later lines; bus code in bits 19-18.
uint32_t RatioCode(const CpuContext& ctx)
{
    return bits(ctx.msr1Lo, 25, 22);
}
uint32_t ExtendedRatioCode(const CpuContext& ctx)
{
    return RatioCode(ctx) + (bit(ctx.msr1Lo, 27) ? 16u : 0u);
}
int PowerOnBus(const CpuContext& ctx)
{
    return static_cast<int>(bits(ctx.msr1Lo, 19, 18));
}

// --- Intel ---

MultiplierDecode DecodeP6(const CpuContext& ctx)
{
    // Pentium Pro and the model-3 OverDrive give no usable bus code.
    const bool noBusCode = ctx.model <= 2 || (ctx.model == 3 && ctx.cpuType == 1);
    return {{}, kP6Multipliers[RatioCode(ctx)], noBusCode ? kBusUnknown : PowerOnBus(ctx)};
}

MultiplierDecode DecodeCoppermine(const CpuContext& ctx)
{
    // Bit 27 extends the ratio code only from Coppermine stepping 3 and on Cascades.
    const bool extended = (ctx.model == 8 && ctx.stepping >= 3) || ctx.model == 10;
    const uint32_t i = extended ? ExtendedRatioCode(ctx) : RatioCode(ctx);
    return {{}, kCoppermineMultipliers[i], PowerOnBus(ctx)};
}

MultiplierDecode DecodeTualatin(const CpuContext& ctx)
{
    return {{}, kTualatinMultipliers[ExtendedRatioCode(ctx)], PowerOnBus(ctx)};
}

MultiplierDecode DecodeWillamette(const CpuContext& ctx)
{
    return {{}, kWillametteMultipliers[bits(ctx.msr1Lo, 11, 8)], kBus100};
}

MultiplierDecode DecodeNorthwood(const CpuContext& ctx)
{
    // Register 0x2C bits 18-16; codes 4-7 leave the power-on bus code in force.
    constexpr int kKeep = -1;
    // clang-format off
    constexpr std::array<int, 8> kBusByCode = {
        kBus100, kBus133, kBus200, kBus166, kKeep, kKeep, kKeep, kKeep,
    };
    // clang-format on
    const int bus = kBusByCode[bits(ctx.msr2Lo, 18, 16)];
    return {static_cast<double>(bits(ctx.msr2Lo, 4, 0)),
            static_cast<double>(bits(ctx.msr2Lo, 28, 24)), bus == kKeep ? PowerOnBus(ctx) : bus};
}

MultiplierDecode DecodePentiumM(const CpuContext& ctx)
{
    MultiplierDecode d;
    const double current = bits(ctx.msr1Lo, 26, 22);
    d.current = current;
    if (const std::optional<int> rated = RatedMultiplierFromBrand(ctx.nameString)) {
        d.original = *rated;
    }
    // A zero code is discarded afterwards; do not divide by it.
    d.busIndex = current > 0 && ctx.clockMhz / current >= 126.635 ? kBus133 : kBus100;
    return d;
}

MultiplierDecode DecodeIntelOther(const CpuContext& ctx)
{
    return {{}, {}, PowerOnBus(ctx)};
}

// --- AMD ---

MultiplierDecode DecodeK6(const CpuContext& ctx)
{
    return {{}, kK6Multipliers[bits(ctx.msr1Lo, 3, 0)], kBusUnknown};
}

MultiplierDecode DecodeK6Plus(const CpuContext& ctx)
{
    return {{}, kK6PlusMultipliers[bits(ctx.msr1Lo, 3, 0)], kBus100};
}

// Desktop K7 bus, guessed from the line and the system clock the multiplier implies.
int K7Bus(const CpuContext& ctx, double original, double systemClock)
{
    if (ctx.family != 6) return kBus100;
    switch (ctx.model) {
        case 10:  // Barton, Thorton
            if (ctx.l2Cache == 256) return kBus133;
            return systemClock < 190.0 ? kBus166 : kBus200;
        case 8:  // Thoroughbred, Applebred
            if (ctx.l2Cache == 64 || ctx.stepping < 1 || original < 12.5 || systemClock < 158.327) {
                return kBus133;
            }
            return kBus166;
        case 6:  // Palomino
            return kBus133;
        default:
            return kBus100;
    }
}

MultiplierDecode DecodeK7(const CpuContext& ctx)
{
    const uint32_t i = bits(ctx.msr1Lo, 27, 24) + (bit(ctx.msr1Lo, 19) ? 16u : 0u);
    double original = kK7Multipliers[i];
    int bus = K7Bus(ctx, original, ctx.clockMhz / original);
    if (ctx.family == 6 && ctx.model == 4) {
        // Thunderbird reuses codes 3 and 4 for 13 and 14.
        if (i == 4) original = 14.0;
        if (i == 3) original = 13.0;
        const int m = static_cast<int>(original * 10);
        if (m >= 110 || m == 80 || m == 95) {
            bus = kBus100;
        } else if (m == 105) {
            bus = kBus133;
        } else {
            bus = ctx.clockMhz / original > 126.6635 ? kBus133 : kBus100;
        }
    }
    return {{}, original, bus};
}

MultiplierDecode DecodeMobileK7(const CpuContext& ctx)
{
    // Register 0xC0010042: current FID bits 4-0, start FID 12-8, maximum FID 20-16.
    int bus = kBus100;
    if (ctx.model > 7 && K7FidMultiplier(bits(ctx.msr2Lo, 12, 8)) == 6.0) bus = kBus133;
    return {K7FidMultiplier(bits(ctx.msr2Lo, 4, 0)), K7FidMultiplier(bits(ctx.msr2Lo, 20, 16)),
            bus};
}

MultiplierDecode DecodeK8(const CpuContext& ctx)
{
    const double m = K8FidMultiplier(bits(ctx.msr1Lo, 29, 24));
    return {m, m, kBus200};
}

MultiplierDecode DecodeK8FidVid(const CpuContext& ctx)
{
    MultiplierDecode d{{}, K8FidMultiplier(bits(ctx.msr1Lo, 29, 24)), kBus200};
    // The status register is read only with FID/VID control; the mobile brand without
    // it has no current FID, and a zero word would read as 4.0.
    if (ctx.fidVidControl) d.current = K8FidMultiplier(bits(ctx.msr2Lo, 5, 0));
    return d;
}

// --- Cyrix, IDT, VIA ---

MultiplierDecode DecodeSamuel2(const CpuContext& ctx)
{
    return {{}, kSamuel2Multipliers[RatioCode(ctx)], PowerOnBus(ctx)};
}

MultiplierDecode DecodeEzra(const CpuContext& ctx)
{
    return {{}, kEzraMultipliers[ExtendedRatioCode(ctx)], PowerOnBus(ctx)};
}

MultiplierDecode DecodeCyrixIII(const CpuContext& ctx)
{
    return {{}, kCyrixIIIMultipliers[RatioCode(ctx)], PowerOnBus(ctx)};
}

MultiplierDecode DecodeWinChipRatio(const CpuContext& ctx)
{
    const double numerator = bits(ctx.msr2Lo, 26, 23) + 2;
    const double denominator = bits(ctx.msr1Lo, 1, 0) + 2;
    return {{}, numerator / denominator, kBusUnknown};
}

MultiplierDecode DecodeWinChip2(const CpuContext& ctx)
{
    return {{}, static_cast<double>(bits(ctx.msr1Lo, 1, 0) + 2), kBusUnknown};
}

MultiplierDecode DecodeNothing(const CpuContext&)
{
    return {};
}

// --- Current Intel and AMD processors (ratio_modern.cpp) ---

MultiplierDecode DecodeModern(const CpuContext& ctx)
{
    const ModernMultipliers m = DecodeModernMultipliers(ctx);
    return {m.current, m.original, m.busIndex};
}

// --- Which decoder ---

struct DecoderRow {
    Range vendor;
    Range ratioClass;
    Range family;
    Range model;
    Range stepping;
    MultiplierDecode (*decode)(const CpuContext&);
};

// First matching row wins.
// clang-format off
constexpr std::array<DecoderRow, 21> kDecoders = {{
    // vendor               class                          family model   stepping  decoder
    {OneOf(Intel, Amd),     In(IntelModern, IntelNehalem), kAll,  kAll,   kAll,     DecodeModern},
    {Is(Intel),             Is(P6),                        kAll,  kAll,   kAll,     DecodeP6},
    {Is(Intel),             Is(Coppermine),                kAll,  kAll,   kAll,     DecodeCoppermine},
    {Is(Intel),             Is(Tualatin),                  kAll,  kAll,   kAll,     DecodeTualatin},
    {Is(Intel),             Is(Willamette),                kAll,  kAll,   kAll,     DecodeWillamette},
    {Is(Intel),             Is(Northwood),                 kAll,  kAll,   kAll,     DecodeNorthwood},
    {Is(Intel),             Is(PentiumM),                  kAll,  kAll,   kAll,     DecodePentiumM},
    {Is(Intel),             kAll,                          kAll,  kAll,   kAll,     DecodeIntelOther},
    {Is(Amd),               Is(K6),                        kAll,  Is(13), kAll,     DecodeK6Plus},
    {Is(Amd),               Is(K6),                        kAll,  kAll,   kAll,     DecodeK6},
    {Is(Amd),               Is(K7),                        kAll,  kAll,   kAll,     DecodeK7},
    {Is(Amd),               Is(MobileK7),                  kAll,  kAll,   kAll,     DecodeMobileK7},
    {Is(Amd),               Is(K8),                        kAll,  kAll,   kAll,     DecodeK8},
    {Is(Amd),               Is(K8FidVid),                  kAll,  kAll,   kAll,     DecodeK8FidVid},
    {OneOf(Cyrix, Centaur), Is(Samuel2),                   kAll,  kAll,   kAll,     DecodeSamuel2},
    {OneOf(Cyrix, Centaur), Is(Ezra),                      kAll,  kAll,   kAll,     DecodeEzra},
    {OneOf(Cyrix, Centaur), Is(CyrixIII),                  kAll,  kAll,   kAll,     DecodeCyrixIII},
    {OneOf(Cyrix, Centaur), Is(Nehemiah),                  kAll,  kAll,   kAll,     DecodeEzra},
    {Is(Centaur),           kAll,                          Is(5), Is(9),  kAll,     DecodeWinChipRatio},
    {Is(Centaur),           kAll,                          Is(5), Is(8),  In(7, 9), DecodeWinChipRatio},
    {Is(Centaur),           kAll,                          kAll,  Is(8),  kAll,     DecodeWinChip2},
}};
// clang-format on

MultiplierDecode Decode(const CpuContext& ctx)
{
    for (const DecoderRow& row : kDecoders) {
        if (row.vendor.Holds(ctx.vendorCode) && row.ratioClass.Holds(ctx.ratioClass) &&
            row.family.Holds(ctx.family) && row.model.Holds(ctx.model) &&
            row.stepping.Holds(ctx.stepping)) {
            return row.decode(ctx);
        }
    }
    return DecodeNothing(ctx);
}

}  // namespace

std::optional<int> RatedMultiplierFromBrand(std::string_view brand)
{
    auto names = [brand](const char* text) { return brand.find(text) != std::string_view::npos; };

    // clang-format off
    constexpr std::array<std::pair<const char*, int>, 4> kMegahertz = {{
        {" 600", 6}, {" 700", 7}, {" 800", 8}, {" 900", 9},
    }};
    // clang-format on
    for (const auto& [text, multiplier] : kMegahertz) {
        if (names(text)) return multiplier;
    }
    for (int n = 10; n <= 30; ++n) {
        char megahertz[16];
        char gigahertz[16];
        std::snprintf(megahertz, sizeof megahertz, "%d", n * 100);
        std::snprintf(gigahertz, sizeof gigahertz, "%d.%d", n / 10, n % 10);
        if (names(megahertz) || names(gigahertz)) return n;
    }
    return std::nullopt;
}

void DecodeL2Speed(CpuContext& ctx)
{
    if (ctx.l2Cache <= 0) return;
    if (ctx.vendorCode == VendorCode::Amd && ctx.family == 6 && ctx.model <= 2) {
        // Slot A: the external L2 divider, bits 5-4 of register 0xC0010011.
        struct Divider {
            const char* text;  // nullptr: code without a divider, nothing changes
            double ratio;
        };
        // clang-format off
        constexpr std::array<Divider, 4> kSlotADividers = {{
            {"1/2", 0.5}, {"2/5", 0.4}, {"1/3", 0.33}, {nullptr, 0.0},
        }};
        // clang-format on
        const Divider& d = kSlotADividers[bits(ctx.msr2Lo, 5, 4)];
        if (d.text != nullptr) {
            SetText(ctx.l2SpeedText, d.text);
            ctx.l2Ratio = d.ratio;
        }
    } else if (ctx.vendorCode == VendorCode::Intel && ctx.halfSpeedL2) {
        SetText(ctx.l2SpeedText, "1/2");
        ctx.l2Ratio = 0.5;
    } else {
        SetText(ctx.l2SpeedText, "Full");
        ctx.l2Ratio = 1.0;
    }
}

void DecodeMultiplier(CpuContext& ctx)
{
    const MultiplierDecode d = Decode(ctx);
    if (d.current) ctx.curMultiplier = *d.current;
    if (d.original) ctx.origMultiplier = *d.original;

    if (ctx.curMultiplier < 0) ctx.curMultiplier = ctx.origMultiplier;
    if (ctx.curMultiplier < 0.5) {
        ctx.curMultiplier = -1.0;
        ctx.origMultiplier = -1.0;
        return;
    }
    // The current bus follows from the measured clock; without one it stays unknown.
    if (ctx.clockMhz > 0) {
        ctx.curSystemClock = ctx.clockMhz / ctx.curMultiplier;
        ctx.curSystemBus = ctx.curSystemClock * ctx.busRateFactor;
    }
    ctx.origSystemClock = NominalSystemClock(d.busIndex);
    ctx.origSystemBus = ctx.origSystemClock * ctx.busRateFactor;
    ctx.origClock = ctx.origSystemClock * ctx.origMultiplier;
}
