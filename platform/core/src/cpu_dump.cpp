#include "platform/cpu_dump.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <sys/stat.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/file_read.h"

#ifdef KESTRIX_COUNT_DUMP_PARSES
#include <dlfcn.h>
#endif

namespace {

constexpr size_t kMaxFileBytes = 16u << 20;
constexpr size_t kMaxLineBytes = 4096;
constexpr size_t kMaxProcessors = 4096;
constexpr uint32_t kMaxProcessorNumber = 1u << 20;
constexpr double kMaxTscHz = 1e12;
// The heading our own report puts above its CPUID dump.
constexpr std::string_view kReportHeading = "CPUID    :";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

constexpr int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Hex32(uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

// Reads one line's pieces left to right. Every failed read leaves a message in
// error(); later reads then fail too, so a parser checks once at the end.
class LineReader {
public:
    explicit LineReader(std::string_view s) : s_(s) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool AtEnd() const { return pos_ == s_.size(); }
    void Fail(std::string_view message)
    {
        if (error_.empty()) error_ = message;
    }

    void SkipBlanks()
    {
        while (pos_ < s_.size() && IsBlank(s_[pos_])) ++pos_;
    }
    // Case-insensitive word; consumed only when it matches.
    bool TryWord(std::string_view word)
    {
        if (s_.size() - pos_ < word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (Lower(s_[pos_ + i]) != Lower(word[i])) return false;
        pos_ += word.size();
        return true;
    }
    bool PeekDigit() const { return pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9'; }

    void Word(std::string_view word)
    {
        if (ok() && !TryWord(word)) Fail(malformed_);
    }
    // Blanks, then `c`, then blanks.
    void Separator(char c)
    {
        SkipBlanks();
        if (ok() && (pos_ == s_.size() || s_[pos_] != c)) Fail(malformed_);
        if (ok()) ++pos_;
        SkipBlanks();
    }
    // At least one blank.
    void Blanks()
    {
        if (ok() && (pos_ == s_.size() || !IsBlank(s_[pos_]))) Fail(malformed_);
        SkipBlanks();
    }
    // A hexadecimal number of 32 bits, "0x" first when `prefix`. With `digits`
    // non-zero exactly that many digits are wanted.
    uint32_t Hex(bool prefix, size_t digits = 0)
    {
        if (!ok()) return 0;
        if (prefix && !TryWord("0x")) {
            Fail(malformed_);
            return 0;
        }
        uint64_t value = 0;
        size_t count = 0;
        bool tooBig = false;
        for (; pos_ < s_.size() && HexValue(s_[pos_]) >= 0; ++pos_, ++count) {
            value = value << 4 | static_cast<uint64_t>(HexValue(s_[pos_]));
            if (value > 0xFFFFFFFFu) {
                tooBig = true;
                value &= 0xFFFFFFFFu;
            }
        }
        if (tooBig) Fail("number does not fit in 32 bits");
        if (count == 0 || (digits != 0 && count != digits)) Fail(malformed_);
        return static_cast<uint32_t>(value);
    }
    // Decimal number of at most `max`.
    uint32_t Decimal(uint32_t max)
    {
        if (!ok()) return 0;
        uint64_t value = 0;
        size_t count = 0;
        for (; pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9'; ++pos_, ++count) {
            value = value * 10 + static_cast<uint64_t>(s_[pos_] - '0');
            if (value > max) value = uint64_t{max} + 1;
        }
        if (count == 0) Fail(malformed_);
        if (value > max) Fail("number is out of range");
        return static_cast<uint32_t>(value);
    }
    std::string_view Rest() const { return s_.substr(pos_); }
    void Skip(size_t n) { pos_ += n; }
    void End()
    {
        SkipBlanks();
        if (ok() && !AtEnd()) Fail(malformed_);
    }
    // The message of a line of this kind that does not read; a literal.
    void SetMalformed(const char* message) { malformed_ = message; }

private:
    std::string_view s_;
    size_t pos_ = 0;
    std::string error_;  // empty while the line reads; allocated only on a failure
    const char* malformed_ = "malformed line";
};

// What one line turned out to be.
struct Line {
    enum Kind { kNothing, kSection, kLeaf, kMsr, kTscHz, kFidVid, kUnknown } kind = kNothing;
    uint32_t leaf = 0;
    uint32_t subleaf = 0;
    bool counted = false;  // sub-leaf taken from the order of repeats
    CpuidRegs regs;
    uint32_t msr = 0;
    uint64_t msrValue = 0;
    double tscHz = 0;
    int fidVid = 0;
};

// Whether `s` starts with hex digits, blanks and a colon; *digits gets their count.
bool HexThenColon(std::string_view s, size_t* digits)
{
    size_t n = 0;
    while (n < s.size() && HexValue(s[n]) >= 0) ++n;
    size_t colon = n;
    while (colon < s.size() && IsBlank(s[colon])) ++colon;
    *digits = n;
    return n > 0 && colon < s.size() && s[colon] == ':';
}

// "CPU N:" or "CPU:". Anything else starting with "CPU" is not a header.
bool ParseSection(LineReader& r, Line* line)
{
    r.Word("CPU");
    r.SkipBlanks();
    if (r.PeekDigit()) r.Decimal(kMaxProcessorNumber);
    r.SkipBlanks();
    if (r.Rest() != ":") return false;
    line->kind = Line::kSection;
    return true;
}

// cpuid -r: 0x00000001 0x00: eax=0x00000f29 ebx=0x... ecx=0x... edx=0x...
void ParseToolLeaf(LineReader& r, Line* line)
{
    r.SetMalformed("malformed CPUID line");
    line->kind = Line::kLeaf;
    line->leaf = r.Hex(true);
    r.Blanks();
    line->subleaf = r.Hex(true);
    r.Separator(':');
    uint32_t* regs[] = {&line->regs.eax, &line->regs.ebx, &line->regs.ecx, &line->regs.edx};
    const char* names[] = {"eax", "ebx", "ecx", "edx"};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) r.Blanks();
        r.Word(names[i]);
        r.Separator('=');
        *regs[i] = r.Hex(true);
    }
    r.End();
}

// AIDA64: CPUID 00000001: 00000F29-00010809-00000000-3FEBFBFF [SL 01]
void ParseAidaLeaf(LineReader& r, Line* line)
{
    r.SetMalformed("malformed CPUID line");
    line->kind = Line::kLeaf;
    r.Word("CPUID");
    r.Blanks();
    line->leaf = r.Hex(false);
    r.Separator(':');
    line->regs.eax = r.Hex(false);
    r.Separator('-');
    line->regs.ebx = r.Hex(false);
    r.Separator('-');
    line->regs.ecx = r.Hex(false);
    r.Separator('-');
    line->regs.edx = r.Hex(false);
    r.SkipBlanks();
    if (r.ok() && r.TryWord("[")) {
        r.SkipBlanks();
        r.Word("SL");
        r.SkipBlanks();
        line->subleaf = r.Hex(false);
        r.Separator(']');
    } else {
        line->counted = true;
    }
    r.End();
}

// Our report: 00000001 : 00000F29 00010809 00000000 3FEBFBFF
void ParseReportLeaf(LineReader& r, Line* line)
{
    r.SetMalformed("malformed CPUID line");
    line->kind = Line::kLeaf;
    line->leaf = r.Hex(false, 8);
    r.Separator(':');
    line->regs.eax = r.Hex(false);
    r.Blanks();
    line->regs.ebx = r.Hex(false);
    r.Blanks();
    line->regs.ecx = r.Hex(false);
    r.Blanks();
    line->regs.edx = r.Hex(false);
    r.End();
}

// msr 0x0000002A: lo=0x00000000 hi=0x00000000
void ParseMsr(LineReader& r, Line* line)
{
    r.SetMalformed("malformed msr line");
    line->kind = Line::kMsr;
    r.Word("msr");
    r.Blanks();
    line->msr = r.Hex(true);
    r.Separator(':');
    r.Word("lo");
    r.Separator('=');
    const uint32_t lo = r.Hex(true);
    r.Blanks();
    r.Word("hi");
    r.Separator('=');
    const uint32_t hi = r.Hex(true);
    r.End();
    line->msrValue = static_cast<uint64_t>(hi) << 32 | lo;
}

// tsc-hz: 933000000
void ParseTscHz(LineReader& r, Line* line)
{
    r.SetMalformed("malformed tsc-hz line");
    line->kind = Line::kTscHz;
    r.Word("tsc-hz");
    r.Separator(':');
    if (!r.ok()) return;
    const std::string_view rest = r.Rest();
    double hz = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), hz);
    if (end == rest.data()) {
        r.Fail("malformed tsc-hz line");
        return;
    }
    r.Skip(static_cast<size_t>(end - rest.data()));
    r.End();
    if (r.ok() && (ec != std::errc{} || !std::isfinite(hz) || hz <= 0 || hz > kMaxTscHz))
        r.Fail("tsc-hz is out of range");
    line->tscHz = hz;
}

