// Registers for a desktop user: "LoadDriver failure!" with "Do not show this again",
// the reason on the empty register fields, and "Read registers as administrator..."
// with kestrix-msr-helper replaced by its stand-in (the helper's core over a simulated
// device folder); the real pkexec path where polkit answers.
#include <cpuid.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "main_dialog.h"
#include "model/empty_reason.h"
#include "model/settings.h"
#include "platform/cpu_dump.h"
#include "platform/msr_helper_process.h"
#include "platform/msr_helper_protocol.h"
#include "platform/msr_module.h"
#include "support/program_rig.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/native_name.h"

namespace {

constexpr char kDoNotShowAgain[] = "Do not show this again";

bool IsDriverFailure(const ui::Message& m)
{
    return m.text.startsWith(QStringLiteral("LoadDriver failure!"));
}

int DriverFailures()
{
    int count = 0;
    for (const ui::Message& m : ui::shownMessages()) count += IsDriverFailure(m) ? 1 : 0;
    return count;
}

class MessageHookGuard {
public:
    explicit MessageHookGuard(ui::MessageHook hook) { ui::setMessageHook(std::move(hook)); }
    ~MessageHookGuard() { ui::setMessageHook({}); }
};

TEST(DriverFailureBox, DoNotShowAgainMovesTheReasonIntoTheWindow)
{
    AppRig rig(rig::Northwood());
    rig.port().msrOpens = false;  // a register driver that cannot be loaded
    bool tick = false;
    MessageHookGuard hook([&](const ui::Message& m) {
        if (IsDriverFailure(m)) {
            EXPECT_EQ(m.checkText, QString::fromLatin1(kDoNotShowAgain));
            if (m.checked) *m.checked = tick;
        }
        return ui::kIdOk;
    });
    const std::string reason = EmptyCauseText(EmptyCause::NeedsMsrDriver);

    // Not ticked: the box comes at every start.
    for (int start = 0; start < 2; ++start) {
        ui::clearShownMessages();
        auto window = rig.Start();
        EXPECT_EQ(DriverFailures(), 1);
        EXPECT_EQ(window->control(IDC_MULTIPLIER)->toolTip().toStdString(), reason);
    }
    EXPECT_FALSE(Settings(rig.path("Kestrix.ini").toStdString()).hideDriverFailure());

    // Ticked once: stored, and the next start says it in the window only.
    tick = true;
    ui::clearShownMessages();
    rig.Start();
    EXPECT_EQ(DriverFailures(), 1);
    EXPECT_TRUE(Settings(rig.path("Kestrix.ini").toStdString()).hideDriverFailure());

    ui::clearShownMessages();
    auto window = rig.Start();
    EXPECT_EQ(DriverFailures(), 0);
    for (const int id : {IDC_SYSTEM_BUS, IDC_MULTIPLIER, IDC_ORIGINAL_MULTIPLIER}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(window->text(id).isEmpty());
        EXPECT_EQ(window->control(id)->toolTip().toStdString(), reason);
    }
    // A replayed dump's registers are never asked of the administrator, in either language.
    EXPECT_FALSE(window->menu()->isEnabled(ID_FUNCTION_READ_REGISTERS));
    window->sendCommand(ID_LANGUAGE_ENGLISH);
    window->sendCommand(ID_LANGUAGE_JAPANESE);
    EXPECT_FALSE(window->menu()->isEnabled(ID_FUNCTION_READ_REGISTERS));
    EXPECT_TRUE(window->control(IDC_READ_REGISTERS)->isHidden());
}

TEST(DriverFailureBox, ReadableRegistersShowNoBoxAndNoReason)
{
    AppRig rig(rig::Northwood());
    ui::clearShownMessages();
    auto window = rig.Start();
    EXPECT_EQ(DriverFailures(), 0);
    EXPECT_FALSE(window->text(IDC_MULTIPLIER).isEmpty());
    // A filled box shows its own text as its tooltip, no reason.
    EXPECT_EQ(window->control(IDC_MULTIPLIER)->toolTip(), window->text(IDC_MULTIPLIER));
    EXPECT_FALSE(window->menu()->isEnabled(ID_FUNCTION_READ_REGISTERS));
}

// This machine with the real engine library, its registers read through the helper's
// stand-in over a simulated device folder.
class ReadRegistersAsAdministrator : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int fd = ::open("/dev/cpu/0/msr", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            GTEST_SKIP() << "this process reads /dev/cpu/0/msr itself: no helper is offered";
        }
        ASSERT_TRUE(dir_.isValid());
        qunsetenv(kCpuDumpEnv);
        devices_ = dir_.filePath("cpu").toStdString();
        log_ = dir_.filePath("helper.log").toStdString();
        // Every processor: P-state 0 current, P0 at 5 MHz x 600 (family 0x1A) enabled.
        for (int cpu = 0; cpu < sysconf(_SC_NPROCESSORS_CONF); ++cpu) {
            const std::string folder = devices_ + "/" + std::to_string(cpu);
            std::filesystem::create_directories(folder);
            const int msr = ::open((folder + "/msr").c_str(), O_WRONLY | O_CREAT, 0644);
            ASSERT_GE(msr, 0);
            const uint64_t status = 0;
            const uint64_t p0 = 0x8000000000000258ull;
            ASSERT_EQ(::pwrite64(msr, &status, 8, 0xC0010063), 8);
            ASSERT_EQ(::pwrite64(msr, &p0, 8, 0xC0010064), 8);
            ::close(msr);
        }
    }

    MainDialogSetup Setup(std::vector<std::string> helperCommand)
    {
        MainDialogSetup s;
        const QString bin = QStringLiteral(KESTRIX_BIN_DIR);
        s.arguments = QStringList{bin + "/Kestrix"};
        s.programFile = bin + "/Kestrix";
        s.programDir = bin;
        s.settingsPath = dir_.filePath("Kestrix.ini");
        s.tempDir = dir_.path();
        s.biosFolder = dir_.filePath("no-dmi");
        s.msrDeviceFolder = QString::fromStdString(devices_);
        s.msrHelperCommand = std::move(helperCommand);
        s.CompleteFromProcess();
        return s;
    }

    std::string Log() const
    {
        std::ifstream file(log_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    QTemporaryDir dir_;
    std::string devices_;
    std::string log_;
};

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// AMD family 0x17 and later: the engine reads the P-state registers set above.
bool ReadsAmdPStates()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid(0, a, b, c, d);
    if (b != 0x68747541u) return false;  // "Auth"
    __cpuid(1, a, b, c, d);
    return ((a >> 8) & 0xF) == 0xF && ((a >> 20) & 0xFF) >= 8;
}

