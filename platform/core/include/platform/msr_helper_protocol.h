// The line protocol between the program and kestrix-msr-helper, the small privileged
// program that reads the engine's registers for a user who cannot open /dev/cpu/N/msr.
// One request per line on the helper's standard input, one answer per line on its
// standard output:
//
//   request                      answer
//   "hello"                      "ok kestrix-msr-helper 1"
//   "read CPU INDEX"             "ok VALUE"        the register's value
//   "write-fidvid CPU VALUE"     "ok VALUE"        the value written
//   anything refused             "error REASON"
//
// CPU is decimal; INDEX and VALUE are hexadecimal with "0x". Only the AMD K7/K8
// frequency/voltage control register can be written, so a write names no register.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// The program's end of the socket pair to a running helper (a descriptor number), for
// the engine (a library in the same process) to find. The helper's standard input and
// output are the other end.
inline constexpr char kMsrHelperFdEnv[] = "KESTRIX_MSR_HELPER_FD";
inline constexpr char kMsrHelperGreeting[] = "kestrix-msr-helper 1";
// A longer line is refused whole.
inline constexpr size_t kMsrHelperMaxLine = 80;
// Processor numbers the protocol carries: 0 to kMsrHelperMaxCpu.
inline constexpr int kMsrHelperMaxCpu = 8191;

struct MsrHelperRequest {
    enum class Kind { Hello, Read, WriteFidVid };
    Kind kind = Kind::Hello;
    int cpu = 0;
    uint64_t operand = 0;  // the register index (read) or the value (write)
};

// The request of one line (without its newline); nullopt with `error` saying why.
std::optional<MsrHelperRequest> ParseMsrHelperRequest(std::string_view line, std::string* error);
std::string FormatMsrHelperRequest(const MsrHelperRequest& request);

// An answer line: true with *value for "ok 0x...", false with `error` for anything else.
bool ParseMsrHelperAnswer(std::string_view line, uint64_t* value, std::string* error);
std::string FormatMsrHelperValue(uint64_t value);  // "ok 0x..."

// The program's side: requests over the socket to a running helper. The descriptor
// is not owned. Thread-safe; a helper that stops answering breaks the channel for good.
class MsrHelperChannel {
public:
    explicit MsrHelperChannel(int fd) : fd_(fd) {}

    // The channel kMsrHelperFdEnv names; null when unset or malformed.
    static std::unique_ptr<MsrHelperChannel> FromEnvironment();

    bool Hello();
    bool Read(int cpu, uint32_t index, uint64_t* value);
    bool WriteFidVid(int cpu, uint64_t value);
    // Why the last request failed.
    std::string lastError() const;

private:
    bool Exchange(const MsrHelperRequest& request, uint64_t* value);
    bool ReadLine(std::string* line);

    mutable std::mutex mutex_;
    bool Send(const std::string& line);

    int fd_;
    bool broken_ = false;
    std::string buffered_;
    std::string lastError_;
};
