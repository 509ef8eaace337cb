/*
 * Serves the register driver's two device-control requests through the processor port.
 * MsrDeviceControl picks a handler by control code. The handler checks the buffer sizes and
 * decodes the request with the codec. It then performs the access and, for a read, encodes the
 * reply into the output.
 */
#include "msr_driver.h"

#include <algorithm>

#include "msr_codec.h"
#include "platform/processor_port.h"

namespace {

bool ReadRequest(ProcessorPort& port, std::span<const uint8_t> input, std::span<uint8_t> output)
{
    ReadMsrInput request;
    // Sizes must match exactly (4 bytes in, 8 out); the check comes before any copy, so a rejected
    // call leaves the output untouched.
    if (input.size() != request.size() || output.size() != ReadMsrOutput{}.size()) return false;
    std::copy(input.begin(), input.end(), request.begin());

    uint64_t value = 0;
    // A read the port refuses returns before the output is written.
    if (!port.ReadMsr(DecodeReadMsrRequest(request), &value)) return false;
    const ReadMsrOutput reply = EncodeReadMsrReply(
        MsrWords{.lo = static_cast<uint32_t>(value), .hi = static_cast<uint32_t>(value >> 32)});
    std::copy(reply.begin(), reply.end(), output.begin());
    return true;
}

bool WriteRequest(ProcessorPort& port, std::span<const uint8_t> input, std::span<uint8_t> output)
{
    WriteMsrInput request;
    if (input.size() != request.size() || output.size() != WriteMsrOutput{}.size()) return false;
    std::copy(input.begin(), input.end(), request.begin());

    const WriteMsrRequest write = DecodeWriteMsrRequest(request);
    // The words are rejoined as hi << 32 | lo; the 4-byte output is never written.
    return port.WriteMsr(write.index,
                         (static_cast<uint64_t>(write.value.hi) << 32) | write.value.lo);
}

}  // namespace

bool MsrDeviceControl(ProcessorPort& port, uint32_t controlCode, std::span<const uint8_t> input,
                      std::span<uint8_t> output)
{
    switch (controlCode) {
        case kReadMsrControlCode:
            return ReadRequest(port, input, output);
        case kWriteMsrControlCode:
            return WriteRequest(port, input, output);
        default:
            return false;
    }
}
