#include "msr.h"

#include "msr_codec.h"
#include "msr_driver.h"
#include "platform/processor_port.h"

namespace {

// One device-control request on driverHandle; a handle that is not open fails.
bool DeviceControl(EngineEnv& env, uint32_t controlCode, std::span<const uint8_t> input,
                   std::span<uint8_t> output)
{
    if (env.driver.driverHandle != kOpenDriverHandle) return false;
    return MsrDeviceControl(env.port, controlCode, input, output);
}

// One attempt to open the register device; stores the open or the invalid handle.
int OpenDriverDevice(EngineEnv& env)
{
    const bool open = env.port.OpenMsrDevice();
    env.driver.driverHandle = open ? kOpenDriverHandle : kInvalidDriverHandle;
    return open ? 1 : 0;
}

}  // namespace

// Registers are always reached through the driver here: the kernel's msr device
// stands in for it. The call gate is never taken on this platform.
bool IsNtPlatform()
{
    return true;
}

int ReadMsr(EngineEnv& env, uint32_t index, uint32_t* lo, uint32_t* hi)
{
    const ReadMsrInput input = EncodeReadMsrRequest(index);
    ReadMsrOutput output{};  // zeroed, so a failed request reads zero words
    const bool ok = DeviceControl(env, kReadMsrControlCode, input, output);
    const MsrWords words = DecodeReadMsrReply(output);
    *lo = words.lo;
    *hi = words.hi;
    return ok ? 1 : 0;
}

int WriteMsr(EngineEnv& env, uint32_t index, uint32_t lo, uint32_t hi)
{
    const WriteMsrInput input =
        EncodeWriteMsrRequest(WriteMsrRequest{.index = index, .value = {.lo = lo, .hi = hi}});
    WriteMsrOutput output{};
    return DeviceControl(env, kWriteMsrControlCode, input, output) ? 1 : 0;
}

// The file and service names belong to the driver service this stands in for; making
// the device available (loading the kernel module when needed) is the port's attempt.
int LoadDriver(EngineEnv& env, const char*, const char*)
{
    return OpenDriverDevice(env);
}

// Releases whatever the load acquired, even after a failed open (a module loaded by
// this process is unloaded again). Returns 1 when an open device was closed.
int RemoveDriverService(EngineEnv& env, const char*)
{
    const bool wasOpen = env.driver.driverHandle == kOpenDriverHandle;
    env.port.CloseMsrDevice();
    env.driver.driverHandle = 0;
    return wasOpen ? 1 : 0;
}
