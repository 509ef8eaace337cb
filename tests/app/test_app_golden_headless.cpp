// The built program run as a user without a display would run it: a copy of the
// program folder, QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY unset, the replayed
// Northwood of tests/fixtures/dumps/golden-pentium4-northwood.txt.
//   - "Kestrix /S /E" in a writable copy writes temp.txt beside the program and
//     prints its path;
//   - in a copy the user may not write to, temp.txt goes to $XDG_CACHE_HOME/kestrix/
//     (as root every folder is writable, so the program then runs as "nobody");
//   - "Kestrix --report" prints the same text;
// and each of the three is compared line by line with the report and the control
// texts of the window built in this process over the same dump, with the process's
// own operating system, firmware folder and counter.
//
// The program measures the clock against the real timers, this process against the
// rig's stepping clock: figures that come from the measurement (current clock,
// system clock, system bus, L2 clock, over-clock) are compared with a tolerance
// (2 %, over-clock 2 points); the Date line by its pattern; every other byte exactly.
#include <grp.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "main_dialog.h"
#include "model/os_name.h"
#include "model/program_paths.h"
#include "model/report_text.h"
#include "resources/resource_ids.h"
#include "support/program_process.h"
#include "support/program_rig.h"

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr int kCannotDropRights = 77;

const QString kDumpFile =
    QStringLiteral(KESTRIX_FIXTURES_DIR "/dumps/golden-pentium4-northwood.txt");

// A copy of the built program and its engine with its own home, configuration,
// cache and runtime folders.
class ProgramCopy : public ProgramFolderBase {
public:
    // `asNobody`: every folder the program may write to belongs to "nobody" and the
    // program runs as that user.
    explicit ProgramCopy(bool asNobody = false)
        : ProgramFolderBase(true, ReadFileBytes(kDumpFile).toStdString()), asNobody_(asNobody)
    {
        ::chmod(QFile::encodeName(dumpPath()).constData(), 0644);
        if (asNobody_) {
            for (const char* sub : {"home", "config", "cache", "run"}) {
                EXPECT_EQ(::chown(QFile::encodeName(path(sub)).constData(), kNobody, kNoGroup), 0);
            }
        }
    }

    // The folder is removed with everything in it.
    ~ProgramCopy() { ::chmod(QFile::encodeName(binDir()).constData(), 0755); }

    // The program folder becomes one its user cannot write to.
    void MakeProgramFolderReadOnly()
    {
        ASSERT_EQ(::chmod(QFile::encodeName(binDir()).constData(), 0555), 0);
    }

    RunResult Run(const QStringList& args) const
    {
        QProcess process;
        process.setProcessEnvironment(Environment(true));
        process.setWorkingDirectory(root());
        if (asNobody_) {
            process.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 ||
                    ::setuid(kNobody) != 0) {
                    ::_exit(kCannotDropRights);
                }
            });
        }
        process.start(program(), args);
        return FinishRun(process, 60000);
    }

private:
    bool asNobody_;
};

// The window in this process over the same dump, with the process's own operating
// system, firmware folder, counter frequency and date, as the program has them.
struct InProcessWindow {
    InProcessWindow() : machine(ReadFileBytes(kDumpFile).toStdString())
    {
        MainDialogSetup setup = machine.Setup();
        setup.biosFolder.clear();
        setup.osName = nullptr;
        setup.now = nullptr;
        setup.counterFrequency = nullptr;
        window = std::make_unique<CMainDialog>(std::move(setup));
        window->initDialog();
    }
    AppRig machine;
    std::unique_ptr<CMainDialog> window;
};

std::vector<QString> ReportLines(const QByteArray& report)
{
    std::vector<QString> lines;
    const QString text = QString::fromUtf8(report);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) end = text.size() - 1;
        lines.push_back(text.mid(start, end - start + 1));
        start = end + 1;
    }
    return lines;
}

QString Label(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1String(" : "));
    return colon < 0 ? QString() : line.left(colon).trimmed();
}

bool Measured(const QString& label)
{
    static const QStringList labels = {"Clock", "System Clock", "System Bus", "Over Clock",
                                       "L2 Cache"};
    return labels.contains(label);
}

