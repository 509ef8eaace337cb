// The BIOS Information dialog over SMBIOS folders: complete, partial and none.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <utility>
#include <vector>

#include "bios_dialog.h"
#include "model/bios_info.h"
#include "resources/resource_ids.h"
#include "support/dump_text.h"
#include "support/fake_program_context.h"

namespace {

// Builds the processor dump that every test hands to FakeProgramContext; the expected BIOS values
// below depend only on the folder contents, never on this dump.
std::string PentiumDump()
{
    return DumpText().Vendor("GenuineIntel", 1).Leaf(1, 0x00000543, 0, 0, 0x008001BF).str();
}

// One firmware string file: its name inside the dmi/id folder and the bytes written to it
// verbatim, trailing newline included.
struct File {
    const char* name;
    const char* content;
};

// The nine value boxes in the order of the groups, top to bottom.
constexpr int kValueIds[9] = {IDC_BIOS_VENDOR,   IDC_BIOS_CAPTION,  IDC_BIOS_VERSION,
                              IDC_BIOS_DATE,     IDC_BOARD_VENDOR,  IDC_BOARD_PRODUCT,
                              IDC_BOARD_VERSION, IDC_SYSTEM_VENDOR, IDC_SYSTEM_MODEL};

// One table row: shown[i] is checked against the box kValueIds[i], and an empty reason means no
// explanation is expected. For example, in "Complete" bios_version "1001\n" appears in both
// IDC_BIOS_CAPTION and IDC_BIOS_VERSION as " 1001", and bios_date "11/22/2003\n" appears as "
// 2003/11/22". So each value gains a leading space, loses its newline, and the date is reordered
// year first.
struct Case {
    const char* name;
    std::vector<File> files;  // written into a fresh folder
    bool folderExists;
    const char* shown[9];  // by kValueIds
    const char* reason;    // the words beneath the fields, the folder as "<F>"
};

// clang-format off
const Case kCases[] = {
    {"Complete",
     {{"bios_vendor", "American Megatrends Inc.\n"}, {"bios_version", "1001\n"},
      {"bios_date", "11/22/2003\n"}, {"board_vendor", "ASUSTeK Computer INC.\n"},
      {"board_name", "P4P800\n"}, {"board_version", "Rev 1.xx\n"},
      {"sys_vendor", "System manufacturer\n"}, {"product_name", "P4P800 Deluxe\n"}},
     true,
     {" American Megatrends Inc.", " 1001", " 1001", " 2003/11/22", " ASUSTeK Computer INC.",
      " P4P800", " Rev 1.xx", " System manufacturer", " P4P800 Deluxe"},
     ""},
    // Some strings missing: the reading still completes, the missing ones stay empty.
    {"Partial",
     {{"bios_vendor", "Award Software International, Inc.\n"}, {"bios_date", "01/01/1903\n"},
      {"product_name", "Kestrel\n"}},
     true,
     {" Award Software International, Inc.", "", "", " 2003/01/01", "", "", "", "", " Kestrel"},
     "Not reported by the firmware: bios_version, board_vendor, board_name, board_version, "
     "sys_vendor."},
    // A folder nothing can be read from counts as no management service.
    {"EmptyFolder", {}, true, {"", "", "", "", "", "", "", "", ""},
     "No SMBIOS strings in <F> (virtual machine or container)."},
    {"NoFolder",    {}, false, {"", "", "", "", "", "", "", "", ""},
     "No SMBIOS tables: <F> is missing (virtual machine or container)."},
};
// clang-format on

class BiosFolder {
public:
    // Lays out a fresh folder for one case. The path is always <temp>/dmi/id, so mkpath has to
    // create both levels, and a case with folderExists false still gets a path, one that names
    // nothing on disk.
    explicit BiosFolder(const Case& c)
    {
        path_ = dir_.filePath(QStringLiteral("dmi/id"));
        // Returning here leaves path_ pointing at a folder that was never made, which is what the
        // "NoFolder" reason text expects to see.
        if (!c.folderExists) return;
        EXPECT_TRUE(QDir().mkpath(path_));
        for (const File& f : c.files) {
            // Each QFile is destroyed at the end of its iteration, which closes and flushes it
            // before the reader looks at the folder.
            QFile file(path_ + QLatin1Char('/') + QLatin1String(f.name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(f.content);
        }
    }
    const QString& path() const { return path_; }

private:
    // Declared before path_, so it is built before path_ is derived from it. It deletes the folder
    // and every file in it when the BiosFolder goes away, so no case sees another case's files.
    QTemporaryDir dir_;
    QString path_;
};

// Records what QDesktopServices::openUrl is asked to open for "file" URLs.
class OpenedFiles {
public:
    // QDesktopServices calls the named member with the URL, and emitting anchorClicked(QUrl) on
    // the browser runs the lambda, which records that URL.
    OpenedFiles()
    {
        QObject::connect(&receiver_, &QTextBrowser::anchorClicked,
                         [this](const QUrl& url) { urls_.push_back(url); });
        // While this is registered, any openUrl call for a "file" URL comes here instead of going
        // to the desktop, so a test can prove nothing was opened.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &receiver_, "anchorClicked");
    }
    // Unregistered on destruction so the handler never refers to receiver_ after it is gone.
    ~OpenedFiles() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    const std::vector<QUrl>& urls() const { return urls_; }

private:
    QTextBrowser receiver_;
    std::vector<QUrl> urls_;
};

// For each case the reading happens before the dialog is built, and the dialog only displays the
// reader's state. All nine boxes, both WMI controls, the reason text and tried() are checked
// against the case.
TEST(InfoDialogsBios, FieldsAndHelpButtonFollowTheReading)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        BiosFolder folder(c);
        BiosReader bios(folder.path().toStdString());
        bios.ReadBios();
        FakeProgramContext main(PentiumDump());

        CBiosInfoDialog dialog(main, bios);
        dialog.show();
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(kValueIds[i]);
            EXPECT_EQ(dialog.text(kValueIds[i]).toStdString(), c.shown[i]);
        }
        // The Windows service's installer has no part here, read or not.
        EXPECT_FALSE(dialog.isControlEnabled(IDC_GET_WMI));
        EXPECT_FALSE(dialog.isControlEnabled(IDC_GET_WMI_NOTE));
        // The "<F>" placeholder becomes the real temporary path. For "Complete" the expected text
        // is empty, so any explanation at all fails the test.
        EXPECT_EQ(dialog.unreadReason(), QString::fromUtf8(c.reason).replace("<F>", folder.path()));
        // tried() reports that ReadBios ran, whatever its outcome; "NoFolder" and "EmptyFolder"
        // must pass this too.
        EXPECT_TRUE(bios.tried());
        dialog.close();
    }
}

