// Why a display text stays empty: from the engine's answers and where they come from (a
// replayed dump, or this machine with its register device and perhaps a hypervisor).
#include <algorithm>

#include "corvane/sysinfo.h"
#include "model/engine_text.h"
#include "model/processor_view.h"
#include "platform/cpu_dump.h"
#include "platform/msr_hint.h"
#include "resources/resource_ids.h"

namespace {

constexpr uint32_t kMsrBit = 1u << 5;          // leaf 1 EDX: model-specific registers
constexpr uint32_t kHypervisorBit = 1u << 31;  // leaf 1 ECX: running under a hypervisor

// clang-format off
// Read from the registers alone.
constexpr int kRegisterTexts[] = {
    IDC_MULTIPLIER, IDC_ORIGINAL_CLOCK, IDC_ORIGINAL_SYSTEM_CLOCK, IDC_ORIGINAL_SYSTEM_BUS,
    IDC_ORIGINAL_MULTIPLIER,
};
// Computed from the registers and the measured clock.
constexpr int kRegisterAndClockTexts[] = {IDC_SYSTEM_CLOCK, IDC_SYSTEM_BUS, IDC_OVER_CLOCK};
// Left empty while the original values are hidden.
constexpr int kOriginalTexts[] = {
    IDC_ORIGINAL_CLOCK, IDC_ORIGINAL_SYSTEM_CLOCK, IDC_ORIGINAL_SYSTEM_BUS,
    IDC_ORIGINAL_MULTIPLIER, IDC_OVER_CLOCK,
};
// Found in the naming tables.
constexpr int kNameTexts[] = {IDC_CPU_NAME, IDC_CODE_NAME, IDC_PROCESS_RULE, IDC_PLATFORM};
// clang-format on

template <size_t N>
bool In(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

struct Facts {
    bool cpuid = false;
    bool msr = false;
    bool hypervisor = false;
    bool registersRead = false;  // a register word the engine shows is not zero
    bool driverLoaded = true;
};

// A replayed processor without a recorded rate has no counter; otherwise the processor
// has none (or it did not advance).
EmptyCause ClockCause(const ValueSource& source)
{
    const bool recorded = source.replayed && source.replayed->tscHz;
    return source.dump && !recorded ? EmptyCause::NotInDump : EmptyCause::NotReported;
}

// Why the registers gave nothing; None when they were read.
EmptyCause RegisterCause(const Facts& f, const ValueSource& source)
{
    if (!f.msr) return EmptyCause::NotReported;
    // A register device that could not be opened is the reason whatever is described.
    if (!f.driverLoaded) {
        const EmptyCause access = RegisterAccessCause(
            source.msrDeviceFolder.empty() ? kMsrDeviceFolder : source.msrDeviceFolder,
            source.processor);
        if (access != EmptyCause::None) return access;
    }
    if (source.dump) {
        const bool recorded = source.replayed && (!source.replayed->msrs.empty() ||
                                                  source.replayed->fidVidController != 0);
        return recorded ? EmptyCause::None : EmptyCause::NotInDump;
    }
    if (!f.registersRead) return f.hypervisor ? EmptyCause::Hypervisor : EmptyCause::NotReported;
    return EmptyCause::None;
}

EmptyCause CauseOf(int id, const ProcessorView& view, const Facts& f,
                   const ProcessorViewInput& input)
{
    if (input.hideOriginal && In(kOriginalTexts, id)) return EmptyCause::HiddenByChoice;
    if (!f.cpuid) return EmptyCause::NotReported;
    const ValueSource& source = input.source;
    if (id == IDC_CLOCK) return ClockCause(source);
    if (id == IDC_L2_CLOCK && view.text(IDC_CLOCK).empty()) return ClockCause(source);
    if (In(kRegisterTexts, id) || In(kRegisterAndClockTexts, id)) {
        const EmptyCause registers = RegisterCause(f, source);
        if (registers != EmptyCause::None) return registers;
        if (In(kRegisterAndClockTexts, id) && view.text(IDC_CLOCK).empty()) {
            return ClockCause(source);
        }
        return EmptyCause::NotReported;
    }
    if (In(kNameTexts, id)) return EmptyCause::NotInTables;
    return EmptyCause::NotReported;
}

}  // namespace

std::map<int, EmptyCause> ExplainEmptyTexts(SysInfo& engine, const ProcessorView& view,
                                            const ProcessorViewInput& input)
{
    Facts f;
    f.cpuid = !view.text(IDC_VENDOR_STRING).empty();
    const auto edx = static_cast<uint32_t>(EngineInteger(engine, SI_FEATURE_EDX));
    const auto ecx = static_cast<uint32_t>(EngineInteger(engine, SI_FEATURE_ECX));
    f.msr = f.cpuid && (edx & kMsrBit);
    f.hypervisor = f.cpuid && (ecx & kHypervisorBit);
    for (uint32_t id : {SI_MSR_EAX1, SI_MSR_EDX1, SI_MSR_EAX2, SI_MSR_EDX2}) {
        f.registersRead = f.registersRead || EngineInteger(engine, id) != 0;
    }
    int status = 1;
    engine.GetInteger(SI_DRIVER_STATUS, &status);
    f.driverLoaded = status != 0;

    std::map<int, EmptyCause> causes;
    for (int id : kDisplayControls) {
        if (view.text(id).empty()) causes[id] = CauseOf(id, view, f, input);
    }
    return causes;
}
