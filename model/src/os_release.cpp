#include "model/os_release.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/file_read.h"

namespace {

// An os-release file is a few hundred bytes; anything past this is not one.
constexpr size_t kMaxOsReleaseBytes = 64 * 1024;

bool IsKeyStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsKeyChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Inside double quotes a backslash escapes only these; elsewhere it stays.
bool IsDoubleQuoteEscape(char c)
{
    return c == '$' || c == '"' || c == '\\' || c == '`';
}

// A value in shell syntax: quoted and unquoted pieces joined; an unquoted blank
// ends it. An unterminated quote takes the rest of the line.
std::string UnquoteValue(std::string_view v)
{
    std::string out;
    size_t i = 0;
    while (i < v.size()) {
        const char c = v[i];
        if (c == '"') {
            for (++i; i < v.size() && v[i] != '"'; ++i) {
                if (v[i] == '\\' && i + 1 < v.size() && IsDoubleQuoteEscape(v[i + 1])) ++i;
                out += v[i];
            }
            ++i;
        } else if (c == '\'') {
            for (++i; i < v.size() && v[i] != '\''; ++i) out += v[i];
            ++i;
        } else if (c == '\\' && i + 1 < v.size()) {
            out += v[i + 1];
            i += 2;
        } else if (IsBlank(c)) {
            break;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Never waits on the file (a FIFO in its place, a file that does not answer); one that
// exists but is refused is said on standard error and the next one is tried.
std::optional<std::string> ReadSmallFile(const std::string& path)
{
    std::string text;
    FileReadLimits limits;
    limits.maxBytes = kMaxOsReleaseBytes;
    const FileReadResult read = ReadFileBounded(path, &text, limits);
    if (read.ok()) return text;
    if (read.status != FileReadStatus::Missing)
        std::fprintf(stderr, "%s: %s; not used\n", path.c_str(), read.Reason().c_str());
    return std::nullopt;
}

UnameValues KernelUname()
{
    utsname u{};
    if (::uname(&u) != 0) return {};
    return {u.release, u.version};
}

// Leading decimal digits of `text` from `pos` on, advancing `pos`.
uint32_t LeadingNumber(std::string_view text, size_t& pos)
{
    uint32_t n = 0;
    for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos) {
        const uint32_t digit = static_cast<uint32_t>(text[pos] - '0');
        n = n > (UINT32_MAX - digit) / 10 ? UINT32_MAX : n * 10 + digit;
    }
    return n;
}

}  // namespace

std::map<std::string, std::string> ParseOsRelease(std::string_view text)
{
    std::map<std::string, std::string> values;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;

        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0 || !IsKeyStart(line.front())) continue;
        const std::string_view key = line.substr(0, eq);
        bool validKey = true;
        for (char c : key) validKey = validKey && IsKeyChar(c);
        if (!validKey) continue;

        values[std::string(key)] = UnquoteValue(line.substr(eq + 1));
    }
    return values;
}

std::string KernelBuildNumber(std::string_view unameVersion)
{
    for (size_t hash = unameVersion.find('#'); hash != std::string_view::npos;
         hash = unameVersion.find('#', hash + 1)) {
        size_t end = hash + 1;
        while (end < unameVersion.size() &&
               std::isdigit(static_cast<unsigned char>(unameVersion[end]))) {
            ++end;
        }
        if (end > hash + 1) return std::string(unameVersion.substr(hash + 1, end - hash - 1));
    }
    return {};
}

std::string SystemNameFromOsRelease(const std::map<std::string, std::string>& values)
{
    for (const char* key : {"PRETTY_NAME", "NAME"}) {
        const auto it = values.find(key);
        if (it != values.end() && !it->second.empty()) return it->second;
    }
    return "Linux";
}

OsVersionRecord ReadLinuxVersion(const OsSources& sources)
{
    std::map<std::string, std::string> values;
    for (const std::string& path : sources.osReleasePaths) {
        if (const std::optional<std::string> text = ReadSmallFile(path)) {
            values = ParseOsRelease(*text);
            break;
        }
    }
    const UnameValues uname = sources.uname ? *sources.uname : KernelUname();

    OsVersionRecord record;
    record.platformId = kPlatformLinux;
    record.systemName = SystemNameFromOsRelease(values);
    record.kernelRelease = uname.release;
    record.kernelBuild = KernelBuildNumber(uname.version);

    // Numbers for callers that compare versions; the texts above are what is shown.
    size_t pos = 0;
    record.majorVersion = LeadingNumber(uname.release, pos);
    if (pos < uname.release.size() && uname.release[pos] == '.') {
        ++pos;
        record.minorVersion = LeadingNumber(uname.release, pos);
    }
    pos = 0;
    record.buildNumber = LeadingNumber(record.kernelBuild, pos);
    return record;
}