// fidvid: k7 | k8
void ParseFidVid(LineReader& r, Line* line)
{
    r.SetMalformed("fidvid must be k7 or k8");
    line->kind = Line::kFidVid;
    r.Word("fidvid");
    r.Separator(':');
    if (r.TryWord("k7"))
        line->fidVid = 7;
    else if (r.TryWord("k8"))
        line->fidVid = 8;
    else
        r.Fail("fidvid must be k7 or k8");
    r.End();
}

// After "msr": blanks and "0x". The report's "MSR      :" heading is no register.
bool IsMsrIndexNext(LineReader probe)
{
    const std::string_view rest = probe.Rest();
    probe.SkipBlanks();
    return !rest.empty() && IsBlank(rest[0]) && probe.TryWord("0x");
}

// Hexadecimal digit values by byte, -1 for a byte that is no digit.
constexpr auto kHexDigits = [] {
    std::array<int, 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<size_t>(c)] = HexValue(static_cast<char>(c));
    return table;
}();

constexpr uint64_t kOnes = 0x0101010101010101u;

// The high bit of each byte of `x` that lies strictly between m and n (x's bytes below
// 0x80, m >= 0, n <= 0x80); no carry crosses from one byte to the next.
constexpr uint64_t Between(uint64_t x, uint64_t m, uint64_t n)
{
    const uint64_t low = x & kOnes * 0x7F;
    return ((kOnes * (127 + n) - low) & ~x & (low + kOnes * (127 - m))) & kOnes * 0x80;
}

