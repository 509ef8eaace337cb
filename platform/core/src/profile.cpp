// Profile (INI) reader and writer with the semantics of the Windows profile functions.
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/file_read.h"
#include "platform/replace_file.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return TrimRight(s);
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// A value in matching quotes loses them, as the Windows reader does.
std::string_view StripQuotes(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// A value is a C string on one line: it ends at a line break or a NUL.
std::string_view CutAtLineBreak(std::string_view v)
{
    return v.substr(0, v.find_first_of("\r\n", 0, 3));
}

enum class LineKind { Other, Section, Key };

struct Line {
    std::size_t begin = 0;       // first byte
    std::size_t contentEnd = 0;  // first byte of the line end
    std::size_t end = 0;         // first byte after the line end
    LineKind kind = LineKind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed
    bool blank = false;
};

void Classify(std::string_view content, Line* line)
{
    std::string_view t = Trim(content);
    line->blank = t.empty();
    if (!t.empty() && t.front() == '[') {
        std::size_t close = t.find(']');
        if (close != std::string_view::npos) {
            line->kind = LineKind::Section;
            line->name = Trim(t.substr(1, close - 1));
        }
        return;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return;
    line->kind = LineKind::Key;
    line->name = Trim(t.substr(0, eq));
    line->value = Trim(t.substr(eq + 1));
}

// Lines end in "\n" or "\r\n"; the last one may have no end. Calls `visit` with each
// classified line in order until it returns false.
template <typename Visit>
void WalkLines(std::string_view text, Visit visit)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        Line line;
        line.begin = pos;
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            line.contentEnd = line.end = text.size();
        } else {
            line.end = nl + 1;
            line.contentEnd = (nl > pos && text[nl - 1] == '\r') ? nl - 1 : nl;
        }
        std::string_view content = text.substr(line.begin, line.contentEnd - line.begin);
        // A file saved as UTF-8 by some editors starts with a byte order mark.
        if (line.begin == 0 && content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
        Classify(content, &line);
        if (!visit(line)) return;
        pos = line.end;
    }
}

std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    WalkLines(text, [&lines](const Line& line) {
        lines.push_back(line);
        return true;
    });
    return lines;
}

// Lines [header + 1, end) belong to the section whose header is line `header`.
struct SectionSpan {
    std::size_t header = 0;
    std::size_t end = 0;
};

std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, std::string_view name)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Section || !EqualNoCase(lines[i].name, name)) continue;
        SectionSpan span{i, i + 1};
        while (span.end < lines.size() && lines[span.end].kind != LineKind::Section) ++span.end;
        return span;
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, const SectionSpan& span,
                                   std::string_view key)
{
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        if (lines[i].kind == LineKind::Key && EqualNoCase(lines[i].name, key)) return i;
    }
    return std::nullopt;
}

enum class ReadStatus { Ok, Missing, Failed };

ReadStatus ReadWholeFile(const std::string& path, std::string* text, struct stat* stOut = nullptr)
{
    text->clear();
    // Non-blocking, so a FIFO in the settings file's place cannot hang the program.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadStatus::Failed;
    }
    // One allocation for the whole file rather than doublings along the way.
    if (st.st_size > 0) text->reserve(static_cast<std::size_t>(st.st_size));
    // A settings file of any size is read, however long that takes.
    const FileReadLimits unbounded{std::numeric_limits<std::size_t>::max(),
                                   std::numeric_limits<int>::max()};
    if (!ReadDescriptorBounded(fd, text, unbounded).ok()) {
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (stOut && ::fstat(fd, stOut) != 0) {
        ::close(fd);
        return ReadStatus::Failed;
    }
    ::close(fd);
    return ReadStatus::Ok;
}

// ---- The parsed file kept between reads ------------------------------------------

// What tells one state of a file from another: a write replaces the file (a new inode),
// an edit in place changes its size or times.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    long long ctimeNs = 0;

    static FileStamp Of(const struct stat& st)
    {
        FileStamp f;
        f.dev = st.st_dev;
        f.ino = st.st_ino;
        f.size = st.st_size;
        f.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        f.ctimeNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
        return f;
    }
    bool operator==(const FileStamp&) const = default;
};

std::string LowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

// The file's text and, for each section asked for, the first value of each of its keys
// (lower-case names). Only sections asked for are indexed, so a huge file costs its text
// and the keys of those sections, once.
struct ParsedProfile {
    using Keys = std::map<std::string, std::string_view>;

    std::string path;
    FileStamp stamp;
    std::string text;
    std::map<std::string, std::optional<Keys>> sections;  // nullopt: no such section

    const Keys* Section(std::string_view name)
    {
        const std::string lower = LowerAscii(name);
        auto found = sections.find(lower);
        if (found == sections.end()) found = sections.emplace(lower, Index(name)).first;
        return found->second ? &*found->second : nullptr;
    }

private:
    std::optional<Keys> Index(std::string_view name) const
    {
        std::optional<Keys> keys;
        WalkLines(text, [&](const Line& line) {
            if (line.kind == LineKind::Section) {
                if (keys) return false;  // only the first such section counts
                if (EqualNoCase(line.name, name)) keys.emplace();
            } else if (keys && line.kind == LineKind::Key) {
                keys->emplace(LowerAscii(line.name), line.value);  // the first one stays
            }
            return true;
        });
        return keys;
    }
};

std::mutex g_cacheMutex;
std::unique_ptr<ParsedProfile> g_cache;  // the last file read

