// Why the BIOS dialog's fields are empty, said beneath them: no firmware folder, no
// strings in it, strings readable by root only (seen as another user), or some not
// reported; and the dialog grows to show the words whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "bios_dialog.h"
#include "model/bios_info.h"
#include "model/bios_info_status.h"
#include "resources/resource_ids.h"
#include "support/dump_text.h"
#include "support/fake_program_context.h"

namespace {

constexpr uid_t kOtherUser = 4242;  // owns none of the files

struct File {
    const char* name;
    unsigned mode;
};

TEST(InfoDialogsBiosReason, SaysWhyStringsAreMissing)
{
    struct Case {
        const char* name;
        bool folderExists;
        std::vector<File> files;
        uid_t uid;
        const char* reason;  // the folder as "<F>"
    };
    const std::vector<File> all = {
        {"bios_vendor", 0444},  {"bios_version", 0444}, {"bios_date", 0444},
        {"board_vendor", 0444}, {"board_name", 0444},   {"board_version", 0444},
        {"sys_vendor", 0444},   {"product_name", 0444},
    };
    std::vector<File> rootOnly = all;
    for (File& f : rootOnly) f.mode = 0400;
    std::vector<File> someRootOnly = all;
    someRootOnly[4].mode = 0400;  // board_name
    someRootOnly[7].mode = 0400;  // product_name
    // clang-format off
    const Case cases[] = {
        {"NoFolder",       false, {},           kOtherUser,
         "No SMBIOS tables: <F> is missing (virtual machine or container)."},
        {"EmptyFolder",    true,  {},           kOtherUser,
         "No SMBIOS strings in <F> (virtual machine or container)."},
        {"Everything",     true,  all,          kOtherUser, ""},
        {"RootOnly",       true,  rootOnly,     kOtherUser,
         "The SMBIOS strings in <F> are readable by root only."},
        {"RootReadsThem",  true,  rootOnly,     0,          ""},
        {"SomeRootOnly",   true,  someRootOnly, kOtherUser,
         "Readable by root only: board_name, product_name."},
        {"SomeMissing",    true,  {{"bios_vendor", 0444}, {"sys_vendor", 0400}}, kOtherUser,
         "Readable by root only: sys_vendor. Not reported by the firmware: bios_version, "
         "bios_date, board_vendor, board_name, board_version, product_name."},
        // A FIFO in place of a string is never read (reading it could wait forever).
        {"Fifo",           true,  {{"bios_vendor", 0444}}, kOtherUser,
         "Not plain files, not read: bios_date. Not reported by the firmware: bios_version, "
         "board_vendor, board_name, board_version, sys_vendor, product_name."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.filePath("dmi/id");
        if (c.folderExists) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        for (const File& f : c.files) {
            const QString path = folder + "/" + f.name;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("value\n");
            file.close();
            ASSERT_EQ(chmod(QFile::encodeName(path).constData(), f.mode), 0);
        }
        if (std::string(c.name) == "Fifo") {
            ASSERT_EQ(mkfifo(QFile::encodeName(folder + "/bios_date").constData(), 0644), 0);
        }
        EXPECT_EQ(BiosUnreadReason(folder.toStdString(), c.uid),
                  QString::fromUtf8(c.reason).replace("<F>", folder).toStdString());
    }
}

TEST(InfoDialogsBiosReason, DialogShowsTheWordsWhole)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("sys/class/dmi/id");
    BiosReader bios(folder.toStdString());
    EXPECT_FALSE(bios.ReadBios());
    FakeProgramContext main(DumpText().Vendor("GenuineIntel", 1).Leaf(1, 0x543, 0, 0, 0).str());
    CBiosInfoDialog dialog(main, bios);
    dialog.show();

    auto* label = dialog.findChild<QLabel*>("biosUnreadReason");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(),
              "No SMBIOS tables: " + folder + " is missing (virtual machine or container).");
    // Below the "Get WMI 1.5" row and inside the dialog, not cut.
    EXPECT_GE(label->geometry().top(), dialog.control(IDC_GET_WMI)->geometry().bottom());
    EXPECT_LE(label->geometry().bottom(), dialog.client()->height());
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    dialog.close();

    // Before any reading there is nothing to explain.
    BiosReader untried(folder.toStdString());
    CBiosInfoDialog quiet(main, untried);
    quiet.show();
    EXPECT_EQ(quiet.findChild<QLabel*>("biosUnreadReason"), nullptr);
    EXPECT_EQ(quiet.client()->size(), quiet.mapDialogRect(QRect(0, 0, 215, 190)).size());
    quiet.close();
}

}  // namespace
