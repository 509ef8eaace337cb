// Everything the main window and the report show for the selected processor,
// computed from the engine's answers. The window only places these texts; the
// report formats them into its lines.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "model/empty_reason.h"
#include "resources/resource_ids.h"

class SysInfo;
struct CpuDump;
struct DumpProcessor;

// Every display text of the main window (value boxes and the labels of the first
// cache row).
// clang-format off
inline constexpr std::array<int, 39> kDisplayControls = {
    // names, vendor, type
    IDC_CPU_NAME, IDC_PROCESS_RULE, IDC_CODE_NAME, IDC_PLATFORM, IDC_VENDOR_STRING, IDC_CPU_TYPE,
    IDC_NAME_STRING,
    // brand, APIC, count, logical
    IDC_BRAND_ID, IDC_APIC_ID, IDC_CPU_COUNT, IDC_LOGICAL_COUNT,
    // signature, extended signature
    IDC_FAMILY, IDC_MODEL, IDC_STEPPING, IDC_FAMILY_EX,
    IDC_EXT_FAMILY, IDC_EXT_MODEL, IDC_EXT_STEPPING, IDC_EXT_FAMILY_EX,
    // current clock, system clock, bus, multiplier, and their original values
    IDC_CLOCK, IDC_SYSTEM_CLOCK, IDC_SYSTEM_BUS, IDC_MULTIPLIER,
    IDC_ORIGINAL_CLOCK, IDC_ORIGINAL_SYSTEM_CLOCK, IDC_ORIGINAL_SYSTEM_BUS, IDC_ORIGINAL_MULTIPLIER,
    // over-clock, data rate, memory
    IDC_OVER_CLOCK, IDC_DATA_RATE, IDC_MEMORY,
    // first-level cache label, size, unit
    IDC_L1_LABEL, IDC_L1_SIZE, IDC_L1_UNIT,
    // caches, L2 speed and clock
    IDC_L1_DATA_CACHE, IDC_L2_CACHE, IDC_L3_CACHE, IDC_L2_SPEED, IDC_L2_CLOCK,
    // operating system
    IDC_OS,
};

// A feature label and the property that enables it, in the order they are read.
struct FeatureLabelRow {
    uint32_t property;
    int control;
};

inline constexpr std::array<FeatureLabelRow, 10> kFeatureLabels = {{
    // property label
    {0x1050, IDC_FEATURE_MMX},            // MMX
    {0x1051, IDC_FEATURE_MMX_EXT},        // MMX+
    {0x1052, IDC_FEATURE_SSE},            // SSE
    {0x1053, IDC_FEATURE_SSE2},           // SSE2
    {0x1059, IDC_FEATURE_SSE3},           // SSE3
    {0x1054, IDC_FEATURE_3DNOW},          // 3DNow!
    {0x1055, IDC_FEATURE_3DNOW_EXT},      // 3DNow!+
    {0x1056, IDC_FEATURE_HTT},            // HTT
    {0x1058, IDC_FEATURE_IA64},           // IA-64
    {0x1057, IDC_FEATURE_AMD64},          // AMD64
}};
// clang-format on

// Where the selected processor's values come from, to say why one is empty.
struct ValueSource {
    bool dump = false;                        // a dump is replayed, not this machine
    const DumpProcessor* replayed = nullptr;  // the replayed processor, when in the dump
    std::string msrDeviceFolder;              // where <folder>/N/msr lie; empty: /dev/cpu
    int processor = 0;                        // the selected processor
};

// The source of processor `processor`'s values: its section of `dump` (null: this
// machine, whose register devices lie in `msrDeviceFolder`, empty for /dev/cpu).
ValueSource SourceOf(const CpuDump* dump, int processor, std::string msrDeviceFolder = {});

// What the window and the report know besides the engine.
struct ProcessorViewInput {
    std::string osLine;         // the operating system as the window shows it
    uint64_t totalMemory = 0;   // bytes of physical memory
    bool hideOriginal = false;  // the original clock values stay empty
    ValueSource source;
};

struct ProcessorView {
    // Display texts by control id; an id that is absent reads as an empty text.
    std::map<int, std::string> texts;
    // Feature labels by control id: 1 lit, 0 grey; absent when the engine does not say.
    std::map<int, bool> features;
    std::string versionText;    // "2.3.1.<engine build>"
    std::string caption;        // "Kestrix <version>"
    int processorCount = -1;    // the engine's count, -1 when unknown
    std::string msrLine;        // the report's register line
    std::string transmetaText;  // the report's Transmeta lines; empty for other vendors
    bool transmeta = false;     // the vendor string is Transmeta's
    bool clockKnown = false;    // a current clock was measured
    bool serialNumber = false;  // the processor serial number can be read
    // Why each display text that stays empty is empty; absent for a filled one.
    std::map<int, EmptyCause> emptyCauses;
    // ProcessorUnreadable when the selected processor could not be read: every value of
    // the processor is empty for that reason. None otherwise.
    EmptyCause processorCause = EmptyCause::None;

    const std::string& text(int controlId) const;
    // The sentence saying why a display text is empty; empty for a filled one.
    std::string reason(int controlId) const;
    // Whether a feature label is lit; `fallback` when the engine does not say.
    bool featureLit(int controlId, bool fallback = false) const;
};

// Reads the engine (already selected on its processor) and computes every text.
ProcessorView DescribeProcessor(SysInfo& engine, const ProcessorViewInput& input);

// Why each empty display text of `view` is empty (the engine still on its processor).
std::map<int, EmptyCause> ExplainEmptyTexts(SysInfo& engine, const ProcessorView& view,
                                            const ProcessorViewInput& input);

// The view of a processor that could not be read (offline, or refused by the engine):
// the caption, the operating system and the memory; no value of the processor, none
// read from the engine's last detection.
ProcessorView DescribeUnreadableProcessor(SysInfo& engine, const ProcessorViewInput& input);
