// Faults around pictures: a disk that fills up while the window's picture is saved, a
// device where the picture goes, and special or endless files named as the background
// picture. Each case runs in a fresh folder; loads that might hang or exhaust memory run
// in a child process that a timer and a memory limit end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include "display/background.h"
#include "display/capture.h"
#include "display/customize_choosers.h"
#include "display/image_buffer.h"
#include "resources/dialog_102.h"
#include "resources/resource_ids.h"
#include "support/fault_files.h"
#include "test_display_support.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

class PictureFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        SetFileChooserHook([this](const FileRequest&) { return nextFile_; });
        ui::setMessageHook([](const ui::Message&) { return ui::kIdOk; });
        ui::clearShownMessages();
        window_.show();
        window_.setText(IDC_CPU_NAME, "Intel Pentium");
    }
    void TearDown() override
    {
        SetFileChooserHook({});
        ui::setMessageHook({});
        ui::clearShownMessages();
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }
    QStringList Entries() const
    {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // Saves with `mode` into the folder (the chooser answers `chosen`).
    bool Save(int mode, const QString& chosen)
    {
        nextFile_ = chosen;
        return SaveImage(&window_, mode, dir_.path());
    }
    void ExpectOneNotSavedMessageNaming(const QString& path)
    {
        ASSERT_EQ(ui::shownMessages().size(), 1u);
        const ui::Message& message = ui::shownMessages().front();
        EXPECT_TRUE(message.text.startsWith("The picture could not be saved."))
            << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(path)) << message.text.toStdString();
    }

    QTemporaryDir dir_;
    ui::Dialog window_{kDialog102};
    QString nextFile_;
};

// ---------------------------------------------------------------------------------------
// A full disk: the picture cannot be written whole, so the old file stays byte for byte,
// nothing half-written is left, and the user is told.

struct FullDiskCase {
    const char* name;
    int mode;
    const char* file;  // the file written
    bool oldFile;      // an earlier picture is there
};

// clang-format off
const FullDiskCase kFullDiskCases[] = {
    {"QuickSaveOverAnOldPicture", kSaveImageQuick,  "temp.png", true },
    {"QuickSaveFirstPicture",     kSaveImageQuick,  "temp.png", false},
    {"SaveImagePng",              kSaveImageChoose, "shot.png", true },
    {"SaveImageBmp",              kSaveImageChoose, "shot.bmp", true },
    {"SaveImageNewBmp",           kSaveImageChoose, "new.bmp",  false},
};
// clang-format on