// Two figures of one measurement are close enough.
bool Close(const QString& label, double a, double b)
{
    if (label == QLatin1String("Over Clock")) return std::fabs(a - b) <= 2.0;
    return std::fabs(a - b) <= 0.02 * std::max(std::fabs(a), std::fabs(b)) + 0.005;
}

// The line with every decimal figure taken out, and the figures.
QString Shape(const QString& line, std::vector<double>* figures)
{
    // A measured figure is right-aligned: its width (a sign, one more digit) moves the
    // blanks before it, so those count as one.
    static const QRegularExpression number(QStringLiteral("( *)(-?\\d+\\.\\d+)"));
    QString shape;
    qsizetype at = 0;
    auto it = number.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        shape += line.mid(at, m.capturedStart() - at) +
                 (m.captured(1).isEmpty() ? QStringLiteral("#") : QStringLiteral(" #"));
        figures->push_back(m.captured(2).toDouble());
        at = m.capturedEnd();
    }
    return shape + line.mid(at);
}

// `actual` against `reference` line by line: the Date line by its pattern, the
// measured lines with tolerance, all others exactly.
void ExpectSameReport(const QByteArray& reference, const QByteArray& actual, const char* what)
{
    SCOPED_TRACE(what);
    static const QRegularExpression date(
        QStringLiteral("^           Date : \\d{4}/\\d\\d/\\d\\d \\d{1,2}:\\d\\d:\\d\\d\n$"));
    const std::vector<QString> ref = ReportLines(reference);
    const std::vector<QString> act = ReportLines(actual);
    ASSERT_EQ(act.size(), ref.size()) << "reference:\n"
                                      << reference.constData() << "\nactual:\n"
                                      << actual.constData();
    for (size_t i = 0; i < ref.size(); ++i) {
        const QString& r = ref[i];
        const QString& a = act[i];
        const std::string where = "line " + std::to_string(i + 1);
        if (r.startsWith(QLatin1String("           Date : "))) {
            EXPECT_TRUE(date.match(a).hasMatch()) << where << ": " << a.toStdString();
        } else if (Measured(Label(r))) {
            std::vector<double> rf;
            std::vector<double> af;
            EXPECT_EQ(Shape(a, &af), Shape(r, &rf)) << where;
            ASSERT_EQ(af.size(), rf.size()) << where;
            for (size_t k = 0; k < rf.size(); ++k) {
                EXPECT_TRUE(Close(Label(r), af[k], rf[k]))
                    << where << ": " << a.toStdString() << " against " << r.toStdString();
            }
        } else {
            EXPECT_EQ(a.toStdString(), r.toStdString()) << where;
        }
    }
}

// The value lines of a report: label -> text after " : " (without the line end),
// for the part above the CPUID dump.
std::map<QString, QString> ValueLines(const QByteArray& report)
{
    std::map<QString, QString> values;
    for (const QString& line : ReportLines(report)) {
        if (line.startsWith(QLatin1String("       CPUID    :"))) break;
        const QString label = Label(line);
        if (label.isEmpty()) continue;
        QString value = line.mid(line.indexOf(QLatin1String(" : ")) + 3);
        value.chop(1);  // "\n"
        values[label] = value;
    }
    return values;
}

