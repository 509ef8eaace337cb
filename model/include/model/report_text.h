// The text report: built from what the main window shows (the processor's view),
// the CPUID dump, the counter frequency and the BIOS section. No window needed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/maker.h"
#include "model/processor_view.h"
#include "model/report_cpuid.h"
#include "resources/resource_ids.h"

// Local date and time the report is dated with.
struct ReportDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

ReportDateTime LocalDateTimeNow();

// A feature label of the main window as the report names it.
struct ReportFeature {
    int controlId;
    const char* name;
};

// clang-format off
// In the order the report lists them.
inline constexpr std::array<ReportFeature, 10> kReportFeatures = {{
    {IDC_FEATURE_MMX,       "MMX"},
    {IDC_FEATURE_SSE,       "SSE"},
    {IDC_FEATURE_SSE2,      "SSE2"},
    {IDC_FEATURE_SSE3,      "SSE3"},
    {IDC_FEATURE_MMX_EXT,   "MMX+"},
    {IDC_FEATURE_3DNOW,     "3DNow!"},
    {IDC_FEATURE_3DNOW_EXT, "3DNow!+"},
    {IDC_FEATURE_HTT,       "HTT"},
    {IDC_FEATURE_IA64,      "IA-64"},
    {IDC_FEATURE_AMD64,     "AMD64"},
}};
// clang-format on

struct ReportInput {
    // What the main window shows: texts by control id (1401, 1083, 1400 ...), the
    // feature labels, the version, the register line and the Transmeta lines.
    ProcessorView view;
    std::string osName;
    std::string osEdition;
    std::string osServicePack;
    ReportDateTime dateTime;
    ReportCpuid cpuid;
    int64_t performanceFrequency = 0;  // counts per second; 0 without a counter
    std::string biosText;              // empty when the BIOS was not read

    const std::string& text(int controlId) const { return view.text(controlId); }
};

// The whole report, UTF-8 with "\n" line ends.
std::string MakeReportText(const ReportInput& input);
