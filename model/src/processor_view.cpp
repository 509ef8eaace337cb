/*
 * Turns the engine's answers for the selected processor into a ProcessorView: texts keyed by
 * dialog control id, feature flags, the version caption, the MSR line and report extras.
 * DescribeProcessor fills the texts in a fixed order, since later entries such as the over-clock
 * and L2 clock read earlier ones back through text(), and it finally asks ExplainEmptyTexts why
 * each empty control is empty. DescribeUnreadableProcessor builds the view for a processor that
 * could not be selected. Controls that are never written read as empty.
 */
#include "model/processor_view.h"

#include <utility>

#include "corvane/sysinfo.h"
#include "model/engine_text.h"
#include "model/report_number.h"
#include "model/window_texts.h"
#include "platform/cpu_dump.h"
#include "resources/resource_ids.h"

namespace {

// Vendor string that turns on the extra report text built from the engine's hardware, software and
// name strings.
constexpr char kTransmetaVendor[] = "GenuineTMx86";

// A value shown when the engine's text reads as a number above 0.
struct PositiveValueRow {
    // Engine property, read as text.
    uint32_t property;
    // Control id the text is stored under.
    int control;
};

// clang-format off
constexpr PositiveValueRow kCurrentValues[] = {
    {SI_CLOCK,            IDC_CLOCK},  // internal clock
    {SI_SYSTEM_BUS,       IDC_SYSTEM_BUS},
    {SI_SYSTEM_CLOCK,     IDC_SYSTEM_CLOCK},
    {SI_MULTIPLIER,       IDC_MULTIPLIER},
};

// Written only when the original values are not hidden; otherwise these controls stay absent and
// read as empty.
constexpr PositiveValueRow kOriginalValues[] = {
    {SI_ORG_CLOCK,        IDC_ORIGINAL_CLOCK},  // internal clock
    {SI_ORG_SYSTEM_CLOCK, IDC_ORIGINAL_SYSTEM_CLOCK},
    {SI_ORG_SYSTEM_BUS,   IDC_ORIGINAL_SYSTEM_BUS},
    {SI_ORG_MULTIPLIER,   IDC_ORIGINAL_MULTIPLIER},
};

// The first-level cache row: each one above 0 replaces the one before.
struct FirstLevelRow {
    uint32_t property;
    const char* label;
    const char* unit;
};

// Order matters: a later row with a size above 0 wins, so unified 32 and trace 12 give "L1
// T-Cache", "12", "KuOps".
constexpr FirstLevelRow kFirstLevelRows[] = {
    {SI_L1_UNIFIED_CACHE, "L1 Unified", "KB"   },
    {SI_L1_I_CACHE,       "L1 I-Cache", "KB"   },
    {SI_TRACE_CACHE,      "L1 T-Cache", "KuOps"},
};
// clang-format on

}  // namespace

// The dump flag follows the pointer alone, but replayed is set only for a processor index the dump
// holds, and it points into the dump, which must outlive the source.
ValueSource SourceOf(const CpuDump* dump, int processor, std::string msrDeviceFolder)
{
    ValueSource source;
    source.processor = processor;
    source.msrDeviceFolder = std::move(msrDeviceFolder);
    source.dump = dump != nullptr;
    if (dump && processor >= 0 && static_cast<size_t>(processor) < dump->processors.size())
        source.replayed = &dump->processors[static_cast<size_t>(processor)];
    return source;
}

const std::string& ProcessorView::text(int controlId) const
{
    // Absent controls share this empty string, so callers see no difference between a missing text
    // and an empty one.
    static const std::string kEmpty;
    const auto it = texts.find(controlId);
    return it == texts.end() ? kEmpty : it->second;
}

std::string ProcessorView::reason(int controlId) const
{
    // Empty when no cause was recorded, as for any control that has text.
    const auto it = emptyCauses.find(controlId);
    return it == emptyCauses.end() ? std::string() : EmptyCauseText(it->second);
}

bool ProcessorView::featureLit(int controlId, bool fallback) const
{
    // A feature the engine answered -1 for is never stored, so the caller's fallback decides it.
    const auto it = features.find(controlId);
    return it == features.end() ? fallback : it->second;
}

