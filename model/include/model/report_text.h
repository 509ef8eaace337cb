// The text report: built from what the main window shows, the CPUID dump, the
// register line, the counter frequency and the BIOS section. No window needed.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <map>

#include "model/report_cpuid.h"
#include "resources/resource_ids.h"

inline constexpr char kMakerName[] = "Arvelle";
inline constexpr char kMakerWebAddress[] = "https://www.arvelle.example/";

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
    // The main window's display texts by control id (1401, 1083, 1400 ...);
    // an id that is absent reads as an empty text.
    std::map<int, QString> texts;
    // Whether each label of kReportFeatures (same index) is enabled.
    std::array<bool, kReportFeatures.size()> features{};
    QString versionText;    // m_versionText
    QString transmetaText;  // m_transmetaText
    QString msrLine;        // m_msrLine
    QString osName;
    QString osEdition;
    QString osServicePack;
    ReportDateTime dateTime;
    ReportCpuid cpuid;
    int64_t performanceFrequency = 0;  // counts per second; 0 without a counter
    QString biosText;                  // m_biosText; empty when the BIOS was not read

    QString text(int controlId) const;
};

// The whole report, 8-bit (UTF-8) with "\n" line ends.
QByteArray MakeReportText(const ReportInput& input);
