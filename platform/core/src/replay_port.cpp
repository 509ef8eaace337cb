#include "platform/replay_port.h"

#include <cmath>

namespace {

// Rates at or above this (beyond any dump's) are not served.
constexpr double kMaxHz = 1e18;

}  // namespace

ReplayProcessorPort::ReplayProcessorPort(CpuDump dump, Clock& clock)
    : dump_(std::move(dump)), clock_(clock)
{
    // A dump that was never parsed may be empty: serve one processor without CPUID.
    if (dump_.processors.empty()) dump_.processors.emplace_back();
    for (const DumpProcessor& p : dump_.processors) {
        if (p.fidVidController != 7 && p.fidVidController != 8) {
            fidVid_.push_back(nullptr);
            continue;
        }
        const auto status = p.msrs.find(SimulatedFidVid::kStatusIndex);
        fidVid_.push_back(std::make_unique<SimulatedFidVid>(
            p.fidVidController, status == p.msrs.end() ? 0 : status->second));
    }
}

ReplayProcessorPort::~ReplayProcessorPort() = default;

DumpProcessor& ReplayProcessorPort::Current()
{
    return dump_.processors[current_];
}

bool ReplayProcessorPort::HasCpuidInstruction()
{
    return !Current().leaves.empty();
}

CpuidRegs ReplayProcessorPort::Cpuid(uint32_t leaf, uint32_t subleaf)
{
    const CpuidRegs* r = Current().Find(leaf, subleaf);
    return r ? *r : CpuidRegs{};
}

uint64_t ReplayProcessorPort::ReadTsc()
{
    const std::optional<double> hz = Current().tscHz;
    if (!hz) return 0;
    const int64_t count = clock_.PerformanceCounter();
    const int64_t frequency = clock_.PerformanceFrequency();
    if (count <= 0 || frequency <= 0 || !(*hz > 0) || !(*hz < kMaxHz)) return 0;
    // rate * seconds overflows 64 bits within days; like the real counter, the
    // result wraps at 2^64. Whole hertz times whole seconds wrap exactly in
    // unsigned arithmetic; the small remainder goes through long double.
    const auto seconds = static_cast<uint64_t>(count / frequency);
    const int64_t rest = count % frequency;
    const long double wholeHz = std::floor(static_cast<long double>(*hz));
    const long double part =
        (*hz - wholeHz) * seconds + static_cast<long double>(*hz) * rest / frequency;
    return static_cast<uint64_t>(wholeHz) * seconds + static_cast<uint64_t>(part);
}

bool ReplayProcessorPort::TscReadable()
{
    return Current().tscHz.has_value();
}

bool ReplayProcessorPort::SetThreadAffinity(const CpuSet& processors, SavedAffinity* previous)
{
    const int wanted = processors.First();
    if (wanted < 0 || wanted >= ProcessorCount()) {
        if (previous) *previous = SavedAffinity{};
        return false;
    }
    if (previous) {
        previous->processors = CpuSet::Of(current_);
        previous->valid = true;
    }
    current_ = wanted;
    return true;
}

void ReplayProcessorPort::RestoreThreadAffinity(const SavedAffinity& previous)
{
    if (!previous.valid) return;
    const int n = previous.processors.First();
    if (n >= 0 && n < ProcessorCount()) current_ = n;
}

int ReplayProcessorPort::ProcessorCount()
{
    return static_cast<int>(dump_.processors.size());
}

int ReplayProcessorPort::ProcessorArchitecture()
{
    return 0;
}

int ReplayProcessorPort::ProcessorLevel()
{
    const CpuidRegs* leaf1 = dump_.processors.front().Find(1, 0);
    return leaf1 ? static_cast<int>((leaf1->eax >> 8) & 0xF) : 0;
}

bool ReplayProcessorPort::OpenMsrDevice()
{
    return true;
}

void ReplayProcessorPort::CloseMsrDevice() {}

bool ReplayProcessorPort::ReadMsr(uint32_t index, uint64_t* value)
{
    SimulatedFidVid* sim = fidVid_[current_].get();
    if (sim && sim->Read(index, value)) return true;
    const auto& msrs = Current().msrs;
    const auto it = msrs.find(index);
    *value = it == msrs.end() ? 0 : it->second;
    return true;
}

bool ReplayProcessorPort::WriteMsr(uint32_t index, uint64_t value)
{
    SimulatedFidVid* sim = fidVid_[current_].get();
    if (sim && sim->Write(index, value)) return true;
    Current().msrs[index] = value;
    return true;
}
