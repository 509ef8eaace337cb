// A firmware string file replaced by a FIFO must not hang the program (the report reads
// the BIOS): that file is refused and the others are read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "model/bios_info.h"
#include "support/fault_files.h"

namespace {

TEST(ReportBiosFaults, FifoInPlaceOfAFirmwareFileIsSkippedWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("bios_vendor")).constData(), 0600), 0);
    QFile version(dir.filePath("bios_version"));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("1.2.3\n");
    version.close();

    const std::string folder = dir.path().toStdString();
    const ChildOutcome outcome = RunInChild([folder] {
        BiosReader reader(folder);
        reader.ReadBios();
        return reader.texts().biosVendor.empty() && reader.texts().biosVersion == " 1.2.3";
    });
    EXPECT_FALSE(outcome.Hung()) << "reading a firmware FIFO waits for ever";
    EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
}

}  // namespace
