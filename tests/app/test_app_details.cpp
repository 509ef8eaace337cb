// The Details dialog opened from the main window's menu, and `Kestrix --details` and
// `--json` run as processes over a replayed dump and over this machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <string>

#include "details_dialog.h"
#include "main_dialog.h"
#include "model/empty_reason.h"
#include "resources/resource_ids.h"
#include "support/program_process.h"
#include "support/program_rig.h"

namespace {

constexpr int kRunTimeoutMs = 60000;

TEST(DetailsDialog, OpensFromTheMenuWithTheReplayedProcessorsDetails)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    ASSERT_TRUE(window->menu()->isEnabled(ID_FUNCTION_DETAILS));

    QString shown;
    QString copied;
    bool closed = false;
    QTimer::singleShot(0, window.get(), [&] {
        auto* dialog = qobject_cast<CDetailsDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = dialog->view()->toPlainText();
        EXPECT_TRUE(dialog->view()->isReadOnly());
        QApplication::clipboard()->clear();
        dialog->copyButton()->click();
        copied = QApplication::clipboard()->text();
        dialog->closeButton()->click();
        closed = !dialog->isVisible();
    });
    window->sendCommand(ID_FUNCTION_DETAILS);

    ASSERT_FALSE(shown.isEmpty()) << "no Details dialog was opened";
    EXPECT_TRUE(closed);
    // The dump's file names the source; Copy puts the whole text on the clipboard.
    EXPECT_TRUE(shown.contains(QStringLiteral("Source              : ") + machine.dumpPath()))
        << shown.toStdString();
    EXPECT_EQ(copied.trimmed(), shown.trimmed());
    // What only a running machine has says why it is empty.
    EXPECT_TRUE(shown.contains(QString::fromUtf8(EmptyCauseText(EmptyCause::LiveMachineOnly))));
    EXPECT_TRUE(shown.contains(QStringLiteral("Processors")));
}

TEST(DetailsDialog, FitsOnTheScreen)
{
    Details details;
    details.source = "fits.txt";
    CDetailsDialog dialog(details);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(dialog.width(), screen.width());
    EXPECT_LE(dialog.height(), screen.height());
    EXPECT_TRUE(dialog.text().startsWith("Details\nSource              : fits.txt\n"));
}

TEST(DetailsDialog, MenuEntryInBothLanguages)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    ui::Menu* menu = window->menu();
    window->sendCommand(ID_LANGUAGE_ENGLISH);
    EXPECT_EQ(menu->text(ID_FUNCTION_DETAILS), QStringLiteral("Details (&D)"));
    window->sendCommand(ID_LANGUAGE_JAPANESE);
    EXPECT_EQ(menu->text(ID_FUNCTION_DETAILS), QStringLiteral("詳細情報 (&D)"));
    window->sendCommand(ID_LANGUAGE_ENGLISH);
    EXPECT_EQ(menu->text(ID_FUNCTION_DETAILS), QStringLiteral("Details (&D)"));
}

// ---- the program as a process -----------------------------------------------------------

// Two hyper-threads of one core behind leaves 1 and 4, no hypervisor.
std::string TwoThreadDump()
{
    DumpText d;
    for (uint32_t cpu = 0; cpu < 2; ++cpu) {
        d.Cpu();
        d.Vendor("GenuineIntel", 4);
        d.Leaf(1, 0xF41, (cpu << 24) | (2u << 16), 0, (1u << 28) | kTscMsr);
        d.Leaf(4, 0x00004121, 0x01C0003F, 0x3F, 0, 0);
        d.Leaf(4, 0, 0, 0, 0, 1);
    }
    return d.str();
}

RunResult RunProgram(const ProgramFolderBase& folder, const QStringList& args, bool withDump)
{
    QProcess process;
    process.setProcessEnvironment(folder.Environment(withDump));
    process.setWorkingDirectory(folder.root());
    process.start(folder.program(), args);
    return FinishRun(process, kRunTimeoutMs);
}

TEST(DetailsSwitches, DetailsPrintsTheDumpsTopologyAndReasons)
{
    ProgramFolderBase folder(true, TwoThreadDump());
    const RunResult run =
        RunProgram(folder, {QStringLiteral("--details"), "--cpu-dump", folder.dumpPath()}, false);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::string out = run.out.toStdString();
    EXPECT_NE(out.find("Source              : " + folder.dumpPath().toStdString()),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("  Cores             : 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  Threads           : 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Hypervisor          : none\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Microcode of every processor: - (" +
                       std::string(EmptyCauseText(EmptyCause::LiveMachineOnly)) + ")"),
              std::string::npos)
        << out;
    // The window's empty values, each with the reason its tooltip gives: the dump records
    // no counter rate and no registers, and the processor has no third-level cache.
    const std::string notInDump = EmptyCauseText(EmptyCause::NotInDump);
    EXPECT_NE(out.find("\nEmpty values\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  Internal Clock    : " + notInDump + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  Multiplier        : " + notInDump + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find(std::string("  L3 Cache          : ") +
                       EmptyCauseText(EmptyCause::NotReported) + "\n"),
              std::string::npos)
        << out;
}

