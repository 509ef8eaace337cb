// Processor sets of any size: the kernel's list format, the set itself with numbers far
// past 64, and the real port pinning by those sets and reading its online processors.
#include <pthread.h>
#include <sched.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cpu_set.h"
#include "platform/processor_port.h"
#include "platform/real_port.h"
#include "support/temp_folder.h"

namespace {

struct ListCase {
    const char* text;
    bool ok;
    std::vector<int> members;
};

// clang-format off
const ListCase kListCases[] = {
    {"0\n",                 true,  {0}},
    {"0-3\n",               true,  {0, 1, 2, 3}},
    {"0-1,5,64-65,255\n",   true,  {0, 1, 5, 64, 65, 255}},
    {"4095",                true,  {4095}},
    {"",                    true,  {}},
    {"\n",                  true,  {}},
    {"3-1",                 false, {}},   // backwards
    {"0-",                  false, {}},
    {"-1",                  false, {}},
    {"0,,1",                false, {}},
    {"0,",                  false, {}},
    {"1 2",                 false, {}},
    {"x",                   false, {}},
    {"65536",               false, {}},   // past the limit: no set of gigabytes
    {"0-99999999",          false, {}},
};
// clang-format on

TEST(CpuSet, KernelListFormat)
{
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.text);
        CpuSet set = CpuSet::Of(7);
        EXPECT_EQ(ParseCpuList(c.text, &set), c.ok);
        EXPECT_EQ(set.Members(), c.members);
    }
}

TEST(CpuSet, NumbersFarPast64)
{
    CpuSet set;
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(set.First(), -1);
    EXPECT_EQ(set.Last(), -1);
    for (int cpu : {200, 63, 64, 4095, 127}) EXPECT_TRUE(set.Add(cpu));
    EXPECT_FALSE(set.Add(-1));
    EXPECT_FALSE(set.Add(CpuSet::kLimit));
    EXPECT_EQ(set.Members(), (std::vector<int>{63, 64, 127, 200, 4095}));
    EXPECT_EQ(set.Count(), 5);
    EXPECT_EQ(set.First(), 63);
    EXPECT_EQ(set.Last(), 4095);
    EXPECT_TRUE(set.Contains(200));
    EXPECT_FALSE(set.Contains(201));
    EXPECT_FALSE(set.Contains(100000));
    EXPECT_FALSE(set.Contains(-5));

    set.Remove(4095);
    EXPECT_EQ(set.Last(), 200);
    EXPECT_EQ(set.words().size(), 4u);  // no zero words left at the end
    CpuSet same;
    for (int cpu : {63, 64, 127, 200}) same.Add(cpu);
    EXPECT_EQ(set, same);
    EXPECT_EQ(CpuSet::FirstN(130).Count(), 130);
    EXPECT_EQ(CpuSet::FirstN(130).Last(), 129);
    EXPECT_TRUE(CpuSet::Of(-1).empty());
}

// The processors the calling thread may run on, as the kernel says.
std::vector<int> ThreadProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (pthread_getaffinity_np(pthread_self(), sizeof set, &set) != 0) return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

TEST(RealPortAffinity, PinsByNumberAndGivesTheThreadItsProcessorsBack)
{
    RealProcessorPort port;
    const std::vector<int> before = ThreadProcessors();
    ASSERT_FALSE(before.empty());
    const int last = before.back();
    {
        // A set whose words reach far past 64 and past the 1024 of cpu_set_t: the
        // kernel pins to the members it has.
        CpuSet wide = CpuSet::Of(last);
        wide.Add(4000);
        SavedAffinity saved;
        ASSERT_TRUE(port.SetThreadAffinity(wide, &saved));
        EXPECT_TRUE(saved.valid);
        EXPECT_EQ(saved.processors.Members(), before);
        EXPECT_EQ(ThreadProcessors(), std::vector<int>{last});
        EXPECT_EQ(sched_getcpu(), last);
        port.RestoreThreadAffinity(saved);
    }
    EXPECT_EQ(ThreadProcessors(), before);

    // Processors the machine does not have: nothing pinned, the thread stays.
    for (const CpuSet& nowhere : {CpuSet(), CpuSet::Of(CpuSet::kLimit - 1), CpuSet::Of(4000)}) {
        SavedAffinity saved;
        saved.valid = true;
        EXPECT_FALSE(port.SetThreadAffinity(nowhere, &saved));
        EXPECT_FALSE(saved.valid);
        EXPECT_EQ(ThreadProcessors(), before);
    }
}

TEST(RealPortAffinity, EveryProcessorPastSixtyThreeIsReachable)
{
    RealProcessorPort port;
    std::vector<int> high;
    for (int cpu : port.OnlineProcessors().Members())
        if (cpu > 63) high.push_back(cpu);
    if (high.empty()) GTEST_SKIP() << "this machine has no online processor past 63";
    const std::vector<int> before = ThreadProcessors();
    int reached = 0;
    for (int cpu : high) {
        SCOPED_TRACE(cpu);
        AffinityGuard pinned(port, cpu);
        if (!pinned.pinned()) continue;  // outside this process's cpuset
        ++reached;
        EXPECT_EQ(sched_getcpu(), cpu);
    }
    EXPECT_EQ(ThreadProcessors(), before);
    if (reached == 0) GTEST_SKIP() << "no processor past 63 is in this process's cpuset";
}

TEST(RealPortAffinity, OnlineAndPresentProcessorsFromTheKernelsLists)
{
    TempFolder sys;
    ASSERT_TRUE(sys.ok());
    sys.Write("present", "0-71\n");
    sys.Write("online", "0-3,5-69\n");
    RealProcessorPort port(sys.path());
    EXPECT_EQ(port.PresentProcessors(), CpuSet::FirstN(72));
    CpuSet online = CpuSet::FirstN(70);
    online.Remove(4);
    EXPECT_EQ(port.OnlineProcessors(), online);

    // Lists that cannot be read: the online count the system reports, all present.
    TempFolder empty;
    ASSERT_TRUE(empty.ok());
    empty.Write("online", "garbage");
    RealProcessorPort fallback(empty.path());
    EXPECT_EQ(fallback.OnlineProcessors(), CpuSet::FirstN(fallback.ProcessorCount()));
    EXPECT_EQ(fallback.PresentProcessors(), fallback.OnlineProcessors());
}

TEST(RealPortAffinity, ThisMachinesListsHoldTheProcessorThreadsRunOn)
{
    RealProcessorPort port;
    const CpuSet online = port.OnlineProcessors();
    EXPECT_EQ(online.Count(), port.ProcessorCount());
    for (int cpu : ThreadProcessors()) EXPECT_TRUE(online.Contains(cpu)) << cpu;
    for (int cpu : online.Members()) EXPECT_TRUE(port.PresentProcessors().Contains(cpu)) << cpu;
}

}  // namespace
