// Raw CPUID dump files: parsing the text formats people share.
//
// Accepted line forms (blank lines and lines starting with '#' are ignored):
//   CPU 0:                                                   section header
//   0x00000001 0x00: eax=0x00000f29 ebx=... ecx=... edx=...  cpuid -r tool
//   CPUID 00000001: 00000F29-00010809-00000000-3FEBFBFF      AIDA64 style
//   00000001 : 00000F29 00010809 00000000 3FEBFBFF           our report's dump
//   msr 0x0000002A: lo=0x00000000 hi=0x00000000              simulated register
//   tsc-hz: 933000000                                        simulated TSC rate
//   fidvid: k7 | k8                                          simulated FID/VID
// Lines of a report that are not leaf lines (headings, values) are skipped only
// when the file is recognised as a report (it holds the "CPUID    :" heading).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cpuid_regs.h"

// One leaf as dumped: (leaf, subleaf) and its registers.
using DumpLeaf = std::pair<std::pair<uint32_t, uint32_t>, CpuidRegs>;

// Where the leaves of a parsed dump are kept, read-only once parsed. The processors of a
// large dump list the same leaves with values that differ in a few (their APIC numbers),
// so a processor listing the same keys as the one before shares that key list, and each
// value the same as the one before at that place shares its registers.
struct DumpLeafStore {
    std::vector<std::pair<uint32_t, uint32_t>> keys;  // the key lists, one after another
    std::vector<uint32_t> places;  // per processor and key: its registers in `registers`
    std::vector<CpuidRegs> registers;
};

// The leaves of one processor, sorted by (leaf, subleaf), no key twice. Copies share the
// store, so copying a dump (a 256-processor dump holds some 16,000 leaves) copies no leaf.
class DumpLeaves {
public:
    // Walks the leaves in order; each is given as a DumpLeaf value.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = DumpLeaf;
        using difference_type = std::ptrdiff_t;
        using reference = DumpLeaf;
        using pointer = void;

        Iterator() = default;
        Iterator(const std::pair<uint32_t, uint32_t>* key, const uint32_t* place,
                 const CpuidRegs* registers)
            : key_(key), place_(place), registers_(registers)
        {
        }
        DumpLeaf operator*() const { return {*key_, registers_[*place_]}; }
        Iterator& operator++()
        {
            ++key_;
            ++place_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator was = *this;
            ++*this;
            return was;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.key_ == b.key_; }

    private:
        const std::pair<uint32_t, uint32_t>* key_ = nullptr;
        const uint32_t* place_ = nullptr;
        const CpuidRegs* registers_ = nullptr;
    };

    DumpLeaves() = default;
    // `size` leaves of `store`: keys from `keys` on, their places from `places` on.
    DumpLeaves(std::shared_ptr<const DumpLeafStore> store, uint32_t keys, uint32_t places,
               uint32_t size);

    Iterator begin() const;
    Iterator end() const;
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The registers of a leaf, if present.
    const CpuidRegs* Find(uint32_t leaf, uint32_t subleaf) const;
    friend bool operator==(const DumpLeaves& a, const DumpLeaves& b);

private:
    std::shared_ptr<const DumpLeafStore> store_;  // null when there are no leaves
    uint32_t keys_ = 0;
    uint32_t places_ = 0;
    uint32_t size_ = 0;
};

struct DumpProcessor {
    DumpLeaves leaves;
    std::map<uint32_t, uint64_t> msrs;  // simulated registers
    std::optional<double> tscHz;        // simulated TSC rate
    int fidVidController = 0;           // 0, 7 (K7) or 8 (K8)

    // The leaf as dumped, if present.
    const CpuidRegs* Find(uint32_t leaf, uint32_t subleaf) const;
};

struct CpuDump {
    std::string path;
    std::vector<DumpProcessor> processors;  // never empty after a successful parse
};

struct DumpError {
    std::string file;
    int line = 0;  // 1-based; 0 when the error is not tied to a line
    std::string message;
    // "FILE:LINE: MESSAGE" (or "FILE: MESSAGE").
    std::string Text() const;
};

// Parses `text`; `name` is used in error messages. Returns false and fills *error
// on any line it cannot understand, on a leaf repeated within one section, and on
// a file holding nothing at all.
bool ParseCpuDump(std::string_view text, const std::string& name, CpuDump* dump, DumpError* error);
// Reads a dump that comes in pieces of any size (a file read block by block): the same
// dump, or the same error, as ParseCpuDump of the whole text, without holding the text.
class CpuDumpReader {
public:
    explicit CpuDumpReader(std::string name);  // used in error messages
    ~CpuDumpReader();
    CpuDumpReader(const CpuDumpReader&) = delete;
    CpuDumpReader& operator=(const CpuDumpReader&) = delete;

    // The size the whole text is expected to have, when known: a hint, so that room for
    // the processors is made once instead of growing (any size reads correctly).
    void Expect(size_t bytes);
    // The next bytes of the text.
    void Feed(std::string_view piece);
    // After the last piece: fills *dump, or returns false and fills *error.
    bool Finish(CpuDump* dump, DumpError* error);

private:
    class State;
    std::unique_ptr<State> state_;
};

// Reads and parses the file at `path`, block by block.
bool LoadCpuDump(const std::string& path, CpuDump* dump, DumpError* error);

// Environment variable naming a dump file that replaces the real processor.
inline constexpr const char kCpuDumpEnv[] = "KESTRIX_CPU_DUMP";
