#include "model/report_text.h"

#include <QDateTime>
#include <QLatin1String>
#include <QStringList>
#include <utility>

#include "model/report_number.h"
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

constexpr QLatin1String kLineEnd("\n");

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

QString Dashes()
{
    return QString(64, QLatin1Char('-'));
}

QString HeaderTemplate()
{
    const QString maker = QLatin1String(kMakerName);
    const QStringList lines = {
        Dashes(),
        QStringLiteral("  Kestrix %VERSION%  Copyright (C) ") + maker +
            QStringLiteral(". All rights reserved."),
        QString(20, QLatin1Char(' ')) + maker + QStringLiteral(" [") +
            QLatin1String(kMakerWebAddress) + QLatin1Char(']'),
        Dashes(),
        QString(),
        QStringLiteral("             OS : %OS%"),
        QStringLiteral("           Date : %Date%"),
        QString(),
        QStringLiteral("       CPU Name : %CPUName%"),
        QStringLiteral("  Vendor String : %VendorString%"),
        QStringLiteral("    Name String : %NameString%"),
        QStringLiteral("   Process Rule : %ProcessRule%"),
        QStringLiteral("       Platform : %Platform%"),
        QStringLiteral("       CPU Type : %CPUType%"),
        QStringLiteral("Number(Logical) : %CPUNumber%"),
    };
    QString out;
    for (const QString& line : lines) out += line + kLineEnd;
    return out;
}

QString DateText(const ReportDateTime& t)
{
    return QString::asprintf("%04d/%02d/%02d %d:%02d:%02d", t.year, t.month, t.day, t.hour,
                             t.minute, t.second);
}

// The placeholders are replaced one after another over the whole text.
// Every placeholder of the template replaced by its value in one pass over the
// template, so a value that itself holds "%Date%" or the like stays as it is.
void FillHeader(QString& out, const ReportInput& in)
{
    const QString codeName = in.text(kCodeName);
    const QString rule = in.text(kProcessRule);
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("%VERSION%"), in.versionText},
        {QStringLiteral("%OS%"),
         in.osName + QLatin1Char(' ') + in.osEdition + QLatin1Char(' ') + in.osServicePack},
        {QStringLiteral("%Date%"), DateText(in.dateTime)},
        {QStringLiteral("%CPUName%"),
         codeName.isEmpty()
             ? in.text(kCpuName)
             : in.text(kCpuName) + QStringLiteral(" (") + codeName + QLatin1Char(')')},
        {QStringLiteral("%VendorString%"), in.text(kVendorString)},
        {QStringLiteral("%NameString%"), in.text(kNameString)},
        {QStringLiteral("%CPUNumber%"), in.text(kCpuCount)},
        {QStringLiteral("%CPUType%"), in.text(kCpuType)},
        {QStringLiteral("%Platform%"), in.text(kPlatform)},
        {QStringLiteral("%ProcessRule%"),
         rule.isEmpty() ? QString() : rule + QStringLiteral(" um")},
    };
    QString filled;
    qsizetype at = 0;
    while (at < out.size()) {
        bool replaced = false;
        if (out[at] == QLatin1Char('%')) {
            for (const auto& [name, value] : values) {
                if (QStringView(out).mid(at).startsWith(name)) {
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
void AppendClockRow(QString& out, const ReportInput& in, const ClockRow& row)
{
    const double cur = ReadNumber(in.text(row.current));
    const double org = ReadNumber(in.text(row.original));
    if (!(cur > 0) && !(org > 0)) return;
    const QString unit = QLatin1String(row.unit);
    out += QLatin1String(row.label);
    if (cur > 0) {
        out += FormatFixed(cur, 7, 2) + unit;
    } else {
        out += QString(7 + unit.size(), QLatin1Char(' '));
    }
    if (org > 0) out += QString(row.gap, QLatin1Char(' ')) + FormatFixed(org, 7, 2) + unit;
    out += kLineEnd;
}

void AppendClocks(QString& out, const ReportInput& in)
{
    const bool hasOriginal = ReadNumber(in.text(kOriginalClock)) > 0;
    out +=
        hasOriginal ? QStringLiteral("\n                    Current        Original\n") : kLineEnd;
    for (const ClockRow& row : kClockRows) AppendClockRow(out, in, row);
    const QString dataRate = in.text(kDataRate);
    if (!dataRate.isEmpty()) out += QStringLiteral("      Data Rate :    ") + dataRate + kLineEnd;
    if (hasOriginal) {
        // An over-clock that is not known (no measured clock: a replay without a
        // counter rate) is an empty value, as every other unknown text of the report.
        const QString overClock = in.text(kOverClock);
        out += QStringLiteral("     Over Clock : ");
        if (!overClock.trimmed().isEmpty()) {
            out += FormatFixed(ReadNumber(overClock), 7, 2) + QStringLiteral(" %");
        }
        out += kLineEnd;
    }
}

void AppendCaches(QString& out, const ReportInput& in)
{
    const int l1 = ReadWholeNumber(in.text(kL1Size));
    if (l1 > 0) {
        out += QStringLiteral("\n     ") + in.text(kL1Label) + QStringLiteral(" : ") +
               FormatInt(l1, 4) + QLatin1Char(' ') + in.text(kL1Unit) + kLineEnd;
    }
    const int l1d = ReadWholeNumber(in.text(kL1DataSize));
    if (l1d > 0) {
        out += QStringLiteral("     L1 D-Cache : ") + FormatInt(l1d, 4) + QStringLiteral(" KB\n");
    }
    const int l2 = ReadWholeNumber(in.text(kL2Size));
    if (l2 > 0) {
        out += QStringLiteral("       L2 Cache : ") + FormatInt(l2, 4) + QStringLiteral(" KB [") +
               in.text(kL2SpeedText) + QLatin1Char(':') + in.text(kL2Clock) +
               QStringLiteral(" MHz]\n");
    }
    const int l3 = ReadWholeNumber(in.text(kL3Size));
    if (l3 > 0) {
        out += QStringLiteral("       L3 Cache : ") + FormatInt(l3, 4) + QStringLiteral(" KB\n");
    }
}

}  // namespace

ReportDateTime LocalDateTimeNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

QString ReportInput::text(int controlId) const
{
    const auto it = texts.find(controlId);
    return it == texts.end() ? QString() : it->second;
}

QByteArray MakeReportText(const ReportInput& in)
{
    QString out = HeaderTemplate();
    FillHeader(out, in);

    for (const LabelRow& row : kIdentificationRows) {
        const QString value = in.text(row.control);
        if (!value.isEmpty()) out += QLatin1String(row.label) + value + kLineEnd;
    }

    out += QStringLiteral("        Feature :");
    for (size_t i = 0; i < kReportFeatures.size(); ++i) {
        if (in.features[i]) out += QLatin1Char(' ') + QLatin1String(kReportFeatures[i].name);
    }
    out += kLineEnd;

    out += in.transmetaText;
    AppendClocks(out, in);
    AppendCaches(out, in);
    out += kLineEnd;

    out += CpuidDumpText(in.cpuid);
    out += kLineEnd;

    out += QStringLiteral(
        "       MSR      : EAX1     EDX1     EAX2     EDX2\n"
        "       ----------------------------------------------\n");
    out += in.msrLine;
    out += QStringLiteral("       QPF      : ") +
           QString::number(static_cast<double>(in.performanceFrequency) * 0.000001, 'f', 6) +
           QStringLiteral(" MHz\n");

    out += in.biosText;
    return out.toUtf8();
}