TEST_F(PictureFaults, FullDiskLeavesTheOldPictureAndSaysSo)
{
    for (const FullDiskCase& c : kFullDiskCases) {
        SCOPED_TRACE(c.name);
        ui::clearShownMessages();
        const QString path = Path(c.file);
        QFile::remove(path);
        // An earlier picture of the window as it was saved before.
        if (c.oldFile) {
            ASSERT_TRUE(Save(kSaveImageChoose, path));
        }
        const QByteArray before = ReadBytes(path);
        const QStringList entries = Entries();
        window_.setText(IDC_CPU_NAME, "Another processor");

        bool saved = true;
        {
            FileSizeLimit full(before.isEmpty() ? 0 : before.size() / 4);
            ASSERT_TRUE(full.active());
            saved = Save(c.mode, path);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(QFileInfo::exists(path), c.oldFile);
        EXPECT_EQ(Entries(), entries);
        ExpectOneNotSavedMessageNaming(path);
        window_.setText(IDC_CPU_NAME, "Intel Pentium");
    }
}

// A picture small enough to stay in the file's write buffer until it is committed: the
// write that fails then is the last one, inside commit, which Qt 6.4's QSaveFile does
// not report; the short file replaces the old one and success is claimed. Flushing
// before the commit (and failing when the flush does) keeps the old picture.
TEST(SmallPictureFaults, FullDiskDuringTheLastWriteLeavesTheOldPicture)
{
    QTemporaryDir dir;
    ui::setMessageHook([](const ui::Message&) { return ui::kIdOk; });
    ui::clearShownMessages();
    QWidget tiny;
    tiny.resize(8, 8);
    tiny.show();
    for (const char* name : {"tiny.png", "tiny.bmp"}) {
        SCOPED_TRACE(name);
        ui::clearShownMessages();
        QString path = dir.filePath(name);
        ASSERT_TRUE(WriteBytes(path, QByteArray("an older picture")));
        SetFileChooserHook([path](const FileRequest&) { return path; });
        bool saved = true;
        {
            FileSizeLimit full(16);
            ASSERT_TRUE(full.active());
            saved = SaveImage(&tiny, kSaveImageChoose, dir.path());
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(ReadBytes(path), QByteArray("an older picture"));
        EXPECT_EQ(ui::shownMessages().size(), 1u);
    }
    SetFileChooserHook({});
    ui::setMessageHook({});
    ui::clearShownMessages();
}

// ---------------------------------------------------------------------------------------
// A device where the picture goes (a private copy of /dev/full, which takes no byte): the
// save fails and says so, and the device stays a device. Today the picture is written to
// a temporary file that then replaces the device node, and success is claimed; run as
// root with temp.png linked to the system's /dev/full, that would replace /dev/full.

TEST_F(PictureFaults, DeviceWhereThePictureGoesIsNotReplaced)
{
    struct Case {
        const char* name;
        int mode;
        const char* device;  // the device node's name
        const char* target;  // the name saved to (a link to the device, or the device)
    };
    const Case cases[] = {
        {"QuickSaveThroughLink", kSaveImageQuick, "full", "temp.png"},
        {"ChosenPngDevice", kSaveImageChoose, "shot.png", "shot.png"},
        {"ChosenBmpThroughLink", kSaveImageChoose, "full.bmp", "link.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::clearShownMessages();
        const std::string device = Native(Path(c.device));
        if (!MakeFullDevice(device)) GTEST_SKIP() << "this process may not make device nodes";
        if (std::string(c.device) != c.target) {
            ASSERT_EQ(::symlink(c.device, Native(Path(c.target)).c_str()), 0);
        }
        EXPECT_FALSE(Save(c.mode, Path(c.target)));
        EXPECT_TRUE(IsCharacterDevice(device));
        ASSERT_EQ(ui::shownMessages().size(), 1u);
        EXPECT_TRUE(ui::shownMessages().front().text.startsWith("The picture could not be saved."));
    }
}

// ---------------------------------------------------------------------------------------
// Background pictures that are no picture files at all: the load ends at once with no
// background, whatever the file would give if it were read to its end.

// Applies `path` as the background in a child process; true when it ends with none.
ChildOutcome ApplyInChild(const QString& path, rlim_t memoryHeadroom = 0)
{
    return RunInChild(
        [path] {
            CBackground background;
            return !background.Apply(path, 0) && !background.active();
        },
        ChildLimits{20, memoryHeadroom, false});
}

TEST(BackgroundFaults, DeviceAndLinkLoopGiveNoBackground)
{
    QTemporaryDir dir;
    const QString loop = dir.filePath("loop.png");
    ASSERT_EQ(::symlink(Native(loop).c_str(), Native(loop).c_str()), 0);
    for (const QString& path : {QString("/dev/null"), loop}) {
        SCOPED_TRACE(path.toStdString());
        const ChildOutcome outcome = ApplyInChild(path);
        EXPECT_FALSE(outcome.Hung());
        EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
    }
}

// Opening a FIFO for reading waits for a writer: the program would hang at start-up on a
// settings file naming one. A file that is not a regular file is no picture.
TEST(BackgroundFaults, FifoGivesNoBackgroundWithoutWaiting)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("picture.bmp");
    ASSERT_EQ(::mkfifo(Native(fifo).c_str(), 0600), 0);
    const ChildOutcome outcome = ApplyInChild(fifo);
    EXPECT_FALSE(outcome.Hung()) << "the picture loader waits for ever on a FIFO";
    EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
}

// Files larger than any picture the loaders accept (16384 x 16384 x 4 bytes and
// headers) are refused by their size, before anything is read: today the BMP loader and
// the other-format loader read the whole file into memory first, so an endless device
// or a huge file runs the program out of memory.
TEST(BackgroundFaults, EndlessOrHugeFilesAreRefusedUnread)
{
    if (kAddressSanitizer) GTEST_SKIP() << "no memory limit under AddressSanitizer";
    QTemporaryDir dir;
    const QString huge = dir.filePath("huge.bmp");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write("BM", 2) == 2);
        // Sparse: no disk space is taken.
        ASSERT_TRUE(file.resize(qint64(3) << 30));
    }
    for (const QString& path : {QString("/dev/zero"), huge}) {
        SCOPED_TRACE(path.toStdString());
        // Room for the largest picture the loaders accept, not for the file.
        const ChildOutcome outcome = ApplyInChild(path, rlim_t(1536) << 20);
        EXPECT_FALSE(outcome.Hung());
        EXPECT_TRUE(outcome.Passed()) << "exit " << outcome.code << ", signal " << outcome.signal;
    }
}

}  // namespace