TEST_F(ReadRegistersAsAdministrator, OnceFromTheButtonThenTheEngineReadsThroughTheHelper)
{
    MessageHookGuard hook([](const ui::Message&) { return ui::kIdOk; });
    ui::clearShownMessages();
    {
        CMainDialog window(Setup({KESTRIX_FAKE_MSR_HELPER, devices_, log_}));
        window.initDialog();
        ASSERT_FALSE(window.engineMissing());
        EXPECT_EQ(DriverFailures(), 1);
        EXPECT_TRUE(window.menu()->isEnabled(ID_FUNCTION_READ_REGISTERS));
        EXPECT_FALSE(window.control(IDC_READ_REGISTERS)->isHidden());
        window.sendCommand(ID_LANGUAGE_ENGLISH);
        EXPECT_TRUE(window.menu()->isEnabled(ID_FUNCTION_READ_REGISTERS));
        // Why it is empty (which cause depends on the simulated device folder).
        EXPECT_TRUE(window.text(IDC_MULTIPLIER).isEmpty());
        EXPECT_FALSE(window.control(IDC_MULTIPLIER)->toolTip().isEmpty());
        EXPECT_TRUE(Log().empty());

        window.sendCommand(IDC_READ_REGISTERS);
        const std::string log = Log();
        EXPECT_EQ(log.rfind("hello\n", 0), 0u) << log;
        EXPECT_NE(log.find("\nread 0 0x"), std::string::npos) << log;
        EXPECT_NE(qgetenv(kMsrHelperFdEnv), QByteArray());
        if (ReadsAmdPStates()) {
            EXPECT_NE(log.find("read 0 0xc0010064"), std::string::npos) << log;
            EXPECT_EQ(window.text(IDC_ORIGINAL_MULTIPLIER).toStdString(), "30.00");
            // A filled box shows its own text as its tooltip, no reason.
            EXPECT_EQ(window.control(IDC_ORIGINAL_MULTIPLIER)->toolTip().toStdString(), "30.00");
        }
        // Once per session: the action is gone, and the command asks nobody again.
        EXPECT_FALSE(window.menu()->isEnabled(ID_FUNCTION_READ_REGISTERS));
        EXPECT_TRUE(window.control(IDC_READ_REGISTERS)->isHidden());
        const size_t asked = Log().size();
        const size_t hellos = Count(Log(), "hello\n");
        window.sendCommand(ID_FUNCTION_READ_REGISTERS);
        window.sendCommand(ID_EDIT_REFRESH);
        EXPECT_EQ(Count(Log(), "hello\n"), hellos);
        EXPECT_GT(Log().size(), asked);  // the refresh read through the same helper
        EXPECT_EQ(DriverFailures(), 1);
    }
    EXPECT_EQ(qgetenv(kMsrHelperFdEnv), QByteArray());
}

