// This machine's own processor, through the real port, against the cpuid tool
// (which executes CPUID in user mode as we do) and the kernel's clock figure.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sched.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "corvane/sysinfo.h"
#include "engine.h"
#include "platform/clock.h"
#include "platform/cpu_dump.h"
#include "platform/real_port.h"

namespace {

// `cpuid -1 -r` pinned to processor 0, parsed as a dump.
bool CpuidToolDump(CpuDump* dump, std::string* why)
{
    // Both paths are tried and the loop does not stop at the first match, so when both are
    // executable the later one, /usr/local/bin/cpuid, is the one run.
    const char* tools[] = {"/usr/bin/cpuid", "/usr/local/bin/cpuid"};
    const char* tool = nullptr;
    for (const char* t : tools)
        if (access(t, X_OK) == 0) tool = t;
    if (!tool) {
        *why = "the cpuid tool is not installed";
        return false;
    }
    // mkstemp rewrites the XXXXXX in this array in place, so afterwards path names the created
    // file that LoadCpuDump reads and unlink removes.
    char path[] = "/tmp/cpuid-tool-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return false;
    const pid_t pid = fork();
    // In the child, the process pins itself to processor 0 before exec, so the raw leaves the tool
    // prints come from the processor the test later reads as dump.processors.at(0).
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(0, &set);
        sched_setaffinity(0, sizeof set, &set);
        // The tool's standard output goes into the temporary file instead of the test log.
        dup2(fd, 1);
        execl(tool, tool, "-1", "-r", nullptr);
        // Reached only when execl fails; _exit ends this forked copy without running the test
        // framework's shutdown, and the nonzero status makes the parent report the output as
        // unusable.
        _exit(127);
    }
    // The parent closes its descriptor before waiting; the child writes through its own copy.
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    DumpError error;
    // The exit status is checked first, so output from a tool that failed or was killed is never
    // parsed.
    const bool ok =
        WIFEXITED(status) && WEXITSTATUS(status) == 0 && LoadCpuDump(path, dump, &error);
    unlink(path);
    if (!ok) *why = "cpuid tool output unusable: " + error.Text();
    return ok;
}

// Each test gets a fresh Engine built over the real port and clock, and SetUp queries
// SI_SELECT_CPU once before any test reads an item.
class RealMachine : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_ = std::make_unique<Engine>(port_, clock_, driver_);
        int out = 0;
        engine_->GetInteger(SI_SELECT_CPU, &out);
    }
    std::string String(uint32_t id)
    {
        // The engine writes into this 256-byte buffer, so any string item read through the helper
        // must fit in it together with its terminator.
        char buffer[256];
        engine_->GetString(id, buffer);
        return buffer;
    }
    uint32_t Word(uint32_t id)
    {
        int out = 0;
        engine_->GetInteger(id, &out);
        // The int is reinterpreted as unsigned so register words with the top bit set compare
        // equal to the CpuidRegs fields.
        return static_cast<uint32_t>(out);
    }

    RealProcessorPort port_;
    RealClock clock_;
    DriverState driver_;
    // Declared after the port, clock and driver state it is built from, so it is destroyed before
    // them.
    std::unique_ptr<Engine> engine_;
};

TEST_F(RealMachine, AgreesWithTheCpuidTool)
{
    CpuDump dump;
    std::string why;
    if (!CpuidToolDump(&dump, &why)) GTEST_SKIP() << why;
    const DumpProcessor& p = dump.processors.at(0);
    // A leaf absent from the dump becomes all-zero registers, so the comparisons still run instead
    // of throwing.
    auto leaf = [&](uint32_t l) {
        const CpuidRegs* r = p.Find(l, 0);
        return r ? *r : CpuidRegs{};
    };
    const CpuidRegs l0 = leaf(0), l1 = leaf(1);
    // The 12 vendor bytes are leaf 0's EBX, EDX and ECX in that order; the zero initialiser leaves
    // byte 12 as the terminator.
    char vendor[13] = {};
    std::memcpy(vendor, &l0.ebx, 4);
    std::memcpy(vendor + 4, &l0.edx, 4);
    std::memcpy(vendor + 8, &l0.ecx, 4);
    EXPECT_EQ(String(SI_VENDOR_STRING), vendor);
    EXPECT_EQ(Word(SI_SIGNATURE), l1.eax);
    EXPECT_EQ(Word(SI_FEATURE_EDX), l1.edx);
    EXPECT_EQ(Word(SI_FEATURE_ECX), l1.ecx);

    std::string brand;
    // A brand string is expected only when the highest extended leaf reaches 0x80000004; otherwise
    // the engine must report an empty name.
    if (leaf(0x80000000).eax >= 0x80000004u) {
        for (uint32_t l = 0x80000002; l <= 0x80000004; ++l) {
            const CpuidRegs r = leaf(l);
            brand.append(reinterpret_cast<const char*>(&r.eax), 4);
            brand.append(reinterpret_cast<const char*>(&r.ebx), 4);
            brand.append(reinterpret_cast<const char*>(&r.ecx), 4);
            brand.append(reinterpret_cast<const char*>(&r.edx), 4);
        }
        // The 48 brand bytes are cut at the first zero byte and stripped of leading spaces before
        // being compared with SI_NAME_STRING.
        brand.resize(std::strlen(brand.c_str()));
        brand.erase(0, brand.find_first_not_of(' '));
    }
    EXPECT_EQ(String(SI_NAME_STRING), brand);
    // The words of extended leaf 0x80000001 are compared only when the vendor is not GenuineIntel.
    if (std::string(vendor) != "GenuineIntel") {
        EXPECT_EQ(Word(SI_EXT_FEATURE_EDX), leaf(0x80000001).edx);
        EXPECT_EQ(Word(SI_EXT_SIGNATURE), leaf(0x80000001).eax);
    }
}

