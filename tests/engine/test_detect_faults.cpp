// Faults the processor can hand the detection: a selected processor the machine does not
// have (or has offline), CPUID ranges that claim billions of leaves or sub-leaves that
// never end, and brand strings full of format directives or without an end.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/sysinfo.h"
#include "engine.h"
#include "platform/real_port.h"
#include "support/dump_text.h"
#include "support/engine_rig.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"

namespace {

std::vector<int> ThreadProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (pthread_getaffinity_np(pthread_self(), sizeof set, &set) != 0) return cpus;
    for (int n = 0; n < CPU_SETSIZE; ++n)
        if (CPU_ISSET(n, &set)) cpus.push_back(n);
    return cpus;
}

// The first processor below 32 the kernel lists as offline, or -1.
int OfflineProcessor()
{
    std::ifstream in("/sys/devices/system/cpu/offline");
    std::string list;
    std::getline(in, list);
    std::stringstream ranges(list);
    std::string range;
    while (std::getline(ranges, range, ',')) {
        const int first = std::atoi(range.c_str());
        if (!range.empty() && first >= 0 && first < 32) return first;
    }
    return -1;
}

std::string VendorOf(const CpuidRegs& leaf0)
{
    char text[13] = {};
    std::memcpy(text, &leaf0.ebx, 4);
    std::memcpy(text + 4, &leaf0.edx, 4);
    std::memcpy(text + 8, &leaf0.ecx, 4);
    return text;
}

// ---------------------------------------------------------------------------------------
// A processor beyond the machine or offline: the thread cannot be pinned there, so the
// detection runs where the thread is and completes; the thread's processors stay as they
// were.

TEST(DetectFaults, ProcessorBeyondTheMachineOrOfflineIsDetectedUnpinned)
{
    // This machine's processor, with the register device refused so no module is loaded.
    RealProcessorPort real;
    FakePort port(real);
    port.msrOpens = false;
    FakeClock clock(1000000);
    DriverState driver;
    Engine engine(port, clock, driver);
    const std::string vendor = VendorOf(port.Cpuid(0, 0));

    std::vector<uint32_t> selects{SI_SELECT_CPU_LAST};
    if (port.ProcessorCount() < 32) selects.push_back(SI_SELECT_CPU + port.ProcessorCount());
    if (OfflineProcessor() >= 0) selects.push_back(SI_SELECT_CPU + OfflineProcessor());
    for (uint32_t select : selects) {
        SCOPED_TRACE(testing::Message() << "select 0x" << std::hex << select);
        const std::vector<int> before = ThreadProcessors();
        const int pinsBefore = port.pins();
        int out = -1;
        EXPECT_EQ(engine.GetInteger(select, &out), 0);
        EXPECT_GT(port.pinAttempts, 0);
        EXPECT_EQ(port.pins(), pinsBefore);  // nowhere to pin
        EXPECT_EQ(ThreadProcessors(), before);

        // The values are this machine's, read where the thread runs.
        char buffer[256] = {};
        EXPECT_EQ(engine.GetString(SI_VENDOR_STRING, buffer), 0);
        EXPECT_EQ(std::string(buffer), vendor);
        EXPECT_EQ(engine.GetInteger(SI_CPU_COUNT, &out), 0);
        EXPECT_EQ(out, port.ProcessorCount());
        EXPECT_EQ(engine.GetInteger(SI_FAMILY, &out), 0);
        EXPECT_GE(out, 0);
    }
}