// Eight hexadecimal digits at `p`, read as one word: every byte checked and turned into
// its digit at once, then the digits packed, the first the highest.
[[gnu::always_inline]] inline bool Hex8(const char* p, uint32_t* value)
{
    uint64_t x = 0;
    std::memcpy(&x, p, 8);
    if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
    const uint64_t digit = Between(x, '0' - 1, '9' + 1);
    const uint64_t letter = Between(x | kOnes * 0x20, 'a' - 1, 'f' + 1);
    if ((digit | letter) != kOnes * 0x80) return false;
    const uint64_t n = (x & kOnes * 0x0F) + ((x >> 6) & kOnes) * 9;  // 'a' is 0x61: 1 + 9
    const uint64_t pairs = ((n << 4) | (n >> 8)) & 0x00FF00FF00FF00FFu;
    const uint64_t quads = ((pairs << 8) | (pairs >> 16)) & 0x0000FFFF0000FFFFu;
    *value = static_cast<uint32_t>((quads << 16) | (quads >> 32));
    return true;
}

// The `cpuid -r` leaf line as that tool writes it, at fixed places, which nearly every
// line of a large dump is: "0x00000001 0x00: eax=0x00a00f11 ebx=0x00800800 ecx=... edx=...".
// Reads it when it is exactly that and returns true; anything else is left to the
// general reader, which gives a line of this form the same values.
constexpr std::string_view kToolLeafShape =
    "0x........ 0x..: eax=0x........ ebx=0x........ ecx=0x........ edx=0x........";
constexpr size_t kToolLeafSize = kToolLeafShape.size();