// Calls `use` with the parsed file at `path`, read again only when it changed. False
// when the file is missing or cannot be read.
template <typename Use>
bool WithParsedFile(const std::string& path, Use use)
{
    std::lock_guard<std::mutex> guard(g_cacheMutex);
    struct stat st {};
    if (g_cache && g_cache->path == path && ::stat(path.c_str(), &st) == 0 &&
        FileStamp::Of(st) == g_cache->stamp) {
        use(*g_cache);
        return true;
    }
    g_cache.reset();
    auto parsed = std::make_unique<ParsedProfile>();
    if (ReadWholeFile(path, &parsed->text, &st) != ReadStatus::Ok) return false;
    parsed->path = path;
    parsed->stamp = FileStamp::Of(st);
    g_cache = std::move(parsed);
    use(*g_cache);
    return true;
}

// ---- The lock around a read-modify-write --------------------------------------------

// An exclusive flock on the folder of the settings file, held while it lives. The file
// itself cannot carry the lock: every write replaces it by another. Waits a few seconds
// at most for another process's write to end, then goes on without.
class FolderLock {
public:
    explicit FolderLock(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos
                                       ? std::string(".")
                                       : (slash == 0 ? "/" : path.substr(0, slash));
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        for (int waited = 0; waited < 5000; waited += 10) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            ::usleep(10000);
        }
        ::close(fd_);
        fd_ = -1;
    }
    ~FolderLock()
    {
        if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

bool ValidSectionName(std::string_view name)
{
    return !name.empty() && name.find_first_of("]\r\n", 0, 4) == std::string_view::npos;
}

bool ValidKeyName(std::string_view name)
{
    return !name.empty() && name.front() != '[' &&
           name.find_first_of("=\r\n", 0, 4) == std::string_view::npos;
}

std::string_view Slice(std::string_view text, std::size_t from, std::size_t to)
{
    return text.substr(from, to - from);
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string& path,
                                    std::size_t bufferSize)
{
    std::string found;
    bool haveValue = false;
    section = Trim(section);
    key = Trim(key);
    if (!section.empty() && !key.empty() && !path.empty()) {
        WithParsedFile(path, [&](ParsedProfile& file) {
            const auto* keys = file.Section(section);
            if (!keys) return;
            const auto k = keys->find(LowerAscii(key));
            if (k == keys->end()) return;
            found = std::string(StripQuotes(k->second));
            haveValue = true;
        });
    }
    std::string_view value = haveValue ? std::string_view(found) : TrimRight(defaultValue);
    value = value.substr(0, value.find('\0'));
    if (bufferSize == 0) return {};
    return std::string(value.substr(0, bufferSize - 1));
}

std::size_t GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, char* buffer,
                                    std::size_t bufferSize, const std::string& path)
{
    if (!buffer || bufferSize == 0) return 0;
    std::string value = GetPrivateProfileString(section, key, defaultValue, path, bufferSize);
    std::memcpy(buffer, value.data(), value.size());
    buffer[value.size()] = '\0';
    return value.size();
}

bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                               std::optional<std::string_view> value, const std::string& path)
{
    section = Trim(section);
    if (path.empty() || !ValidSectionName(section)) return false;
    if (key) {
        key = Trim(*key);
        if (!ValidKeyName(*key)) return false;
    }

    // Read, change and replace under the lock, so a change another process makes at the
    // same moment is read before this one is written, not lost.
    FolderLock lock(path);
    std::string text;
    ReadStatus status = ReadWholeFile(path, &text);
    if (status == ReadStatus::Failed) return false;  // never overwrite what cannot be read
    std::vector<Line> lines = SplitLines(text);
    std::optional<SectionSpan> span = FindSection(lines, section);
    std::string_view all = text;
    std::string out;

    if (!key || !value) {
        // Deleting: the section's lines, or the key's line; nothing to do when absent.
        std::size_t from = 0, to = 0;
        if (!span) return true;
        if (!key) {
            from = lines[span->header].begin;
            to = span->end < lines.size() ? lines[span->end].begin : text.size();
        } else {
            std::optional<std::size_t> k = FindKey(lines, *span, *key);
            if (!k) return true;
            from = lines[*k].begin;
            to = lines[*k].end;
        }
        out.append(Slice(all, 0, from)).append(Slice(all, to, text.size()));
    } else {
        std::string_view v = CutAtLineBreak(*value);
        std::optional<std::size_t> k = span ? FindKey(lines, *span, *key) : std::nullopt;
        if (k) {
            // Keep the key's spelling and the line's end; replace the rest.
            const Line& line = lines[*k];
            out.append(Slice(all, 0, line.begin));
            out.append(line.name).append("=").append(v);
            out.append(Slice(all, line.contentEnd, text.size()));
        } else if (span) {
            // After the section's last non-blank line, so blank lines before the next
            // section stay where they are.
            std::size_t last = span->header;
            for (std::size_t i = span->header + 1; i < span->end; ++i) {
                if (!lines[i].blank) last = i;
            }
            const Line& line = lines[last];
            out.append(Slice(all, 0, line.end));
            if (line.end == line.contentEnd) out.append("\r\n");
            out.append(*key).append("=").append(v).append("\r\n");
            out.append(Slice(all, line.end, text.size()));
        } else {
            out = text;
            if (!out.empty() && out.back() != '\n') out.append("\r\n");
            out.append("[").append(section).append("]\r\n");
            out.append(*key).append("=").append(v).append("\r\n");
        }
    }

    if (status == ReadStatus::Ok && out == text) return true;
    return ReplaceFile(path, out);
}

int Atoi(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate the magnitude, capped just past the largest value that fits.
    const long long cap = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > cap) magnitude = cap;
    }
    if (negative) return static_cast<int>(-magnitude);  // -cap is INT_MIN
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}