TEST_F(ReadRegistersAsAdministrator, ARefusedAuthenticationIsSaidAndNotAskedAgain)
{
    MessageHookGuard hook([](const ui::Message&) { return ui::kIdOk; });
    ui::clearShownMessages();
    CMainDialog window(Setup({KESTRIX_FAKE_MSR_HELPER, "--refuse"}));
    window.initDialog();
    ASSERT_FALSE(window.engineMissing());
    const QString name = window.text(IDC_CPU_NAME);
    window.sendCommand(ID_FUNCTION_READ_REGISTERS);
    ASSERT_FALSE(ui::shownMessages().empty());
    EXPECT_EQ(ui::shownMessages().back().text.toStdString(),
              "The registers cannot be read as administrator: the administrator's "
              "authentication was refused or dismissed.");
    EXPECT_EQ(window.text(IDC_CPU_NAME), name);  // the engine stays
    EXPECT_FALSE(window.menu()->isEnabled(ID_FUNCTION_READ_REGISTERS));
    EXPECT_EQ(qgetenv(kMsrHelperFdEnv), QByteArray());
}

TEST_F(ReadRegistersAsAdministrator, OfferedOnlyWhereTheHelperCanReadSomething)
{
    MessageHookGuard hook([](const ui::Message&) { return ui::kIdOk; });
    MainDialogSetup setup = Setup({KESTRIX_FAKE_MSR_HELPER, devices_, log_});
    setup.msrDeviceFolder = dir_.filePath("no-cpu");  // no device at all
    CMainDialog window(std::move(setup));
    window.initDialog();
    ASSERT_FALSE(window.engineMissing());
    // Without the device only a kernel with the msr module leaves the helper something.
    const bool kernelHasModule = FindMsrModule() != MsrModule::Missing;
    EXPECT_EQ(window.menu()->isEnabled(ID_FUNCTION_READ_REGISTERS), kernelHasModule);
    EXPECT_EQ(window.control(IDC_READ_REGISTERS)->isHidden(), !kernelHasModule);
    EXPECT_EQ(window.control(IDC_MULTIPLIER)->toolTip().toStdString(),
              EmptyCauseText(EmptyCause::NeedsMsrDriver));
}

// The installed way: pkexec starting the helper, where polkit answers.
TEST(MsrHelperThroughPkexec, AnswersItsWhitelistOnly)
{
    std::string failure;
    const std::vector<std::string> command =
        MsrHelperCommand("", std::filesystem::path(KESTRIX_MSR_HELPER).parent_path(), &failure);
    if (command.empty()) GTEST_SKIP() << failure;
    MsrHelperProcess helper;
    if (!helper.Start(command, &failure))
        GTEST_SKIP() << "pkexec did not start the helper: " << failure;
    MsrHelperChannel channel(helper.fd());
    uint64_t value = 0;
    EXPECT_FALSE(channel.Read(0, 0x10, &value));  // the time-stamp counter is not on the list
    EXPECT_EQ(channel.lastError(), "register 0x10 is not read on this processor");
    EXPECT_FALSE(channel.WriteFidVid(0, 0xFFFFFFFFFFFFFFFFull));
}

}  // namespace