// The reading fails on a missing folder, and a vendor file then appears. The dialog must still
// show the empty first state, so opening it does not read the folder again.
TEST(InfoDialogsBios, OpeningDoesNotReadAgain)
{
    // Read before the firmware strings appear: the dialog shows that first state.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("id"));
    BiosReader bios(folder.toStdString());
    // Fails because the folder does not exist yet; it is created only after this call.
    EXPECT_FALSE(bios.ReadBios());
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile vendor(folder + QStringLiteral("/bios_vendor"));
    ASSERT_TRUE(vendor.open(QIODevice::WriteOnly));
    vendor.write("Phoenix Technologies LTD\n");
    vendor.close();

    FakeProgramContext main(PentiumDump());
    CBiosInfoDialog dialog(main, bios);
    dialog.show();
    // A fresh reading would give " Phoenix Technologies LTD", so an empty QString proves the
    // earlier result was used.
    EXPECT_EQ(dialog.text(IDC_BIOS_VENDOR), QString());
    EXPECT_FALSE(bios.wmiDone());
    dialog.close();
}

// "Get WMI 1.5" installed a Windows service: disabled, and its tooltip says why.
TEST(InfoDialogsBios, GetWmiIsDisabledAndSaysWhy)
{
    QTemporaryDir dir;
    // The "missing" subfolder is never created, so the reading finds no tables.
    BiosReader bios(dir.filePath(QStringLiteral("missing")).toStdString());
    bios.ReadBios();
    FakeProgramContext main(PentiumDump());
    // Registered before the dialog exists so that any file URL the button might open is captured.
    OpenedFiles opened;
    CBiosInfoDialog dialog(main, bios);
    dialog.show();
    EXPECT_FALSE(dialog.isControlEnabled(IDC_GET_WMI));
    EXPECT_TRUE(dialog.control(IDC_GET_WMI)->toolTip().contains("WMI is a Windows service"));
    // The tooltip has to give the Linux source of the strings as well as the reason the Windows
    // service does not apply.
    EXPECT_TRUE(dialog.control(IDC_GET_WMI)->toolTip().contains("/sys/class/dmi/id"));
    EXPECT_EQ(dialog.control(IDC_GET_WMI_NOTE)->toolTip(), dialog.control(IDC_GET_WMI)->toolTip());
    // The button is disabled, so the click must open no URL and leave the dialog open.
    QTest::mouseClick(dialog.button(IDC_GET_WMI), Qt::LeftButton);
    EXPECT_TRUE(opened.urls().empty());
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
}

