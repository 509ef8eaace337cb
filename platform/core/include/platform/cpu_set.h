// A set of logical processors by number, as large as the machine needs: the
// kernel numbers processors up to thousands, far past any fixed-width mask.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class CpuSet {
public:
    // Processor numbers at or above this are never held: a corrupt list cannot make
    // a set of gigabytes. The kernel's own limit (NR_CPUS) is 8192.
    static constexpr int kLimit = 1 << 16;

    CpuSet() = default;
    // The one processor `cpu` (empty when it is out of range).
    static CpuSet Of(int cpu);
    // Processors 0 to count - 1.
    static CpuSet FirstN(int count);

    // False (and nothing added) when cpu is negative or not below kLimit.
    bool Add(int cpu);
    void Remove(int cpu);
    bool Contains(int cpu) const;
    bool empty() const { return words_.empty(); }
    int Count() const;
    // Lowest and highest member; -1 when empty.
    int First() const;
    int Last() const;
    // The members in ascending order.
    std::vector<int> Members() const;
    // One bit per processor, 64 to a word, lowest first; no trailing zero words.
    const std::vector<uint64_t>& words() const { return words_; }

    bool operator==(const CpuSet&) const = default;

private:
    void Trim();
    std::vector<uint64_t> words_;
};

// Reads the kernel's processor list format ("0-3,8,10-11", a line end allowed, an
// empty list allowed) as /sys/devices/system/cpu/online writes it. False on
// anything else, with *set left empty.
bool ParseCpuList(std::string_view text, CpuSet* set);
