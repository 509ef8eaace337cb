#include "platform/real_port.h"

#include "platform/msr_module.h"

#include <cpuid.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#include <x86intrin.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include "platform/file_read.h"

RealProcessorPort::RealProcessorPort(std::string sysCpuFolder)
    : sysCpuFolder_(std::move(sysCpuFolder))
{
}

RealProcessorPort::~RealProcessorPort()
{
    CloseMsrDevice();
}

bool RealProcessorPort::HasCpuidInstruction()
{
#if defined(__x86_64__)
    return true;  // every x86-64 processor has CPUID
#else
    unsigned long before, after;
    __asm__ volatile(
        "pushfl\n\t"
        "pushfl\n\t"
        "popl %0\n\t"
        "movl %0, %1\n\t"
        "xorl $0x200000, %0\n\t"
        "pushl %0\n\t"
        "popfl\n\t"
        "pushfl\n\t"
        "popl %0\n\t"
        "popfl\n\t"
        : "=&r"(after), "=&r"(before));
    return ((after ^ before) & 0x200000) != 0;
#endif
}

CpuidRegs RealProcessorPort::Cpuid(uint32_t leaf, uint32_t subleaf)
{
    CpuidRegs r;
    __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

uint64_t RealProcessorPort::ReadTsc()
{
    return __rdtsc();
}

// Affinity through dynamically sized CPU sets (CPU_ALLOC): cpu_set_t holds only
// 1024 processors, and the kernel refuses a mask shorter than its own.

namespace {

struct AllocatedCpuSet {
    explicit AllocatedCpuSet(int processors)
        : count(processors), set(CPU_ALLOC(processors)), size(CPU_ALLOC_SIZE(processors))
    {
        if (set) CPU_ZERO_S(size, set);
    }
    ~AllocatedCpuSet() { CPU_FREE(set); }
    AllocatedCpuSet(const AllocatedCpuSet&) = delete;
    AllocatedCpuSet& operator=(const AllocatedCpuSet&) = delete;

    int count;
    cpu_set_t* set;
    size_t size;
};

// The calling thread's affinity; false when the system does not say.
bool ThreadAffinity(CpuSet* processors)
{
    // Twice as large each time the kernel says the mask is too short.
    for (int count = 1024; count <= CpuSet::kLimit; count *= 2) {
        AllocatedCpuSet current(count);
        if (!current.set) return false;
        const int rc = pthread_getaffinity_np(pthread_self(), current.size, current.set);
        if (rc == EINVAL) continue;
        if (rc != 0) return false;
        *processors = CpuSet{};
        for (int cpu = 0; cpu < count; ++cpu) {
            if (CPU_ISSET_S(cpu, current.size, current.set)) processors->Add(cpu);
        }
        return true;
    }
    return false;
}

bool SetAffinity(const CpuSet& processors)
{
    if (processors.empty()) return false;
    AllocatedCpuSet wanted(processors.Last() + 1);
    if (!wanted.set) return false;
    for (int cpu : processors.Members()) CPU_SET_S(cpu, wanted.size, wanted.set);
    return pthread_setaffinity_np(pthread_self(), wanted.size, wanted.set) == 0;
}

// A processor list file of the kernel (online, present), or nothing.
bool ReadCpuListFile(const std::string& path, CpuSet* processors)
{
    std::string text;
    return ReadFileBounded(path, &text, FileReadLimits{1 << 16, 1000}).ok() &&
           ParseCpuList(text, processors) && !processors->empty();
}

}  // namespace

bool RealProcessorPort::SetThreadAffinity(const CpuSet& processors, SavedAffinity* previous)
{
    SavedAffinity saved;
    const bool pinned = ThreadAffinity(&saved.processors) && SetAffinity(processors);
    saved.valid = pinned;
    if (previous) *previous = pinned ? std::move(saved) : SavedAffinity{};
    return pinned;
}

void RealProcessorPort::RestoreThreadAffinity(const SavedAffinity& previous)
{
    if (previous.valid) SetAffinity(previous.processors);
}

CpuSet RealProcessorPort::OnlineProcessors()
{
    CpuSet online;
    if (!ReadCpuListFile(sysCpuFolder_ + "/online", &online)) {
        online = CpuSet::FirstN(ProcessorCount());
    }
    return online;
}

CpuSet RealProcessorPort::PresentProcessors()
{
    CpuSet present;
    if (!ReadCpuListFile(sysCpuFolder_ + "/present", &present)) present = CpuSet{};
    // Every online processor is present, whatever the file says.
    for (int cpu : OnlineProcessors().Members()) present.Add(cpu);
    return present;
}

int RealProcessorPort::ProcessorCount()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

int RealProcessorPort::ProcessorArchitecture()
{
    return 0;
}

int RealProcessorPort::ProcessorLevel()
{
    const CpuidRegs r = Cpuid(1, 0);
    return static_cast<int>((r.eax >> 8) & 0xF);
}

// Register access through the kernel's msr driver: /dev/cpu/N/msr, read and
// written at the register index as file offset, on the processor the calling
// thread runs on. Callers that need a given processor pin the thread first.

namespace {

// The one register the helper writes: the AMD K7/K8 frequency/voltage control.
constexpr uint32_t kFidVidControlRegister = 0xC0010041;

void MsrDevicePath(int cpu, char (&path)[32])
{
    std::snprintf(path, sizeof path, "/dev/cpu/%d/msr", cpu);
}

}  // namespace

bool RealProcessorPort::OpenMsrDevice()
{
    const int cpu = sched_getcpu();
    if (cpu < 0) return false;
    if (DeviceFor(cpu) < 0) {
        const bool missing = errno == ENOENT || errno == ENODEV || errno == ENXIO;
        if (!(missing && LoadModule() && DeviceFor(cpu) >= 0)) return OpenHelper();
    }
    deviceAvailable_ = true;
    return true;
}

// One load per process, only as root, never of a module that is already there (it is
// not ours to unload later), and only when the running kernel has the module at all.
bool RealProcessorPort::LoadModule()
{
    if (geteuid() != 0 || moduleLoadTried_) return false;
    moduleLoadTried_ = true;
    if (access("/sys/module/msr", F_OK) == 0) return false;
    if (FindMsrModule() != MsrModule::Loadable) return false;
    if (!RunMsrModprobe(false)) return false;
    loadedModule_ = true;
    return true;
}

// A user who cannot open the device reads through the helper the program started,
// when it has (kMsrHelperFdEnv) and the helper answers.
bool RealProcessorPort::OpenHelper()
{
    helper_ = MsrHelperChannel::FromEnvironment();
    if (!helper_ || !helper_->Hello()) {
        helper_.reset();
        return false;
    }
    deviceAvailable_ = true;
    return true;
}

void RealProcessorPort::CloseMsrDevice()
{
    for (const auto& [cpu, fd] : fds_) close(fd);
    fds_.clear();
    helper_.reset();
    deviceAvailable_ = false;
    // A module still in use elsewhere stays loaded; a later close tries again.
    if (loadedModule_ && RunMsrModprobe(true)) {
        loadedModule_ = false;
        moduleLoadTried_ = false;
    }
}

bool RealProcessorPort::ReadMsr(uint32_t index, uint64_t* value)
{
    *value = 0;
    if (!deviceAvailable_) return false;
    if (helper_) return helper_->Read(sched_getcpu(), index, value);
    const int fd = DeviceFor(sched_getcpu());
    uint64_t read = 0;
    if (fd < 0 || pread64(fd, &read, sizeof read, static_cast<off64_t>(index)) !=
                      static_cast<ssize_t>(sizeof read))
        return false;
    *value = read;
    return true;
}

bool RealProcessorPort::WriteMsr(uint32_t index, uint64_t value)
{
    if (!deviceAvailable_) return false;
    if (helper_)
        return index == kFidVidControlRegister && helper_->WriteFidVid(sched_getcpu(), value);
    const int fd = DeviceFor(sched_getcpu());
    return fd >= 0 && pwrite64(fd, &value, sizeof value, static_cast<off64_t>(index)) ==
                          static_cast<ssize_t>(sizeof value);
}

// The device of processor `cpu`, opened on first use (read-write when permitted,
// else read-only). -1 with errno set when it cannot be opened.
int RealProcessorPort::DeviceFor(int cpu)
{
    if (cpu < 0) return -1;
    const auto found = fds_.find(cpu);
    if (found != fds_.end()) return found->second;
    char path[32];
    MsrDevicePath(cpu, path);
    int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) fds_[cpu] = fd;
    return fd;
}
