/*
 * Holds processor numbers as bits in a vector of 64-bit words, where processor n is bit n%64 of
 * word n/64, and keeps the vector trimmed so its last word is never zero. ParseCpuList turns text
 * such as "0-3,8" into such a set.
 */
#include "platform/cpu_set.h"

#include <bit>
#include <charconv>

CpuSet CpuSet::Of(int cpu)
{
    CpuSet set;
    set.Add(cpu);
    return set;
}

CpuSet CpuSet::FirstN(int count)
{
    CpuSet set;
    for (int cpu = 0; cpu < count && cpu < kLimit; ++cpu) set.Add(cpu);
    return set;
}

bool CpuSet::Add(int cpu)
{
    if (cpu < 0 || cpu >= kLimit) return false;
    // For example, processor 70 lands in word 1, bit 6.
    const auto word = static_cast<size_t>(cpu) / 64;
    // Growing only up to the word being set keeps the trailing word nonzero.
    if (words_.size() <= word) words_.resize(word + 1, 0);
    words_[word] |= uint64_t{1} << (cpu % 64);
    return true;
}

void CpuSet::Remove(int cpu)
{
    if (!Contains(cpu)) return;
    // Contains has already shown that this word exists; Trim then drops any trailing words left
    // empty.
    words_[static_cast<size_t>(cpu) / 64] &= ~(uint64_t{1} << (cpu % 64));
    Trim();
}

bool CpuSet::Contains(int cpu) const
{
    if (cpu < 0) return false;
    const auto word = static_cast<size_t>(cpu) / 64;
    return word < words_.size() && (words_[word] >> (cpu % 64) & 1) != 0;
}

int CpuSet::Count() const
{
    int n = 0;
    for (uint64_t w : words_) n += std::popcount(w);
    return n;
}

int CpuSet::First() const
{
    for (size_t w = 0; w < words_.size(); ++w) {
        if (words_[w] != 0) return static_cast<int>(w * 64) + std::countr_zero(words_[w]);
    }
    return -1;
}

int CpuSet::Last() const
{
    // Trimmed: the last word, when there is one, is not zero.
    if (words_.empty()) return -1;
    // For a single word holding only bit 5, this is 64 - 1 - 58 = 5.
    return static_cast<int>(words_.size() * 64) - 1 - std::countl_zero(words_.back());
}

std::vector<int> CpuSet::Members() const
{
    std::vector<int> members;
    for (size_t w = 0; w < words_.size(); ++w) {
        // Clearing the lowest set bit on each pass yields members in ascending order.
        for (uint64_t bits = words_[w]; bits != 0; bits &= bits - 1) {
            members.push_back(static_cast<int>(w * 64) + std::countr_zero(bits));
        }
    }
    return members;
}

void CpuSet::Trim()
{
    while (!words_.empty() && words_.back() == 0) words_.pop_back();
}

namespace {

// A processor number at `text`; advances past it.
bool ReadNumber(std::string_view& text, int* value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    if (ec != std::errc() || ptr == text.data() || *value < 0 || *value >= CpuSet::kLimit) {
        return false;
    }
    // The text advances only on success.
    text.remove_prefix(static_cast<size_t>(ptr - text.data()));
    return true;
}

}  // namespace

bool ParseCpuList(std::string_view text, CpuSet* set)
{
    *set = CpuSet{};
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    CpuSet parsed;
    while (!text.empty()) {
        int first = 0;
        if (!ReadNumber(text, &first)) return false;
        int last = first;
        if (!text.empty() && text.front() == '-') {
            text.remove_prefix(1);
            if (!ReadNumber(text, &last) || last < first) return false;
        }
        // A range such as "2-2" adds one processor, and overlapping ranges add nothing twice.
        for (int cpu = first; cpu <= last; ++cpu) parsed.Add(cpu);
        if (text.empty()) break;
        // This rejects a trailing comma such as "0-3," and any separator other than a comma.
        if (text.front() != ',' || text.size() == 1) return false;
        text.remove_prefix(1);
    }
    *set = std::move(parsed);
    return true;
}