bool ParseToolLeafFast(std::string_view text, Line* line)
{
    constexpr std::string_view kShape = kToolLeafShape;
    if (text.size() != kShape.size()) return false;
    const char* const t = text.data();
    auto same = [&](size_t at, size_t n) {
        return std::memcmp(t + at, kShape.data() + at, n) == 0;
    };
    if (!same(0, 2) || !same(10, 3) || !same(15, 8) || !same(31, 7) || !same(46, 7) || !same(61, 7))
        return false;
    const int sub0 = kHexDigits[static_cast<unsigned char>(t[13])];
    const int sub1 = kHexDigits[static_cast<unsigned char>(t[14])];
    if ((sub0 | sub1) < 0) return false;
    if (!Hex8(t + 2, &line->leaf) || !Hex8(t + 23, &line->regs.eax) ||
        !Hex8(t + 38, &line->regs.ebx) || !Hex8(t + 53, &line->regs.ecx) ||
        !Hex8(t + 68, &line->regs.edx))
        return false;
    line->kind = Line::kLeaf;
    line->subleaf = static_cast<uint32_t>(sub0 << 4 | sub1);
    return true;
}

// Sorts a line by its first word, then reads it in full. A line of a known
// form that does not parse is an error even inside a report. Returns false with
// *error set on such a line; lines of no known form come back as kUnknown.
bool ParseLine(std::string_view text, Line* line, std::string* error)
{
    if (text.empty() || text[0] == '#') return true;
    if (ParseToolLeafFast(text, line)) return true;
    LineReader probe(text);
    LineReader r(text);
    size_t digits = 0;
    if (probe.TryWord("CPUID")) {
        // Only "CPUID <hex>:" is a leaf; the report's "CPUID    :" heading is not.
        const std::string_view rest = probe.Rest();
        probe.SkipBlanks();
        if (rest.empty() || !IsBlank(rest[0]) || !HexThenColon(probe.Rest(), &digits)) {
            line->kind = Line::kUnknown;
            return true;
        }
        ParseAidaLeaf(r, line);
    } else if (probe.TryWord("CPU")) {
        if (!ParseSection(r, line)) {
            line->kind = Line::kUnknown;
            return true;
        }
    } else if (probe.TryWord("0x")) {
        ParseToolLeaf(r, line);
    } else if (probe.TryWord("msr") && IsMsrIndexNext(probe)) {
        ParseMsr(r, line);
    } else if (probe.TryWord("tsc-hz")) {
        ParseTscHz(r, line);
    } else if (probe.TryWord("fidvid")) {
        ParseFidVid(r, line);
    } else if (HexThenColon(text, &digits) && digits == 8) {
        ParseReportLeaf(r, line);
    } else {
        line->kind = Line::kUnknown;
        return true;
    }
    *error = r.error();
    return r.ok();
}

// Keeps `leaves` sorted; false when the key is there already. Dumps list their leaves
// in order, so nearly every leaf goes to the end.
bool AddLeaf(std::vector<DumpLeaf>& leaves, std::pair<uint32_t, uint32_t> key,
             const CpuidRegs& regs)
{
    if (leaves.empty() || leaves.back().first < key) {
        leaves.emplace_back(key, regs);
        return true;
    }
    const auto at = std::lower_bound(leaves.begin(), leaves.end(), key,
                                     [](const DumpLeaf& l, const auto& k) { return l.first < k; });
    if (at != leaves.end() && at->first == key) return false;
    leaves.emplace(at, key, regs);
    return true;
}

