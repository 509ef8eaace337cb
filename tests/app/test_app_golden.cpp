// Golden reports: the complete text report of the real main window over replayed
// processors, every byte of it, against the files in tests/fixtures/reports/.
//
// Each window runs in the app rig: the date is fixed (2004/03/07 9:05:02) and the
// rig's stepping clock makes every measured clock exactly the dump's tsc-hz, so the
// clock lines are compared exactly like the rest. Each case brings its own
// operating-system record, counter frequency and firmware folder (a temporary
// folder: with SMBIOS files for the Athlon XP, empty for the others). The report
// compared is the temp.txt that "/S" writes during start-up; Hide Original can only
// be chosen in the running window, so that case takes the temp.txt of Preview.
// Copy, Save Text and Preview must then give the very same bytes.
//
// Rewriting the golden files after an intended change of the report:
//   KESTRIX_UPDATE_GOLDEN=1 <build>/bin/test_app --gtest_filter='*Golden*'
// then read the diff of tests/fixtures/reports/ line by line before keeping it.
//
// What each golden file pins down (dumps: tests/fixtures/dumps/golden-*.txt):
//
// pentium3-coppermine.txt (Windows 98 Second Edition, counter 3.579545 MHz)
//   - header frame: 64 dashes, the copyright line, 20 blanks before the maker and
//     its address in brackets, 64 dashes, an empty line; every label right-aligned
//     in 15 columns followed by " : ";
//   - the OS line keeps both separating blanks although the service pack is empty
//     (it ends "Second Edition "); the date's hour has no leading zero (9:05:02);
//   - "CPU Name" is "name (code name)"; "Process Rule" is the rule plus " um";
//     no brand string: "Name String : " ends after the blank;
//   - family 6: no FamilyEx line; no extended signature, so no Generation line;
//     BrandID "02"; no APIC line (family 6 has no initial APIC id);
//   - features "MMX SSE", in label order;
//   - the "Current        Original" heading; clock 933.00 / 933.33 MHz, system
//     clock and bus 133.29 / 133.33 (five blanks between the columns), multiplier
//     7.00 / 7.00 (nine blanks, no unit), "Data Rate :    SDR" (four blanks),
//     Over Clock "  -0.04 %" (%7.2f of a negative value);
//   - caches: "L1 I-Cache :   16 KB", L1 D 16 KB, "L2 Cache :  256 KB [Full:933.00 MHz]",
//     no L3 line;
//   - CPUID dump: leaves 0-3 only (leaf 0x80000000 answers 0: no extended and no
//     Transmeta lines); the serial-number leaf 3 as it is;
//   - MSR line: registers 0x2A and 0x17 (low, high, low, high);
//   - "QPF      : 3.579545 MHz" (six decimals); no firmware files: the report ends
//     with the QPF line.
//
// pentium4-northwood.txt (Windows XP Professional Service Pack 1, 1000 MHz counter)
//   - "Intel Pentium 4 HT (Northwood)"; the brand string without its leading blanks;
//   - "Hyper-Threading : 2" first of the identification lines; family F with
//     "FamilyEx : 00" (two hexadecimal digits); no Generation line (Intel keeps no
//     extended signature); BrandID 09; "APIC : 00";
//   - features "MMX SSE SSE2 HTT" (the IA-64 bit is clear);
//   - clocks 2400.00 (seven characters, no padding) / 2400.00, system clock 200.00,
//     bus 800.00 (QDR), multiplier 12.00, Over Clock "    0.00 %";
//   - trace cache: "L1 T-Cache :   12 KuOps"; "L1 D-Cache :    8 KB"; L2 at 2400.00;
//   - leaves 0-2, then 0x80000000-0x80000004;
//   - "QPF      : 1000.000000 MHz".
//
// pentium4-northwood-hide-original.txt (the same machine with Hide Original chosen
// in the window; Windows 2000 Professional without service pack)
//   - the OS line ends in one blank (empty service pack);
//   - the line before the clocks is an empty line only, no heading;
//   - no original value on any row, no Over Clock line; "Data Rate" still there.
//
// athlon-xp.txt (firmware folder with SMBIOS files, board_version missing)
//   - no Hyper-Threading, BrandID or APIC line (empty texts); "Generation : 7"
//     from the extended signature; family 6 without FamilyEx; "Model : A";
//   - features "MMX SSE MMX+ 3DNow! 3DNow!+";
//   - clock 2167.00 / 2166.67 (13 x 166.67), system clock 166.69 / 166.67, bus
//     (DDR) 333.38 / 333.33, multiplier 13.00, Over Clock "    0.02 %";
//   - leaves 0-1, then 0x80000000-0x80000008;
//   - the BIOS section after the QPF line: an empty line, 64 dashes,
//     " BIOS Information", 64 dashes and nine "label :" lines with the value after
//     a blank; the date 11/22/2003 as " 2003/11/22"; the caption repeats the
//     version; "Mother Version :" ends right after its colon.
//
// transmeta-crusoe.txt (Windows XP Home Edition Service Pack 1)
//   - "CPU Name : Transmeta Crusoe TM5800", no parentheses (no code name);
//   - after the Feature line an empty line and the three Transmeta lines;
//   - only the Clock row under the heading (999.00 / 1000.00, the nominal LongRun
//     clock): no multiplier is known, so no System Clock, System Bus or Multiplier
//     row; Over Clock "  -0.10 %";
//   - CPUID dump in three ranges: 0-1, 0x80000000-0x80000006, 0x80860000-0x80860007.
//
// no-cpuid.txt (Windows 95 without edition and service pack: two trailing blanks;
// no high-resolution counter)
//   - every header value empty: "CPU Name : ", "Process Rule : " and the others end
//     right after " : "; "Number(Logical) : 1";
//   - no identification line; "Feature :" with nothing after the colon;
//   - no heading and no clock or cache row: the empty line before the clocks and
//     the one before the CPUID dump follow each other;
//   - the CPUID heading and its dashes without any leaf line; an MSR line of zeros;
//   - "QPF      : 0.000000 MHz".
//
// extended-max-80000000.txt (Pentium II Deschutes; Windows 98; 1.193182 MHz counter)
//   - leaf 0x80000000 answers exactly 0x80000000: not even that leaf is listed;
//   - leaf 0x80860000 answers a value below 0x80860000: no Transmeta lines;
//   - no BrandID line (brand 0); multiplier "   4.50" against "   4.50";
//   - half-speed L2: "L2 Cache :  512 KB [1/2:225.00 MHz]".
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "main_dialog.h"
#include "resources/resource_ids.h"
#include "support/program_rig.h"

