#include "platform/real_port.h"

#include <cpuid.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#include <x86intrin.h>

#include <cstring>

RealProcessorPort::RealProcessorPort() = default;

RealProcessorPort::~RealProcessorPort() { CloseMsrDevice(); }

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

uint64_t RealProcessorPort::ReadTsc() { return __rdtsc(); }

bool RealProcessorPort::SetThreadAffinity(uint32_t mask, SavedAffinity* previous)
{
    previous->valid = false;
    cpu_set_t old;
    CPU_ZERO(&old);
    if (pthread_getaffinity_np(pthread_self(), sizeof(old), &old) != 0) return false;
    cpu_set_t wanted;
    CPU_ZERO(&wanted);
    for (int n = 0; n < 32; ++n)
        if (mask & (1u << n)) CPU_SET(n, &wanted);
    if (pthread_setaffinity_np(pthread_self(), sizeof(wanted), &wanted) != 0) return false;
    previous->words.assign(CPU_SETSIZE / 64, 0);
    for (int n = 0; n < CPU_SETSIZE; ++n)
        if (CPU_ISSET(n, &old)) previous->words[n / 64] |= 1ull << (n % 64);
    previous->valid = true;
    return true;
}

void RealProcessorPort::RestoreThreadAffinity(const SavedAffinity& previous)
{
    if (!previous.valid) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (size_t w = 0; w < previous.words.size(); ++w)
        for (int b = 0; b < 64; ++b)
            if (previous.words[w] & (1ull << b)) CPU_SET(static_cast<int>(w * 64 + b), &set);
    pthread_setaffinity_np(pthread_self(), sizeof(set), &set);
}

int RealProcessorPort::ProcessorCount()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

int RealProcessorPort::ProcessorArchitecture() { return 0; }

int RealProcessorPort::ProcessorLevel()
{
    const CpuidRegs r = Cpuid(1, 0);
    return static_cast<int>((r.eax >> 8) & 0xF);
}

// Register access: filled in with the msr device support.
bool RealProcessorPort::OpenMsrDevice() { return false; }
void RealProcessorPort::CloseMsrDevice() {}
bool RealProcessorPort::ReadMsr(uint32_t, uint64_t* value)
{
    *value = 0;
    return false;
}
bool RealProcessorPort::WriteMsr(uint32_t, uint64_t) { return false; }

int RealProcessorPort::DeviceFor(int) { return -1; }
