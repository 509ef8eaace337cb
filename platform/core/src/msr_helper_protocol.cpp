/*
 * Implements the line protocol with the register helper. Requests are "hello", "read CPU 0xINDEX"
 * and "write-fidvid CPU 0xVALUE"; answers are "ok 0x..." or "error TEXT". Both sides parse
 * strictly. MsrHelperChannel is the client over a descriptor named by an environment variable, and
 * each exchange sends one line and waits for one answer line under a single mutex. A failed send,
 * a timeout, the helper's end or an overlong answer marks the channel broken, so later calls fail
 * at once and lastError keeps the reason.
 */
#include "platform/msr_helper_protocol.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// An answer takes a register read; a helper silent this long is gone.
constexpr int kAnswerWaitMs = 5000;

// Decimal without sign, leading zeros or spaces; at most `limit`.
bool ParseDecimal(std::string_view text, uint64_t limit, uint64_t* value)
{
    // Twenty digits is the length of the largest 64-bit value, and from_chars still catches
    // 20-digit values above it. "0" passes, but "007" is refused.
    if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    uint64_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed > limit) return false;
    *value = parsed;
    return true;
}

// "0x" and 1 to 16 hexadecimal digits.
bool ParseHex(std::string_view text, uint64_t* value)
{
    // Only a lowercase "x" is accepted, though the digits may be of either case. "0x" alone and
    // "0X1" are refused.
    if (text.size() < 3 || text.size() > 18 || text[0] != '0' || text[1] != 'x') return false;
    const std::string_view digits = text.substr(2);
    for (const char c : digits) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    uint64_t parsed = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), parsed, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    *value = parsed;
    return true;
}

// Splits at single spaces; false for empty fields (doubled, leading or trailing spaces).
bool SplitWords(std::string_view line, std::string_view (&words)[3], size_t* count)
{
    *count = 0;
    size_t start = 0;
    while (true) {
        const size_t space = line.find(' ', start);
        // When no space follows, the count npos - start takes the rest of the line.
        const std::string_view word = line.substr(start, space - start);
        // For example, "read 0 0x10" gives three words, while "read  0" has an empty word and a
        // fourth word is refused.
        if (word.empty() || *count == 3) return false;
        words[(*count)++] = word;
        if (space == std::string_view::npos) return true;
        start = space + 1;
    }
}

}  // namespace

std::optional<MsrHelperRequest> ParseMsrHelperRequest(std::string_view line, std::string* error)
{
    if (line.size() > kMsrHelperMaxLine) {
        *error = "request too long";
        return std::nullopt;
    }
    // Only printable ASCII is allowed, so a line cannot smuggle in newlines or other control
    // bytes.
    for (const char c : line) {
        if (c < 0x20 || c > 0x7E) {
            *error = "request has a control or non-ASCII character";
            return std::nullopt;
        }
    }
    std::string_view words[3];
    size_t count = 0;
    if (!SplitWords(line, words, &count)) {
        *error = "malformed request";
        return std::nullopt;
    }
    MsrHelperRequest request;
    // "hello" is accepted only on its own.
    if (words[0] == "hello" && count == 1) return request;
    if (words[0] == "read" || words[0] == "write-fidvid") {
        if (count != 3) {
            *error = "expected: " + std::string(words[0]) + " CPU " +
                     (words[0] == "read" ? "INDEX" : "VALUE");
            return std::nullopt;
        }
        uint64_t cpu = 0;
        if (!ParseDecimal(words[1], kMsrHelperMaxCpu, &cpu)) {
            *error = "bad processor number";
            return std::nullopt;
        }
        uint64_t operand = 0;
        if (!ParseHex(words[2], &operand)) {
            *error = "bad hexadecimal number";
            return std::nullopt;
        }
        // A read index must fit in 32 bits, while a write-fidvid value may use all 64.
        if (words[0] == "read" && operand > 0xFFFFFFFFu) {
            *error = "register index wider than 32 bits";
            return std::nullopt;
        }
        request.kind =
            words[0] == "read" ? MsrHelperRequest::Kind::Read : MsrHelperRequest::Kind::WriteFidVid;
        // ParseDecimal has already bounded the number by kMsrHelperMaxCpu.
        request.cpu = static_cast<int>(cpu);
        request.operand = operand;
        return request;
    }
    *error = "unknown request";
    return std::nullopt;
}

// Produces lines that ParseMsrHelperRequest accepts, without the newline. For example, a read of
// processor 2 at index 0x10 gives "read 2 0x10".
std::string FormatMsrHelperRequest(const MsrHelperRequest& request)
{
    char line[64];
    switch (request.kind) {
        case MsrHelperRequest::Kind::Hello:
            return "hello";
        case MsrHelperRequest::Kind::Read:
            std::snprintf(line, sizeof line, "read %d 0x%llx", request.cpu,
                          static_cast<unsigned long long>(request.operand));
            return line;
        case MsrHelperRequest::Kind::WriteFidVid:
            std::snprintf(line, sizeof line, "write-fidvid %d 0x%llx", request.cpu,
                          static_cast<unsigned long long>(request.operand));
            return line;
    }
    return {};
}

