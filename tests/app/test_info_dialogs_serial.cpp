// The Intel Processor Serial Number dialog over replayed processors.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "resources/resource_ids.h"
#include "serial_dialog.h"
#include "support/dump_text.h"
#include "support/fake_program_context.h"

namespace {

constexpr int kEdit = IDC_SERIAL_NUMBER;

// A Pentium III (Coppermine) with the serial-number feature bit (leaf 1 EDX bit
// 18) and leaf 3; the second processor has another serial number.
std::string PentiumIIIDump(bool serialFeature = true)
{
    // The two EDX values differ only in 0x00040000, which is bit 18, so passing false clears the
    // feature bit and leaves the rest of leaf 1 the same.
    const uint32_t edx = serialFeature ? 0x0387FBFF : 0x0383FBFF;
    DumpText d;
    d.Cpu()
        .Vendor("GenuineIntel", 3)
        .Leaf(1, 0x00000686, 0x00000002, 0, edx)
        .Leaf(2, 0x03020101, 0, 0, 0x0C040882)
        .Leaf(3, 0, 0, 0x9ABCDEF0, 0x12345678);
    // Leaves 1 and 2 match the first processor and only leaf 3 differs, so showing the wrong
    // processor changes the serial text.
    d.Cpu()
        .Vendor("GenuineIntel", 3)
        .Leaf(1, 0x00000686, 0x00000002, 0, edx)
        .Leaf(2, 0x03020101, 0, 0, 0x0C040882)
        .Leaf(3, 0, 0, 0xAAF054D8, 0x0003E8AA);
    return d.str();
}

// Builds, shows and closes a fresh dialog on each call, so each result reflects the context's
// selection at that moment.
std::string ShownSerial(FakeProgramContext& main)
{
    CSerialNumberDialog dialog(main);
    dialog.show();
    std::string text = dialog.text(kEdit).toStdString();
    dialog.close();
    return text;
}

TEST(InfoDialogsSerial, PentiumIIIShowsTheEngineText)
{
    FakeProgramContext main(PentiumIIIDump());
    // The replay's integer 0x105A reads 1 here and 0 when the feature bit is cleared. Each 32-bit
    // value becomes two groups of four uppercase hex digits: EAX 0x00000686 gives 0000-0686, EDX
    // 0x12345678 gives 1234-5678, and ECX 0x9ABCDEF0 gives 9ABC-DEF0.
    ASSERT_EQ(main.replay().Integer(0x105A), 1);
    // Leaf 1 EAX, leaf 3 EDX, leaf 3 ECX, most significant first.
    EXPECT_EQ(ShownSerial(main), "0000-0686-1234-5678-9ABC-DEF0");
    // The dialog shows the same text that the replay returns for 0x100E.
    EXPECT_EQ(ShownSerial(main), main.replay().Text(0x100E));
}

TEST(InfoDialogsSerial, ShowsTheLastSelectedProcessor)
{
    FakeProgramContext main(PentiumIIIDump());
    // Processor 1 has EDX 0x0003E8AA and ECX 0xAAF054D8 in leaf 3, giving 0003-E8AA-AAF0-54D8.
    // Selecting 0 again brings back the first serial.
    main.replay().Select(1);
    EXPECT_EQ(ShownSerial(main), "0000-0686-0003-E8AA-AAF0-54D8");
    main.replay().Select(0);
    EXPECT_EQ(ShownSerial(main), "0000-0686-1234-5678-9ABC-DEF0");
}

TEST(InfoDialogsSerial, NoSerialNumberShowsNothing)
{
    FakeProgramContext main(PentiumIIIDump(false));
    EXPECT_EQ(main.replay().Integer(0x105A), 0);
    // Without the feature bit the field stays empty, even though leaf 3 still holds values.
    EXPECT_EQ(ShownSerial(main), "");
}

TEST(InfoDialogsSerial, RecordedCoppermine)
{
    QFile file(QStringLiteral(KESTRIX_SHARED_DUMPS_DIR "/intel-0683-p3-coppermine.txt"));
    // The recorded dump lives in a shared folder; when it cannot be opened, the test is skipped
    // rather than failed.
    if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "shared dumps not available";
    FakeProgramContext main(file.readAll().toStdString());
    EXPECT_EQ(ShownSerial(main), "0000-0683-0000-E4CA-6107-FB5A");
}

TEST(InfoDialogsSerial, OneReadOnlyCentredLine)
{
    FakeProgramContext main(PentiumIIIDump());
    CSerialNumberDialog dialog(main);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Intel Processor Serial Number"));
    // Sizes are in dialog units. A 187 by 26 client with a 173 by 12 edit at 7,7 leaves 7 units on
    // every side: 7 + 173 + 7 = 187 and 7 + 12 + 7 = 26.
    EXPECT_EQ(dialog.client()->size(), dialog.mapDialogRect(QRect(0, 0, 187, 26)).size());
    QLineEdit* edit = dialog.edit(kEdit);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->geometry(), dialog.mapDialogRect(QRect(7, 7, 173, 12)));
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(dialog.controlCount(), 1);

    // Typing changes nothing.
    edit->setFocus();
    // The edit is read-only, so the typed keys leave the serial text unchanged.
    QTest::keyClicks(edit, "XYZ");
    EXPECT_EQ(dialog.text(kEdit).toStdString(), "0000-0686-1234-5678-9ABC-DEF0");
    EXPECT_EQ(dialog.parentWidget(), main.mainWindow());
    dialog.close();
}

TEST(InfoDialogsSerial, EnterAndEscapeClose)
{
    FakeProgramContext main(PentiumIIIDump());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        CSerialNumberDialog dialog(main);
        dialog.show();
        QTest::keyClick(dialog.edit(kEdit), key);
        EXPECT_FALSE(dialog.isVisible());
        // Return accepts and Escape rejects, and both hide the dialog.
        EXPECT_EQ(dialog.result(), key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
    }
}

}  // namespace