namespace {

QString FixturePath(const QString& relative)
{
    return QStringLiteral(KESTRIX_FIXTURES_DIR "/") + relative;
}

bool UpdateRequested()
{
    return qEnvironmentVariable("KESTRIX_UPDATE_GOLDEN") == QLatin1String("1");
}

// A line with its control characters made visible.
std::string Visible(const QByteArray& line)
{
    std::string out;
    for (const char c : line) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// Lines split after each "\n"; a last line without "\n" is kept as it is, so a
// missing final line end shows as a difference.
std::vector<QByteArray> Lines(const QByteArray& text)
{
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf('\n', start);
        if (end < 0) {
            lines.push_back(text.mid(start));
            break;
        }
        lines.push_back(text.mid(start, end - start + 1));
        start = end + 1;
    }
    return lines;
}

// Empty when equal; otherwise the differing lines, numbered from 1, "-" for the
// golden file and "+" for the report, with "\r" shown and "\n" implied.
std::string LineDiff(const QByteArray& golden, const QByteArray& actual)
{
    if (golden == actual) return {};
    const std::vector<QByteArray> a = Lines(golden);
    const std::vector<QByteArray> b = Lines(actual);
    std::string out;
    int shown = 0;
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n && shown < 30; ++i) {
        const QByteArray* x = i < a.size() ? &a[i] : nullptr;
        const QByteArray* y = i < b.size() ? &b[i] : nullptr;
        if (x && y && *x == *y) continue;
        ++shown;
        out += "line " + std::to_string(i + 1) + ":\n";
        auto strip = [](const QByteArray& l) { return l.endsWith('\n') ? l.chopped(1) : l; };
        out += "  - " + (x ? "\"" + Visible(strip(*x)) + "\"" : std::string("(none)")) + "\n";
        out += "  + " + (y ? "\"" + Visible(strip(*y)) + "\"" : std::string("(none)")) + "\n";
    }
    if (shown == 30) out += "  ...\n";
    out += "golden " + std::to_string(a.size()) + " lines / " + std::to_string(golden.size()) +
           " bytes, report " + std::to_string(b.size()) + " lines / " +
           std::to_string(actual.size()) + " bytes\n";
    return out;
}

