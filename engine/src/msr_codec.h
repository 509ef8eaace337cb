// The two device-control requests of the register driver and their byte layouts.
// All words are 32-bit little-endian. The read reply carries the high word first;
// the write request carries the low word first.
#pragma once

#include <array>
#include <cstdint>

// Device type 0x9C40, functions 0x981 and 0x982, buffered transfer, any access.
inline constexpr uint32_t kReadMsrControlCode = 0x9C402604;
inline constexpr uint32_t kWriteMsrControlCode = 0x9C402608;

using ReadMsrInput = std::array<uint8_t, 4>;    // index
using ReadMsrOutput = std::array<uint8_t, 8>;   // high word, low word
using WriteMsrInput = std::array<uint8_t, 12>;  // index, low word, high word
using WriteMsrOutput = std::array<uint8_t, 4>;  // not used

struct MsrWords {
    uint32_t lo = 0;
    uint32_t hi = 0;
};

struct WriteMsrRequest {
    uint32_t index = 0;
    MsrWords value;
};

ReadMsrInput EncodeReadMsrRequest(uint32_t index);
uint32_t DecodeReadMsrRequest(const ReadMsrInput& input);

ReadMsrOutput EncodeReadMsrReply(MsrWords value);
MsrWords DecodeReadMsrReply(const ReadMsrOutput& output);

WriteMsrInput EncodeWriteMsrRequest(const WriteMsrRequest& request);
WriteMsrRequest DecodeWriteMsrRequest(const WriteMsrInput& input);
