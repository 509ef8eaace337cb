// An os-release file replaced by a FIFO must not hang the program (the report reads it):
// it is refused, said on standard error, and the next file is used.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "model/os_name.h"
#include "model/os_release.h"
#include "support/fault_files.h"
#include "support/temp_folder.h"

namespace {

TEST(OsReleaseFaults, FifoInPlaceOfTheFileIsSkippedWithoutWaiting)
{
    TempFolder folder("osrelease");
    ASSERT_TRUE(folder.ok());
    const std::string fifo = folder.Path("os-release");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string next = folder.Write("usr-lib-os-release", "NAME=\"Next OS\"\n");

    const ChildOutcome outcome = RunInChild([&] {
        const OsVersionRecord record =
            ReadLinuxVersion(OsSources{{fifo, next}, UnameValues{"6.1.0", "#1 SMP"}});
        return record.systemName == "Next OS";
    });
    EXPECT_FALSE(outcome.Hung()) << "reading the os-release FIFO waits for ever";
    EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
}

}  // namespace
