// How the main window turns the engine's answers into the texts of its controls,
// and the few texts of its commands. Plain functions, no window needed.
#pragma once

#include <QString>
#include <cstdint>

// The program's own version; the engine's build number is appended to it.
inline constexpr char kProgramVersion[] = "2.3.1";

// "2.3.1.<build>".
QString VersionText(const QString& engineBuild);
// The window caption "Kestrix <version>".
QString CaptionText(const QString& versionText);

// Entry k (1-based) of the processor list: "CPU%2d", so "CPU 1" ... "CPU 9", "CPU10".
QString ProcessorEntryText(int k);
// The processor index (0-based) an entry stands for: every "CPU" removed, the rest
// read like atoi, minus one.
int ProcessorIndexFromEntry(const QString& entry);
// The processor list offers at most this many entries (the select ids' range).
inline constexpr int kMaxProcessorEntries = 32;

// An engine text shown only when it reads as a number above 0.
QString PositiveText(const QString& engineText);
// "%02X" when value > 0 (brand id).
QString HexWhenPositive(int value);
// "%02X" when value >= 0 (APIC id).
QString HexWhenNotNegative(int value);
// "%d" when value > 0.
QString DecimalWhenPositive(int value);

// Family, model and stepping of a signature word ("%X" each, all empty for 0), and
// the extended family ("%02X" of bits 27-20) only when the family text is "F".
struct SignatureTexts {
    QString family;
    QString model;
    QString stepping;
    QString familyEx;
};
SignatureTexts SignatureFields(uint32_t signature);

// "%.2f" of current / original * 100 - 100, when both texts read above 0.
QString OverClockText(const QString& currentClock, const QString& originalClock);
// "%4.2f" of current clock * L2 ratio, when both are above 0.
QString L2ClockText(const QString& currentClock, double l2Ratio);
// "%d" of bytes / 1048576 + 1.
QString InstalledMemoryText(uint64_t totalBytes);

// The report's register line: 16 blanks, ": ", then the four words "%08X".
QString MsrLineText(uint32_t eax1, uint32_t edx1, uint32_t eax2, uint32_t edx2);
// The report's Transmeta lines, an empty line first.
QString TransmetaReportText(const QString& hardwareVersion, const QString& softwareVersion,
                            const QString& nameString);

// "%f MHz" of counts per second * 0.000001.
QString FrequencyText(int64_t countsPerSecond);

// A file-dialog filter written the Windows way ("text (*.txt)|*.txt|All Files (*.*)|*.*")
// in Qt's form ("text (*.txt);;All Files (*)"): the pattern after each "|" becomes the
// one in parentheses, and "*.*" matches every file as it does on Windows.
QString QtFileFilter(const QString& windowsFilter);
// The filter of Save Text.
inline constexpr char kSaveTextFilter[] = "text (*.txt)|*.txt|All Files (*.*)|*.*";