// Compares `report` with the golden file `name`, or rewrites the file when asked.
void ExpectGolden(const QString& name, const QByteArray& report)
{
    const QString path = FixturePath(QStringLiteral("reports/") + name);
    // A Linux text file: every line ends in "\n" alone, and no text holds a "\r".
    EXPECT_EQ(report.indexOf('\r'), -1) << name.toStdString() << " holds a carriage return";
    if (UpdateRequested()) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(report);
        std::printf("rewrote %s\n", qPrintable(path));
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly))
        << path.toStdString() << " is missing; KESTRIX_UPDATE_GOLDEN=1 writes it";
    const QByteArray golden = file.readAll();
    const std::string diff = LineDiff(golden, report);
    EXPECT_TRUE(diff.empty()) << "report differs from " << path.toStdString() << "\n" << diff;
}

std::string ReadDump(const QString& name)
{
    const QByteArray bytes = ReadFileBytes(FixturePath(QStringLiteral("dumps/") + name));
    EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
    return bytes.toStdString();
}

// SMBIOS strings as the kernel shows them, each file ended by a line feed.
using Firmware = std::map<std::string, std::string>;

const Firmware kA7n8x = {
    {"bios_vendor", "Phoenix Technologies, LTD"},
    {"bios_version", "ASUS A7N8X-E Deluxe ACPI BIOS Rev 1013"},
    {"bios_date", "11/22/2003"},
    {"board_vendor", "ASUSTeK Computer INC."},
    {"board_name", "A7N8X-E"},
    // No board_version: that line ends after its colon.
    {"sys_vendor", "System manufacturer"},
    {"product_name", "System Product Name"},
};

struct GoldenCase {
    const char* name;          // test name
    const char* machine;       // dump "golden-<machine>.txt", report "<machine>.txt"
    bool hideOriginal;         // chosen in the window; report "<machine>-hide-original.txt"
    const Firmware* firmware;  // files of the firmware folder; null: an empty folder
    OsTexts os;
    int64_t counterHz;  // performance-counter frequency
};

void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.name;
}

const OsTexts kWin95{"Windows 95", "", "", "4.0", "950"};
const OsTexts kWin98{"Windows 98", "", "", "4.10", "1998"};
const OsTexts kWin98Se{"Windows 98", "Second Edition", "", "4.10", "2222"};
const OsTexts kWin2000{"Windows 2000", "Professional", "", "5.0", "2195"};
const OsTexts kXpPro{"Windows XP", "Professional", "Service Pack 1", "5.1", "2600"};
const OsTexts kXpHome{"Windows XP", "Home Edition", "Service Pack 1", "5.1", "2600"};

