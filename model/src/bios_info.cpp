/*
 * Reads the firmware's SMBIOS strings from one folder of small text files into BiosTexts and
 * renders them as the BIOS block of the report. Each file is read with a size bound, stripped of
 * trailing line ends and blanks, decoded to UTF-8 (as Latin-1 when the bytes are not UTF-8) and
 * stored with a leading blank. The BIOS date goes from the SMBIOS month/day/year form through a
 * management date string to the printed year/month/day. ReadBios does its work only on its first
 * call.
 */
#include "model/bios_info.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_read.h"

namespace {

// ReadValue refuses any file longer than this.
constexpr std::size_t kMaxValueBytes = 4096;

// One SMBIOS string file; `ok` is false when it cannot be read.
struct FileValue {
    bool ok = false;
    std::string value;  // UTF-8; trailing blanks and line ends removed
};

// The length of the well-formed UTF-8 sequence at `at` (no overlong forms, no
// surrogates, nothing above U+10FFFF); 0 when there is none.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t at)
{
    // The bounds on the second byte carry the checks: after 0xE0 it must be at least 0xA0 and
    // after 0xF0 at least 0x90 (overlong forms), after 0xED at most 0x9F (surrogates), and after
    // 0xF4 at most 0x8F. Leads 0xC0, 0xC1, 0xF5 and above, and lone continuation bytes return 0,
    // as does a sequence cut off by the end of the text.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

bool ValidUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Takes each byte as the code point of the same value: bytes under 0x80 stay as they are, and the
// others become two bytes, so 0xE9 becomes 0xC3 0xA9.
std::string Latin1ToUtf8(const std::string& bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

// Firmware strings are UTF-8 when they read as such (a leading byte-order mark is
// dropped), otherwise Latin-1.
std::string DecodeValue(const std::string& bytes)
{
    // The byte-order mark is dropped only from text that is valid UTF-8 as a whole; other text is
    // re-encoded from Latin-1 with all its bytes.
    if (!ValidUtf8(bytes)) return Latin1ToUtf8(bytes);
    if (bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
    return bytes;
}

// The characters of a UTF-8 text, each as its bytes; a byte that starts no
// well-formed sequence counts as a character of its own.
std::vector<std::string> Characters(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        // Taking at least 1 keeps the loop moving past a byte that starts no sequence.
        const std::size_t n = std::max<std::size_t>(Utf8SequenceLength(text, i), 1);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Blanks as a text's trimming knows them: ASCII white space and the Unicode
// separators (no-break space and the like).
bool IsBlank(const std::string& c)
{
    static const char* const kWide[] = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
        "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
        "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
        "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
    };
    // A single byte is blank when it is a space or any byte from tab through carriage return.
    if (c.size() == 1) return c[0] == ' ' || (c[0] >= '\t' && c[0] <= '\r');
    for (const char* wide : kWide) {
        if (c == wide) return true;
    }
    return false;
}

std::string Trimmed(const std::string& text)
{
    // Trimming works on whole characters, so a multi-byte blank is removed at once and never
    // split.
    const std::vector<std::string> chars = Characters(text);
    std::size_t first = 0;
    std::size_t last = chars.size();
    while (first < last && IsBlank(chars[first])) ++first;
    while (last > first && IsBlank(chars[last - 1])) --last;
    std::string out;
    for (std::size_t i = first; i < last; ++i) out += chars[i];
    return out;
}

std::string Joined(const std::vector<std::string>& chars, std::size_t from, std::size_t count)
{
    std::string out;
    for (std::size_t i = from; i < chars.size() && i < from + count; ++i) out += chars[i];
    return out;
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    // An empty folder name is checked as the current directory.
    return ::stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileValue ReadValue(const std::string& folder, const char* name)
{
    // Never waits: a FIFO or a file that does not answer in place of a firmware string
    // is refused (and said), as is one longer than any firmware string.
    const std::string path = folder + '/' + name;
    std::string text;
    FileReadLimits limits;
    limits.maxBytes = kMaxValueBytes;
    const FileReadResult read = ReadFileBounded(path, &text, limits);
    if (!read.ok()) {
        // A missing file, or one denied by permissions, is skipped silently; any other failure is
        // reported on stderr. Either way the value is not ok.
        const bool quiet = read.status == FileReadStatus::Missing ||
                           (read.status == FileReadStatus::Failed && read.error == EACCES);
        if (!quiet) std::fprintf(stderr, "%s: %s; not used\n", path.c_str(), read.Reason().c_str());
        return {};
    }
    // Only trailing ASCII blanks, line ends and NUL bytes are cut here, before decoding; leading
    // blanks and Unicode blanks are left for Trimmed.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '\t' || text.back() == '\0')) {
        text.pop_back();
    }
    return {true, DecodeValue(text)};
}

// A value is taken only when it is not empty; it is stored after a blank.
void Take(std::string& field, const FileValue& v)
{
    // A field keeps its earlier value when the file was not read or is empty; the leading blank
    // separates the value from its report label.
    if (v.ok && !v.value.empty()) field = ' ' + v.value;
}

// Two-digit SMBIOS years: 80-99 are 19xx, 00-79 are 20xx.
int FullYear(int year, int digits)
{
    if (digits == 4) return year;
    return year >= 80 ? 1900 + year : 2000 + year;
}

}  // namespace

BiosReader::BiosReader(std::string folder) : m_folder(std::move(folder)) {}

// Returns true only on the first call, and only when the folder exists and at least one of the
// eight files could be read, even if that file was empty.
bool BiosReader::ReadBios()
{
    if (m_tried) return false;
    m_tried = true;

    if (!IsFolder(m_folder)) return false;

    const FileValue biosVendor = ReadValue(m_folder, "bios_vendor");
    const FileValue biosVersion = ReadValue(m_folder, "bios_version");
    const FileValue biosDate = ReadValue(m_folder, "bios_date");
    const FileValue boardVendor = ReadValue(m_folder, "board_vendor");
    const FileValue boardName = ReadValue(m_folder, "board_name");
    const FileValue boardVersion = ReadValue(m_folder, "board_version");
    const FileValue sysVendor = ReadValue(m_folder, "sys_vendor");
    const FileValue productName = ReadValue(m_folder, "product_name");

    const FileValue all[] = {biosVendor, biosVersion,  biosDate,  boardVendor,
                             boardName,  boardVersion, sysVendor, productName};
    bool any = false;
    for (const FileValue& v : all) any = any || v.ok;
    if (!any) return false;

    // An unreadable or malformed date leaves biosDate empty: ManagementDateFromSmbios returns an
    // empty string, which FormatReleaseDate rejects as shorter than 8 characters.
    if (biosDate.ok) m_texts.biosDate = FormatReleaseDate(ManagementDateFromSmbios(biosDate.value));
    Take(m_texts.biosVersion, biosVersion);
    Take(m_texts.biosVendor, biosVendor);
    // SMBIOS has no separate caption; the version string is the closest.
    Take(m_texts.biosCaption, biosVersion);
    Take(m_texts.systemVendor, sysVendor);
    Take(m_texts.systemModel, productName);
    Take(m_texts.boardVersion, boardVersion);
    Take(m_texts.boardProduct, boardName);
    Take(m_texts.boardVendor, boardVendor);

    m_biosText = MakeBiosReportText(m_texts);
    m_wmiDone = true;
    return true;
}

// Turns a trimmed "MM/DD/YY" or "MM/DD/YYYY" into a management date: "03/15/2019" becomes
// "20190315000000.000000+000", and "12/01/98" gets the year 1998. It needs exactly three all-digit
// parts, a month and day of one or two digits, a year of two or four digits, a month from 1 to 12
// and a day from 1 to 31; any other input gives an empty string.
std::string ManagementDateFromSmbios(const std::string& smbiosDate)
{
    const std::string date = Trimmed(smbiosDate);
    std::vector<std::string> parts(1);
    for (const char c : date) {
        if (c == '/') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    if (parts.size() != 3) return {};
    for (const std::string& part : parts) {
        if (part.empty()) return {};
        for (const char c : part) {
            if (c < '0' || c > '9') return {};
        }
    }
    const std::string& yearText = parts[2];
    if (parts[0].size() > 2 || parts[1].size() > 2 ||
        (yearText.size() != 2 && yearText.size() != 4)) {
        return {};
    }
    const int month = std::stoi(parts[0]);
    const int day = std::stoi(parts[1]);
    const int year = FullYear(std::stoi(yearText), static_cast<int>(yearText.size()));
    if (month < 1 || month > 12 || day < 1 || day > 31) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d000000.000000+000", year, month, day);
    return text;
}

// From a management date such as "20190315000000.000000+000" this gives " 2019/03/15", with a
// leading blank like the other report values.
std::string FormatReleaseDate(const std::string& managementDate)
{
    const std::vector<std::string> chars = Characters(managementDate);
    if (chars.size() < 8) return {};
    // The leading decimal number must be above 0.
    std::size_t i = 0;
    while (i < chars.size() && IsBlank(chars[i])) ++i;
    // Leading blanks and one '+' before the digits are skipped, so a date whose leading digits are
    // all 0 gives an empty string.
    if (i < chars.size() && chars[i] == "+") ++i;
    bool positive = false;
    for (; i < chars.size(); ++i) {
        const std::string& c = chars[i];
        if (c.size() != 1 || c[0] < '0' || c[0] > '9') break;
        if (c[0] != '0') positive = true;
    }
    if (!positive) return {};

    const std::string date =
        ' ' + Joined(chars, 0, 4) + '/' + Joined(chars, 4, 2) + '/' + Joined(chars, 6, 2);
    std::string out;
    for (std::size_t at = 0; at < date.size();) {
        if (date.compare(at, 3, "190") == 0) {
            out += "200";
            at += 3;
        } else {
            out += date[at++];
        }
    }
    return out;
}

// Writes nine labelled lines under a heading framed by 64 dashes. The labels are right-aligned to
// the colon, and an empty value leaves the label alone on its line.
std::string MakeBiosReportText(const BiosTexts& t)
{
    const std::string dashes(64, '-');
    const std::pair<const char*, const std::string*> lines[] = {
        {"    BIOS Vendor :", &t.biosVendor},   {"   BIOS Caption :", &t.biosCaption},
        {"   BIOS Version :", &t.biosVersion},  {"      BIOS Date :", &t.biosDate},
        {"  Mother Vendor :", &t.boardVendor},  {" Mother Product :", &t.boardProduct},
        {" Mother Version :", &t.boardVersion}, {"  System Vendor :", &t.systemVendor},
        {"   System Model :", &t.systemModel},
    };
    std::string out = "\n" + dashes + "\n BIOS Information\n" + dashes + "\n";
    for (const auto& [label, value] : lines) out += label + *value + "\n";
    return out;
}
