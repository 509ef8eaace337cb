// Helpers shared by the fuzz entry functions: reading control bytes off the front of an
// input and collecting the first broken invariant as a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The first broken expectation of one run; empty while everything holds.
class FuzzFailure {
public:
    void Expect(bool holds, std::string_view what)
    {
        if (!holds && message_.empty()) message_ = std::string(what);
    }
    bool failed() const { return !message_.empty(); }
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

// Reads the input from the front; past its end every read gives zero.
class FuzzBytes {
public:
    FuzzBytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    uint8_t Byte()
    {
        if (pos_ >= size_) return 0;
        return data_[pos_++];
    }
    uint16_t Word()
    {
        const uint16_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
    // Everything not read yet.
    std::string_view Rest() const
    {
        return {reinterpret_cast<const char*>(data_) + pos_, size_ - pos_};
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// `text` quoted, with every byte outside printable ASCII as \xNN, for messages.
inline std::string FuzzQuoted(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out + "\"";
}

inline std::string_view FuzzText(const uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}
