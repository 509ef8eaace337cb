// Faults a dump file can hand the reader: special files in its place, a file the user may
// not read, and a processor whose CPUID ranges claim billions of leaves. Each case runs
// in a fresh folder; calls that might hang run in a child process that a timer ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cpu_dump.h"
#include "platform/replay_port.h"
#include "support/dump_text.h"
#include "support/fake_clock.h"
#include "support/fault_files.h"
#include "support/temp_folder.h"

namespace {

class DumpFolder : public TempFolder {
public:
    DumpFolder() : TempFolder("kestrix-dump-faults") { EXPECT_TRUE(ok()); }
};

std::string Northwood()
{
    return DumpText()
        .Vendor("GenuineIntel", 2)
        .Leaf(1, 0x00000F29, 0x00020809, 0, 0xBFEBFBFF)
        .Leaf(2, 0x665B5001, 0, 0, 0x007B7040)
        .str();
}

// Loads `path` and reports whether it was refused with a message holding `message`.
bool RefusedWith(const std::string& path, const char* message)
{
    CpuDump dump;
    DumpError error;
    if (LoadCpuDump(path, &dump, &error)) return false;
    return error.file == path && error.message.find(message) != std::string::npos &&
           dump.processors.empty();
}

// ---------------------------------------------------------------------------------------
// Special files in the dump's place end in a message, never in a hang or an endless read.

struct SpecialFileCase {
    const char* name;
    const char* path;  // an absolute path, or a name made in the folder by `make`
    void (*make)(const std::string& path);
    const char* message;  // a piece of the message
};

void MakeLoop(const std::string& path)
{
    ::symlink(path.c_str(), path.c_str());
}

void MakeDanglingLink(const std::string& path)
{
    ::symlink("/nonexistent/kestrix/dump.txt", path.c_str());
}

void MakeLinkToDump(const std::string& path)
{
    std::ofstream(path + ".real", std::ios::binary) << Northwood();
    ::symlink((path + ".real").c_str(), path.c_str());
}

// clang-format off
const SpecialFileCase kSpecialFiles[] = {
    {"NullDevice",      "/dev/null", nullptr,          "not a regular file"},
    {"EndlessZeros",    "/dev/zero", nullptr,          "not a regular file"},
    {"LinkLoop",        "loop.txt",  MakeLoop,         "cannot open"},
    {"DanglingLink",    "gone.txt",  MakeDanglingLink, "cannot open"},
};
// clang-format on

TEST(CpuDumpFaults, SpecialFilesEndInAMessage)
{
    for (const SpecialFileCase& c : kSpecialFiles) {
        SCOPED_TRACE(c.name);
        DumpFolder folder;
        std::string path = c.path;
        if (c.make) {
            path = folder.Path(c.path);
            c.make(path);
        }
        const ChildOutcome outcome =
            RunInChild([path, message = c.message] { return RefusedWith(path, message); });
        EXPECT_FALSE(outcome.Hung());
        EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
    }
}

TEST(CpuDumpFaults, LinkToADumpIsRead)
{
    DumpFolder folder;
    const std::string path = folder.Path("link.txt");
    MakeLinkToDump(path);
    CpuDump dump;
    DumpError error;
    ASSERT_TRUE(LoadCpuDump(path, &dump, &error)) << error.Text();
    EXPECT_EQ(dump.path, path);
    ASSERT_EQ(dump.processors.size(), 1u);
}

// A FIFO has no end a reader can wait for: opening it for reading waits for a writer that
// never comes. It must be refused at once, as a folder is.
TEST(CpuDumpFaults, FifoIsRefusedWithoutWaiting)
{
    DumpFolder folder;
    const std::string fifo = folder.Path("dump.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const ChildOutcome outcome = RunInChild([fifo] {
        CpuDump dump;
        DumpError error;
        return !LoadCpuDump(fifo, &dump, &error) && error.file == fifo && !error.message.empty();
    });
    EXPECT_FALSE(outcome.Hung()) << "loading a FIFO waits for ever";
    EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
}