ProcessorView DescribeProcessor(SysInfo& engine, const ProcessorViewInput& input)
{
    ProcessorView view;
    auto& t = view.texts;

    // The caption is derived from the version text, so this pair comes first.
    view.versionText = VersionText(EngineString(engine, SI_ENGINE_BUILD));
    view.caption = CaptionText(view.versionText);
    t[IDC_OS] = input.osLine;

    // Vendor and names; the brand string without the blanks it is padded with.
    t[IDC_VENDOR_STRING] = EngineString(engine, SI_VENDOR_STRING);
    t[IDC_CPU_NAME] = EngineString(engine, SI_CPU_NAME);
    t[IDC_NAME_STRING] = Trimmed(EngineString(engine, SI_NAME_STRING));
    t[IDC_CODE_NAME] = EngineString(engine, SI_CODE_NAME);
    t[IDC_PROCESS_RULE] = EngineString(engine, SI_PROCESS_RULE);
    t[IDC_PLATFORM] = EngineString(engine, SI_PLATFORM);
    t[IDC_CPU_TYPE] = EngineString(engine, SI_CPU_TYPE_TEXT);

    view.processorCount = EngineInteger(engine, SI_CPU_COUNT);
    t[IDC_CPU_COUNT] = DecimalWhenPositive(view.processorCount);
    t[IDC_DATA_RATE] = EngineString(engine, SI_DATA_RATE_TEXT);

    // Current values, and the original ones unless hidden.
    for (const PositiveValueRow& row : kCurrentValues) {
        t[row.control] = PositiveText(EngineString(engine, row.property));
    }
    // Skipped controls later get HiddenByChoice from ExplainEmptyTexts.
    if (!input.hideOriginal) {
        for (const PositiveValueRow& row : kOriginalValues) {
            t[row.control] = PositiveText(EngineString(engine, row.property));
        }
    }

    // Signature and extended signature.
    const SignatureTexts standard =
        SignatureFields(static_cast<uint32_t>(EngineInteger(engine, SI_SIGNATURE)));
    t[IDC_FAMILY] = standard.family;
    t[IDC_MODEL] = standard.model;
    t[IDC_STEPPING] = standard.stepping;
    t[IDC_FAMILY_EX] = standard.familyEx;
    const SignatureTexts extended =
        SignatureFields(static_cast<uint32_t>(EngineInteger(engine, SI_EXT_SIGNATURE)));
    t[IDC_EXT_FAMILY] = extended.family;
    t[IDC_EXT_MODEL] = extended.model;
    t[IDC_EXT_STEPPING] = extended.stepping;

    // Over-clock, from the two clocks as shown.
    t[IDC_OVER_CLOCK] = OverClockText(view.text(IDC_CLOCK), view.text(IDC_ORIGINAL_CLOCK));

    t[IDC_BRAND_ID] = HexWhenPositive(EngineInteger(engine, SI_BRAND_ID));
    t[IDC_APIC_ID] = HexWhenNotNegative(EngineInteger(engine, SI_APIC_ID));
    t[IDC_LOGICAL_COUNT] = DecimalWhenPositive(EngineInteger(engine, SI_LOGICAL_COUNT));

    // -1 means the engine has no answer; a stored entry holds whether the value is non-zero.
    for (const FeatureLabelRow& row : kFeatureLabels) {
        const int value = EngineInteger(engine, row.property);
        if (value != -1) view.features[row.control] = value != 0;
    }

    // Defaults kept when no first-level row is above 0: the label and unit stay, and the size is
    // empty.
    std::string label = "L1 I-Cache";
    std::string unit = "KB";
    std::string size;
    for (const FirstLevelRow& row : kFirstLevelRows) {
        const int value = EngineInteger(engine, row.property);
        if (value > 0) {
            size = std::to_string(value);
            label = row.label;
            unit = row.unit;
        }
    }
    t[IDC_L1_LABEL] = label;
    t[IDC_L1_SIZE] = size;
    t[IDC_L1_UNIT] = unit;

    t[IDC_L1_DATA_CACHE] = DecimalWhenPositive(EngineInteger(engine, SI_L1_D_CACHE));
    t[IDC_L2_CACHE] = DecimalWhenPositive(EngineInteger(engine, SI_L2_CACHE));
    t[IDC_L3_CACHE] = DecimalWhenPositive(EngineInteger(engine, SI_L3_CACHE));

    // Uses the clock text as shown, so it depends on the current values written above.
    t[IDC_L2_CLOCK] =
        L2ClockText(view.text(IDC_CLOCK), ReadNumber(EngineString(engine, SI_L2_SPEED_RATIO)));
    t[IDC_L2_SPEED] = EngineString(engine, SI_L2_SPEED_TEXT);

    // These are the same four register words that ExplainEmptyTexts tests for a non-zero value.
    view.msrLine = MsrLineText(static_cast<uint32_t>(EngineInteger(engine, SI_MSR_EAX1)),
                               static_cast<uint32_t>(EngineInteger(engine, SI_MSR_EDX1)),
                               static_cast<uint32_t>(EngineInteger(engine, SI_MSR_EAX2)),
                               static_cast<uint32_t>(EngineInteger(engine, SI_MSR_EDX2)));
    t[IDC_MEMORY] = InstalledMemoryText(input.totalMemory);

    // What the menu offers for this processor.
    view.clockKnown = ReadNumber(EngineText(engine, SI_CLOCK)) > 0;
    // Only an answer of exactly 1 counts.
    view.serialNumber = EngineInteger(engine, SI_SERIAL_NUMBER_AVAILABLE) == 1;
    // An exact match on the vendor text stored above.
    view.transmeta = t[IDC_VENDOR_STRING] == kTransmetaVendor;
    if (view.transmeta) {
        view.transmetaText = TransmetaReportText(EngineString(engine, SI_TM_HARDWARE_VERSION),
                                                 EngineString(engine, SI_TM_SOFTWARE_VERSION),
                                                 EngineString(engine, SI_TM_NAME_STRING));
    }
    // Must stay last: it inspects the text of every display control.
    view.emptyCauses = ExplainEmptyTexts(engine, view, input);
    return view;
}

ProcessorView DescribeUnreadableProcessor(SysInfo& engine, const ProcessorViewInput& input)
{
    // Only the OS and memory texts are filled; features stay empty, so featureLit returns the
    // fallback.
    ProcessorView view;
    view.versionText = VersionText(EngineString(engine, SI_ENGINE_BUILD));
    view.caption = CaptionText(view.versionText);
    view.texts[IDC_OS] = input.osLine;
    view.texts[IDC_MEMORY] = InstalledMemoryText(input.totalMemory);
    view.processorCause = EmptyCause::ProcessorUnreadable;
    // Every other display control is marked unreadable, which reason() then explains.
    for (int id : kDisplayControls) {
        if (view.text(id).empty()) view.emptyCauses[id] = EmptyCause::ProcessorUnreadable;
    }
    return view;
}