// Collects sections and their contents while the lines come in. Lines before
// any header make one processor, unless the file has headers after all. Lines of no
// known form never reach it.
class DumpBuilder {
public:
    // Returns an error message and sets *errorLine, or returns empty.
    std::string Add(const Line& line, int lineNo, int* errorLine)
    {
        *errorLine = lineNo;
        switch (line.kind) {
            case Line::kNothing:
            case Line::kUnknown:
                return {};
            case Line::kSection:
                if (!sectioned_ && !processors_.empty()) {
                    *errorLine = firstLoose_;
                    return "line before the first CPU section";
                }
                if (processors_.size() >= kMaxProcessors) return "too many processors";
                sectioned_ = true;
                Seal();
                if (processors_.size() == 1) MakeRoom();
                processors_.emplace_back();
                // Sections of one dump are alike: room for as many leaves as the last
                // (the block is kept from one section to the next).
                building_.reserve(processors_.size() > 1 ? processors_.end()[-2].leaves.size() : 0);
                counters_.clear();
                return {};
            default:
                break;
        }
        if (processors_.empty()) {
            processors_.emplace_back();
            firstLoose_ = lineNo;
        }
        DumpProcessor& p = processors_.back();
        switch (line.kind) {
            case Line::kLeaf: {
                const uint32_t subleaf = line.counted ? counters_[line.leaf]++ : line.subleaf;
                if (!AddLeaf(building_, {line.leaf, subleaf}, line.regs))
                    return "leaf " + Hex32(line.leaf) + " sub-leaf " + Hex32(subleaf) +
                           " appears twice in this processor";
                return {};
            }
            case Line::kMsr:
                if (!p.msrs.emplace(line.msr, line.msrValue).second)
                    return "msr " + Hex32(line.msr) + " appears twice in this processor";
                return {};
            case Line::kTscHz:
                if (p.tscHz) return "tsc-hz appears twice in this processor";
                p.tscHz = line.tscHz;
                return {};
            case Line::kFidVid:
                if (p.fidVidController != 0) return "fidvid appears twice in this processor";
                p.fidVidController = line.fidVid;
                return {};
            default:
                return {};
        }
    }

    // How many sections the dump is likely to have, guessed from the first: room is made
    // for them when the second starts, so the records do not grow by copying.
    void ExpectSections(size_t sections, size_t mostLeaves)
    {
        expectedSections_ = std::min(sections, kMaxProcessors);
        mostLeaves_ = mostLeaves;
    }
    size_t processors() const { return processors_.size(); }

    std::vector<DumpProcessor> Finish(bool report)
    {
        Seal();
        // A report of a processor without CPUID has the heading and no leaves.
        if (processors_.empty() && report) processors_.emplace_back();
        return std::move(processors_);
    }

private:
    void MakeRoom()
    {
        if (expectedSections_ < 2) return;
        processors_.reserve(expectedSections_);
        if (store_)
            store_->places.reserve(
                std::min(expectedSections_ * lastSize_, mostLeaves_ + lastSize_));
    }

    // The leaves gathered go to the last processor, which is complete: its keys and
    // values are shared with the processor sealed before where they are the same.
    void Seal()
    {
        const auto size = static_cast<uint32_t>(building_.size());
        if (processors_.empty() || size == 0) return;
        if (!store_) store_ = std::make_shared<DumpLeafStore>();
        DumpLeafStore& s = *store_;
        bool sameKeys = lastSize_ == size;
        for (uint32_t i = 0; sameKeys && i < size; ++i)
            sameKeys = s.keys[lastKeys_ + i] == building_[i].first;
        const auto keys = sameKeys ? lastKeys_ : static_cast<uint32_t>(s.keys.size());
        if (!sameKeys)
            for (const DumpLeaf& leaf : building_) s.keys.push_back(leaf.first);
        const auto places = static_cast<uint32_t>(s.places.size());
        s.places.resize(places + size);
        for (uint32_t i = 0; i < size; ++i) {
            const CpuidRegs& regs = building_[i].second;
            uint32_t& place = s.places[places + i];
            if (sameKeys) {
                place = s.places[lastPlaces_ + i];
                if (s.registers[place] == regs) continue;
            }
            place = static_cast<uint32_t>(s.registers.size());
            s.registers.push_back(regs);
        }
        processors_.back().leaves = DumpLeaves(store_, keys, places, size);
        lastKeys_ = keys;
        lastPlaces_ = places;
        lastSize_ = size;
        building_.clear();
    }

