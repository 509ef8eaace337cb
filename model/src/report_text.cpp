/*
 * Builds the plain-text processor report from a ReportInput. A header template is made first and
 * its %NAME% placeholders are filled. Identification rows, lit features, the clock and cache
 * sections, the CPUID dump, the MSR table, the counter frequency and the BIOS text are then
 * appended in that fixed order. Most values are read with in.text() keyed by display control ids,
 * and a row appears only when its text is non-empty or its number reads above zero.
 * LocalDateTimeNow gives a ReportDateTime of the local time, the same type the header's date is
 * formatted from.
 */
#include "model/report_text.h"

#include <cstdio>
#include <ctime>
#include <string_view>
#include <utility>

#include "model/report_number.h"
#include "model/window_texts.h"
#include "resources/resource_ids.h"

namespace {

// Display controls the report reads.
constexpr int kCpuName = IDC_CPU_NAME;
constexpr int kCodeName = IDC_CODE_NAME;
constexpr int kVendorString = IDC_VENDOR_STRING;
constexpr int kNameString = IDC_NAME_STRING;
constexpr int kCpuCount = IDC_CPU_COUNT;
constexpr int kCpuType = IDC_CPU_TYPE;
constexpr int kPlatform = IDC_PLATFORM;
constexpr int kProcessRule = IDC_PROCESS_RULE;
constexpr int kOriginalClock = IDC_ORIGINAL_CLOCK;
constexpr int kDataRate = IDC_DATA_RATE;
constexpr int kOverClock = IDC_OVER_CLOCK;
constexpr int kL1Label = IDC_L1_LABEL;
constexpr int kL1Size = IDC_L1_SIZE;
constexpr int kL1Unit = IDC_L1_UNIT;
constexpr int kL1DataSize = IDC_L1_DATA_CACHE;
constexpr int kL2Size = IDC_L2_CACHE;
constexpr int kL3Size = IDC_L3_CACHE;
constexpr int kL2SpeedText = IDC_L2_SPEED;
constexpr int kL2Clock = IDC_L2_CLOCK;

constexpr char kLineEnd[] = "\n";

// Pairs a display control with the right-aligned label written before its text in the
// identification section.
struct LabelRow {
    int control;
    const char* label;
};

// clang-format off
constexpr LabelRow kIdentificationRows[] = {
    {IDC_LOGICAL_COUNT, "Hyper-Threading : "},
    {IDC_FAMILY,        "         Family : "},
    {IDC_FAMILY_EX,     "       FamilyEx : "},
    {IDC_EXT_FAMILY,    "     Generation : "},
    {IDC_MODEL,         "          Model : "},
    {IDC_STEPPING,      "       Stepping : "},
    {IDC_BRAND_ID,      "        BrandID : "},
    {IDC_APIC_ID,       "           APIC : "},
};

// One line of the clock section. The current and original controls are read as numbers, and `gap`
// puts the original column at the same place on every row. With an 18-character label and a 7-wide
// value, a MHz row gives 18 + 7 + 4 + 5 = 34 and the multiplier row gives 18 + 7 + 0 + 9 = 34.
struct ClockRow {
    const char* label;
    int current;
    int original;
    const char* unit;
    int gap;  // blanks between the two columns
};

constexpr ClockRow kClockRows[] = {
    {"          Clock : ", IDC_CLOCK,        IDC_ORIGINAL_CLOCK,        " MHz", 5},
    {"   System Clock : ", IDC_SYSTEM_CLOCK, IDC_ORIGINAL_SYSTEM_CLOCK, " MHz", 5},
    {"     System Bus : ", IDC_SYSTEM_BUS,   IDC_ORIGINAL_SYSTEM_BUS,   " MHz", 5},
    {"     Multiplier : ", IDC_MULTIPLIER,   IDC_ORIGINAL_MULTIPLIER,   "",     9},
};
// clang-format on

std::string HeaderTemplate()
{
    // The %...% names are the placeholders FillHeader replaces. Every other character is kept as
    // written.
    const std::string maker = kMakerName;
    const std::string dashes(64, '-');
    const std::string lines[] = {
        dashes,
        "  Kestrix %VERSION%  Copyright (C) " + maker + ". All rights reserved.",
        std::string(20, ' ') + maker + " [" + kMakerWebAddress + ']',
        dashes,
        "",
        "             OS : %OS%",
        "           Date : %Date%",
        "",
        "       CPU Name : %CPUName%",
        "  Vendor String : %VendorString%",
        "    Name String : %NameString%",
        "   Process Rule : %ProcessRule%",
        "       Platform : %Platform%",
        "       CPU Type : %CPUType%",
        "Number(Logical) : %CPUNumber%",
    };
    std::string out;
    // Each line gets a line end, blank ones included, so the header ends just after the processor
    // count line.
    for (const std::string& line : lines) out += line + kLineEnd;
    return out;
}

std::string DateText(const ReportDateTime& t)
{
    char buffer[96];
    // Every field but the hour is zero-padded, so hour 9, minute 5 and second 7 give "9:05:07".
    // The buffer is far larger than six ints and their separators can fill.
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return buffer;
}

// Every placeholder of the template replaced by its value in one pass over the
// template, so a value that itself holds "%Date%" or the like stays as it is.
void FillHeader(std::string& out, const ReportInput& in)
{
    const std::string& codeName = in.text(kCodeName);
    const std::string& rule = in.text(kProcessRule);
    // The code name is added in parentheses only when it is non-empty. " um" is added only to a
    // non-empty process rule, so an unknown rule leaves the value blank rather than showing a bare
    // unit.
    const std::pair<std::string_view, std::string> values[] = {
        {"%VERSION%", in.view.versionText},
        {"%OS%", in.osName + ' ' + in.osEdition + ' ' + in.osServicePack},
        {"%Date%", DateText(in.dateTime)},
        {"%CPUName%",
         codeName.empty() ? in.text(kCpuName) : in.text(kCpuName) + " (" + codeName + ')'},
        {"%VendorString%", in.text(kVendorString)},
        {"%NameString%", in.text(kNameString)},
        {"%CPUNumber%", in.text(kCpuCount)},
        {"%CPUType%", in.text(kCpuType)},
        {"%Platform%", in.text(kPlatform)},
        {"%ProcessRule%", rule.empty() ? std::string() : rule + " um"},
    };
    std::string filled;
    std::size_t at = 0;
    // At each '%', the first table name matching at that spot is copied in and skipped. Any other
    // character, including an unmatched '%' or an unknown placeholder, is copied one at a time
    // unchanged.
    while (at < out.size()) {
        bool replaced = false;
        if (out[at] == '%') {
            for (const auto& [name, value] : values) {
                if (std::string_view(out).substr(at).starts_with(name)) {
                    filled += value;
                    at += name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) filled += out[at++];
    }
    out = filled;
}

// A row is written when either column has a value. A missing current value
// leaves its column blank so an original value keeps its place and its line.
void AppendClockRow(std::string& out, const ReportInput& in, const ClockRow& row)
{
    const double cur = ReadNumber(in.text(row.current));
    const double org = ReadNumber(in.text(row.original));
    // The negated tests count every value not above zero as missing, for both columns.
    if (!(cur > 0) && !(org > 0)) return;
    const std::string unit = row.unit;
    out += row.label;
    if (cur > 0) {
        out += FormatFixed(cur, 7, 2) + unit;
    } else {
        // The blank has the width of the value plus its unit (11 for a MHz row), so the original
        // value stays in its column.
        out += std::string(7 + unit.size(), ' ');
    }
    if (org > 0) out += std::string(row.gap, ' ') + FormatFixed(org, 7, 2) + unit;
    out += kLineEnd;
}

void AppendClocks(std::string& out, const ReportInput& in)
{
    const bool hasOriginal = ReadNumber(in.text(kOriginalClock)) > 0;
    // The Current/Original heading and the Over Clock line appear only when the original clock
    // reads above zero. Otherwise a single line end separates the feature line from the clock
    // rows.
    out += hasOriginal ? "\n                    Current        Original\n" : kLineEnd;
    for (const ClockRow& row : kClockRows) AppendClockRow(out, in, row);
    const std::string& dataRate = in.text(kDataRate);
    // The data rate is written as its text stands, without being read as a number.
    if (!dataRate.empty()) out += "      Data Rate :    " + dataRate + kLineEnd;
    if (hasOriginal) {
        // An over-clock that is not known (no measured clock: a replay without a
        // counter rate) is an empty value, as every other unknown text of the report.
        const std::string& overClock = in.text(kOverClock);
        out += "     Over Clock : ";
        // A blank-only over-clock text counts as empty, leaving the label with nothing after it.
        // Any other text is re-read and written 7 wide with two decimals.
        if (!Trimmed(overClock).empty()) out += FormatFixed(ReadNumber(overClock), 7, 2) + " %";
        out += kLineEnd;
    }
}

void AppendCaches(std::string& out, const ReportInput& in)
{
    // Each cache line is written only when its size reads as a whole number above zero. The first
    // line starts with a line end to open the section. The L1 label and unit come from controls,
    // while the other lines always say KB.
    const int l1 = ReadWholeNumber(in.text(kL1Size));
    if (l1 > 0) {
        out += "\n     " + in.text(kL1Label) + " : " + FormatInt(l1, 4) + ' ' + in.text(kL1Unit) +
               kLineEnd;
    }
    const int l1d = ReadWholeNumber(in.text(kL1DataSize));
    if (l1d > 0) {
        out += "     L1 D-Cache : " + FormatInt(l1d, 4) + " KB\n";
    }
    const int l2 = ReadWholeNumber(in.text(kL2Size));
    if (l2 > 0) {
        // The speed text and L2 clock are placed inside the brackets even when either is empty.
        out += "       L2 Cache : " + FormatInt(l2, 4) + " KB [" + in.text(kL2SpeedText) + ':' +
               in.text(kL2Clock) + " MHz]\n";
    }
    const int l3 = ReadWholeNumber(in.text(kL3Size));
    if (l3 > 0) {
        out += "       L3 Cache : " + FormatInt(l3, 4) + " KB\n";
    }
}

}  // namespace

ReportDateTime LocalDateTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r counts years from 1900 and months from 0, hence the +1900 and +1 below.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string MakeReportText(const ReportInput& in)
{
    std::string out = HeaderTemplate();
    // The header is filled before anything else is appended, so placeholder substitution sees only
    // template text and never a row value.
    FillHeader(out, in);

    for (const LabelRow& row : kIdentificationRows) {
        const std::string& value = in.text(row.control);
        // An identification row with empty text is left out entirely.
        if (!value.empty()) out += row.label + value + kLineEnd;
    }

    // The feature line is always written. With no lit feature it is just the label, and each lit
    // name is preceded by one space.
    out += "        Feature :";
    for (const ReportFeature& feature : kReportFeatures) {
        if (in.view.featureLit(feature.controlId)) out += ' ' + std::string(feature.name);
    }
    out += kLineEnd;

    out += in.view.transmetaText;
    AppendClocks(out, in);
    AppendCaches(out, in);
    out += kLineEnd;

    out += CpuidDumpText(in.cpuid);
    out += kLineEnd;

    // The MSR heading is always written. The line after it comes as already formatted text from
    // the view.
    out +=
        "       MSR      : EAX1     EDX1     EAX2     EDX2\n"
        "       ----------------------------------------------\n";
    out += in.view.msrLine;
    out += "       QPF      : " + FrequencyText(in.performanceFrequency) + '\n';

    out += in.biosText;
    return out;
}
