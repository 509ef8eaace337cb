// Builds synthetic CPUID dumps in the `cpuid -r` text format for tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Leaf 1 EDX: time-stamp counter (bit 4) and model-specific registers (bit 5).
inline constexpr uint32_t kTscMsr = (1u << 4) | (1u << 5);

class DumpText {
public:
    // Starts a new `CPU N:` section.
    DumpText& Cpu()
    {
        text_ += "CPU " + std::to_string(cpus_++) + ":\n";
        return *this;
    }
    DumpText& Leaf(uint32_t leaf, uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx,
                   uint32_t subleaf = 0)
    {
        if (cpus_ == 0) Cpu();
        char line[128];
        std::snprintf(line, sizeof line,
                      "   0x%08x 0x%02x: eax=0x%08x ebx=0x%08x ecx=0x%08x edx=0x%08x\n", leaf,
                      subleaf, eax, ebx, ecx, edx);
        text_ += line;
        return *this;
    }
    // Leaf 0 with the 12-character vendor identification.
    DumpText& Vendor(const char* vendor12, uint32_t maxLeaf)
    {
        uint32_t w[3];
        std::memcpy(w, vendor12, 12);
        return Leaf(0, maxLeaf, w[0], w[2], w[1]);
    }
    // Leaves 0x80000002-0x80000004 holding `brand` (padded with NULs to 48 bytes).
    DumpText& Brand(const std::string& brand)
    {
        char buf[48] = {};
        std::memcpy(buf, brand.data(), brand.size() < 48 ? brand.size() : 48);
        for (uint32_t i = 0; i < 3; ++i) {
            uint32_t r[4];
            std::memcpy(r, buf + 16 * i, 16);
            Leaf(0x80000002 + i, r[0], r[1], r[2], r[3]);
        }
        return *this;
    }
    DumpText& Msr(uint32_t index, uint64_t value)
    {
        char line[96];
        std::snprintf(line, sizeof line, "   msr 0x%08x: lo=0x%08x hi=0x%08x\n", index,
                      static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32));
        text_ += line;
        return *this;
    }
    DumpText& TscHz(double hz)
    {
        char line[64];
        std::snprintf(line, sizeof line, "   tsc-hz: %.0f\n", hz);
        text_ += line;
        return *this;
    }
    DumpText& FidVid(int kind)
    {
        text_ += kind == 7 ? "   fidvid: k7\n" : "   fidvid: k8\n";
        return *this;
    }
    DumpText& Raw(const std::string& line)
    {
        text_ += line + "\n";
        return *this;
    }
    const std::string& str() const { return text_; }

private:
    std::string text_;
    int cpus_ = 0;
};

// One replayed processor with a time-stamp counter and model-specific registers,
// described by what detection reads. Intel processors give their caches through
// leaf 2, the others through the extended leaves.
struct Chip {
    struct Leaf {
        uint32_t leaf, eax, ebx, ecx, edx;
    };
    struct Register {
        uint32_t index;
        uint64_t value;
    };

    const char* vendor = "GenuineIntel";
    uint32_t signature = 0;
    uint32_t leaf1Ebx = 0;
    uint32_t leaf2Eax = 0;  // no leaf 2 when 0
    uint32_t leaf2Edx = 0;
    uint32_t maxExtLeaf = 0;  // no extended leaves when 0
    uint32_t ext1Ebx = 0;
    uint32_t l2Ecx = 0;     // leaf 0x80000006 ECX
    uint32_t powerEdx = 0;  // leaf 0x80000007 EDX
    const char* brand = nullptr;
    double tscHz = 0;
    std::vector<Register> msrs = {};
    int fidVid = 0;  // simulated controller: 7, 8, or none
    std::vector<Leaf> extraLeaves = {};

    void AppendTo(DumpText& d) const
    {
        d.Cpu();
        d.Vendor(vendor, leaf2Eax != 0 ? 2 : 1);
        d.Leaf(1, signature, leaf1Ebx, 0, kTscMsr);
        if (leaf2Eax != 0) d.Leaf(2, leaf2Eax, 0, 0, leaf2Edx);
        if (maxExtLeaf != 0) {
            d.Leaf(0x80000000, maxExtLeaf, 0, 0, 0);
            d.Leaf(0x80000001, signature, ext1Ebx, 0, 0);
            if (brand && maxExtLeaf >= 0x80000004) d.Brand(brand);
            if (maxExtLeaf >= 0x80000006) d.Leaf(0x80000006, 0, 0, l2Ecx, 0);
            if (maxExtLeaf >= 0x80000007) d.Leaf(0x80000007, 0, 0, 0, powerEdx);
        }
        for (const Leaf& l : extraLeaves) d.Leaf(l.leaf, l.eax, l.ebx, l.ecx, l.edx);
        for (const Register& r : msrs) d.Msr(r.index, r.value);
        if (tscHz > 0) d.TscHz(tscHz);
        if (fidVid != 0) d.FidVid(fidVid);
    }
    std::string Dump() const
    {
        DumpText d;
        AppendTo(d);
        return d.str();
    }
};
