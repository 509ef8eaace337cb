// Fuzz entry: the profile (INI) reader and writer. The input is the file; the names read
// and written come from its own lines and from the program's settings. Reads stay within
// their buffers, a write that succeeds reads back and changes no other key, a write that
// fails leaves the file byte for byte as it was.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entry_support.h"
#include "platform/profile.h"

namespace fuzz_profile {

// Matches the six bytes that C's isspace accepts in the C locale; no locale is consulted, so bytes
// of 0x80 and above never count as blank.
inline bool Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

inline std::string_view Trim(std::string_view s)
{
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}

// Returns a trimmed copy with only ASCII letters lowercased; Write compares section and key names
// through it, so " Setting " and "setting" count as the same section when it decides which pairs a
// write may touch.
inline std::string Folded(std::string_view s)
{
    std::string out(Trim(s));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// What reading gives back after `value` was written: a C string on one line (up to a line
// break or a NUL), trimmed, out of matching quotes.
inline std::string Expected(std::string_view value)
{
    // The length 3 keeps the NUL among the stop bytes; a plain literal would end before it.
    // Traced: "  'ab' \r\nx" is cut to "  'ab' ", trimmed to "'ab'" and unquoted to "ab". A lone
    // quote character stays, because the size must be at least 2.
    value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
    value = Trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

inline std::string ReadFile(const std::string& path)
{
    // An absent or unreadable file gives an empty text, so a refused write on a missing file
    // compares empty with empty.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

struct Pair {
    std::string section;
    std::string key;
};

// Passed as the default to every read; its leading 0x01 byte keeps a pair the file lacks apart
// from one holding an empty value.
constexpr std::string_view kMissing = "\x01missing";
// Buffer size, 65536 bytes, for reads meant to get the whole value.
constexpr std::size_t kWholeValue = 1 << 16;

// Covers one scratch file. CollectNames must run first to fill the names and pairs; Exercise then
// reads every pair and makes eight writes, each checked against the values held in current_.
class Run {
public:
    Run(std::string path, FuzzFailure& failure) : path_(std::move(path)), failure_(failure) {}

    // Names from the file's own section and key lines, then the program's.
    void CollectNames(std::string_view text)
    {
        std::vector<std::string> sections;
        std::vector<std::string> keys;
        std::size_t pos = 0;
        // Only the first two sections and keys come from the file, but lastValue_ keeps moving to
        // the last key line.
        while (pos < text.size()) {
            std::size_t nl = text.find('\n', pos);
            if (nl == std::string_view::npos) nl = text.size();
            const std::string_view line = text.substr(pos, nl - pos);
            // The first two raw lines, untrimmed and possibly ending in '\r', later serve as a
            // section and a key name.
            if (lines_.size() < 2) lines_.emplace_back(line);
            const std::string_view t = Trim(line);
            if (!t.empty() && t.front() == '[') {
                // With no ']', find gives npos and npos - 1 still reaches the end, so "[abc"
                // yields "abc"; "[]" yields an empty name.
                if (sections.size() < 2) sections.emplace_back(t.substr(1, t.find(']') - 1));
            } else if (t.find('=') != std::string_view::npos) {
                if (keys.size() < 2) keys.emplace_back(t.substr(0, t.find('=')));
                // Everything after the first '=' of the line; trailing blanks are already gone
                // with the line's trim.
                lastValue_ = std::string(t.substr(t.find('=') + 1));
            }
            pos = nl + 1;
        }
        // The program's names are always appended, so sections_ and keys_ are never empty and
        // their last entries are always "Setting" and "IntervalTime". pairs_ is their cross
        // product, at most 3 × 4 = 12 pairs.
        sections.emplace_back("Setting");
        keys.emplace_back("Language");
        keys.emplace_back("IntervalTime");
        for (const std::string& s : sections)
            for (const std::string& k : keys) pairs_.push_back({s, k});
        sections_ = std::move(sections);
        keys_ = std::move(keys);
    }

    // Every pair, read whole.
    std::vector<std::string> Snapshot() const
    {
        // Values come back in pairs_ order; Write matches old and new values by that index.
        std::vector<std::string> values;
        for (const Pair& p : pairs_)
            values.push_back(
                GetPrivateProfileString(p.section, p.key, kMissing, path_, kWholeValue));
        return values;
    }

    // The usual buffer and one small one (`small` bytes: 0, 1 or 3).
    void CheckBuffers(const Pair& p, const std::string& whole, std::size_t small)
    {
        failure_.Expect(whole.find('\0') == std::string::npos, "a value read holds a NUL");
        // A read with the default buffer must equal the whole value cut to kProfileValueSize - 1
        // characters, one byte being left for the terminator.
        const std::string usual = GetPrivateProfileString(p.section, p.key, kMissing, path_);
        failure_.Expect(usual == whole.substr(0, kProfileValueSize - 1),
                        "a value read with the usual buffer is not the whole value cut");
        // Eight '#' bytes give room past every small size; buffer[small] is the first byte the
        // call may not write.
        std::array<char, 8> buffer;
        buffer.fill('#');
        const std::size_t n =
            GetPrivateProfileString(p.section, p.key, kMissing, buffer.data(), small, path_);
        if (small == 0) {
            failure_.Expect(n == 0 && buffer[0] == '#', "a zero-size buffer was written");
        } else {
            // For small 3 and whole "abcdef", "ab" with its NUL at index 2 and '#' at index 3
            // passes. An n equal to small would leave no room for the NUL.
            failure_.Expect(n < small && buffer[n] == '\0' && buffer[small] == '#',
                            "a small buffer was overrun or not terminated");
            const std::string_view copied(buffer.data(), n);
            failure_.Expect(copied == std::string_view(whole).substr(0, n),
                            "a small buffer holds another value");
        }
        (void)Atoi(whole);
    }

    // Sets, deletes (value null) or drops a section (key null), then checks the outcome.
    void Write(std::string_view section, std::optional<std::string_view> key,
               std::optional<std::string_view> value)
    {
        // Both the bytes and the values are taken before the write, so current_ must already
        // describe the file: Exercise fills it before the first call, and each accepted write
        // refreshes it.
        const std::string before = ReadFile(path_);
        const std::vector<std::string> old = current_;
        const bool ok = WritePrivateProfileString(section, key, value, path_);
        if (!ok) {
            failure_.Expect(ReadFile(path_) == before, "a refused write changed the file");
            return;
        }
        current_ = Snapshot();
        const std::vector<std::string>& now = current_;
        const std::string s = Folded(section);
        const std::string k = key ? Folded(*key) : std::string();
        const std::string what = Describe(section, key, value);
        for (std::size_t i = 0; i < pairs_.size(); ++i) {
            const bool sameSection = Folded(pairs_[i].section) == s;
            // A pair is touched when its section matches and, for a set or delete, its key matches
            // too; dropping a section touches every pair in it. Touched pairs are not compared
            // with their old values.
            const bool touched = sameSection && (!key || Folded(pairs_[i].key) == k);
            if (!touched) {
                failure_.Expect(now[i] == old[i],
                                what + " changed " +
                                    Describe(pairs_[i].section, pairs_[i].key, std::nullopt) +
                                    " from " + FuzzQuoted(old[i]) + " to " + FuzzQuoted(now[i]));
            }
        }
        // Only a set can be read back. The value read must be what Expected predicts; " 'quoted'
        // ", for instance, reads back as "quoted".
        if (key && value) {
            const std::string back =
                GetPrivateProfileString(section, *key, kMissing, path_, kWholeValue);
            failure_.Expect(back == Expected(*value), what + " reads back " + FuzzQuoted(back));
        }
    }

    static std::string Describe(std::string_view section, std::optional<std::string_view> key,
                                std::optional<std::string_view> value)
    {
        std::string out = "[" + FuzzQuoted(section) + "]";
        if (key) out += " " + FuzzQuoted(*key);
        if (value) out += " = " + FuzzQuoted(*value);
        return out;
    }

    void Exercise()
    {
        current_ = Snapshot();
        for (std::size_t i = 0; i < pairs_.size(); ++i)
            CheckBuffers(pairs_[i], current_[i], std::array<std::size_t, 3>{0, 1, 3}[i % 3]);
        const std::string& s0 = sections_.front();
        const std::string& k0 = keys_.front();
        // s0 and k0 are the file's first section and key, or "Setting" and "Language" when the
        // file has none.
        Write(s0, k0, "v0");
        // The last entries are always the program's, so this writes the file's last value, or
        // "last", to Setting/IntervalTime.
        Write(sections_.back(), keys_.back(), lastValue_);
        Write("Setting", "IntervalTime", "1000");
        // Raw lines may hold brackets, '=', '\r' or nothing at all, so this write may be refused;
        // the file must then be left byte for byte as it was.
        Write(lines_.empty() ? "" : lines_[0], lines_.size() < 2 ? "Key" : lines_[1], "raw");
        Write("New Section", "Key", " 'quoted' ");
        // Deletes the key that the first write set.
        Write(s0, k0, std::nullopt);
        // Drops the file's second section, or "Setting" when the file gave one section, or s0,
        // itself "Setting", when it gave none.
        Write(sections_.size() > 1 ? sections_[1] : s0, std::nullopt, std::nullopt);
        // Sets a key in "Setting" again after that section may have been dropped.
        Write("Setting", "Language", "2");
    }

private:
    std::string path_;
    FuzzFailure& failure_;
    std::vector<std::string> lines_;
    std::vector<std::string> sections_;
    std::vector<std::string> keys_;
    std::vector<Pair> pairs_;
    std::vector<std::string> current_;  // every pair's value as the file now holds it
    std::string lastValue_ = "last";
};

}  // namespace fuzz_profile

// Returns the first broken invariant, or an empty text. `path` is a scratch file that
// the run overwrites.
inline std::string FuzzProfile(const uint8_t* data, std::size_t size, const std::string& path)
{
    FuzzFailure failure;
    try {
        const std::string_view text = FuzzText(data, size);
        // The scratch file holds the input byte for byte, and the names come from the same bytes,
        // so the reads meet the very lines the names were taken from.
        if (!fuzz_profile::WriteFile(path, text)) return "cannot write the scratch file " + path;
        fuzz_profile::Run run(path, failure);
        run.CollectNames(text);
        run.Exercise();
    } catch (const std::exception& e) {
        return std::string("exception: ") + e.what();
    } catch (...) {
        return "exception of unknown type";
    }
    return failure.message();
}
