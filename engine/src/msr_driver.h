// The register driver's side of the two device-control requests: it decodes a
// request, performs it on the processor the calling thread runs on (through the
// processor port) and encodes the reply.
#pragma once

#include <cstdint>
#include <span>

class ProcessorPort;

// Returns false for an unknown control code, buffers of the wrong size, or an
// access the port refuses; the output buffer is then left as it was.
bool MsrDeviceControl(ProcessorPort& port, uint32_t controlCode, std::span<const uint8_t> input,
                      std::span<uint8_t> output);
