// kestrix-msr-helper's core over simulated processors and a simulated /dev/cpu: it reads
// exactly the registers the engine reads for the processor's vendor and family, writes
// only FID/VID control values the code tables allow, and refuses everything else.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <set>
#include <thread>
#include <vector>

#include "corvane/fidvid_codes.h"
#include "platform/msr_helper_protocol.h"
#include "test_msr_helper_support.h"

namespace {

// A processor as CPUID shows it (vendor, signature and a flag) with the registers the helper must
// let it read; every register outside the set must be refused.
struct WhitelistCase {
    const char* name;
    SimulatedProcessor processor;
    std::set<uint32_t> readable;
};

// The nine consecutive registers from 0xC0010063 to 0xC001006B, shared by the Phenom and Zen4
// rows.
const std::set<uint32_t> kAmdPState = {0xC0010063, 0xC0010064, 0xC0010065, 0xC0010066, 0xC0010067,
                                       0xC0010068, 0xC0010069, 0xC001006A, 0xC001006B};

// clang-format off
const WhitelistCase kWhitelist[] = {
    {"PentiumIII",       {"GenuineIntel", 0x00000683, false}, {0x17, 0x2A, 0xCE, 0x198}},
    {"CoreI7Nehalem",    {"GenuineIntel", 0x000106A5, false}, {0x17, 0x2A, 0xCE, 0x198}},
    {"Pentium4",         {"GenuineIntel", 0x00000F29, false}, {0x2A, 0x2C}},
    {"C3Nehemiah",       {"CentaurHauls", 0x00000698, false}, {0x2A}},
    {"WinChip2",         {"CentaurHauls", 0x00000585, false}, {0x10A, 0x147}},
    {"K6_2",             {"AuthenticAMD", 0x0000058C, false}, {0xC0000087}},
    {"AthlonXpMobile",   {"AuthenticAMD", 0x00000681, true},  {0xC0010011, 0xC0010015, 0xC0010041, 0xC0010042}},
    {"Athlon64",         {"AuthenticAMD", 0x00000F48, true},  {0xC0010015, 0xC0010041, 0xC0010042}},
    {"Phenom",           {"AuthenticAMD", 0x00100F22, false}, kAmdPState},
    {"Zen4",             {"AuthenticAMD", 0x00A10F11, false}, kAmdPState},
    {"HygonDhyana",      {"HygonGenuine", 0x00900F01, false}, {}},
    {"Crusoe",           {"GenuineTMx86", 0x00000543, false}, {}},
};
// clang-format on

// Every register some processor may read, their neighbours, and registers no processor may.
std::vector<uint32_t> Candidates()
{
    // Extra registers that are tried on every processor; any of them missing from a row's readable
    // set must be refused.
    std::set<uint32_t> all = {0x0,   0x10,       0x1B,       0x3A,       0x8B,
                              0x1A0, 0xC0000080, 0xC0010114, 0xC0011020, 0xFFFFFFFF};
    for (const WhitelistCase& c : kWhitelist) {
        for (const uint32_t index : c.readable) {
            all.insert(index);
            // The neighbours of each allowed register are tried as well, so a whitelist that
            // allows a range even one register wider than listed fails. The set removes duplicates
            // and sorts the result.
            all.insert(index - 1);
            all.insert(index + 1);
        }
    }
    return {all.begin(), all.end()};
}

// A different value for each register, so a read that returns another register's value is caught.
uint64_t ValueOf(uint32_t index)
{
    return (static_cast<uint64_t>(index) << 20) ^ 0x5A5A000000000001ull;
}

// Requests are built with the protocol's own formatter, so the helper's parser sees the same text
// the program sends.
std::string ReadRequest(int cpu, uint32_t index)
{
    return FormatMsrHelperRequest({MsrHelperRequest::Kind::Read, cpu, index});
}

std::string WriteRequest(int cpu, uint64_t value)
{
    return FormatMsrHelperRequest({MsrHelperRequest::Kind::WriteFidVid, cpu, value});
}

// Parameterised over kWhitelist; each processor becomes its own test.
class MsrHelperWhitelist : public ::testing::TestWithParam<WhitelistCase> {};

TEST_P(MsrHelperWhitelist, ReadsExactlyTheEngineRegisters)
{
    // A fresh simulated device folder and CPUID table for each processor, so no state is shared
    // between rows.
    SimulatedDevices devices;
    ASSERT_TRUE(devices.ok());
    SimulatedCpuid cpuid;
    cpuid.Add(0, GetParam().processor);
    MsrHelperCore core(devices.path(), cpuid);

    for (const uint32_t index : Candidates()) {
        SCOPED_TRACE(testing::Message() << std::hex << "register 0x" << index);
        // The device holds only the register being tried, so a refusal must come from the
        // whitelist and not from a register that is absent; the answer must say "is not read on
        // this processor".
        devices.Clear(0);
        devices.Set(0, index, ValueOf(index));
        const std::string answer = core.Answer(ReadRequest(0, index));
        // An allowed register must answer with exactly its own value, formatted as the protocol
        // formats values.
        if (GetParam().readable.count(index)) {
            EXPECT_EQ(answer, FormatMsrHelperValue(ValueOf(index)));
        } else {
            EXPECT_EQ(answer.rfind("error register 0x", 0), 0u) << answer;
            EXPECT_NE(answer.find("is not read on this processor"), std::string::npos) << answer;
        }
    }
}

// Test names are the rows' names, e.g.
// Processors/MsrHelperWhitelist.ReadsExactlyTheEngineRegisters/Zen4.
INSTANTIATE_TEST_SUITE_P(Processors, MsrHelperWhitelist, ::testing::ValuesIn(kWhitelist),
                         [](const auto& row) { return std::string(row.param.name); });

// What the code tables allow, worked out from fidvid_codes.h independently of the helper.
bool K7Allowed(uint32_t fid, uint32_t vid, bool startFid, bool startVid)
{
    // A K7 value must start a FID change, a VID change or both (bits 16 and 17, as the start
    // values in the test below show); only the code being started is checked. A FID needs a
    // nonzero multiplier; a VID must be below kK7VidChoices and have a nonzero voltage.
    if (!startFid && !startVid) return false;
    if (startFid && corvane::K7FidMultiplier(fid) == 0.0) return false;
    if (startVid && (vid >= static_cast<uint32_t>(corvane::kK7VidChoices) ||
                     corvane::K7VidMillivolts(vid) == 0))
        return false;
    return true;
}

// For K8 each code only has to lie within its table's count.
bool K8Allowed(uint32_t fid, uint32_t vid)
{
    return fid < static_cast<uint32_t>(corvane::kK8FidChoices) &&
           vid < static_cast<uint32_t>(corvane::kK8VidChoices);
}

TEST(MsrHelperFidVid, EveryCodeOutsideTheTablesIsRefused)
{
    // All 64 six-bit FID codes against all 32 five-bit VID codes, FID in bits 0-5 and VID in bits
    // 8-12.
    for (uint32_t fid = 0; fid < 64; ++fid) {
        for (uint32_t vid = 0; vid < 32; ++vid) {
            // A stop-grant count of 2000 at bit 32, inside the field that the bit test below
            // treats as bits 32-51.
            const uint64_t stopGrant = 2000ull << 32;
            const uint64_t codes = fid | (vid << 8);
            SCOPED_TRACE(testing::Message() << "FID " << fid << " VID " << vid);
            // The four combinations of the K7 start bits: none, FID only, VID only, both.
            for (const uint64_t start : {0ull, 0x10000ull, 0x20000ull, 0x30000ull}) {
                const uint64_t value = stopGrant | codes | start;
                EXPECT_EQ(RefuseFidVidValue(corvane::kFidVidK7, value) == nullptr,
                          K7Allowed(fid, vid, start & 0x10000, start & 0x20000))
                    << std::hex << value;
            }
            // K8 values are accepted only with bit 16 set; the same codes without it are refused,
            // and kFidVidNone refuses even a well-formed value.
            EXPECT_EQ(RefuseFidVidValue(corvane::kFidVidK8, stopGrant | codes | 0x10000) == nullptr,
                      K8Allowed(fid, vid));
            EXPECT_NE(RefuseFidVidValue(corvane::kFidVidK8, stopGrant | codes), nullptr);
            EXPECT_NE(RefuseFidVidValue(corvane::kFidVidNone, stopGrant | codes | 0x10000),
                      nullptr);
        }
    }
}

TEST(MsrHelperFidVid, BitsOutsideTheControlFieldsAreRefused)
{
    // FID 12 with the FID start bit, which must be accepted before single bits are added to it.
    const uint64_t k7 = 0x10000 | 12;             // x9.0
    const uint64_t k8 = 0x10000 | (10 << 8) | 8;  // x8.0, 1.300 V
    ASSERT_EQ(RefuseFidVidValue(corvane::kFidVidK7, k7), nullptr);
    ASSERT_EQ(RefuseFidVidValue(corvane::kFidVidK8, k8), nullptr);
    for (int bit = 0; bit < 64; ++bit) {
        const uint64_t mask = 1ull << bit;
        // Single bits inside the FID, VID and stop-grant fields may change the outcome, so they
        // are not checked; K7 also tolerates bits 16, 17 and 20 and K8 only bit 16. Any other
        // added bit, such as 6, 7, 13 to 15 or 52 to 63, must be refused.
        const bool field = bit <= 5 || (bit >= 8 && bit <= 12) || (bit >= 32 && bit <= 51);
        const bool k7Start = bit == 16 || bit == 17 || bit == 20;
        SCOPED_TRACE(bit);
        if (!field && !k7Start) {
            EXPECT_NE(RefuseFidVidValue(corvane::kFidVidK7, k7 | mask), nullptr);
        }
        if (!field && bit != 16) {
            EXPECT_NE(RefuseFidVidValue(corvane::kFidVidK8, k8 | mask), nullptr);
        }
    }
}

// written says whether the helper must store the value and echo it back, or refuse it and leave
// the register as it was.
struct WriteCase {
    const char* name;
    SimulatedProcessor processor;
    uint64_t value;
    bool written;
};

// clang-format off
const WriteCase kWrites[] = {
    {"K7FidX9",          {"AuthenticAMD", 0x00000681, true},  (100ull << 32) | 0x10000 | 12,        true },
    {"K7Vid1300",        {"AuthenticAMD", 0x00000681, true},  (100ull << 32) | 0x20000 | (14 << 8), true },
    {"K7VidNoVoltage",   {"AuthenticAMD", 0x00000681, true},  (100ull << 32) | 0x20000 | (15 << 8), false},
    {"K7FidOutOfTable",  {"AuthenticAMD", 0x00000681, true},  (100ull << 32) | 0x10000 | 40,        false},
    {"K7WithoutControl", {"AuthenticAMD", 0x00000681, false}, (100ull << 32) | 0x10000 | 12,        false},
    {"K8FidX10",         {"AuthenticAMD", 0x00000F48, true},  (22ull << 32) | 0x10000 | 12,         true },
    {"K8FidX25_5",       {"AuthenticAMD", 0x00000F48, true},  (22ull << 32) | 0x10000 | 43,         false},
    {"K8Vid31",          {"AuthenticAMD", 0x00000F48, true},  (22ull << 32) | 0x10000 | (31 << 8),  false},
    {"K8HighBits",       {"AuthenticAMD", 0x00000F48, true},  (1ull << 63) | 0x10000 | 12,          false},
    {"Zen4",             {"AuthenticAMD", 0x00A10F11, false}, 0x10000 | 12,                         false},
    {"PentiumIII",       {"GenuineIntel", 0x00000683, false}, 0x10000 | 12,                         false},
};
// clang-format on

class MsrHelperWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(MsrHelperWrite, OnlyTableValuesReachTheControlRegister)
{
    SimulatedDevices devices;
    ASSERT_TRUE(devices.ok());
    const uint64_t before = 0x0000000000000000ull;
    // Marker values in the registers eight below and eight above the control register catch a
    // write that lands at the wrong place or reaches past it.
    devices.Set(0, kHelperFidVidControl - 8, 0x1234);
    devices.Set(0, kHelperFidVidControl, before);
    devices.Set(0, kHelperFidVidControl + 8, 0x5678);
    SimulatedCpuid cpuid;
    cpuid.Add(0, GetParam().processor);
    MsrHelperCore core(devices.path(), cpuid);

