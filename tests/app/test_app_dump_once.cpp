// A replayed dump is read once per run: the program reads and checks it at start,
// shows why when it cannot be read, and hands the engine library the very content it
// read, so a file that changes (still being written) or goes away afterwards changes
// nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "main_app.h"
#include "main_dialog.h"
#include "model/engine_binding.h"
#include "platform/cpu_dump.h"
#include "support/program_rig.h"
#include "ui/message_box.h"

namespace {

void WriteText(const QString& path, const std::string& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

std::string EngineString(SysInfo& engine, uint32_t id)
{
    char buffer[256] = {};
    engine.GetString(id, buffer);
    return buffer;
}

class DumpOnce : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("machine.txt");
        ui::clearShownMessages();
    }
    void TearDown() override
    {
        qunsetenv(kCpuDumpEnv);
        ui::clearShownMessages();
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(DumpOnce, EngineReplaysWhatTheProgramReadThoughTheFileChangedSince)
{
    WriteText(path_, rig::Northwood());
    const std::shared_ptr<const CpuDump> dump = ReadRunDump(path_.toStdString(), false);
    ASSERT_NE(dump, nullptr);
    // The file is rewritten (or half written) after the program read it.
    WriteText(path_, "CPU 0:\n   0x00000000 0x00: eax=0x0000");
    qputenv(kCpuDumpEnv, QFile::encodeName(path_));

    EngineBinding binding;
    ASSERT_TRUE(binding.Load(KESTRIX_BIN_DIR, dump.get()));
    ASSERT_NE(binding.engine(), nullptr);
    int unused = 0;
    binding.engine()->GetInteger(SI_SELECT_CPU, &unused);
    EXPECT_EQ(EngineString(*binding.engine(), SI_FULL_NAME), "Pentium 4 HT (Northwood)");
    EXPECT_EQ(EngineString(*binding.engine(), SI_SIGNATURE_TEXT), "F29");
    // The variable names the user's file again for everything else of the run.
    EXPECT_EQ(qgetenv(kCpuDumpEnv), QFile::encodeName(path_));
    binding.Unload();

    // Without the content handed over, the engine reads the file as it is now.
    EngineBinding reread;
    EXPECT_FALSE(reread.Load(KESTRIX_BIN_DIR));
    EXPECT_EQ(reread.failure(), EngineBinding::Failure::Engine);
}

TEST_F(DumpOnce, WindowReportsTheDumpItReadAtStart)
{
    WriteText(path_, rig::AthlonXp());
    const std::shared_ptr<const CpuDump> dump = ReadRunDump(path_.toStdString(), false);
    ASSERT_NE(dump, nullptr);
    QFile::remove(path_);  // gone before the window binds the engine
    qputenv(kCpuDumpEnv, QFile::encodeName(path_));

    AppRig machine(rig::Northwood());  // only for its folder and fixed seams
    qputenv(kCpuDumpEnv, QFile::encodeName(path_));
    MainDialogSetup setup = machine.Setup();
    setup.engine = nullptr;  // the built library, bound as the program binds it
    setup.port = nullptr;
    setup.programDir = QStringLiteral(KESTRIX_BIN_DIR);
    setup.dump = dump;
    CMainDialog window(std::move(setup));
    window.initDialog();
    ASSERT_FALSE(window.engineMissing());
    EXPECT_FALSE(window.dumpRefused());
    EXPECT_TRUE(ui::shownMessages().empty());
    const QByteArray report = window.ReportText();
    EXPECT_TRUE(report.contains("       CPU Name : AMD Athlon XP (Barton)\n"))
        << report.constData();
    // The CPUID section comes from the same content as the engine's answers.
    EXPECT_TRUE(report.contains("       00000001 : 000006A0 ")) << report.constData();
}

TEST_F(DumpOnce, UnreadableDumpIsShownInABoxOnlyWhenAWindowWouldOpen)
{
    WriteText(path_, "CPU 0:\n   this is no leaf\n");
    const std::string expected = path_.toStdString() + ":2: ";

    EXPECT_EQ(ReadRunDump(path_.toStdString(), false), nullptr);
    EXPECT_TRUE(ui::shownMessages().empty());  // a batch run only prints it

    EXPECT_EQ(ReadRunDump(path_.toStdString(), true), nullptr);
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    const ui::Message& box = ui::shownMessages()[0];
    EXPECT_TRUE(box.text.toStdString().starts_with(expected)) << box.text.toStdString();
    EXPECT_EQ(box.caption, "Kestrix");
    EXPECT_EQ(box.icon, ui::MessageIcon::Error);

    ui::clearShownMessages();
    const std::string missing = dir_.filePath("absent.txt").toStdString();
    EXPECT_EQ(ReadRunDump(missing, true), nullptr);
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_TRUE(ui::shownMessages()[0].text.toStdString().starts_with(missing + ": "));
}

}  // namespace