TEST(DetectFaults, ReplayedProcessorBeyondTheDumpKeepsTheCurrentOne)
{
    DumpText d;
    d.Cpu().Vendor("GenuineIntel", 1).Leaf(1, 0x00000F29, 0x00000000, 0, 0x10);
    d.Cpu().Vendor("AuthenticAMD", 1).Leaf(1, 0x000006A0, 0x00000000, 0, 0x10);
    EngineRig r(d.str());
    r.Select(1);
    ASSERT_EQ(r.String(SI_VENDOR_STRING), "AuthenticAMD");
    for (int cpu : {2, 31}) {
        SCOPED_TRACE(cpu);
        r.Select(cpu);
        // Not pinned: the replay stays on the processor it was on before the select.
        EXPECT_EQ(r.String(SI_VENDOR_STRING), "GenuineIntel");
        EXPECT_EQ(r.Integer(SI_CPU_COUNT), 2);
    }
}

// ---------------------------------------------------------------------------------------
// Ranges and sub-leaves without end: leaf 0 claims 0x7FFFFFFF standard leaves, leaf
// 0x80000000 every leaf up to 0xFFFFFFFF, and every sub-leaf of the deterministic cache
// leaves reports one more cache. The detection asks a bounded number of leaves.

FakePort EndlessPort(const char* vendor, uint32_t signature)
{
    uint32_t w[3];
    std::memcpy(w, vendor, 12);
    FakePort port;
    port.onCpuid = [w0 = w[0], w1 = w[1], w2 = w[2], signature](uint32_t leaf, uint32_t subleaf,
                                                                CpuidRegs) -> CpuidRegs {
        switch (leaf) {
            case 0:
                return {0x7FFFFFFF, w0, w2, w1};
            case 1:
                return {signature, 0x00100800, 0x00000001, 0x178BFBFF};
            case 4:
            case 0x8000001D:
                // A level-1 data cache of 32 KB on every sub-leaf, for ever.
                return {0x00000121, 0x01C0003F, 0x0000003F, 0};
            case 0x80000000:
                return {0xFFFFFFFF, 0, 0, 0};
            case 0x80000001:
                return {signature, 0, 0, 0x20100800};
            default:
                return {leaf, subleaf, ~leaf, 0};
        }
    };
    port.tscStep = 1000;
    port.pinning = FakePort::Pinning::kWithinCount;
    port.msrOpens = false;
    return port;
}

