// The main window over a replayed machine: a dump written to a fresh folder and
// named by KESTRIX_CPU_DUMP, an engine object over the same dump (EngineRig, with a
// clock that makes the measured clock equal the dump's counter rate), and every
// outside seam of the window (memory, OS texts, date, shell, file dialog) fixed
// and recorded. For the program's own tests: it includes the program's headers.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "main_dialog.h"
#include "main_dialog_setup.h"
#include "platform/cpu_dump.h"
#include "support/dump_text.h"
#include "support/engine_rig.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "ui/message_box.h"

// 536739840 bytes, just under 512 MiB: the window shows 512.
inline constexpr uint64_t kRigMemoryBytes = 536739840;

class AppRig {
public:
    explicit AppRig(const std::string& dumpText)
    {
        EXPECT_TRUE(dir_.isValid());
        dumpPath_ = dir_.filePath("machine.txt");
        QFile file(dumpPath_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dumpText.data(), static_cast<qint64>(dumpText.size()));
        file.close();
        qputenv(kCpuDumpEnv, QFile::encodeName(dumpPath_));

        machine_ = std::make_unique<EngineRig>(dumpText, FakeClock::ExactRate(), "machine");
        ui::clearShownMessages();
    }
    ~AppRig()
    {
        qunsetenv(kCpuDumpEnv);
        ui::clearShownMessages();
    }

    // The setup of a window in this rig's folder, with `args` after the program.
    MainDialogSetup Setup(const QStringList& args = {})
    {
        MainDialogSetup s;
        s.arguments = QStringList{dir_.filePath("Kestrix")} + args;
        s.programFile = dir_.filePath("Kestrix");
        s.programDir = dir_.path();
        s.settingsPath = dir_.filePath("Kestrix.ini");
        s.tempDir = dir_.path();
        s.engine = &machine_->engine();
        s.biosFolder = dir_.filePath("no-dmi");
        s.msrDeviceFolder = dir_.filePath("no-msr");
        s.totalMemory = [this] { return memoryBytes; };
        s.osName = [] {
            return OsTexts{"Windows XP", "Professional", "Service Pack 1", "5.1", "2600"};
        };
        s.now = [] { return ReportDateTime{2004, 3, 7, 9, 5, 2}; };
        s.counterFrequency = [] { return int64_t{1000000000}; };
        s.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        s.chooseSaveTextFile = [this](QWidget*) { return saveTextChoice; };
        return s;
    }