TEST(CpuDumpFaults, FileTheUserMayNotReadIsNamedInTheMessage)
{
    DumpFolder folder;
    const std::string path = folder.Write("secret.txt", Northwood());
    ::chmod(path.c_str(), 0000);
    const ChildOutcome outcome = RunInChild(
        [path] { return RefusedWith(path, "cannot open the file: "); }, ChildLimits{20, 0, true});
    ::chmod(path.c_str(), 0644);
    ASSERT_TRUE(outcome.started);
    if (outcome.code == 125) GTEST_SKIP() << "cannot change to an unprivileged account";
    EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
}

// ---------------------------------------------------------------------------------------
// A processor whose leaf 0 claims 0x7FFFFFFF standard leaves and whose leaf 0x80000000
// claims every leaf up to 0xFFFFFFFF: the dump holds only the leaves it lists, and the
// report's own dump of such a processor (256 leaves per range) reads back.

std::string AbsurdRanges()
{
    return DumpText()
        .Vendor("GenuineIntel", 0x7FFFFFFF)
        .Leaf(1, 0x000006A0, 0, 0, 0x0383FBFF)
        .Leaf(0x80000000, 0xFFFFFFFF, 0, 0, 0)
        .str();
}

TEST(CpuDumpFaults, AbsurdMaximumLeavesAreOnlyWhatTheDumpLists)
{
    CpuDump dump;
    DumpError error;
    ASSERT_TRUE(ParseCpuDump(AbsurdRanges(), "absurd", &dump, &error)) << error.Text();
    ASSERT_EQ(dump.processors.size(), 1u);
    EXPECT_EQ(dump.processors[0].leaves.size(), 3u);

    FakeClock clock;
    ReplayProcessorPort port(std::move(dump), clock);
    EXPECT_EQ(port.Cpuid(0, 0).eax, 0x7FFFFFFFu);
    EXPECT_EQ(port.Cpuid(0x80000000, 0).eax, 0xFFFFFFFFu);
    // Leaves the maximums promise but the dump lacks read as zeros.
    for (uint32_t leaf : {2u, 0x7FFFFFFEu, 0x7FFFFFFFu, 0x80000001u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(leaf);
        EXPECT_EQ(port.Cpuid(leaf, 0), CpuidRegs{});
    }
}

// The CPUID section of our report for such a processor: 256 leaves of each range.
std::string ReportOfAbsurdRanges()
{
    std::string text =
        "       CPUID    : EAX      EBX      ECX      EDX\r\n"
        "       ----------------------------------------------\r\n";
    char line[80];
    for (uint32_t base : {0u, 0x80000000u}) {
        for (uint32_t i = 0; i < 256; ++i) {
            const uint32_t leaf = base + i;
            const uint32_t eax = i == 0 ? (base ? 0xFFFFFFFFu : 0x7FFFFFFFu) : leaf;
            std::snprintf(line, sizeof line, "       %08X : %08X %08X %08X %08X\r\n", leaf, eax, i,
                          0u, 0u);
            text += line;
        }
    }
    return text + "       QPF      : 1000.000000 MHz\r\n";
}

TEST(CpuDumpFaults, ReportOfAbsurdRangesReadsBackLeafForLeaf)
{
    CpuDump dump;
    DumpError error;
    ASSERT_TRUE(ParseCpuDump(ReportOfAbsurdRanges(), "report", &dump, &error)) << error.Text();
    ASSERT_EQ(dump.processors.size(), 1u);
    const DumpProcessor& p = dump.processors[0];
    EXPECT_EQ(p.leaves.size(), 512u);
    ASSERT_NE(p.Find(0, 0), nullptr);
    EXPECT_EQ(p.Find(0, 0)->eax, 0x7FFFFFFFu);
    ASSERT_NE(p.Find(0xFF, 0), nullptr);
    EXPECT_EQ(p.Find(0xFF, 0)->ebx, 0xFFu);
    EXPECT_EQ(p.Find(0x100, 0), nullptr);
    ASSERT_NE(p.Find(0x800000FF, 0), nullptr);
    EXPECT_EQ(p.Find(0x80000100, 0), nullptr);
}

}  // namespace
