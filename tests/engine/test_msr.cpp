// Register access: request layouts, the driver side, the engine's operations and
// the device handle's life, against a fake port, the replay port and this machine.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "engine_env.h"
#include "msr.h"
#include "msr_codec.h"
#include "msr_driver.h"
#include "platform/cpu_dump.h"
#include "platform/real_port.h"
#include "platform/replay_port.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"

namespace {

// Bundles a fake clock and a driver state with the EngineEnv that the engine operations take. The
// clock and driver state are declared first, so they exist when env binds references to them. The
// handle argument defaults to 0, which is the never-loaded state in the cases below.
struct Env {
    explicit Env(ProcessorPort& port, intptr_t handle = 0) : env{port, clock, driver}
    {
        driver.driverHandle = handle;
    }
    FakeClock clock;
    DriverState driver;
    EngineEnv env;
};

// Turns a fixed-size byte array into a vector so it compares with a case's bytes; ReadMsrInput and
// WriteMsrInput must be std::array<uint8_t, N> for this template to accept them.
template <size_t N>
std::vector<uint8_t> Bytes(const std::array<uint8_t, N>& a)
{
    return {a.begin(), a.end()};
}

// ---- request layouts

struct ReadRequestCase {
    uint32_t index;
    std::vector<uint8_t> bytes;
};

TEST(MsrCodec, ReadRequestIsTheIndexLittleEndian)
{
    // clang-format off
    const ReadRequestCase cases[] = {
        // index        bytes
        {0x0000002A,    {0x2A, 0x00, 0x00, 0x00}},
        {0xC0010042,    {0x42, 0x00, 0x01, 0xC0}},
        {0x80868010,    {0x10, 0x80, 0x86, 0x80}},
    };
    // clang-format on
    for (const ReadRequestCase& c : cases) {
        SCOPED_TRACE(c.index);
        // Example: 0xC0010042 encodes as 42 00 01 C0, lowest byte first, and decoding those same
        // four bytes must give the index back.
        const ReadMsrInput input = EncodeReadMsrRequest(c.index);
        EXPECT_EQ(Bytes(input), c.bytes);
        EXPECT_EQ(DecodeReadMsrRequest(input), c.index);
    }
}

struct ReadReplyCase {
    std::array<uint8_t, 8> bytes;
    uint32_t lo, hi;
};

TEST(MsrCodec, ReadReplyCarriesTheHighWordFirst)
{
    // clang-format off
    const ReadReplyCase cases[] = {
        // bytes                                               lo           hi
        {{0x00, 0x00, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12},     0x12345678,  0x00000000},
        {{0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x00, 0x00},     0x00000000,  0x12345678},
        {{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88},     0x88776655,  0x44332211},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},     0x00000000,  0x00000000},
    };
    // clang-format on
    for (const ReadReplyCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        // The first four bytes are the high word and the last four the low word, each
        // little-endian: 11 22 33 44 55 66 77 88 gives hi 0x44332211 and lo 0x88776655, and
        // encoding those words must restore the same eight bytes.
        const MsrWords words = DecodeReadMsrReply(c.bytes);
        EXPECT_EQ(words.lo, c.lo);
        EXPECT_EQ(words.hi, c.hi);
        EXPECT_EQ(EncodeReadMsrReply(words), c.bytes);
    }
}

struct WriteRequestCase {
    uint32_t index, lo, hi;
    std::vector<uint8_t> bytes;
};