QJsonObject JsonOf(const RunResult& run)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << error.errorString().toStdString() << " at " << error.offset << "\n"
        << run.out.toStdString();
    EXPECT_TRUE(doc.isObject());
    return doc.object();
}

TEST(DetailsSwitches, JsonHasTheSameFieldsWithReasons)
{
    ProgramFolderBase folder(true, TwoThreadDump());
    const RunResult run = RunProgram(folder, {QStringLiteral("--json")}, true);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject o = JsonOf(run);
    EXPECT_EQ(o["schema"].toInt(), 1);
    EXPECT_EQ(o["source"]["kind"].toString(), "dump");
    EXPECT_EQ(o["source"]["name"].toString(), folder.dumpPath());
    EXPECT_EQ(o["logical_processors"].toInt(), 2);
    EXPECT_EQ(o["topology"]["cores"].toInt(), 1);
    EXPECT_EQ(o["topology"]["threads"].toInt(), 2);
    EXPECT_EQ(o["topology"]["threads_per_core"].toInt(), 2);
    EXPECT_EQ(o["hypervisor"].toString(), "none");
    // Every empty value is null with its reason beside it.
    const QString onlyLive = QString::fromUtf8(EmptyCauseText(EmptyCause::LiveMachineOnly));
    EXPECT_TRUE(o["vulnerabilities"].isNull());
    EXPECT_EQ(o["vulnerabilities_reason"].toString(), onlyLive);
    EXPECT_TRUE(o["clocks"]["base_mhz"].isNull());
    EXPECT_EQ(o["clocks"]["base_mhz_reason"].toString(),
              QString::fromUtf8(EmptyCauseText(EmptyCause::NotReported)));
    const QJsonArray processors = o["processors"].toArray();
    ASSERT_EQ(processors.size(), 2);
    EXPECT_EQ(processors[1]["apic_id"].toInt(), 1);
    EXPECT_EQ(processors[1]["thread"].toInt(), 1);
    EXPECT_TRUE(processors[1]["microcode"].isNull());
    EXPECT_EQ(processors[1]["microcode_reason"].toString(), onlyLive);
    const QJsonArray caches = o["caches"].toArray();
    ASSERT_EQ(caches.size(), 1);
    EXPECT_EQ(caches[0]["size_bytes"].toInt(), 32768);
    EXPECT_EQ(caches[0]["shared_by"].toInt(), 2);
    for (const QString& key : o.keys()) {
        if (!o[key].isNull()) continue;
        EXPECT_TRUE(o.contains(key + "_reason")) << key.toStdString() << " is null without reason";
    }
    // The window's empty values by name, with the same reasons.
    const QJsonObject empty = o["empty_values"].toObject();
    EXPECT_EQ(empty["clock"].toString(), QString::fromUtf8(EmptyCauseText(EmptyCause::NotInDump)));
    EXPECT_EQ(empty["l3_cache"].toString(),
              QString::fromUtf8(EmptyCauseText(EmptyCause::NotReported)));
    EXPECT_FALSE(empty.contains("vendor_string"));  // filled
}

TEST(DetailsSwitches, JsonOfThisMachineParses)
{
    ProgramFolderBase folder(true, TwoThreadDump());
    const RunResult run = RunProgram(folder, {QStringLiteral("--json")}, false);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject o = JsonOf(run);
    EXPECT_EQ(o["schema"].toInt(), 1);
    EXPECT_EQ(o["source"]["kind"].toString(), "live");
    EXPECT_GE(o["logical_processors"].toInt(), 1);
    EXPECT_FALSE(o["processors"].toArray().isEmpty());
    for (const QString& key : o.keys()) {
        if (!o[key].isNull()) continue;
        EXPECT_TRUE(o.contains(key + "_reason")) << key.toStdString() << " is null without reason";
    }
}

TEST(DetailsSwitches, HelpNamesBothSwitches)
{
    ProgramFolderBase folder(false, TwoThreadDump());
    const RunResult run = RunProgram(folder, {QStringLiteral("--help")}, false);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.out.contains("--details"));
    EXPECT_TRUE(run.out.contains("--json"));
}

}  // namespace