    // A started window; not shown.
    std::unique_ptr<CMainDialog> Start(const QStringList& args = {})
    {
        auto dialog = std::make_unique<CMainDialog>(Setup(args));
        dialog->initDialog();
        return dialog;
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    QString dumpPath() const { return dumpPath_; }
    Engine& engine() { return machine_->engine(); }
    // The fake port in front of the replayed dump: msrOpens = false is a register
    // driver that cannot be loaded.
    FakePort& port() { return machine_->port(); }
    DriverState& driver() { return machine_->driver(); }

    uint64_t memoryBytes = kRigMemoryBytes;  // what the window reads as installed memory
    std::vector<QUrl> opened;                // what the window asked the shell to open
    QString saveTextChoice;                  // the answer of the Save Text file dialog

private:
    QTemporaryDir dir_;
    QString dumpPath_;
    std::unique_ptr<EngineRig> machine_;
};

inline QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Synthetic machines.
namespace rig {

constexpr uint32_t kTsc = 1u << 4;
constexpr uint32_t kMsr = 1u << 5;
constexpr uint32_t kMmx = 1u << 23;
constexpr uint32_t kSse = 1u << 25;
constexpr uint32_t kSse2 = 1u << 26;
constexpr uint32_t kHtt = 1u << 28;
constexpr uint32_t kMmxEx = 1u << 22;
constexpr uint32_t k3DNowEx = 1u << 30;
constexpr uint32_t k3DNow = 1u << 31;

// Pentium 4 2.40C: Northwood with two logical processors, 12 x 200 MHz, quad data
// rate. Leaf 2: trace cache 12K uops (0x70), L1 data 8 KB (0x66), L2 512 KB (0x7B).
// Register 0x2C: original and current multiplier 12, bus code 2 (200 MHz).
inline void AppendNorthwood(DumpText& d, uint32_t apicId = 0)
{
    d.Cpu();
    d.Vendor("GenuineIntel", 2);
    d.Leaf(1, 0x00000F29, (apicId << 24) | 0x00020809, 0, kTsc | kMsr | kMmx | kSse | kSse2 | kHtt);
    d.Leaf(2, 0x665B5001, 0, 0, 0x007B7040);
    d.Leaf(0x80000000, 0x80000004, 0, 0, 0);
    d.Brand("      Intel(R) Pentium(R) 4 CPU 2.40GHz");
    d.Msr(0x2C, 0x0C02000C);
    d.TscHz(2400e6);
}

inline std::string Northwood()
{
    DumpText d;
    AppendNorthwood(d);
    return d.str();
}

// Athlon XP 3000+ (Barton), 13 x 166 MHz, double data rate; L1 64 KB + 64 KB
// (leaf 0x80000005), L2 512 KB (leaf 0x80000006).
inline std::string AthlonXp()
{
    DumpText d;
    d.Cpu();
    d.Vendor("AuthenticAMD", 1);
    d.Leaf(1, 0x000006A0, 0, 0, kTsc | kMsr | kMmx | kSse);
    d.Leaf(0x80000000, 0x80000006, 0, 0, 0);
    d.Leaf(0x80000001, 0x000007A0, 0, 0, kMmxEx | k3DNowEx | k3DNow | kMmx);
    d.Brand("AMD Athlon(tm) XP 3000+");
    d.Leaf(0x80000005, 0, 0, 0x40020140, 0x40020140);
    d.Leaf(0x80000006, 0, 0, 0x02008140, 0);
    d.Msr(0xC0010015, 0x04080000);
    d.TscHz(2167e6);
    return d.str();
}

// Crusoe TM5800 at 999 MHz against a nominal 1000 MHz, with the Transmeta leaves.
inline std::string Crusoe()
{
    DumpText d;
    d.Cpu();
    d.Vendor("GenuineTMx86", 1);
    d.Leaf(1, 0x00000543, 0, 0, kTsc | kMsr | kMmx);
    d.Leaf(0x80000000, 0x80000006, 0, 0, 0);
    d.Leaf(0x80000001, 0x00000543, 0, 0, kMmx);
    d.Brand("Transmeta(tm) Crusoe(tm) Processor TM5800");
    d.Leaf(0x80000005, 0, 0, 0x40020140, 0x40020140);
    d.Leaf(0x80000006, 0, 0, 0x02008140, 0);
    d.Leaf(0x80860000, 0x80860007, 0, 0, 0);
    d.Leaf(0x80860001, 0, 0x01020304, 1000, 0);
    d.Leaf(0x80860002, 0, 0x04020100, 20030312, 0);
    // "  Transmeta Crusoe" in leaves 0x80860003-0x80860006.
    d.Leaf(0x80860003, 0x72542020, 0x6D736E61, 0x20617465, 0x73757243);
    d.Leaf(0x80860004, 0x0000656F, 0, 0, 0);
    d.Leaf(0x80860005, 0, 0, 0, 0);
    d.Leaf(0x80860006, 0, 0, 0, 0);
    d.Leaf(0x80860007, 667, 1300, 100, 50);
    d.TscHz(999e6);
    return d.str();
}

// A processor whose flags register's ID bit cannot be changed.
inline std::string NoCpuid()
{
    return DumpText().Cpu().str();
}

// Ten Northwoods whose APIC ids are 0, 2, 4, ... 18.
inline std::string TenNorthwoods()
{
    DumpText d;
    for (uint32_t i = 0; i < 10; ++i) AppendNorthwood(d, 2 * i);
    return d.str();
}

}  // namespace rig