    bool sectioned_ = false;
    int firstLoose_ = 0;
    std::vector<DumpProcessor> processors_;
    std::vector<DumpLeaf> building_;         // the last processor's leaves so far
    std::map<uint32_t, uint32_t> counters_;  // next counted sub-leaf per leaf
    std::shared_ptr<DumpLeafStore> store_;
    uint32_t lastKeys_ = 0;  // where the processor sealed last has its keys and places
    uint32_t lastPlaces_ = 0;
    uint32_t lastSize_ = 0;
    size_t expectedSections_ = 0;
    size_t mostLeaves_ = 0;  // more leaves than the dump can hold
};

#ifdef KESTRIX_COUNT_DUMP_PARSES
// Test builds only: every parse counts in the process's one counter, which the test
// build of the executable defines and exports; the engine library's copy of the
// parser finds the same counter by its name.
void CountParse()
{
    if (auto* n = static_cast<unsigned*>(::dlsym(RTLD_DEFAULT, "kestrix_dump_parses"))) ++*n;
}
#endif

bool BadByte(unsigned char c)
{
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

// Where the first control byte other than a tab is (a line end included), or `n`.
// Sixteen bytes at a time where the processor allows.
size_t FirstBadByte(const char* p, size_t n)
{
    size_t i = 0;
#ifdef __SSE2__
    const __m128i limit = _mm_set1_epi8(0x1F);
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i tab = _mm_set1_epi8('\t');
    for (; i + 16 <= n; i += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(c, limit), c);  // c <= 0x1F
        const __m128i bad =
            _mm_andnot_si128(_mm_cmpeq_epi8(c, tab), _mm_or_si128(control, _mm_cmpeq_epi8(c, del)));
        const int mask = _mm_movemask_epi8(bad);
        if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; i < n; ++i)
        if (BadByte(static_cast<unsigned char>(p[i]))) return i;
    return n;
}

}  // namespace

// Lines end in "\n", "\r\n" or a lone "\r", wherever the pieces are cut. A line is read
// as a view into the piece, or, when it runs over a cut, from a copy of its parts.
//
// Whether the file is a report (it holds the heading anywhere) is known only at its end,
// and decides whether a line of no known form is an error. So the first such line is
// kept while the reading goes on: a report makes it nothing, otherwise it is the answer,
// unless an error came first. After an error no line is read any more, only looked at
// for the heading while that can still change the answer.
class CpuDumpReader::State {
public:
    explicit State(std::string name) : name_(std::move(name)) {}

    void Expect(size_t bytes) { expected_ = bytes; }

    void Feed(std::string_view piece)
    {
        total_ += piece.size();
        if (total_ > kMaxFileBytes || Settled()) return;
        size_t pos = 0;
        if (skipLf_ && !piece.empty()) {
            skipLf_ = false;
            if (piece[0] == '\n') pos = 1;
        }
        const char* const data = piece.data();
        const size_t size = piece.size();
        const size_t base = total_ - size;  // where the piece starts in the text
        while (pos < size) {
            const char* const at = data + pos;
            const size_t left = size - pos;
            if (carry_.empty() && errorLine_ == 0) {
                const size_t used = TakeToolLeaf(at, left);
                if (used != 0) {
                    pos += used;
                    if (Settled()) return;
                    continue;
                }
            }
            // The line ends at the first control byte, unless that is no line end.
            size_t end = FirstBadByte(at, left);
            const bool clean = end == left || at[end] == '\n' || at[end] == '\r';
            if (!clean)
                end = static_cast<size_t>(
                    std::find_if(at + end, at + left,
                                 [](char c) { return c == '\n' || c == '\r'; }) -
                    at);
            if (end == left) {
                carry_.append(at, left);  // the line goes on in the next piece
                return;
            }
            lineAt_ = base + pos - carry_.size();
            if (carry_.empty()) {
                TakeLine(std::string_view(at, end), clean);
            } else {
                carry_.append(at, end);
                TakeLine(carry_, false);
                carry_.clear();
            }
            pos += end + 1;
            if (at[end] == '\r') {
                if (pos == size)
                    skipLf_ = true;
                else if (data[pos] == '\n')
                    ++pos;
            }
            if (Settled()) return;
        }
    }

