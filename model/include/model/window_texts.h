// How the engine's answers become the texts the main window and the report show.
// Plain functions over plain strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The program's own version; the engine's build number is appended to it.
inline constexpr char kProgramVersion[] = "2.3.1";

// "2.3.1.<build>".
std::string VersionText(std::string_view engineBuild);
// The window caption "Kestrix <version>".
std::string CaptionText(std::string_view versionText);

// Entry k (1-based) of the processor list: "CPU%2d", so "CPU 1" ... "CPU 9", "CPU10".
std::string ProcessorEntryText(int k);
// The entry of a processor the system has offline: "CPU%2d (offline)".
std::string OfflineProcessorEntryText(int k);
// The processor index (0-based) an entry stands for: every "CPU" removed, the rest
// read like atoi, minus one.
int ProcessorIndexFromEntry(std::string_view entry);

// An engine text shown only when it reads as a number above 0.
std::string PositiveText(const std::string& engineText);
// "%02X" when value > 0 (brand id).
std::string HexWhenPositive(int value);
// "%02X" when value >= 0 (APIC id).
std::string HexWhenNotNegative(int value);
// "%d" when value > 0.
std::string DecimalWhenPositive(int value);

// Family, model and stepping of a signature word ("%X" each, all empty for 0), and
// the extended family ("%02X" of bits 27-20) only when the family text is "F".
struct SignatureTexts {
    std::string family;
    std::string model;
    std::string stepping;
    std::string familyEx;
};
SignatureTexts SignatureFields(uint32_t signature);

// "%.2f" of current / original * 100 - 100, when both texts read above 0.
std::string OverClockText(std::string_view currentClock, std::string_view originalClock);
// "%4.2f" of current clock * L2 ratio, when both are above 0.
std::string L2ClockText(std::string_view currentClock, double l2Ratio);
// "%d" of bytes / 1048576 + 1.
std::string InstalledMemoryText(uint64_t totalBytes);

// The report's register line: 16 blanks, ": ", then the four words "%08X".
std::string MsrLineText(uint32_t eax1, uint32_t edx1, uint32_t eax2, uint32_t edx2);
// The report's Transmeta lines, an empty line first.
std::string TransmetaReportText(std::string_view hardwareVersion, std::string_view softwareVersion,
                                std::string_view nameString);

// "%f MHz" of counts per second * 0.000001.
std::string FrequencyText(int64_t countsPerSecond);

// The text without the blanks (space, tab, line ends) around it.
std::string Trimmed(std::string_view text);
