/*
 * Answers the engine's property queries. kProperties maps each numeric property id to its symbol
 * and to a text getter, an integer getter or both. FindProperty looks an id up by binary search,
 * so a caller can call whichever getter is not null with a PropertyCall holding the CpuContext and
 * EngineEnv. Most getters only format one field of the context, chosen by a pointer-to-member or
 * index template argument. The refresh getters first re-read hardware through MeasureClock,
 * UpdateClockRatio, ReadLongRun or RefreshFidVid, and so change the context that later queries
 * read. FormatReal and LeadingNumber convert between doubles and text without the process locale.
 */
#include "properties.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "clock.h"
#include "corvane/sysinfo.h"
#include "fidvid.h"
#include "longrun.h"
#include "platform/processor_port.h"
#include "ratio.h"

namespace {

// Every text getter assumes the caller's buffer holds this many bytes, as the StringGetter
// contract requires; longer text is cut to kOut - 1 characters plus the terminator.
constexpr int kOut = kSysInfoMinBuffer;

// Goes through "%s" rather than a plain copy, so the result is bounded by kOut and always
// terminated, even when the source field is longer.
void Copy(const char* text, char* buffer)
{
    std::snprintf(buffer, kOut, "%s", text);
}

// Field is a pointer to a CpuContext member, so each table row instantiates its own getter; the
// member must convert to const char* and hold terminated text.
template <auto Field>
void Text(PropertyCall& c, char* buffer)
{
    Copy(c.ctx.*Field, buffer);
}

// Two decimals in the C locale through FormatReal; a clock stored as -1.0 reads as "-1.00".
template <auto Field>
void Real(PropertyCall& c, char* buffer)
{
    FormatReal(c.ctx.*Field, buffer, kOut);
}

// The cast lets one template serve members of any integral or enumeration type, such as
// vendorCode, whose numeric code the caller receives.
template <auto Field>
void Int(PropertyCall& c, int* out)
{
    *out = static_cast<int>(c.ctx.*Field);
}

// Prints at least two uppercase hex digits, zero-padded: a brandId of 10 reads "0A", while a value
// of 0x1A3 reads "1A3".
template <auto Field>
void Hex02(PropertyCall& c, char* buffer)
{
    std::snprintf(buffer, kOut, "%02X", static_cast<unsigned>(c.ctx.*Field));
}

// Index selects a LongRun value in the table's order: 0 clock, 1 nominal clock, 2 voltage, 3
// performance and 4 gate delay. A negative value writes nothing, so the buffer keeps whatever the
// caller put in it.
template <int Index>
void LongRunText(PropertyCall& c, char* buffer)
{
    const int v = c.ctx.longRunValues[Index];
    if (v >= 0) std::snprintf(buffer, kOut, "%d", v);
}

// Unlike the text form, this passes a negative value through unchanged.
template <int Index>
void LongRunInt(PropertyCall& c, int* out)
{
    *out = c.ctx.longRunValues[Index];
}

// As the table uses it, Index runs from 0 to 7: ways, then line size, for L1 instruction, L1 data,
// L2 and L3 in turn.
template <int Index>
void DetailText(PropertyCall& c, char* buffer)
{
    Copy(c.ctx.CacheDetailText(Index), buffer);
}

template <int Index>
void DetailInt(PropertyCall& c, int* out)
{
    *out = c.ctx.cacheDetail[Index];
}

// Nothing is written when the serial number is not available. Each of the three 32-bit words is
// split into its high and low halves, so the words 0x12345678, 0x9ABCDEF0 and 0x00000001 read
// "1234-5678-9ABC-DEF0-0000-0001".
void SerialText(PropertyCall& c, char* buffer)
{
    if (!c.ctx.serialNumberAvailable) return;
    const uint32_t* w = c.ctx.serialNumber;
    std::snprintf(buffer, kOut, "%04X-%04X-%04X-%04X-%04X-%04X", w[0] >> 16, w[0] & 0xFFFF,
                  w[1] >> 16, w[1] & 0xFFFF, w[2] >> 16, w[2] & 0xFFFF);
}

// The clock is measured afresh only when the processor has a time-stamp counter and the port can
// read it; otherwise the last stored clockMhz is formatted. The measurement comes before
// UpdateClockRatio because that call computes the over-clock from clockMhz.
void ClockRefresh(PropertyCall& c, char* buffer)
{
    if (c.ctx.hasTsc && c.env.port.TscReadable()) {
        // The measurement is scaled by one millionth in long double before narrowing to double;
        // for example, 1,800,000,000 becomes 1800.0.
        const auto mhz = static_cast<double>(MeasureClock(c.ctx, c.env) * 0.000001L);
        c.ctx.clockMhz = mhz > 0 ? mhz : -1.0;  // a counter that did not advance: unknown
    }
    if (c.ctx.hasMsr) UpdateClockRatio(c.ctx, c.env);
    FormatReal(c.ctx.clockMhz, buffer, kOut);
}

// Re-reads the ratio registers, which refreshes curMultiplier, then formats it; without
// model-specific registers the stored value is formatted unchanged.
void MultiplierRefresh(PropertyCall& c, char* buffer)
{
    if (c.ctx.hasMsr) UpdateClockRatio(c.ctx, c.env);
    FormatReal(c.ctx.curMultiplier, buffer, kOut);
}

// The integer answer is always 0; the fresh values land in the context and are read through the
// LongRun ids afterwards.
void LongRunRefresh(PropertyCall& c, int* out)
{
    *out = 0;
    ReadLongRun(c.ctx, c.env.port);
}

// Only updates the FID/VID fields of the context, which the SI_FID_*, SI_VID_* and multiplier and
// voltage text rows then report.
void FidVidRefresh(PropertyCall& c, int*)
{
    RefreshFidVid(c.ctx, c.env);  // leaves the caller's integer as it is
}

using C = CpuContext;

// clang-format off
constexpr std::array kProperties = std::to_array<PropertyRow>({
    {SI_FULL_NAME,               "SI_FULL_NAME",               Text<&C::fullName>,            nullptr},
    {SI_DATA_RATE_TEXT,          "SI_DATA_RATE_TEXT",          Text<&C::dataRateText>,        nullptr},
    {SI_VENDOR_STRING,           "SI_VENDOR_STRING",           Text<&C::vendorString>,        nullptr},
    {SI_VENDOR_NAME,             "SI_VENDOR_NAME",             Text<&C::vendorName>,          nullptr},
    {SI_NAME_STRING,             "SI_NAME_STRING",             Text<&C::nameString>,          nullptr},
    {SI_PLATFORM,                "SI_PLATFORM",                Text<&C::platform>,            nullptr},
    {SI_CPU_TYPE_TEXT,           "SI_CPU_TYPE_TEXT",           Text<&C::cpuTypeText>,         nullptr},
    {SI_SIGNATURE_TEXT,          "SI_SIGNATURE_TEXT",          Text<&C::signatureText>,       nullptr},
    {SI_L2_SPEED_TEXT,           "SI_L2_SPEED_TEXT",           Text<&C::l2SpeedText>,         nullptr},
    {SI_NAME,                    "SI_NAME",                    Text<&C::name>,                nullptr},
    {SI_CODE_NAME,               "SI_CODE_NAME",               Text<&C::codeName>,            nullptr},
    {SI_CPU_NAME,                "SI_CPU_NAME",                Text<&C::cpuName>,             nullptr},
    {SI_PROCESS_RULE,            "SI_PROCESS_RULE",            Text<&C::processRule>,         nullptr},
    {SI_SERIAL_NUMBER,           "SI_SERIAL_NUMBER",           SerialText,                    nullptr},
    {SI_CLOCK,                   "SI_CLOCK",                   Real<&C::clockMhz>,            nullptr},
    {SI_SYSTEM_CLOCK,            "SI_SYSTEM_CLOCK",            Real<&C::curSystemClock>,      nullptr},
    {SI_SYSTEM_BUS,              "SI_SYSTEM_BUS",              Real<&C::curSystemBus>,        nullptr},
    {SI_MULTIPLIER,              "SI_MULTIPLIER",              Real<&C::curMultiplier>,       nullptr},
    {SI_ORG_CLOCK,               "SI_ORG_CLOCK",               Real<&C::origClock>,           nullptr},
    {SI_ORG_SYSTEM_CLOCK,        "SI_ORG_SYSTEM_CLOCK",        Real<&C::origSystemClock>,     nullptr},
    {SI_ORG_SYSTEM_BUS,          "SI_ORG_SYSTEM_BUS",          Real<&C::origSystemBus>,       nullptr},
    {SI_L2_SPEED_RATIO,          "SI_L2_SPEED_RATIO",          Real<&C::l2Ratio>,             nullptr},
    {SI_OVER_CLOCK,              "SI_OVER_CLOCK",              Real<&C::overclockPercent>,    nullptr},
    {SI_ORG_MULTIPLIER,          "SI_ORG_MULTIPLIER",          Real<&C::origMultiplier>,      nullptr},
    {SI_CLOCK_REFRESH,           "SI_CLOCK_REFRESH",           ClockRefresh,                  nullptr},
    {SI_MULTIPLIER_REFRESH,      "SI_MULTIPLIER_REFRESH",      MultiplierRefresh,             nullptr},
    {SI_CPU_COUNT,               "SI_CPU_COUNT",               nullptr,                       Int<&C::cpuCount>},
    {SI_FAMILY,                  "SI_FAMILY",                  nullptr,                       Int<&C::family>},
    {SI_MODEL,                   "SI_MODEL",                   nullptr,                       Int<&C::model>},
    {SI_STEPPING,                "SI_STEPPING",                nullptr,                       Int<&C::stepping>},
    {SI_FAMILY_EX,               "SI_FAMILY_EX",               nullptr,                       Int<&C::familyEx>},
    {SI_MODEL_EX,                "SI_MODEL_EX",                nullptr,                       Int<&C::modelEx>},
    {SI_BRAND_ID,                "SI_BRAND_ID",                Hex02<&C::brandId>,            Int<&C::brandId>},
    {SI_FEATURE_EDX,             "SI_FEATURE_EDX",             nullptr,                       Int<&C::featureEdx>},
    {SI_EXT_FEATURE_EDX,         "SI_EXT_FEATURE_EDX",         nullptr,                       Int<&C::extFeatureEdx>},
    {SI_L1_I_CACHE,              "SI_L1_I_CACHE",              nullptr,                       Int<&C::l1ICache>},
    {SI_TRACE_CACHE,             "SI_TRACE_CACHE",             nullptr,                       Int<&C::traceCache>},
    {SI_L1_D_CACHE,              "SI_L1_D_CACHE",              nullptr,                       Int<&C::l1DCache>},
    {SI_L2_CACHE,                "SI_L2_CACHE",                nullptr,                       Int<&C::l2Cache>},
    {SI_L3_CACHE,                "SI_L3_CACHE",                nullptr,                       Int<&C::l3Cache>},
    {SI_LOGICAL_COUNT,           "SI_LOGICAL_COUNT",           nullptr,                       Int<&C::logicalCount>},
    {SI_CPU_TYPE,                "SI_CPU_TYPE",                nullptr,                       Int<&C::cpuType>},
    {SI_MSR_EAX1,                "SI_MSR_EAX1",                nullptr,                       Int<&C::msr1Lo>},
    {SI_MSR_EAX2,                "SI_MSR_EAX2",                nullptr,                       Int<&C::msr2Lo>},
    {SI_DATA_RATE,               "SI_DATA_RATE",               nullptr,                       Int<&C::busRateFactor>},
    {SI_L1_UNIFIED_CACHE,        "SI_L1_UNIFIED_CACHE",        nullptr,                       Int<&C::l1UnifiedCache>},
    {SI_SIGNATURE,               "SI_SIGNATURE",               nullptr,                       Int<&C::signature>},
    {SI_EXT_SIGNATURE,           "SI_EXT_SIGNATURE",           nullptr,                       Int<&C::extSignature>},
    {SI_VENDOR_CODE,             "SI_VENDOR_CODE",             nullptr,                       Int<&C::vendorCode>},
    {SI_APIC_ID,                 "SI_APIC_ID",                 Hex02<&C::apicId>,             Int<&C::apicId>},
    {SI_MSR_EDX1,                "SI_MSR_EDX1",                nullptr,                       Int<&C::msr1Hi>},
    {SI_MSR_EDX2,                "SI_MSR_EDX2",                nullptr,                       Int<&C::msr2Hi>},
    {SI_FEATURE_ECX,             "SI_FEATURE_ECX",             nullptr,                       Int<&C::featureEcx>},
    {SI_MMX,                     "SI_MMX",                     nullptr,                       Int<&C::mmx>},
    {SI_MMX_EX,                  "SI_MMX_EX",                  nullptr,                       Int<&C::mmxEx>},
    {SI_SSE,                     "SI_SSE",                     nullptr,                       Int<&C::sse>},
    {SI_SSE2,                    "SI_SSE2",                    nullptr,                       Int<&C::sse2>},
    {SI_3DNOW,                   "SI_3DNOW",                   nullptr,                       Int<&C::now3D>},
    {SI_3DNOW_EX,                "SI_3DNOW_EX",                nullptr,                       Int<&C::now3DEx>},
    {SI_HTT,                     "SI_HTT",                     nullptr,                       Int<&C::htt>},
    {SI_AMD64,                   "SI_AMD64",                   nullptr,                       Int<&C::amd64>},
    {SI_IA64,                    "SI_IA64",                    nullptr,                       Int<&C::ia64>},
    {SI_SSE3,                    "SI_SSE3",                    nullptr,                       Int<&C::sse3>},
    {SI_SERIAL_NUMBER_AVAILABLE, "SI_SERIAL_NUMBER_AVAILABLE", nullptr,                       Int<&C::serialNumberAvailable>},
    {SI_TM_NAME_STRING,          "SI_TM_NAME_STRING",          Text<&C::tmNameString>,        nullptr},
    {SI_LONGRUN_CLOCK,           "SI_LONGRUN_CLOCK",           LongRunText<0>,                LongRunInt<0>},
    {SI_TM_NOMINAL_CLOCK,        "SI_TM_NOMINAL_CLOCK",        LongRunText<1>,                LongRunInt<1>},
    {SI_LONGRUN_VOLTAGE,         "SI_LONGRUN_VOLTAGE",         LongRunText<2>,                LongRunInt<2>},
    {SI_LONGRUN_PERFORMANCE,     "SI_LONGRUN_PERFORMANCE",     LongRunText<3>,                LongRunInt<3>},
    {SI_LONGRUN_GATE_DELAY,      "SI_LONGRUN_GATE_DELAY",      LongRunText<4>,                LongRunInt<4>},
    {SI_TM_HARDWARE_VERSION,     "SI_TM_HARDWARE_VERSION",     Text<&C::tmHardwareVersion>,   nullptr},
    {SI_TM_SOFTWARE_VERSION,     "SI_TM_SOFTWARE_VERSION",     Text<&C::tmSoftwareVersion>,   nullptr},
    {SI_LONGRUN_REFRESH,         "SI_LONGRUN_REFRESH",         nullptr,                       LongRunRefresh},
    {SI_L1_I_WAYS,               "SI_L1_I_WAYS",               DetailText<0>,                 DetailInt<0>},
    {SI_L1_I_LINE,               "SI_L1_I_LINE",               DetailText<1>,                 DetailInt<1>},
    {SI_L1_D_WAYS,               "SI_L1_D_WAYS",               DetailText<2>,                 DetailInt<2>},
    {SI_L1_D_LINE,               "SI_L1_D_LINE",               DetailText<3>,                 DetailInt<3>},
    {SI_L2_WAYS,                 "SI_L2_WAYS",                 DetailText<4>,                 DetailInt<4>},
    {SI_L2_LINE,                 "SI_L2_LINE",                 DetailText<5>,                 DetailInt<5>},
    {SI_L3_WAYS,                 "SI_L3_WAYS",                 DetailText<6>,                 DetailInt<6>},
    {SI_L3_LINE,                 "SI_L3_LINE",                 DetailText<7>,                 DetailInt<7>},
    {SI_NAME_SOURCE,             "SI_NAME_SOURCE",             Text<&C::nameSource>,          nullptr},
    {SI_FIDVID_READ,             "SI_FIDVID_READ",             nullptr,                       FidVidRefresh},
    {SI_FIDVID_KIND,             "SI_FIDVID_KIND",             nullptr,                       Int<&C::fidVidKind>},
    {SI_FID_CURRENT,             "SI_FID_CURRENT",             nullptr,                       Int<&C::curFid>},
    {SI_FID_START,               "SI_FID_START",               nullptr,                       Int<&C::startFid>},
    {SI_FID_MAX,                 "SI_FID_MAX",                 nullptr,                       Int<&C::maxFid>},
    {SI_MULTIPLIER_CURRENT_TEXT, "SI_MULTIPLIER_CURRENT_TEXT", Text<&C::curMultiplierText>,   nullptr},
    {SI_MULTIPLIER_START_TEXT,   "SI_MULTIPLIER_START_TEXT",   Text<&C::startMultiplierText>, nullptr},
    {SI_MULTIPLIER_MAX_TEXT,     "SI_MULTIPLIER_MAX_TEXT",     Text<&C::maxMultiplierText>,   nullptr},
    {SI_VID_CURRENT,             "SI_VID_CURRENT",             nullptr,                       Int<&C::curVid>},
    {SI_VID_START,               "SI_VID_START",               nullptr,                       Int<&C::startVid>},
    {SI_VID_MAX,                 "SI_VID_MAX",                 nullptr,                       Int<&C::maxVid>},
    {SI_VOLTAGE_CURRENT_TEXT,    "SI_VOLTAGE_CURRENT_TEXT",    Text<&C::curVoltageText>,      nullptr},
    {SI_VOLTAGE_START_TEXT,      "SI_VOLTAGE_START_TEXT",      Text<&C::startVoltageText>,    nullptr},
    {SI_VOLTAGE_MAX_TEXT,        "SI_VOLTAGE_MAX_TEXT",        Text<&C::maxVoltageText>,      nullptr},
});
// clang-format on

constexpr bool SortedById()
{
    // Requires strictly increasing ids, so a duplicate id fails the assertion just as a row out of
    // order does; a row added to kProperties must go where its id sorts.
    for (size_t i = 1; i < kProperties.size(); ++i)
        if (kProperties[i - 1].id >= kProperties[i].id) return false;
    return true;
}
static_assert(SortedById(), "the property table is looked up by binary search");

}  // namespace