    bool Finish(CpuDump* dump, DumpError* error)
    {
        auto fail = [&](int line, std::string message) {
            *error = DumpError{name_, line, std::move(message)};
            return false;
        };
        if (total_ == 0) return fail(0, "the file is empty");
        if (total_ > kMaxFileBytes) return fail(0, "the file is larger than 16 MiB");
        lineAt_ = total_ - carry_.size();
        if (!carry_.empty() && !Settled()) TakeLine(carry_, false);
        carry_.clear();
        if (unknownLine_ != 0 && !report_) return fail(unknownLine_, "unrecognised line");
        if (errorLine_ != 0) return fail(errorLine_, std::move(errorMessage_));
        std::vector<DumpProcessor> processors = builder_.Finish(report_);
        if (processors.empty()) return fail(0, "no processor in the file");
        dump->path = name_;
        dump->processors = std::move(processors);
        return true;
    }

private:
    // The answer can no longer change: an error, and no line of no known form before it
    // that a heading further on could still excuse.
    bool Settled() const { return errorLine_ != 0 && (unknownLine_ == 0 || report_); }

    // The common `cpuid -r` leaf line ending in "\n", taken where it stands without a
    // scan for its end: its shape leaves no room for a control byte. Returns the bytes
    // it used, or 0 when the line at `at` is not one (the general way reads it then).
    size_t TakeToolLeaf(const char* at, size_t left)
    {
        constexpr size_t kMostBlanks = 16;
        size_t blanks = 0;
        while (blanks < kMostBlanks && blanks < left && IsBlank(at[blanks])) ++blanks;
        const size_t end = blanks + kToolLeafSize;
        if (end >= left || at[end] != '\n') return 0;
        Line line;
        if (!ParseToolLeafFast(std::string_view(at + blanks, kToolLeafSize), &line)) return 0;
        ++lineNo_;
        int errorAt = lineNo_;
        std::string message = builder_.Add(line, lineNo_, &errorAt);
        if (!message.empty()) Fail(std::string_view(at, end), errorAt, std::move(message));
        return end + 1;
    }

    // `clean`: the line is known to hold no control byte but tabs.
    void TakeLine(std::string_view raw, bool clean)
    {
        ++lineNo_;
        if (lineNo_ == 1 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
        if (errorLine_ != 0) {
            LookForHeading(raw);
            return;
        }
        if (raw.size() > kMaxLineBytes) return Fail(raw, lineNo_, "line is too long");
        if (!clean && FirstBadByte(raw.data(), raw.size()) != raw.size())
            return Fail(raw, lineNo_, "binary data in line");
        std::string_view text = raw;
        while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
        while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);

        Line line;
        std::string message;
        if (!ParseLine(text, &line, &message)) return Fail(raw, lineNo_, std::move(message));
        if (line.kind == Line::kNothing || line.kind == Line::kUnknown) {
            // Lines read as headers, leaves or registers cannot hold the heading.
            LookForHeading(text);
            if (line.kind == Line::kUnknown && !report_ && unknownLine_ == 0)
                unknownLine_ = lineNo_;
            return;
        }
        if (line.kind == Line::kSection && builder_.processors() == 1 && expected_ > lineAt_ &&
            lineAt_ > 0) {
            // The first section took lineAt_ bytes; a leaf line takes 16 or more.
            builder_.ExpectSections((expected_ + lineAt_ - 1) / lineAt_, expected_ / 16);
        }
        int at = lineNo_;
        message = builder_.Add(line, lineNo_, &at);
        if (!message.empty()) Fail(raw, at, std::move(message));
    }

    void Fail(std::string_view raw, int line, std::string message)
    {
        LookForHeading(raw);
        errorLine_ = line;
        errorMessage_ = std::move(message);
    }

    void LookForHeading(std::string_view raw)
    {
        if (!report_ && raw.find(kReportHeading) != std::string_view::npos) report_ = true;
    }

