/*
 * Turns engine answers and raw numbers into the texts of the main window and its report, and
 * rewrites a Windows-style file filter in Qt's form. The functions share no state, and each one
 * stands alone. A value that fails its check gives an empty string, so its control stays blank.
 * Engine texts are read as numbers through ReadNumber and ReadWholeNumber, but the text the engine
 * sent is what gets shown.
 */
#include "main_dialog_format.h"

#include <QStringList>

#include "model/report_number.h"

QString VersionText(const QString& engineBuild)
{
    // The build is not checked, so an empty build gives "2.3.1." with a trailing dot.
    return QString::fromLatin1(kProgramVersion) + QLatin1Char('.') + engineBuild;
}

QString CaptionText(const QString& versionText)
{
    return QStringLiteral("Kestrix ") + versionText;
}

QString ProcessorEntryText(int k)
{
    // "%2d" is only a minimum width, so k = 100 gives "CPU100" with no padding.
    return QString::asprintf("CPU%2d", k);
}

int ProcessorIndexFromEntry(const QString& entry)
{
    QString rest = entry;
    // The padding blank stays in the rest, so "CPU 7" becomes " 7" and then index 6.
    rest.remove(QStringLiteral("CPU"));
    return ReadWholeNumber(rest) - 1;
}

QString PositiveText(const QString& engineText)
{
    // The engine's own text is returned rather than the parsed number, so its formatting is kept;
    // "0" or "-1" give an empty string.
    return ReadNumber(engineText) > 0 ? engineText : QString();
}

QString HexWhenPositive(int value)
{
    // The unsigned cast suits "%X". "%02X" only pads, so 10 gives "0A" and 300 gives "12C".
    return value > 0 ? QString::asprintf("%02X", static_cast<unsigned>(value)) : QString();
}

QString HexWhenNotNegative(int value)
{
    // The only difference from HexWhenPositive is that 0 shows as "00".
    return value >= 0 ? QString::asprintf("%02X", static_cast<unsigned>(value)) : QString();
}

QString DecimalWhenPositive(int value)
{
    return value > 0 ? QString::number(value) : QString();
}

SignatureTexts SignatureFields(uint32_t s)
{
    SignatureTexts t;
    // A zero signature means there is none, so all four texts stay empty.
    if (s == 0) return t;
    // For example, 0x00100F22 gives family "F", model "2", stepping "2" and extended family "01".
    t.family = QString::asprintf("%X", (s >> 8) & 0xF);
    t.model = QString::asprintf("%X", (s >> 4) & 0xF);
    t.stepping = QString::asprintf("%X", s & 0xF);
    // Comparing with the hex text "F" is the same as testing for family 15.
    if (t.family == QLatin1String("F")) t.familyEx = QString::asprintf("%02X", (s >> 20) & 0xFF);
    return t;
}

QString OverClockText(const QString& currentClock, const QString& originalClock)
{
    const double current = ReadNumber(currentClock);
    const double original = ReadNumber(originalClock);
    // A negative test also rejects NaN. For example, 2400 against 2000 gives "20.00", and 1800
    // against 2000 gives "-10.00".
    if (!(current > 0) || !(original > 0)) return {};
    return QString::asprintf("%.2f", current / original * 100.0 - 100.0);
}

QString L2ClockText(const QString& currentClock, double l2Ratio)
{
    const double current = ReadNumber(currentClock);
    // Without a current clock the product would be 0.00 or negative: nothing to show.
    if (!(l2Ratio > 0) || !(current > 0)) return {};
    // For example, 1000 with ratio 0.5 gives "500.00".
    return QString::asprintf("%4.2f", current * l2Ratio);
}

QString InstalledMemoryText(uint64_t totalBytes)
{
    // The division truncates before the 1 is added, so 0 bytes gives "1" and exactly 8589934592
    // bytes gives "8193".
    return QString::number(totalBytes / 1048576u + 1u);
}

QString MsrLineText(uint32_t eax1, uint32_t edx1, uint32_t eax2, uint32_t edx2)
{
    // Each word is zero-padded to 8 hex digits, and the line ends with a newline.
    return QString::asprintf("                : %08X %08X", eax1, edx1) +
           QString::asprintf(" %08X %08X\n", eax2, edx2);
}

QString TransmetaReportText(const QString& hardwareVersion, const QString& softwareVersion,
                            const QString& nameString)
{
    // Each label is 16 characters before its colon (note the leading blank of " TM Name String "),
    // so the colons line up with the 16 blanks of the register line.
    return QStringLiteral("\n") + QStringLiteral("TM Hardware Ver.: ") + hardwareVersion +
           QStringLiteral("\n") + QStringLiteral("TM Software Ver.: ") + softwareVersion +
           QStringLiteral("\n") + QStringLiteral(" TM Name String : ") + nameString +
           QStringLiteral("\n");
}

QString FrequencyText(int64_t countsPerSecond)
{
    // "%f" prints six decimals, so 10000000 counts gives "10.000000 MHz".
    return QString::asprintf("%f MHz", static_cast<double>(countsPerSecond) * 0.000001);
}

QString QtFileFilter(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken as description and pattern pairs; a trailing unpaired part is dropped, and
    // an empty input gives an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // The description may carry its own "(...)"; the pattern part decides.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // The check open > 0 keeps a description that is nothing but "(...)". For example, "text
        // (*.txt)" becomes "text".
        if (open > 0 && description.endsWith(QLatin1Char(')'))) {
            description = description.left(open).trimmed();
        }
        // Empty entries are skipped, so "*.txt;" yields one pattern.
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            // So "All Files (*.*)|*.*" becomes "All Files (*)".
            if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
        }
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    // kSaveTextFilter comes out as "text (*.txt);;All Files (*)".
    return filters.join(QStringLiteral(";;"));
}
