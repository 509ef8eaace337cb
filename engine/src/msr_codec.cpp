/*
 * Packs and unpacks the byte buffers of the two register requests. Each Encode has a Decode over
 * the same layout, so the engine side and the driver side agree. Words are written little-endian.
 * The read reply puts the high word at offset 0 and the low word at 4. The write request puts the
 * low word at 4 and the high word at 8.
 */
#include "msr_codec.h"

#include <cstddef>

namespace {

void PutWord(uint8_t* bytes, uint32_t word)
{
    // Low byte first: 0x12345678 becomes 78 56 34 12.
    for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(word >> (8 * i));
}

uint32_t GetWord(const uint8_t* bytes)
{
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i) word |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return word;
}

}  // namespace

ReadMsrInput EncodeReadMsrRequest(uint32_t index)
{
    // Value-initialised, so the buffer starts zeroed.
    ReadMsrInput input{};
    PutWord(input.data(), index);
    return input;
}

uint32_t DecodeReadMsrRequest(const ReadMsrInput& input)
{
    return GetWord(input.data());
}

ReadMsrOutput EncodeReadMsrReply(MsrWords value)
{
    ReadMsrOutput output{};
    // The high word goes first, matching DecodeReadMsrReply, which takes lo from offset 4.
    PutWord(output.data(), value.hi);
    PutWord(output.data() + 4, value.lo);
    return output;
}

MsrWords DecodeReadMsrReply(const ReadMsrOutput& output)
{
    return MsrWords{.lo = GetWord(output.data() + 4), .hi = GetWord(output.data())};
}

WriteMsrInput EncodeWriteMsrRequest(const WriteMsrRequest& request)
{
    WriteMsrInput input{};
    PutWord(input.data(), request.index);
    PutWord(input.data() + 4, request.value.lo);
    PutWord(input.data() + 8, request.value.hi);
    return input;
}

WriteMsrRequest DecodeWriteMsrRequest(const WriteMsrInput& input)
{
    return WriteMsrRequest{
        .index = GetWord(input.data()),
        .value = {.lo = GetWord(input.data() + 4), .hi = GetWord(input.data() + 8)}};
}
