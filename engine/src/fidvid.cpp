#include "fidvid.h"

#include <array>
#include <cstdio>
#include <optional>

#include "bits.h"
#include "corvane/fidvid_codes.h"
#include "corvane/sysinfo.h"
#include "msr.h"
#include "platform/clock.h"
#include "platform/processor_port.h"

namespace {

constexpr uint32_t kControlRegister = 0xC0010041;
constexpr uint32_t kStatusRegister = 0xC0010042;
constexpr unsigned kPendingBit = 31;  // status, low word

using corvane::K7FidMultiplier;
using corvane::K7VidMillivolts;
using corvane::K8FidMultiplier;
using corvane::K8VidVolts;
using corvane::kFidVidK7;
using corvane::kFidVidK8;

// A controller that never reports the change as done must not hang the caller:
// the poll gives up after about a second, or after this many reads when the
// clock does not move.
constexpr uint32_t kPollLimitMs = 1000;
constexpr long kPollLimitReads = 1000000;

// How a change request is laid into the control register's low word; the high
// word becomes the stop-grant time-out count.
struct ChangeRow {
    int kind;  // 0: K7 and K8
    uint32_t id;
    uint32_t maxValue;  // largest code that fits its field
    unsigned shift;     // position of the code
    uint32_t clear;     // bits cleared before the code goes in
    uint32_t start;     // bits that start the change
    uint32_t stopGrant;
    bool needsVoltage;  // codes without a voltage are refused
};

// clang-format off
constexpr std::array<ChangeRow, 3> kChangeRows = {{
    // kind      id          max  shift  clear                  start    stopGrant  needsVoltage
    {0,          SI_FID_SET, 63,  0,     0x0000003F,            0x10000, 2000,      false},
    {kFidVidK7,  SI_VID_SET, 31,  8,     0x00001F00 | 0x10000,  0x20000, 100,       true },
    {kFidVidK8,  SI_VID_SET, 31,  8,     0x00001F00,            0x10000, 22,        false},
}};
// clang-format on

const ChangeRow* FindChange(int kind, uint32_t id)
{
    for (const ChangeRow& row : kChangeRows) {
        if ((row.kind == 0 || row.kind == kind) && row.id == id) return &row;
    }
    return nullptr;
}

bool HasFidVidControl(const CpuContext& ctx)
{
    return ctx.fidVidKind == kFidVidK7 || ctx.fidVidKind == kFidVidK8;
}

double Multiplier(int kind, uint32_t fid)
{
    return kind == kFidVidK8 ? K8FidMultiplier(fid) : K7FidMultiplier(fid);
}

double Volts(int kind, uint32_t vid)
{
    return kind == kFidVidK8 ? K8VidVolts(vid) : K7VidMillivolts(vid) * 0.001;
}

template <size_t N>
void FormatNumber(char (&field)[N], const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    SetText(field, text);
}

// Reads the status register until the change is no longer pending.
void WaitWhilePending(EngineEnv& env)
{
    const uint32_t startMs = env.clock.TickCount();
    for (long reads = 0; reads < kPollLimitReads; ++reads) {
        uint32_t lo = 0;
        uint32_t hi = 0;
        ReadMsr(env, kStatusRegister, &lo, &hi);
        if (bit(lo, kPendingBit) == 0) return;
        if (env.clock.TickCount() - startMs >= kPollLimitMs) return;
    }
}

}  // namespace

void RefreshFidVid(CpuContext& ctx, EngineEnv& env)
{
    if (!HasFidVidControl(ctx)) return;
    const int kind = ctx.fidVidKind;

    uint32_t lo = 0;
    uint32_t hi = 0;
    ReadMsr(env, kStatusRegister, &lo, &hi);

    // K8 FIDs are six bits wide, K7 FIDs five; VIDs are five bits on both.
    const unsigned fidTop = kind == kFidVidK8 ? 5 : 4;
    ctx.curFid = static_cast<int>(bits(lo, fidTop, 0));
    ctx.startFid = static_cast<int>(bits(lo, 8 + fidTop, 8));
    ctx.maxFid = static_cast<int>(bits(lo, 16 + fidTop, 16));
    ctx.curVid = static_cast<int>(bits(hi, 4, 0));
    ctx.startVid = static_cast<int>(bits(hi, 12, 8));
    ctx.maxVid = static_cast<int>(bits(hi, 20, 16));

    FormatNumber(ctx.curMultiplierText, "%.1f", Multiplier(kind, ctx.curFid));
    FormatNumber(ctx.startMultiplierText, "%.1f", Multiplier(kind, ctx.startFid));
    FormatNumber(ctx.maxMultiplierText, "%.1f", Multiplier(kind, ctx.maxFid));
    FormatNumber(ctx.curVoltageText, "%.3f", Volts(kind, ctx.curVid));
    FormatNumber(ctx.startVoltageText, "%.3f", Volts(kind, ctx.startVid));
    FormatNumber(ctx.maxVoltageText, "%.3f", Volts(kind, ctx.maxVid));
}

void WriteFidVid(CpuContext& ctx, EngineEnv& env, uint32_t id, int value)
{
    if (!HasFidVidControl(ctx)) return;
    const ChangeRow* row = FindChange(ctx.fidVidKind, id);
    if (row == nullptr) return;
    // A code wider than its field would spill into the start bits and beyond.
    if (value < 0 || static_cast<uint32_t>(value) > row->maxValue) return;
    const uint32_t code = static_cast<uint32_t>(value);
    if (row->needsVoltage && K7VidMillivolts(code) == 0) return;

    // The write and the poll must reach the selected processor.
    std::optional<AffinityGuard> pin;
    if (IsNtPlatform()) pin.emplace(env.port, ctx.selectedCpu);

    uint32_t lo = 0;
    uint32_t hi = 0;
    ReadMsr(env, kControlRegister, &lo, &hi);
    lo = (lo & ~row->clear) | (code << row->shift) | row->start;
    hi = row->stopGrant;
    WriteMsr(env, kControlRegister, lo, hi);
    WaitWhilePending(env);
}