TEST(InfoDialogsBios, GetWmiDisabledAfterACompleteReading)
{
    QTemporaryDir dir;
    QFile vendor(dir.filePath(QStringLiteral("bios_vendor")));
    ASSERT_TRUE(vendor.open(QIODevice::WriteOnly));
    vendor.write("Phoenix Technologies LTD\n");
    vendor.close();
    // Reads the temporary folder itself, holding only bios_vendor, and the ASSERT requires that
    // reading to succeed.
    BiosReader bios(dir.path().toStdString());
    ASSERT_TRUE(bios.ReadBios());

    FakeProgramContext main(PentiumDump());
    OpenedFiles opened;
    CBiosInfoDialog dialog(main, bios);
    dialog.show();
    QTest::mouseClick(dialog.button(IDC_GET_WMI), Qt::LeftButton);
    EXPECT_TRUE(opened.urls().empty());
    // Even after a successful reading the click changes nothing; the vendor keeps its
    // leading-space form.
    EXPECT_EQ(dialog.text(IDC_BIOS_VENDOR).toStdString(), " Phoenix Technologies LTD");
    dialog.close();
}

// The expected geometry is given in dialog units and converted with mapDialogRect, so the check
// holds at any font size.
TEST(InfoDialogsBios, Template146Layout)
{
    struct Control {
        int id;
        const char* text;
        int x, y, w, h;
    };
    // Addressed controls and the group boxes, in dialog units.
    // clang-format off
    const Control controls[] = {
        {IDC_BIOS_VENDOR,    "",                              52,  16, 150,  12},
        {IDC_BIOS_CAPTION,   "",                              52,  29, 150,  12},
        {IDC_BIOS_VERSION,   "",                              52,  42, 150,  12},
        {IDC_BIOS_DATE,      "",                              52,  55, 150,  12},
        {IDC_BOARD_VENDOR,   "",                              52,  84, 150,  12},
        {IDC_BOARD_PRODUCT,  "",                              52,  97, 150,  12},
        {IDC_BOARD_VERSION,  "",                              52, 110, 150,  12},
        {IDC_SYSTEM_VENDOR,  "",                              52, 139, 150,  12},
        {IDC_SYSTEM_MODEL,   "",                              52, 152, 150,  12},
        {IDC_GET_WMI,        "Get WMI 1.5",                   7, 171,  58,  12},
        {IDC_GET_WMI_NOTE,   "<- Windows NT4/98/95 ONLY...",  69, 171, 139,  12},
    };
    // clang-format on
    QTemporaryDir dir;
    // ReadBios is never called here, so the dialog has no reason text and keeps the 215 by 190
    // template size.
    BiosReader bios(dir.filePath(QStringLiteral("missing")).toStdString());
    FakeProgramContext main(PentiumDump());
    CBiosInfoDialog dialog(main, bios);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("BIOS Information"));
    EXPECT_EQ(dialog.client()->size(), dialog.mapDialogRect(QRect(0, 0, 215, 190)).size());
    for (const Control& c : controls) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(dialog.control(c.id), nullptr);
        EXPECT_EQ(dialog.control(c.id)->geometry(),
                  dialog.mapDialogRect(QRect(c.x, c.y, c.w, c.h)));
        // The nine value boxes must be sunken labels aligned left and centred vertically; the two
        // WMI controls are checked by their caption instead.
        if (c.id != IDC_GET_WMI && c.id != IDC_GET_WMI_NOTE) {
            QLabel* value = dialog.label(c.id);
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->frameShadow(), QFrame::Sunken);
            EXPECT_EQ(value->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        } else {
            EXPECT_EQ(dialog.text(c.id).toStdString(), c.text);
        }
    }
    EXPECT_NE(dialog.button(IDC_GET_WMI), nullptr);
    dialog.close();
}

}  // namespace
