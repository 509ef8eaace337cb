// The one reader every file the program relies on goes through: it never waits on a
// FIFO, refuses what is not a regular file, stops at a size limit, and gives up on a
// file that has nothing to give (as /proc/kmsg, which looks regular and blocks on read)
// when its time limit has passed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cpu_dump.h"
#include "platform/file_read.h"
#include "support/fault_files.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A folder for the files each case reads.
class ReadFolder : public TempFolder {
public:
    ReadFolder() : TempFolder("bounded-read") {}
};

TEST(BoundedRead, RegularFilesAreReadWholeAndOthersRefused)
{
    ReadFolder folder;
    const std::string text = folder.Write("text.txt", "abc\ndef\n");
    const std::string big = folder.Write("big.txt", std::string(100, 'x'));
    const std::string fifo = folder.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder.Path("folder"));

    struct Case {
        const char* what;
        std::string path;
        FileReadStatus status;
        const char* reason;
    };
    const Case cases[] = {
        {"regular file", text, FileReadStatus::Ok, ""},
        {"longer than the limit", big, FileReadStatus::TooLarge, "larger than 64 bytes"},
        {"FIFO without a writer", fifo, FileReadStatus::NotRegular, "not a regular file"},
        {"folder", folder.Path("folder"), FileReadStatus::NotRegular, "not a regular file"},
        {"device", "/dev/zero", FileReadStatus::NotRegular, "not a regular file"},
        {"missing", folder.Path("gone"), FileReadStatus::Missing, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChildOutcome outcome = RunInChild([&c] {
            std::string read = "left over";
            FileReadLimits limits;
            limits.maxBytes = 64;
            const FileReadResult r = ReadFileBounded(c.path, &read, limits);
            const bool contentRight =
                c.status == FileReadStatus::Ok ? read == "abc\ndef\n" : read.empty();
            return r.status == c.status && r.Reason() == c.reason && contentRight;
        });
        EXPECT_FALSE(outcome.Hung()) << "the read waits for ever";
        EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
    }
}

// The dump reader takes a file block by block as it is read: the blocks make the whole
// file, a large one comes in several, and a refused file gives none.
TEST(BoundedRead, BlocksMakeTheWholeFile)
{
    ReadFolder folder;
    std::string large;
    for (int i = 0; large.size() < 100000; ++i) large += "line " + std::to_string(i) + "\n";
    const std::string path = folder.Write("large.txt", large);
    const std::string fifo = folder.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FileReadLimits limits;
    limits.maxBytes = 1 << 20;

    std::string joined;
    int blocks = 0;
    const auto take = [&](std::string_view block) {
        joined.append(block);
        ++blocks;
    };
    EXPECT_TRUE(ReadFileInBlocks(path, limits, take).ok());
    EXPECT_EQ(joined, large);
    EXPECT_GT(blocks, 1);

    joined.clear();
    blocks = 0;
    const ChildOutcome outcome = RunInChild([&] {
        return ReadFileInBlocks(fifo, limits, take).status == FileReadStatus::NotRegular &&
               blocks == 0;
    });
    EXPECT_FALSE(outcome.Hung());
    EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
    limits.maxBytes = 1000;
    const FileReadResult tooLarge = ReadFileInBlocks(path, limits, take);
    EXPECT_EQ(tooLarge.status, FileReadStatus::TooLarge);
    EXPECT_EQ(blocks, 0);
}

// The limit is on the file, not on the caller: a reader that spends longer on the blocks
// than the limit (a large dump parsed on a busy machine) still gets the whole file.
TEST(BoundedRead, TimeSpentOnTheBlocksDoesNotCountAgainstTheLimit)
{
    ReadFolder folder;
    const std::string text(40000, 'x');
    const std::string path = folder.Write("slow.txt", text);
    FileReadLimits limits;
    limits.timeoutMs = 100;
    std::string joined;
    const auto take = [&joined](std::string_view block) {
        joined.append(block);
        ::usleep(80 * 1000);
    };
    const FileReadResult r = ReadFileInBlocks(path, limits, take);
    EXPECT_TRUE(r.ok()) << r.Reason();
    EXPECT_EQ(joined, text);
}

// /proc/kmsg looks like a regular file and has nothing to read until the kernel logs;
// a pipe whose writer stays silent stands in for it here (reading /proc/kmsg would take
// the system's log messages away). The reader waits no longer than its limit.
TEST(BoundedRead, FileWithNothingToGiveIsRefusedAtItsTimeLimit)
{
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
    ASSERT_EQ(::write(fds[1], "partial", 7), 7);
    const ChildOutcome outcome = RunInChild([&fds] {
        std::string read;
        FileReadLimits limits;
        limits.timeoutMs = 100;
        const FileReadResult r = ReadDescriptorBounded(fds[0], &read, limits);
        return r.status == FileReadStatus::NoAnswer && read.empty() &&
               r.Reason() == "no answer within 1 second";
    });
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_FALSE(outcome.Hung()) << "the read waits for ever on a file that does not answer";
    EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
}

// Dumps are read through it: the dump loader names the file and the reason.
TEST(BoundedRead, DumpLoaderSaysWhyItRefusesAFile)
{
    ReadFolder folder;
    const std::string fifo = folder.Path("dump.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const ChildOutcome outcome = RunInChild([fifo] {
        CpuDump dump;
        DumpError error;
        return !LoadCpuDump(fifo, &dump, &error) && error.Text().find(fifo) != std::string::npos &&
               error.Text().find("not a regular file") != std::string::npos;
    });
    EXPECT_FALSE(outcome.Hung());
    EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
}

}  // namespace