TEST(DetectFaults, EndlessRangesAndSubLeavesAreBounded)
{
    struct Case {
        const char* name;
        const char* vendor;
        uint32_t signature;
        uint32_t cacheLeaf;
    };
    const Case cases[] = {
        {"Intel past the tables", "GenuineIntel", 0x000906EA, 4},
        {"AMD past the tables", "AuthenticAMD", 0x00870F10, 0x8000001D},
        {"Intel in the tables", "GenuineIntel", 0x00000F29, 4},
        {"AMD in the tables", "AuthenticAMD", 0x000006A0, 0x8000001D},
        {"other vendor", "CentaurHauls", 0x000006A9, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePort port = EndlessPort(c.vendor, c.signature);
        FakeClock clock(1000000);
        DriverState driver;
        Engine engine(port, clock, driver);
        int out = -1;
        EXPECT_EQ(engine.GetInteger(SI_SELECT_CPU, &out), 0);
        // A few dozen leaves at most, not billions.
        EXPECT_LT(port.CpuidCalls(), 1000);
        EXPECT_LE(port.CpuidCalls(c.cacheLeaf), 64);
        char buffer[256] = {};
        EXPECT_EQ(engine.GetString(SI_VENDOR_STRING, buffer), 0);
        EXPECT_EQ(std::string(buffer), c.vendor);
        for (uint32_t id : {SI_L1_D_CACHE, SI_L2_CACHE, SI_L3_CACHE}) {
            EXPECT_EQ(engine.GetInteger(id, &out), 0);
            EXPECT_GE(out, -1) << std::hex << id;
        }
        // Asking again runs the same bounded detection again.
        const long first = port.CpuidCalls();
        EXPECT_EQ(engine.GetInteger(SI_SELECT_CPU, &out), 0);
        EXPECT_EQ(port.CpuidCalls(), 2 * first);
    }
}

// ---------------------------------------------------------------------------------------
// Brand strings are data, never formats: directives show as they are, and a string that
// fills all 48 bytes without an end is cut there.

struct BrandCase {
    const char* name;
    std::string brand;     // as the three leaves hold it (48 bytes at most)
    std::string fullName;  // SI_FULL_NAME
};

// clang-format off
const BrandCase kBrandCases[] = {
    {"FormatDirectives", "%s%n%x%p%%",                   "%s%n%x%p%%"},
    {"DirectivesInText", "Intel(R) Core(TM) %n%s CPU",   "Core %n%s"},
    {"NoEnd",            std::string(48, 'X'),           std::string(48, 'X')},
    {"OnlyBlanks",       std::string(48, ' '),           ""},
};
// clang-format on

TEST(DetectFaults, BrandStringsAreShownAsTheyAre)
{
    for (const BrandCase& c : kBrandCases) {
        SCOPED_TRACE(c.name);
        DumpText d;
        d.Vendor("GenuineIntel", 0x16).Leaf(1, 0x000106F1, 0, 0, (1u << 4) | (1u << 5));
        d.Leaf(0x80000000, 0x80000008, 0, 0, 0).Brand(c.brand).TscHz(3.2e9);
        EngineRig r(d.str());
        r.Select(0);
        EXPECT_EQ(r.String(SI_FULL_NAME), c.fullName);
        EXPECT_EQ(r.String(SI_CPU_NAME), c.fullName.empty()
                                             ? r.String(SI_VENDOR_NAME)
                                             : r.String(SI_VENDOR_NAME) + " " + c.fullName);
    }
}

// Control characters in what the processor reports never reach a text: each becomes a
// blank (the registers keep the raw bytes). Leading blanks go as before; the padding at
// the end stays for the program to trim.
struct ControlCase {
    const char* name;
    std::string brand;       // as the leaves hold it
    std::string nameString;  // SI_NAME_STRING
};

// clang-format off
const ControlCase kControlCases[] = {
    {"DeletePadding",   "Mobile Genuine\x7F\x7F\x7F",          "Mobile Genuine   "},
    {"TabsAndNewline",  "Genuine\tIntel\r\nCPU",              "Genuine Intel  CPU"},
    {"LeadingControls", "\x01\x02  Genuine CPU  \x1B",          "Genuine CPU   "},
    {"OnlyControls",    std::string(16, '\x7F'),               ""},
};
// clang-format on

TEST(DetectFaults, ControlCharactersInProcessorTextsBecomeBlanks)
{
    for (const ControlCase& c : kControlCases) {
        SCOPED_TRACE(c.name);
        DumpText d;
        // A family 6 Intel the old tables know (Pentium III), and one they do not.
        d.Vendor("GenuineIntel", 2).Leaf(1, 0x686, 0, 0, 1u << 4);
        d.Leaf(0x80000000, 0x80000004, 0, 0, 0).Brand(c.brand).TscHz(1e9);
        EngineRig r(d.str());
        r.Select(0);
        EXPECT_EQ(r.String(SI_NAME_STRING), c.nameString);
        for (uint32_t id : {SI_NAME_STRING, SI_FULL_NAME, SI_NAME, SI_CPU_NAME, SI_CODE_NAME}) {
            for (const unsigned char ch : r.String(id)) {
                EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << std::hex << id << ": byte " << int(ch);
            }
        }
    }
    // The vendor identification as well: a vendor no table knows, with a control
    // character in it, reads with a blank there and names no vendor.
    EngineRig r(DumpText().Vendor("Odd\x07Vendor\x7Fx", 1).Leaf(1, 0x543, 0, 0, 0).str());
    r.Select(0);
    EXPECT_EQ(r.String(SI_VENDOR_STRING), "Odd Vendor x");
    EXPECT_EQ(r.String(SI_CPU_NAME).front(), r.String(SI_NAME).front());
}

}  // namespace