    const std::string answer = core.Answer(WriteRequest(0, GetParam().value));
    if (GetParam().written) {
        // A stored write answers with the value written, formatted as a read would be.
        EXPECT_EQ(answer, FormatMsrHelperValue(GetParam().value));
        EXPECT_EQ(devices.Get(0, kHelperFidVidControl), GetParam().value);
    } else {
        EXPECT_EQ(answer.rfind("error ", 0), 0u) << answer;
        // A refused write leaves the control register at its old value of zero.
        EXPECT_EQ(devices.Get(0, kHelperFidVidControl), before);
    }
    // Nothing else is touched.
    EXPECT_EQ(devices.Get(0, kHelperFidVidControl - 8), 0x1234u);
    EXPECT_EQ(devices.Get(0, kHelperFidVidControl + 8), 0x5678u);
}

INSTANTIATE_TEST_SUITE_P(Values, MsrHelperWrite, ::testing::ValuesIn(kWrites),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(MsrHelperRequests, MalformedRequestsAreRefused)
{
    SimulatedDevices devices;
    ASSERT_TRUE(devices.ok());
    devices.Set(0, 0xC0010063, 7);
    SimulatedCpuid cpuid;
    cpuid.Add(0, {"AuthenticAMD", 0x00A10F11, false});
    MsrHelperCore core(devices.path(), cpuid);
    // The well-formed read and the greeting are confirmed first, so each refusal below comes from
    // the format alone and not from the processor or register.
    ASSERT_EQ(core.Answer("read 0 0xc0010063"), FormatMsrHelperValue(7));
    ASSERT_EQ(core.Answer("hello"), std::string("ok ") + kMsrHelperGreeting);

    // Each line differs from an accepted request in one detail: spaces, tab or carriage return,
    // letter case, a sign or leading zero in the processor number, processor 8192, a missing or
    // bare 0x, a trailing character, an index over 32 bits, a path for a number, extra or missing
    // arguments, or an unknown verb.
    const char* refused[] = {
        "",
        "read",
        "read 0",
        "read 0 0xc0010063 ",
        " read 0 0xc0010063",
        "read  0 0xc0010063",
        "read 0 0xc0010063 0",
        "READ 0 0xc0010063",
        "read -1 0xc0010063",
        "read +0 0xc0010063",
        "read 00 0xc0010063",
        "read 8192 0xc0010063",
        "read 0 c0010063",
        "read 0 0X c0010063",
        "read 0 0x",
        "read 0 0xc0010063g",
        "read 0 0x1c0010063",
        "read 0 0xc0010063\r",
        "read 0\t0xc0010063",
        "read ../0 0xc0010063",
        "read /dev/cpu/0/msr 0xc0010063",
        "write 0 0xc0010041 0x10000",
        "write-fidvid 0",
        "write-fidvid 0 0x10000 0xc0010041",
        "write-fidvid 0 0x10000000000000000",
        "hello again",
        "modprobe msr",
    };
    for (const char* request : refused) {
        const std::string answer = core.Answer(request);
        EXPECT_EQ(answer.rfind("error ", 0), 0u) << '"' << request << "\" -> " << answer;
    }
    // The line is 90 characters and would read register 1 after its leading zeros, yet it is
    // refused for its length with its own message.
    EXPECT_EQ(core.Answer(std::string("read 0 0x") + std::string(80, '0') + "1"),
              "error request too long");
}

TEST(MsrHelperRequests, AProcessorThatCannotBeReachedIsSaid)
{
    SimulatedDevices devices;
    ASSERT_TRUE(devices.ok());
    devices.Set(0, 0xC0010063, 7);
    SimulatedCpuid cpuid;
    cpuid.Add(0, {"AuthenticAMD", 0x00A10F11, false});
    cpuid.Add(1, {"AuthenticAMD", 0x00A10F11, false});  // no device file
    MsrHelperCore core(devices.path(), cpuid);
    // Processor 2 has no CPUID entry; processor 1 has one but no device file, so the answer
    // carries the system's error text with the path; processor 0's file ends before 0xC0010064.
    EXPECT_EQ(core.Answer("read 2 0xc0010063"), "error processor 2 is not available");
    const std::string missing = core.Answer("read 1 0xc0010063");
    EXPECT_EQ(missing, "error " + devices.path() + "/1/msr: No such file or directory");
    // A register the device does not have (past the simulated file's end).
    EXPECT_EQ(core.Answer("read 0 0xc0010064"), "error register 0xc0010064 cannot be read");
}

// The program's channel against the helper's request loop over a socket pair, as the
// engine's port uses it.
TEST(MsrHelperChannel, RequestsTravelOverTheSocket)
{
    SimulatedDevices devices;
    ASSERT_TRUE(devices.ok());
    devices.Set(3, 0xC0010063, 2);
    devices.Set(3, 0xC001006B, 0x8000000000001234ull);
    SimulatedCpuid cpuid;
    cpuid.Add(3, {"AuthenticAMD", 0x00A10F11, false});
    MsrHelperCore core(devices.path(), cpuid);

    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    int served = -1;
    // The helper's loop runs on its own thread, reading and answering on pair[1]; served takes its
    // return value once input ends.
    std::thread helper([&] { served = ServeMsrHelper(core, pair[1], pair[1]); });

    MsrHelperChannel channel(pair[0]);
    EXPECT_TRUE(channel.Hello());
    uint64_t value = 0;
    EXPECT_TRUE(channel.Read(3, 0xC001006B, &value));
    EXPECT_EQ(value, 0x8000000000001234ull);
    // A refused read returns false, sets the value to 0 and keeps the helper's text without its
    // "error " prefix.
    EXPECT_FALSE(channel.Read(3, 0x10, &value));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(channel.lastError(), "register 0x10 is not read on this processor");
    // The Zen4 processor has no FID/VID control, so any write is refused.
    EXPECT_FALSE(channel.WriteFidVid(3, 0x1000C));
    EXPECT_EQ(channel.lastError(), "this processor has no FID/VID control");
    // An overlong line is refused whole and the next request is answered.
    const std::string longLine = std::string(200, 'x') + "\n";
    // The overlong line is sent raw, past the channel, to check that the helper drops the whole
    // line and keeps serving.
    ASSERT_EQ(send(pair[0], longLine.data(), longLine.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(longLine.size()));
    char answer[64] = {};
    // The answer is read straight from the socket so the channel's next read receives its own
    // answer; the zeroed buffer read one byte short keeps the text terminated.
    ASSERT_GT(recv(pair[0], answer, sizeof answer - 1, 0), 0);
    EXPECT_STREQ(answer, "error request too long\n");
    EXPECT_TRUE(channel.Read(3, 0xC0010063, &value));
    EXPECT_EQ(value, 2u);

    // Closing only the writing side gives the helper end of input; its loop then returns 0.
    shutdown(pair[0], SHUT_WR);  // the end of input ends the helper
    helper.join();
    EXPECT_EQ(served, 0);
    close(pair[1]);
    // A helper that has ended breaks the channel without a signal.
    EXPECT_FALSE(channel.Read(3, 0xC0010063, &value));
    EXPECT_FALSE(channel.lastError().empty());
    close(pair[0]);
}

}  // namespace
