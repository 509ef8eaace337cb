/*
 * Formats engine values into the strings the window and report show. It covers the version and
 * caption, processor list entries and the index read back from one, and hex or decimal texts that
 * are empty for values out of range. It also produces the signature fields, the over-clock
 * percentage, the L2 clock, the installed memory, the MSR line, the Transmeta block and the
 * counter frequency. Numbers given as text are read with ReadNumber, and anything not above zero
 * yields an empty string, which the report then treats as unknown.
 */
#include "model/window_texts.h"

#include <cstdio>

#include "model/report_number.h"

namespace {

std::string Hex(const char* format, unsigned value)
{
    char buffer[16];
    // Every format used here prints at most eight hex digits of a 32-bit value, well within the
    // buffer.
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string VersionText(std::string_view engineBuild)
{
    return std::string(kProgramVersion) + '.' + std::string(engineBuild);
}

std::string CaptionText(std::string_view versionText)
{
    return "Kestrix " + std::string(versionText);
}

std::string ProcessorEntryText(int k)
{
    char buffer[32];
    // The number is padded to width 2, so 3 gives "CPU 3" and 12 gives "CPU12".
    std::snprintf(buffer, sizeof buffer, "CPU%2d", k);
    return buffer;
}

std::string OfflineProcessorEntryText(int k)
{
    return ProcessorEntryText(k) + " (offline)";
}

int ProcessorIndexFromEntry(std::string_view entry)
{
    std::string rest(entry);
    // Every "CPU" is removed, wherever it appears, before the number is read. The - 1 turns the
    // 1-based entry number into a 0-based index.
    for (std::size_t at; (at = rest.find("CPU")) != std::string::npos;) rest.erase(at, 3);
    return ReadWholeNumber(rest) - 1;
}

std::string PositiveText(const std::string& engineText)
{
    return ReadNumber(engineText) > 0 ? engineText : std::string();
}

std::string HexWhenPositive(int value)
{
    return value > 0 ? Hex("%02X", static_cast<unsigned>(value)) : std::string();
}

std::string HexWhenNotNegative(int value)
{
    return value >= 0 ? Hex("%02X", static_cast<unsigned>(value)) : std::string();
}

std::string DecimalWhenPositive(int value)
{
    return value > 0 ? std::to_string(value) : std::string();
}

SignatureTexts SignatureFields(uint32_t s)
{
    SignatureTexts t;
    // A zero signature leaves every field empty.
    if (s == 0) return t;
    t.family = Hex("%X", (s >> 8) & 0xF);
    t.model = Hex("%X", (s >> 4) & 0xF);
    t.stepping = Hex("%X", s & 0xF);
    // The extended family (bits 20-27) is filled only when the base family is F. For example,
    // 0x00000F29 gives family F, model 2, stepping 9 and family extension "00".
    if (t.family == "F") t.familyEx = Hex("%02X", (s >> 20) & 0xFF);
    return t;
}

std::string OverClockText(std::string_view currentClock, std::string_view originalClock)
{
    const double current = ReadNumber(currentClock);
    const double original = ReadNumber(originalClock);
    if (!(current > 0) || !(original > 0)) return {};
    // The result is the percentage above the original. A current clock of 1100 against an original
    // of 1000 gives 10.00, and a slower clock gives a negative value.
    return FormatFixed(current / original * 100.0 - 100.0, 0, 2);
}

std::string L2ClockText(std::string_view currentClock, double l2Ratio)
{
    const double current = ReadNumber(currentClock);
    // Without a current clock the product would be 0.00 or negative: nothing to show.
    if (!(l2Ratio > 0) || !(current > 0)) return {};
    // For example, a 1000 MHz clock with a ratio of 0.5 gives 500.00.
    return FormatFixed(current * l2Ratio, 4, 2);
}

std::string InstalledMemoryText(uint64_t totalBytes)
{
    // Whole MiB rounded down, plus one. 1048576 bytes gives 2, and 0 bytes gives 1.
    return std::to_string(totalBytes / 1048576u + 1u);
}

std::string MsrLineText(uint32_t eax1, uint32_t edx1, uint32_t eax2, uint32_t edx2)
{
    return "                : " + FormatHex8(eax1) + ' ' + FormatHex8(edx1) + ' ' +
           FormatHex8(eax2) + ' ' + FormatHex8(edx2) + '\n';
}

std::string TransmetaReportText(std::string_view hardwareVersion, std::string_view softwareVersion,
                                std::string_view nameString)
{
    std::string out = "\nTM Hardware Ver.: ";
    out.append(hardwareVersion);
    out += "\nTM Software Ver.: ";
    out.append(softwareVersion);
    out += "\n TM Name String : ";
    out.append(nameString);
    out += '\n';
    return out;
}

std::string FrequencyText(int64_t countsPerSecond)
{
    // Counts per second are scaled to MHz with six decimals, so 1000000000 gives "1000.000000
    // MHz".
    return FormatFixed(static_cast<double>(countsPerSecond) * 0.000001, 0, 6) + " MHz";
}

std::string Trimmed(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\n\r\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    // Text made only of blanks, or empty text, yields an empty string.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}
