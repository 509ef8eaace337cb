/*
 * Answers the helper's line protocol. ServeMsrHelper splits the input into lines, Answer parses
 * each one and hands it to Read or WriteFidVid, and both of those first call Processor, which
 * identifies a processor from its own CPUID once and caches the result by processor number. A read
 * is checked with HelperMayRead and a write with RefuseFidVidValue before <folder>/<cpu>/msr is
 * opened for that one request, with the register index used as the file offset. Every failure
 * becomes an "error ..." answer line; only end of input, a failed read of the input or an answer
 * that cannot be written stops serving.
 */
#include "helper/msr_helper_core.h"

#include <cpuid.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/msr_helper_protocol.h"
#include "platform/msr_module.h"

namespace {

std::string Error(const std::string& reason)
{
    return "error " + reason;
}

// The 24-byte buffer holds the longest result, "0x" plus 16 hex digits and the terminator.
std::string Hex(uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// A write interrupted by a signal is retried, and a short write continues from where it stopped; a
// zero or failed write returns false, which ends ServeMsrHelper with status 1.
bool WriteWhole(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

}  // namespace

bool PinnedCpuidSource::Cpuid(int cpu, uint32_t leaf, CpuidRegs* regs)
{
    // A set sized for cpu + 1 processors is allocated, so any processor number fits; the
    // fixed-size cpu_set_t would not cover large numbers.
    cpu_set_t* set = CPU_ALLOC(cpu + 1);
    if (!set) return false;
    const size_t size = CPU_ALLOC_SIZE(cpu + 1);
    CPU_ZERO_S(size, set);
    CPU_SET_S(cpu, size, set);
    // Affinity is set on the calling thread (pid 0) and is not restored afterwards; the next call
    // pins the thread again to whichever processor it asks for.
    const bool pinned = sched_setaffinity(0, size, set) == 0;
    CPU_FREE(set);
    // The affinity call can succeed while the thread is still running elsewhere for a moment, so
    // the processor actually running it is checked before CPUID is executed.
    if (!pinned || sched_getcpu() != cpu) return false;
    __cpuid_count(leaf, 0, regs->eax, regs->ebx, regs->ecx, regs->edx);
    return true;
}

std::string MsrHelperCore::Answer(std::string_view request)
{
    std::string error;
    const std::optional<MsrHelperRequest> parsed = ParseMsrHelperRequest(request, &error);
    if (!parsed) return Error(error);
    switch (parsed->kind) {
        case MsrHelperRequest::Kind::Hello:
            return std::string("ok ") + kMsrHelperGreeting;
        case MsrHelperRequest::Kind::Read:
            return Read(parsed->cpu, static_cast<uint32_t>(parsed->operand));
        case MsrHelperRequest::Kind::WriteFidVid:
            return WriteFidVid(parsed->cpu, parsed->operand);
    }
    // Reached only for a Kind value that none of the cases handles.
    return Error("unknown request");
}

const HelperProcessor* MsrHelperCore::Processor(int cpu, std::string* error)
{
    // Only successful identifications are stored, so a processor that was unreachable is tried
    // again on the next request.
    const auto known = processors_.find(cpu);
    if (known != processors_.end()) return &known->second;
    bool reachable = true;
    // The identifier may ask for several leaves; a failure on any one of them marks the processor
    // unreachable, whatever the identifier returns.
    const HelperProcessor processor = IdentifyHelperProcessor([&](uint32_t leaf) {
        CpuidRegs regs;
        if (!cpuid_.Cpuid(cpu, leaf, &regs)) reachable = false;
        return regs;
    });
    if (!reachable) {
        *error = "processor " + std::to_string(cpu) + " is not available";
        return nullptr;
    }
    return &processors_.emplace(cpu, processor).first->second;
}

std::string MsrHelperCore::DevicePath(int cpu) const
{
    return deviceFolder_ + "/" + std::to_string(cpu) + "/msr";
}

std::string MsrHelperCore::Read(int cpu, uint32_t index)
{
    std::string error;
    const HelperProcessor* processor = Processor(cpu, &error);
    if (!processor) return Error(error);
    if (!HelperMayRead(*processor, index))
        return Error("register " + Hex(index) + " is not read on this processor");
    const std::string path = DevicePath(cpu);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Error(path + ": " + std::strerror(errno));
    uint64_t value = 0;
    // The msr device takes the register index as the file offset and gives 8 bytes per register.
    const ssize_t got = pread64(fd, &value, sizeof value, static_cast<off64_t>(index));
    // errno is saved before close, which could overwrite it.
    const int readError = errno;
    close(fd);
    // A short read without an error gets no reason text; only a negative result carries strerror.
    if (got != static_cast<ssize_t>(sizeof value))
        return Error("register " + Hex(index) + " cannot be read" +
                     (got < 0 ? std::string(": ") + std::strerror(readError) : std::string()));
    return FormatMsrHelperValue(value);
}

std::string MsrHelperCore::WriteFidVid(int cpu, uint64_t value)
{
    std::string error;
    const HelperProcessor* processor = Processor(cpu, &error);
    if (!processor) return Error(error);
    // The refusal depends on the kind of control the identified processor has, so a processor
    // without one is refused by RefuseFidVidValue rather than here.
    if (const char* refusal = RefuseFidVidValue(HelperFidVidKind(*processor), value))
        return Error(refusal);
    const std::string path = DevicePath(cpu);
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Error(path + ": " + std::strerror(errno));
    const ssize_t put =
        pwrite64(fd, &value, sizeof value, static_cast<off64_t>(kHelperFidVidControl));
    const int writeError = errno;
    close(fd);
    if (put != static_cast<ssize_t>(sizeof value))
        return Error("the FID/VID control register cannot be written" +
                     (put < 0 ? std::string(": ") + std::strerror(writeError) : std::string()));
    return FormatMsrHelperValue(value);
}

int ServeMsrHelper(MsrHelperCore& core, int in, int out)
{
    std::string line;
    bool overlong = false;
    char chunk[512];
    while (true) {
        const ssize_t got = read(in, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        // End of input and a failed read both end serving with 0; a last line without a newline
        // gets no answer.
        if (got <= 0) return 0;
        for (ssize_t i = 0; i < got; ++i) {
            const char c = chunk[i];
            if (c != '\n') {
                // A line past the limit is refused whole; its rest is not kept.
                if (!overlong) line.push_back(c);
                // Once a line passes kMsrHelperMaxLine it is marked overlong and emptied, and
                // later bytes are dropped until its newline, so memory stays bounded by the limit.
                if (line.size() > kMsrHelperMaxLine) {
                    overlong = true;
                    line.clear();
                }
                continue;
            }
            // The overlong flag is reset after every newline, so the next line is parsed normally.
            const std::string answer = overlong ? "error request too long" : core.Answer(line);
            line.clear();
            overlong = false;
            if (!WriteWhole(out, answer + "\n")) return 1;
        }
    }
}

bool LoadMsrModuleIfMissing(const std::string& deviceFolder)
{
    const std::string device = deviceFolder + "/0/msr";
    // Nothing is loaded when the device exists, or when the check fails for any reason other than
    // ENOENT, such as lacking permission.
    if (access(device.c_str(), F_OK) == 0 || errno != ENOENT) return false;
    // The module directory existing means it is already loaded, so the device is missing for
    // another reason and loading it again would not help.
    if (access("/sys/module/msr", F_OK) == 0) return false;
    // The return value tells main whether this process loaded the module, so main removes it again
    // only in that case.
    if (FindMsrModule() != MsrModule::Loadable) return false;
    return RunMsrModprobe(false);
}