// Hands out the whole table in id order, for callers that list every property with its symbol.
std::span<const PropertyRow> PropertyTable()
{
    return kProperties;
}

const PropertyRow* FindProperty(uint32_t id)
{
    // lower_bound yields the first row whose id is not below the requested one; the equality check
    // then rejects an id that falls between two rows or past the end, so an unknown id gives null.
    auto it = std::lower_bound(kProperties.begin(), kProperties.end(), id,
                               [](const PropertyRow& row, uint32_t v) { return row.id < v; });
    return it != kProperties.end() && it->id == id ? &*it : nullptr;
}

// Writes nothing when size is not positive. to_chars formats in fixed notation with two decimals,
// independent of the locale. The 400 bytes hold the widest finite double, whose integer part alone
// has 309 digits, plus sign, point, decimals and terminator.
void FormatReal(double value, char* buffer, int size)
{
    if (size <= 0) return;
    char digits[400];
    auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    if (ec != std::errc()) {
        // When formatting fails, the result is empty text rather than stale bytes.
        buffer[0] = '\0';
        return;
    }
    *end = '\0';
    // "%4s" pads to four characters as "%4.2f" would. Any finite value already yields at least
    // "0.00", so only "nan" and "inf" are padded, as " nan". The result is cut to size - 1
    // characters.
    std::snprintf(buffer, static_cast<size_t>(size), "%4s", digits);
}

double LeadingNumber(const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    bool negative = false;
    // from_chars accepts a minus sign but not a plus, so the sign is read here for both and
    // applied at the end: " -2.5e3MHz" gives -2500.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    double value = 0.0;
    // from_chars reads a fraction and an exponent in C format, whatever the locale, and stops at
    // the first character that cannot continue the number.
    const auto [end, ec] = std::from_chars(p, p + std::strlen(p), value);
    // The result is 0 when there are no digits, when only a lone sign is present, or when the
    // number is outside a double's range, such as "1e999".
    if (ec != std::errc() || end == p) return 0.0;
    return negative ? -value : value;
}