TEST(MsrCodec, WriteRequestCarriesIndexThenLowThenHigh)
{
    // clang-format off
    const WriteRequestCase cases[] = {
        // index       lo           hi           bytes
        {0xC0010041,   0x00010016,  2000,        {0x41, 0x00, 0x01, 0xC0, 0x16, 0x00, 0x01, 0x00, 0xD0, 0x07, 0x00, 0x00}},
        {0x0000019A,   0x00000000,  0xFFFFFFFF,  {0x9A, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    // clang-format on
    for (const WriteRequestCase& c : cases) {
        SCOPED_TRACE(c.index);
        // Twelve bytes: index, then low word, then high word, each little-endian; in the first
        // case 2000 = 0x7D0 becomes D0 07 00 00.
        const WriteMsrInput input = EncodeWriteMsrRequest(
            WriteMsrRequest{.index = c.index, .value = {.lo = c.lo, .hi = c.hi}});
        EXPECT_EQ(Bytes(input), c.bytes);
        const WriteMsrRequest back = DecodeWriteMsrRequest(input);
        EXPECT_EQ(back.index, c.index);
        EXPECT_EQ(back.value.lo, c.lo);
        EXPECT_EQ(back.value.hi, c.hi);
    }
}

// ---- the driver side

TEST(MsrDriver, AnswersReadRequestHighWordFirst)
{
    FakePort port;  // absent registers fail like a faulting index
    // This value splits into hi 0x00000001 and lo 0x12345678, so the reply starts with 01 00 00 00
    // and ends with 78 56 34 12.
    port.registers[0x2A] = 0x0000000112345678ull;
    const std::array<uint8_t, 4> input = {0x2A, 0x00, 0x00, 0x00};
    std::array<uint8_t, 8> output{};

    // A read takes a 4-byte request and fills an 8-byte reply.
    ASSERT_TRUE(MsrDeviceControl(port, kReadMsrControlCode, input, output));
    const std::array<uint8_t, 8> expected = {0x01, 0x00, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(output, expected);
}

TEST(MsrDriver, WriteRequestReachesThePort)
{
    FakePort port;
    port.registers[0xC0010041] = 0;
    const std::array<uint8_t, 12> input = {0x41, 0x00, 0x01, 0xC0, 0x16, 0x00,
                                           0x01, 0x00, 0xD0, 0x07, 0x00, 0x00};
    std::array<uint8_t, 4> output{};

    // A write takes a 12-byte request and a 4-byte output.
    ASSERT_TRUE(MsrDeviceControl(port, kWriteMsrControlCode, input, output));
    // The request's high word 2000 lands in bits 32-63, giving 0x000007D000010016.
    EXPECT_EQ(port.registers[0xC0010041], (2000ull << 32) | 0x00010016);
}

struct RejectCase {
    const char* name;
    uint32_t code;
    size_t inputSize, outputSize;
};

// A read needs exactly 4 bytes in and 8 out, and a write 12 in and 4 out; the write with an 8-byte
// output is rejected too, so the output size is not just a lower bound. A rejected call must leave
// the 0xEE-filled output, the write log and register 0x2A as they were.
TEST(MsrDriver, RejectsUnknownCodesAndWrongSizesWithoutTouchingOutput)
{
    // clang-format off
    const RejectCase cases[] = {
        // name                  code                   in   out
        {"UnknownCode",          0x9C40260C,            4,   8},
        {"ReadShortInput",       kReadMsrControlCode,   3,   8},
        {"ReadShortOutput",      kReadMsrControlCode,   4,   4},
        {"WriteShortInput",      kWriteMsrControlCode,  8,   4},
        {"WriteLongOutput",      kWriteMsrControlCode,  12,  8},
    };
    // clang-format on
    for (const RejectCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakePort port;
        port.registers[0x2A] = 0x1111111122222222ull;
        std::vector<uint8_t> input(c.inputSize, 0);
        // The first byte names the preset register 0x2A, so a rejected request that still reached
        // the port would show up as a changed output or register.
        input[0] = 0x2A;
        std::vector<uint8_t> output(c.outputSize, 0xEE);

        EXPECT_FALSE(MsrDeviceControl(port, c.code, input, output));
        EXPECT_EQ(output, std::vector<uint8_t>(c.outputSize, 0xEE));
        EXPECT_TRUE(port.Writes().empty());
        EXPECT_EQ(port.registers[0x2A], 0x1111111122222222ull);
    }
}

// ---- the engine's operations

struct ReadCase {
    const char* name;
    intptr_t handle;
    bool present;  // the register exists on the port
    // ReadMsr's return value: 1 on success, 0 on failure.
    int result;
    uint32_t lo, hi;
};

// Only an open handle with the register present returns 1; every other state returns 0 and zeroes
// both words. In the open case 0x0000200012345678 splits into hi 0x00002000 and lo 0x12345678.
TEST(ReadMsr, WordsByHandleState)
{
    // clang-format off
    const ReadCase cases[] = {
        // name                  handle                present  result  lo           hi
        {"OpenDevice",           kOpenDriverHandle,    true,    1,      0x12345678,  0x00002000},
        {"RegisterFaults",       kOpenDriverHandle,    false,   0,      0,           0},
        {"NeverLoaded",          0,                    true,    0,      0,           0},
        {"LoadFailed",           kInvalidDriverHandle, true,    0,      0,           0},
    };
    // clang-format on
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakePort port;
        if (c.present) port.registers[0xC0010042] = 0x0000200012345678ull;
        Env e(port, c.handle);
        uint32_t lo = 0xDEADBEEF, hi = 0xDEADBEEF;  // overwritten even on failure

        EXPECT_EQ(ReadMsr(e.env, 0xC0010042, &lo, &hi), c.result);
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
    }
}

struct WriteCase {
    const char* name;
    intptr_t handle;
    bool present;
    int result;
    uint64_t after;  // register value afterwards
};

// Handle 0 and kInvalidDriverHandle must not touch the port, so the register keeps 0x5555. The
// open case stores (2000 << 32) | 0x00010016 = 0x000007D000010016.
TEST(WriteMsr, ReachesTheRegisterOnlyThroughAnOpenDevice)
{
    // clang-format off
    const WriteCase cases[] = {
        // name                  handle                present  result  after
        {"OpenDevice",           kOpenDriverHandle,    true,    1,      0x000007D000010016ull},
        {"RegisterFaults",       kOpenDriverHandle,    false,   0,      0},
        {"NeverLoaded",          0,                    true,    0,      0x5555},
        {"LoadFailed",           kInvalidDriverHandle, true,    0,      0x5555},
    };
    // clang-format on
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakePort port;
        if (c.present) port.registers[0xC0010041] = 0x5555;
        Env e(port, c.handle);

        EXPECT_EQ(WriteMsr(e.env, 0xC0010041, 0x00010016, 2000), c.result);
        // For the absent register, operator[] here inserts a zero, which is why the fault case
        // expects 0.
        EXPECT_EQ(port.registers[0xC0010041], c.after);
        // An open handle makes exactly one write attempt even when the register faults; the other
        // states make none.
        EXPECT_EQ(port.Writes().size(), c.handle == kOpenDriverHandle ? 1u : 0u);
    }
}

// A value written through an open device reads back word for word.
TEST(ReadMsr, WriteThenReadRoundTrips)
{
    FakePort port;
    port.registers[0xC0010041] = 0;
    Env e(port, kOpenDriverHandle);
    ASSERT_EQ(WriteMsr(e.env, 0xC0010041, 0xCAFEF00D, 0x0BADBEEF), 1);
    uint32_t lo = 0, hi = 0;
    ASSERT_EQ(ReadMsr(e.env, 0xC0010041, &lo, &hi), 1);
    EXPECT_EQ(lo, 0xCAFEF00Du);
    EXPECT_EQ(hi, 0x0BADBEEFu);
}

// ---- loading and removing

TEST(LoadDriver, OneAttemptStoresTheHandle)
{
    // LoadDriver makes exactly one open attempt, and its outcome alone sets the handle:
    // kOpenDriverHandle on success, kInvalidDriverHandle on failure; the failed case also counts
    // as one open.
    struct Case {
        const char* name;
        bool deviceOpens;
        int result;
        intptr_t handle;
    };
    // clang-format off
    const Case cases[] = {
        // name       opens   result  handle
        {"Opens",     true,   1,      kOpenDriverHandle},
        {"Fails",     false,  0,      kInvalidDriverHandle},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePort port;
        // msrOpens decides whether the fake port's device open succeeds.
        port.msrOpens = c.deviceOpens;
        Env e(port);

        EXPECT_EQ(LoadDriver(e.env, kDriverFile, kServiceName), c.result);
        EXPECT_EQ(e.driver.driverHandle, c.handle);
        EXPECT_EQ(port.opens, 1);
        EXPECT_EQ(e.driver.driverStatus, 1);  // the caller decides about the status
    }
}

TEST(RemoveDriverService, ReleasesTheDeviceAndResetsTheHandle)
{
    // Only an open handle makes RemoveDriverService return 1. Every state still closes the port
    // exactly once and ends with handle 0, and afterwards a read fails with zero words even though
    // register 0x10 holds 1.
    struct Case {
        const char* name;
        intptr_t handle;
        int result;
    };
    // clang-format off
    const Case cases[] = {
        // name          handle                 result
        {"Open",         kOpenDriverHandle,     1},
        {"LoadFailed",   kInvalidDriverHandle,  0},
        {"NeverLoaded",  0,                     0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePort port;
        port.registers[0x10] = 1;
        Env e(port, c.handle);

        EXPECT_EQ(RemoveDriverService(e.env, kServiceName), c.result);
        EXPECT_EQ(e.driver.driverHandle, 0);
        EXPECT_EQ(port.closes, 1);
        uint32_t lo = 7, hi = 7;
        EXPECT_EQ(ReadMsr(e.env, 0x10, &lo, &hi), 0);
        EXPECT_EQ(lo, 0u);
    }
}

TEST(LoadDriver, LoadsAgainAfterRemoval)
{
    // After a load, a removal and a second load, the device is open again, so register 0x10 reads
    // back 0x42.
    FakePort port;
    port.registers[0x10] = 0x42;
    Env e(port);
    ASSERT_EQ(LoadDriver(e.env, kDriverFile, kServiceName), 1);
    RemoveDriverService(e.env, kServiceName);
    ASSERT_EQ(LoadDriver(e.env, kDriverFile, kServiceName), 1);
    uint32_t lo = 0, hi = 0;
    EXPECT_EQ(ReadMsr(e.env, 0x10, &lo, &hi), 1);
    EXPECT_EQ(lo, 0x42u);
}

TEST(LoadDriver, ReplayedProcessorAlwaysHasTheDevice)
{
    // A replay port over a dump holding one empty processor still lets LoadDriver open the device.
    FakeClock clock;
    CpuDump dump;
    dump.processors.emplace_back();
    ReplayProcessorPort port(dump, clock);
    DriverState driver;
    EngineEnv env{port, clock, driver};

    EXPECT_EQ(LoadDriver(env, kDriverFile, kServiceName), 1);
    EXPECT_EQ(driver.driverHandle, kOpenDriverHandle);
}

// ---- this machine (no register device here: everything must fail fast and read zero)

TEST(RealPortRegisters, WithoutDeviceOpenFailsAndReadsZeroWords)
{
    RealProcessorPort port;
    // The rest runs only where the device cannot be opened.
    if (port.OpenMsrDevice()) GTEST_SKIP() << "this machine offers /dev/cpu/N/msr";

    uint64_t value = 0xDEADBEEFDEADBEEFull;
    // A failed read still zeroes its output.
    EXPECT_FALSE(port.ReadMsr(0x10, &value));
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(port.WriteMsr(0x10, 0));
    EXPECT_FALSE(port.OpenMsrDevice());  // a second attempt fails as quickly

    Env e(port);
    // The failed open leaves kInvalidDriverHandle. ReadMsr then fails with zero words, and
    // RemoveDriverService still returns the handle to 0.
    EXPECT_EQ(LoadDriver(e.env, kDriverFile, kServiceName), 0);
    EXPECT_EQ(e.driver.driverHandle, kInvalidDriverHandle);
    uint32_t lo = 0xDEADBEEF, hi = 0xDEADBEEF;
    EXPECT_EQ(ReadMsr(e.env, 0x10, &lo, &hi), 0);
    EXPECT_EQ(lo, 0u);
    EXPECT_EQ(hi, 0u);
    RemoveDriverService(e.env, kServiceName);
    EXPECT_EQ(e.driver.driverHandle, 0);
}

// There is no skip here: before OpenMsrDevice is called, reads and writes fail on any machine,
// whether or not it has the device.
TEST(RealPortRegisters, NothingIsReadBeforeTheDeviceIsOpened)
{
    RealProcessorPort port;
    uint64_t value = 0xDEADBEEFDEADBEEFull;
    EXPECT_FALSE(port.ReadMsr(0x10, &value));
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(port.WriteMsr(0x10, 0));
}

}  // namespace