TEST_F(RealMachine, CurrentProcessorIsNamedFromItsBrandString)
{
    const uint32_t sig = Word(SI_SIGNATURE);
    // Family is signature bits 8-11. The Intel case needs family 6 with extended model bits 16-19
    // set; the AMD case needs family 15 with extended family bits 20-27 set. For 0x00100F42 the
    // AMD test gives (sig >> 20) & 0xFF = 1, so the test runs; for 0x00020F32 it gives 0 and the
    // test is skipped.
    const bool intelPast = String(SI_VENDOR_STRING) == "GenuineIntel" && ((sig >> 8) & 0xF) == 6 &&
                           ((sig >> 16) & 0xF) != 0;
    const bool amdPast = String(SI_VENDOR_STRING) == "AuthenticAMD" && ((sig >> 8) & 0xF) == 15 &&
                         ((sig >> 20) & 0xFF) != 0;
    if (!intelPast && !amdPast) GTEST_SKIP() << "this processor is one the tables cover";
    // The name (without a code name) is the brand string's words, never an old
    // table's name.
    const std::string full = String(SI_NAME);
    EXPECT_EQ(full.find("Hammer"), std::string::npos);
    EXPECT_EQ(full.find("Pentium"), std::string::npos);
    const std::string brand = String(SI_NAME_STRING);
    // The name is split on single spaces, and each word must occur somewhere in the brand string,
    // not necessarily as a whole word.
    size_t start = 0;
    while (start < full.size()) {
        size_t end = full.find(' ', start);
        if (end == std::string::npos) end = full.size();
        EXPECT_NE(brand.find(full.substr(start, end - start)), std::string::npos) << full;
        start = end + 1;
    }
}

TEST_F(RealMachine, WithoutRegisterDriverDetectionStillCompletes)
{
    // The expectations below hold only where the register device cannot be read.
    if (access("/dev/cpu/0/msr", R_OK) == 0) GTEST_SKIP() << "this machine has the msr device";
    int status = -1;
    EXPECT_EQ(engine_->GetInteger(SI_DRIVER_STATUS, &status), 0);
    EXPECT_EQ(status, 0);
    // Without the device both register words read zero and the multiplier and system clock format
    // as "-1.00", while the vendor string is still filled.
    EXPECT_EQ(Word(SI_MSR_EAX1), 0u);
    EXPECT_EQ(Word(SI_MSR_EDX1), 0u);
    EXPECT_EQ(String(SI_MULTIPLIER), "-1.00");
    EXPECT_EQ(String(SI_SYSTEM_CLOCK), "-1.00");
    EXPECT_NE(String(SI_VENDOR_STRING), "");
}

// The measured clock against the kernel's figure for the time-stamp counter.
TEST_F(RealMachine, MeasuredClockAgreesWithTheKernel)
{
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    double kernelMhz = 0;
    while (std::getline(info, line))
        if (line.rfind("cpu MHz", 0) == 0) {
            // Only the first "cpu MHz" line is used; std::stod skips the whitespace after the
            // colon.
            kernelMhz = std::stod(line.substr(line.find(':') + 1));
            break;
        }
    // When no such line exists, kernelMhz stays 0 and the test is skipped.
    if (kernelMhz <= 0) GTEST_SKIP() << "the kernel gives no clock figure";
    const double measured = std::stod(String(SI_CLOCK));
    // A loaded shared machine can stretch a half-second window: agree within 10 %.
    EXPECT_NEAR(measured, kernelMhz, kernelMhz * 0.10);
}

}  // namespace