// clang-format off
const GoldenCase kGoldenCases[] = {
    // name                         machine                  hide   firmware  os        counter
    {"PentiumIiiCoppermine",        "pentium3-coppermine",   false, nullptr,  kWin98Se, 3579545},
    {"Pentium4Northwood",           "pentium4-northwood",    false, nullptr,  kXpPro,   1000000000},
    {"Pentium4NorthwoodHidden",     "pentium4-northwood",    true,  nullptr,  kWin2000, 3579545},
    {"AthlonXpWithFirmware",        "athlon-xp",             false, &kA7n8x,  kXpPro,   1000000000},
    {"TransmetaCrusoe",             "transmeta-crusoe",      false, nullptr,  kXpHome,  3579545},
    {"NoCpuid",                     "no-cpuid",              false, nullptr,  kWin95,   0},
    {"ExtendedMaximumIsItsOwnLeaf", "extended-max-80000000", false, nullptr,  kWin98,   1193182},
};
// clang-format on

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, ReportMatchesEveryByteAndEverySinkGivesTheSameText)
{
    const GoldenCase& c = GetParam();
    AppRig machine(ReadDump(QStringLiteral("golden-%1.txt").arg(QLatin1String(c.machine))));

    QTemporaryDir firmware;
    ASSERT_TRUE(firmware.isValid());
    if (c.firmware) {
        for (const auto& [file, value] : *c.firmware) {
            QFile f(firmware.filePath(QString::fromStdString(file)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromStdString(value + "\n"));
        }
    }

    MainDialogSetup setup = machine.Setup(c.hideOriginal ? QStringList{} : QStringList{"/S"});
    setup.biosFolder = firmware.path();
    setup.osName = [os = c.os] { return os; };
    setup.counterFrequency = [hz = c.counterHz] { return hz; };
    auto window = std::make_unique<CMainDialog>(std::move(setup));
    window->initDialog();
    ASSERT_FALSE(window->engineMissing());
    ASSERT_TRUE(ui::shownMessages().empty());

    const QString tempText = machine.path("temp.txt");
    if (c.hideOriginal) {
        EXPECT_FALSE(QFile::exists(tempText));
        window->sendCommand(ID_FUNCTION_HIDE_ORIGINAL);
        ASSERT_TRUE(window->hideOriginal());
        window->sendCommand(ID_EDIT_PREVIEW);
        ASSERT_EQ(machine.opened.size(), 1u);
        EXPECT_EQ(machine.opened.back(), QUrl::fromLocalFile(tempText));
    }
    const QByteArray report = ReadFileBytes(tempText);
    ASSERT_FALSE(report.isEmpty()) << "no temp.txt in " << machine.path("").toStdString();
    const QString golden =
        QLatin1String(c.machine) + QLatin1String(c.hideOriginal ? "-hide-original.txt" : ".txt");
    ExpectGolden(golden, report);

    // The same text through the other sinks, built again from the same window.
    window->sendCommand(ID_EDIT_COPY);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        EXPECT_EQ(LineDiff(report, clipboard->text().toUtf8()), "") << "Copy";
    }
    machine.saveTextChoice = machine.path("chosen.txt");
    window->sendCommand(ID_FILE_SAVE_TEXT);
    EXPECT_EQ(LineDiff(report, ReadFileBytes(machine.saveTextChoice)), "") << "Save Text";
    QFile::remove(tempText);
    window->sendCommand(ID_EDIT_PREVIEW);
    EXPECT_EQ(LineDiff(report, ReadFileBytes(tempText)), "") << "Preview";
    EXPECT_TRUE(ui::shownMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(Processors, Golden, ::testing::ValuesIn(kGoldenCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The comparison itself: a golden file that differs by one byte, a missing line
// end or a missing line must fail with the lines named.
TEST(GoldenDiff, NamesTheDifferingLinesWithTheirLineEndsVisible)
{
    const QByteArray golden = "a : 1\r\nb : 2\r\nc : 3\r\n";
    EXPECT_EQ(LineDiff(golden, golden), "");

    const std::string changed = LineDiff(golden, "a : 1\r\nb : 7\r\nc : 3\r\n");
    EXPECT_NE(changed.find("line 2:\n  - \"b : 2\\r\"\n  + \"b : 7\\r\"\n"), std::string::npos)
        << changed;
    EXPECT_EQ(changed.find("line 1:"), std::string::npos);

    const std::string bareLf = LineDiff(golden, "a : 1\r\nb : 2\nc : 3\r\n");
    EXPECT_NE(bareLf.find("line 2:\n  - \"b : 2\\r\"\n  + \"b : 2\"\n"), std::string::npos)
        << bareLf;

    const std::string shorter = LineDiff(golden, "a : 1\r\nb : 2\r\n");
    EXPECT_NE(shorter.find("line 3:\n  - \"c : 3\\r\"\n  + (none)\n"), std::string::npos)
        << shorter;

    const std::string noFinalEnd = LineDiff(golden, "a : 1\r\nb : 2\r\nc : 3");
    EXPECT_NE(noFinalEnd.find("line 3:"), std::string::npos) << noFinalEnd;
}

}  // namespace