bool ParseMsrHelperAnswer(std::string_view line, uint64_t* value, std::string* error)
{
    // "ok " must be followed by a valid hexadecimal number, so "ok zz" counts as an unexpected
    // answer.
    if (line.starts_with("ok ") && ParseHex(line.substr(3), value)) return true;
    if (line.starts_with("error ")) {
        *error = std::string(line.substr(6));
    } else {
        *error = "unexpected answer from the helper";
    }
    return false;
}

std::string FormatMsrHelperValue(uint64_t value)
{
    char line[32];
    // The value is always padded to 16 digits, so 0x1A becomes "ok 0x000000000000001a", which
    // ParseHex accepts.
    std::snprintf(line, sizeof line, "ok 0x%016llx", static_cast<unsigned long long>(value));
    return line;
}

std::unique_ptr<MsrHelperChannel> MsrHelperChannel::FromEnvironment()
{
    const char* text = std::getenv(kMsrHelperFdEnv);
    uint64_t fd = 0;
    // Descriptors 0 to 2 are refused, as are values above 65535 or any text that is not a plain
    // decimal.
    if (!text || !ParseDecimal(text, 65535, &fd) || fd < 3) return nullptr;
    return std::make_unique<MsrHelperChannel>(static_cast<int>(fd));
}

bool MsrHelperChannel::Hello()
{
    std::lock_guard lock(mutex_);
    if (broken_) return false;
    std::string line;
    if (!Send("hello\n")) return false;
    if (!ReadLine(&line)) return false;
    // A wrong greeting means the other end is not the helper, so the channel stays broken.
    if (line != std::string("ok ") + kMsrHelperGreeting) {
        broken_ = true;
        lastError_ = "the helper answered \"" + line.substr(0, 40) + "\"";
        return false;
    }
    return true;
}

bool MsrHelperChannel::Read(int cpu, uint32_t index, uint64_t* value)
{
    *value = 0;
    return Exchange({MsrHelperRequest::Kind::Read, cpu, index}, value);
}

bool MsrHelperChannel::WriteFidVid(int cpu, uint64_t value)
{
    uint64_t written = 0;
    // The helper's answer value is discarded; only success matters here.
    return Exchange({MsrHelperRequest::Kind::WriteFidVid, cpu, value}, &written);
}

std::string MsrHelperChannel::lastError() const
{
    std::lock_guard lock(mutex_);
    return lastError_;
}

bool MsrHelperChannel::Exchange(const MsrHelperRequest& request, uint64_t* value)
{
    std::lock_guard lock(mutex_);
    if (broken_) return false;
    if (!Send(FormatMsrHelperRequest(request) + "\n")) return false;
    std::string answer;
    if (!ReadLine(&answer)) return false;
    uint64_t parsed = 0;
    // An "error" answer leaves the channel usable, since only transport failures set broken_. The
    // helper's text goes to lastError_.
    if (!ParseMsrHelperAnswer(answer, &parsed, &lastError_)) return false;
    *value = parsed;
    return true;
}

// One short request whole; a helper that has ended gives no SIGPIPE. The caller holds
// the mutex.
bool MsrHelperChannel::Send(const std::string& line)
{
    ssize_t sent = -1;
    do {
        sent = send(fd_, line.data(), line.size(), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // A partial send counts as a failure and breaks the channel, because the rest is not sent.
    if (sent == static_cast<ssize_t>(line.size())) return true;
    broken_ = true;
    lastError_ = "the helper is not running";
    return false;
}

// One answer line; the caller holds the mutex.
bool MsrHelperChannel::ReadLine(std::string* line)
{
    while (true) {
        const size_t newline = buffered_.find('\n');
        if (newline != std::string::npos) {
            *line = buffered_.substr(0, newline);
            // Bytes after the first newline stay buffered for the next answer.
            buffered_.erase(0, newline + 1);
            return true;
        }
        // More than four maximum lines without a newline ends the wait.
        if (buffered_.size() > 4 * kMsrHelperMaxLine) break;
        pollfd wait{fd_, POLLIN, 0};
        // Each poll waits up to 5 seconds and the wait starts again after each chunk. An
        // interrupted poll or recv also starts over.
        const int ready = poll(&wait, 1, kAnswerWaitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            lastError_ = "the helper did not answer";
            broken_ = true;
            return false;
        }
        char chunk[256];
        const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            lastError_ = "the helper has ended";
            broken_ = true;
            return false;
        }
        buffered_.append(chunk, static_cast<size_t>(got));
    }
    lastError_ = "the helper's answer is too long";
    broken_ = true;
    return false;
}