QStringList Words(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The report's value lines against what the window's controls show.
void ExpectValuesOfTheWindow(const QByteArray& report, CMainDialog& window, const char* what)
{
    SCOPED_TRACE(what);
    std::map<QString, QString> v = ValueLines(report);
    auto text = [&window](int id) { return window.text(id); };

    // OS: name, edition and service pack; the window adds version and build.
    const QString osLine = text(IDC_OS);
    EXPECT_EQ(v["OS"].simplified(), osLine.left(osLine.indexOf(QLatin1String(" [ "))));
    EXPECT_EQ(v["CPU Name"], text(IDC_CPU_NAME) + " (" + text(IDC_CODE_NAME) + ")");
    EXPECT_EQ(v["Process Rule"], text(IDC_PROCESS_RULE) + " um");

    struct Plain {
        const char* label;
        int control;
    };
    // clang-format off
    const Plain plain[] = {
        {"Vendor String",   IDC_VENDOR_STRING}, {"Name String", IDC_NAME_STRING}, {"Platform", IDC_PLATFORM},
        {"CPU Type",        IDC_CPU_TYPE}, {"Number(Logical)", IDC_CPU_COUNT},
        {"Hyper-Threading", IDC_LOGICAL_COUNT}, {"Family", IDC_FAMILY}, {"FamilyEx", IDC_FAMILY_EX},
        {"Model",           IDC_MODEL}, {"Stepping", IDC_STEPPING}, {"BrandID", IDC_BRAND_ID}, {"APIC", IDC_APIC_ID},
        {"Data Rate",       IDC_DATA_RATE},
    };
    // clang-format on
    for (const Plain& p : plain) {
        EXPECT_EQ(v[p.label].trimmed(), text(p.control)) << p.label;
    }

    QStringList features;
    for (const ReportFeature& f : kReportFeatures) {
        if (window.isControlEnabled(f.controlId)) features << QString::fromLatin1(f.name);
    }
    EXPECT_EQ(Words(v["Feature"]), features);

    // Current and original columns.
    struct Row {
        const char* label;
        int current;
        int original;
    };
    const Row rows[] = {{"Clock", IDC_CLOCK, IDC_ORIGINAL_CLOCK},
                        {"System Clock", IDC_SYSTEM_CLOCK, IDC_ORIGINAL_SYSTEM_CLOCK},
                        {"System Bus", IDC_SYSTEM_BUS, IDC_ORIGINAL_SYSTEM_BUS},
                        {"Multiplier", IDC_MULTIPLIER, IDC_ORIGINAL_MULTIPLIER}};
    for (const Row& row : rows) {
        const QStringList w = Words(v[row.label]);
        QStringList figures;
        for (const QString& word : w) {
            if (word != QLatin1String("MHz")) figures << word;
        }
        ASSERT_EQ(figures.size(), 2) << row.label << ": " << v[row.label].toStdString();
        EXPECT_TRUE(Close(row.label, figures[0].toDouble(), text(row.current).toDouble()))
            << row.label << " " << figures[0].toStdString() << " / "
            << text(row.current).toStdString();
        // The original column comes from the registers, not the measurement.
        EXPECT_EQ(figures[1], text(row.original)) << row.label;
    }
    const QStringList over = Words(v["Over Clock"]);
    ASSERT_EQ(over.size(), 2);
    EXPECT_EQ(over[1], "%");
    EXPECT_TRUE(Close("Over Clock", over[0].toDouble(), text(IDC_OVER_CLOCK).toDouble()));

    EXPECT_EQ(v[text(IDC_L1_LABEL)],
              QStringLiteral("%1 %2").arg(text(IDC_L1_SIZE), 4).arg(text(IDC_L1_UNIT)));
    EXPECT_EQ(v["L1 D-Cache"], QStringLiteral("%1 KB").arg(text(IDC_L1_DATA_CACHE), 4));
    const QString l2 = v["L2 Cache"];
    EXPECT_TRUE(l2.startsWith(
        QStringLiteral("%1 KB [%2:").arg(text(IDC_L2_CACHE), 4).arg(text(IDC_L2_SPEED))))
        << l2.toStdString();
    const qsizetype colon = l2.indexOf(QLatin1Char(':'));
    EXPECT_TRUE(Close("L2 Cache", l2.mid(colon + 1).section(' ', 0, 0).toDouble(),
                      text(IDC_L2_CLOCK).toDouble()))
        << l2.toStdString();
    EXPECT_EQ(v.count("L3 Cache"), text(IDC_L3_CACHE).isEmpty() ? 0u : 1u);
}

bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

TEST(HeadlessProgram, SaveSwitchAndReportOptionGiveWhatTheWindowShows)
{
    InProcessWindow here;
    ASSERT_FALSE(here.window->engineMissing());
    const QByteArray reference = here.window->ReportText();
    ASSERT_FALSE(reference.isEmpty());

    ProgramCopy copy;
    const RunResult saved = copy.Run({"/S", "/E"});
    ASSERT_TRUE(saved.finished);
    EXPECT_EQ(saved.exitCode, 0) << saved.err.constData();
    const QString tempText = copy.binDir() + "/temp.txt";
    EXPECT_EQ(saved.out.toStdString(), (tempText + "\n").toStdString());
    const QByteArray written = ReadFileBytes(tempText);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_FALSE(QFile::exists(copy.path("cache/kestrix/temp.txt")));

    const RunResult printed = copy.Run({"--report"});
    ASSERT_TRUE(printed.finished);
    EXPECT_EQ(printed.exitCode, 0) << printed.err.constData();

    ExpectSameReport(written, printed.out, "--report against temp.txt");
    ExpectSameReport(reference, written, "temp.txt against the window's report");
    ExpectSameReport(reference, printed.out, "--report against the window's report");
    ExpectValuesOfTheWindow(written, *here.window, "temp.txt");
    ExpectValuesOfTheWindow(printed.out, *here.window, "--report");
}

TEST(HeadlessProgram, ReadOnlyProgramFolderSendsTempTextToTheCacheFolder)
{
    const bool asNobody = RunningAsRoot();
    ProgramCopy copy(asNobody);
    copy.MakeProgramFolderReadOnly();

    const RunResult saved = copy.Run({"/S", "/E"});
    ASSERT_TRUE(saved.finished);
    if (asNobody && saved.exitCode == kCannotDropRights) {
        GTEST_SKIP() << "running as root and unable to run the program as nobody; "
                        "a folder root cannot write to is not available";
    }
    EXPECT_EQ(saved.exitCode, 0) << saved.err.constData();
    const QString cacheText = copy.path("cache") + "/kestrix/temp.txt";
    EXPECT_EQ(saved.out.toStdString(), (cacheText + "\n").toStdString());
    EXPECT_FALSE(QFile::exists(copy.binDir() + "/temp.txt"));
    const QByteArray written = ReadFileBytes(cacheText);
    ASSERT_FALSE(written.isEmpty());
    // The settings' place is the configuration folder, but a run that only reports
    // writes no settings, there or beside the program.
    EXPECT_TRUE(QFileInfo(copy.path("config") + "/kestrix").isDir());
    EXPECT_FALSE(QFile::exists(copy.path("config") + "/kestrix/Kestrix.ini"));
    EXPECT_FALSE(QFile::exists(copy.binDir() + "/Kestrix.ini"));

    const RunResult printed = copy.Run({"--report"});
    ASSERT_TRUE(printed.finished);
    EXPECT_EQ(printed.exitCode, 0) << printed.err.constData();
    ExpectSameReport(written, printed.out, "--report against temp.txt");

    InProcessWindow here;
    const QByteArray reference = here.window->ReportText();
    ExpectSameReport(reference, written, "temp.txt against the window's report");
    ExpectValuesOfTheWindow(written, *here.window, "temp.txt");
}

// The tolerant comparison still catches what matters.
TEST(HeadlessProgram, ReportComparisonToleratesOnlyTheMeasurement)
{
    const QByteArray reference =
        "           Date : 2004/03/07 9:05:02\n"
        "          Clock : 2400.00 MHz     2400.00 MHz\n"
        "     Multiplier :   12.00           12.00\n";
    const QByteArray jitter =
        "           Date : 2025/11/30 23:59:59\n"
        "          Clock : 2399.98 MHz     2400.00 MHz\n"
        "     Multiplier :   12.00           12.00\n";
    ExpectSameReport(reference, jitter, "measurement jitter");

    const QByteArray halved =
        "           Date : 2004/03/07 9:05:02\n"
        "          Clock : 1200.00 MHz     2400.00 MHz\n"
        "     Multiplier :   12.00           12.00\n";
    const QByteArray multiplier =
        "           Date : 2004/03/07 9:05:02\n"
        "          Clock : 2400.00 MHz     2400.00 MHz\n"
        "     Multiplier :   12.00           12.50\n";
    const QByteArray badDate =
        "           Date : 2004-03-07 09:05\n"
        "          Clock : 2400.00 MHz     2400.00 MHz\n"
        "     Multiplier :   12.00           12.00\n";
    for (const QByteArray& wrong : {halved, multiplier, badDate}) {
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            ExpectSameReport(reference, wrong, "wrong");
        }
        EXPECT_GT(failures.size(), 0) << wrong.constData();
    }
}

}  // namespace
