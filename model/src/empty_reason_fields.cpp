/*
 * Lists which of the main window's fields are empty and why, in the window's own order, for a
 * ProcessorView. kFieldNames ties each control id to its display label and a key. EmptyValues
 * walks that table, looks each control up in the view's emptyCauses and keeps those whose cause is
 * not None. EmptyValuesText formats that list as a titled block of aligned lines, or returns an
 * empty string when nothing is empty.
 */
#include "model/empty_reason_fields.h"

#include <array>
#include <cstdio>

#include "model/processor_view.h"
#include "resources/resource_ids.h"

namespace {

// control is the resource id looked up in emptyCauses, label is the text printed, and key is the
// snake_case name carried into each EmptyValue.
struct FieldName {
    int control;
    const char* label;
    const char* key;
};

// The window's display texts in its order, as its labels name them. The extended family
// of the extended signature is never shown and the first cache row's label and unit are
// always filled: they have no row.
// clang-format off
constexpr std::array<FieldName, 36> kFieldNames = {{
    {IDC_CPU_NAME,              "CPU Name",                    "cpu_name"},
    {IDC_PROCESS_RULE,          "Process Rule (um)",           "process_rule"},
    {IDC_CODE_NAME,             "Code Name",                   "code_name"},
    {IDC_PLATFORM,              "Platform",                    "platform"},
    {IDC_VENDOR_STRING,         "Vendor String",               "vendor_string"},
    {IDC_CPU_TYPE,              "CPU Type",                    "cpu_type"},
    {IDC_NAME_STRING,           "Name String",                 "name_string"},
    {IDC_BRAND_ID,              "Brand",                       "brand_id"},
    {IDC_APIC_ID,               "APIC",                        "apic_id"},
    {IDC_CPU_COUNT,             "Number",                      "cpu_count"},
    {IDC_LOGICAL_COUNT,         "Hyper-Threading",             "logical_count"},
    {IDC_FAMILY,                "Family",                      "family"},
    {IDC_MODEL,                 "Model",                       "model"},
    {IDC_STEPPING,              "Stepping",                    "stepping"},
    {IDC_FAMILY_EX,             "FamilyEx",                    "family_ex"},
    {IDC_EXT_FAMILY,            "Generation",                  "ext_family"},
    {IDC_EXT_MODEL,             "Model (extended)",            "ext_model"},
    {IDC_EXT_STEPPING,          "Stepping (extended)",         "ext_stepping"},
    {IDC_MEMORY,                "Memory (MB)",                 "memory"},
    {IDC_CLOCK,                 "Internal Clock",              "clock"},
    {IDC_ORIGINAL_CLOCK,        "Internal Clock (original)",   "original_clock"},
    {IDC_L1_SIZE,               "L1 Cache",                    "l1_size"},
    {IDC_SYSTEM_CLOCK,          "System Clock",                "system_clock"},
    {IDC_ORIGINAL_SYSTEM_CLOCK, "System Clock (original)",     "original_system_clock"},
    {IDC_L1_DATA_CACHE,         "L1 D-Cache",                  "l1_data_cache"},
    {IDC_SYSTEM_BUS,            "System Bus",                  "system_bus"},
    {IDC_ORIGINAL_SYSTEM_BUS,   "System Bus (original)",       "original_system_bus"},
    {IDC_L2_CACHE,              "L2 Cache",                    "l2_cache"},
    {IDC_MULTIPLIER,            "Multiplier",                  "multiplier"},
    {IDC_ORIGINAL_MULTIPLIER,   "Multiplier (original)",       "original_multiplier"},
    {IDC_L2_SPEED,              "L2 Speed",                    "l2_speed"},
    {IDC_L2_CLOCK,              "L2 Clock",                    "l2_clock"},
    {IDC_OVER_CLOCK,            "Over Clock (%)",              "over_clock"},
    {IDC_DATA_RATE,             "Data Rate",                   "data_rate"},
    {IDC_L3_CACHE,              "L3 Cache",                    "l3_cache"},
    {IDC_OS,                    "Operating System",            "os"},
}};
// clang-format on

}  // namespace

std::vector<EmptyValue> EmptyValues(const ProcessorView& view)
{
    std::vector<EmptyValue> values;
    // Walking the table rather than the map keeps window order and drops causes for controls the
    // table does not list.
    for (const FieldName& f : kFieldNames) {
        const auto it = view.emptyCauses.find(f.control);
        // A control missing from the map, or marked None, is not reported.
        if (it == view.emptyCauses.end() || it->second == EmptyCause::None) continue;
        values.push_back({f.control, f.label, f.key, it->second});
    }
    return values;
}

std::string EmptyValuesText(const ProcessorView& view)
{
    const std::vector<EmptyValue> values = EmptyValues(view);
    // No heading at all when nothing is empty.
    if (values.empty()) return {};
    std::string text = "Empty values\n";
    for (const EmptyValue& v : values) {
        char line[160];
        // Labels are padded to 26 columns so the colons line up; snprintf cuts a line longer than
        // 159 characters rather than writing past the buffer.
        std::snprintf(line, sizeof line, "  %-26s: %s\n", v.label, EmptyCauseText(v.cause));
        text += line;
    }
    return text;
}