    std::string name_;
    size_t expected_ = 0;  // the size the text is said to have, 0 when unknown
    size_t total_ = 0;
    size_t lineAt_ = 0;    // where the line being read starts in the text
    std::string carry_;    // the start of a line cut between pieces
    bool skipLf_ = false;  // the last piece ended in "\r": a "\n" next belongs to it
    int lineNo_ = 0;
    bool report_ = false;  // the heading was seen
    int unknownLine_ = 0;  // the first line of no known form, while not known to be a report
    int errorLine_ = 0;    // the first error
    std::string errorMessage_;
    DumpBuilder builder_;
};

CpuDumpReader::CpuDumpReader(std::string name) : state_(std::make_unique<State>(std::move(name)))
{
#ifdef KESTRIX_COUNT_DUMP_PARSES
    CountParse();
#endif
}

CpuDumpReader::~CpuDumpReader() = default;

void CpuDumpReader::Expect(size_t bytes)
{
    state_->Expect(bytes);
}

void CpuDumpReader::Feed(std::string_view piece)
{
    state_->Feed(piece);
}

bool CpuDumpReader::Finish(CpuDump* dump, DumpError* error)
{
    return state_->Finish(dump, error);
}

DumpLeaves::DumpLeaves(std::shared_ptr<const DumpLeafStore> store, uint32_t keys, uint32_t places,
                       uint32_t size)
    : store_(size ? std::move(store) : nullptr), keys_(keys), places_(places), size_(size)
{
}

DumpLeaves::Iterator DumpLeaves::begin() const
{
    if (!store_) return {};
    return {store_->keys.data() + keys_, store_->places.data() + places_, store_->registers.data()};
}

DumpLeaves::Iterator DumpLeaves::end() const
{
    if (!store_) return {};
    return {store_->keys.data() + keys_ + size_, store_->places.data() + places_ + size_,
            store_->registers.data()};
}

const CpuidRegs* DumpLeaves::Find(uint32_t leaf, uint32_t subleaf) const
{
    if (!store_) return nullptr;
    const auto* first = store_->keys.data() + keys_;
    const auto* last = first + size_;
    const std::pair<uint32_t, uint32_t> key{leaf, subleaf};
    const auto* it = std::lower_bound(first, last, key);
    if (it == last || *it != key) return nullptr;
    return &store_->registers[store_->places[places_ + static_cast<size_t>(it - first)]];
}

bool operator==(const DumpLeaves& a, const DumpLeaves& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

const CpuidRegs* DumpProcessor::Find(uint32_t leaf, uint32_t subleaf) const
{
    return leaves.Find(leaf, subleaf);
}

std::string DumpError::Text() const
{
    if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
    return file + ": " + message;
}

bool ParseCpuDump(std::string_view text, const std::string& name, CpuDump* dump, DumpError* error)
{
    CpuDumpReader reader(name);
    reader.Expect(text.size());
    // A text over the limit is refused before it is read.
    reader.Feed(text.substr(0, kMaxFileBytes + 1));
    return reader.Finish(dump, error);
}

bool LoadCpuDump(const std::string& path, CpuDump* dump, DumpError* error)
{
    // Never waits: a FIFO is refused, and a file that looks regular but has nothing to
    // give (/proc/kmsg) is refused when it does not answer within the time limit. The
    // file is read in small blocks, each read as it comes: the text is never held whole.
    CpuDumpReader reader(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        reader.Expect(static_cast<size_t>(st.st_size));
    FileReadLimits limits;
    limits.maxBytes = kMaxFileBytes;
    limits.timeoutMs = 5000;
    const FileReadResult read =
        ReadFileInBlocks(path, limits, [&reader](std::string_view block) { reader.Feed(block); });
    switch (read.status) {
        case FileReadStatus::Ok:
            return reader.Finish(dump, error);
        case FileReadStatus::TooLarge:
            *error = DumpError{path, 0, "the file is larger than 16 MiB"};
            return false;
        case FileReadStatus::Missing:
        case FileReadStatus::Failed:
            *error = DumpError{path, 0,
                               (read.opened ? "cannot read the file: " : "cannot open the file: ") +
                                   read.Reason()};
            return false;
        default:
            *error = DumpError{path, 0, read.Reason()};
            return false;
    }
}
