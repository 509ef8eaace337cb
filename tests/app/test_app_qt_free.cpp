// The runs that only print (Kestrix --report, --details, --json, --help, --version;
// corvane-query) load no Qt
// library: the dynamic loader's own trace of every file it maps is read after the run.
// The window's runs load the window library, and without it they say so and fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "support/dump_text.h"
#include "support/program_process.h"
#include "support/program_rig.h"

namespace {

class ProgramFolder : public ProgramFolderBase {
public:
    ProgramFolder() : ProgramFolderBase(true, rig::Northwood()) {}

    QString windowLibrary() const { return binDir() + "/" + kWindowLibrary; }

    // Runs `program` (Kestrix when empty) on the dump; with `trace`, the loader writes
    // each file it maps to trace.<pid> in that folder.
    RunResult Run(const QStringList& args, const QString& trace = {},
                  const QString& program = {}) const
    {
        QProcessEnvironment env = Environment(true);
        if (!trace.isEmpty()) {
            env.insert("LD_DEBUG", "files");
            env.insert("LD_DEBUG_OUTPUT", trace + "/trace");
        }
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root());
        process.start(program.isEmpty() ? this->program() : program, args);
        return FinishRun(process, 60000);
    }
};

// Every "file=" line of the loader's trace files in `folder`.
QByteArray MappedFiles(const QString& folder)
{
    QByteArray files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        for (const QByteArray& line : ReadFileBytes(folder + "/" + name).split('\n')) {
            if (line.contains("file=")) files += line + '\n';
        }
    }
    return files;
}

TEST(QtFree, PrintingRunsMapNoQtLibrary)
{
    ProgramFolder folder;
    const QString query = QStringLiteral(KESTRIX_BIN_DIR "/corvane-query");
    struct Case {
        const char* name;
        QString program;  // empty: Kestrix
        QStringList args;
        const char* printed;  // on standard output
        bool engine;          // the engine library is loaded
        bool qt;              // Qt is loaded (the window's runs)
    };
    const Case cases[] = {
        {"Kestrix --report", {}, {"--report"}, "Intel Pentium 4 HT (Northwood)", true, false},
        {"Kestrix /P1 --report", {}, {"/P1", "--report"}, "Northwood", true, false},
        {"Kestrix --details", {}, {"--details"}, "Empty values", true, false},
        {"Kestrix --json", {}, {"--json"}, "\"schema\": 1", true, false},
        {"Kestrix --help", {}, {"--help"}, "Usage: Kestrix", false, false},
        {"Kestrix --version", {}, {"--version"}, "Kestrix ", false, false},
        {"corvane-query", query, {}, "Pentium(R) 4", true, false},
        {"corvane-query --json", query, {"--json"}, "Pentium(R) 4", true, false},
        // The trace does show Qt where it is loaded.
        {"Kestrix /S /E", {}, {"/S", "/E"}, "temp.txt", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.program.isEmpty() && !QFileInfo(c.program).isExecutable())
            GTEST_SKIP() << "corvane-query is not built";
        const QString trace = folder.path(QString("trace-%1").arg(&c - cases));
        ASSERT_TRUE(QDir().mkpath(trace));
        const RunResult run = folder.Run(c.args, trace, c.program);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_TRUE(run.out.contains(c.printed)) << run.out.constData();
        const QByteArray mapped = MappedFiles(trace);
        ASSERT_TRUE(mapped.contains("libc.so")) << "the loader wrote no trace";
        EXPECT_EQ(mapped.contains("/libCorvane.so"), c.engine) << mapped.constData();
        EXPECT_EQ(mapped.contains("libQt6"), c.qt) << mapped.constData();
        EXPECT_EQ(mapped.contains(kWindowLibrary), c.qt) << mapped.constData();
    }
}

// The printed report is of the processor "/P" names, counted against the dump's
// processors: a number past the last one selects processor 1.
TEST(QtFree, ReportIsOfTheProcessorSlashPNames)
{
    // Processor 1 is a Northwood, processor 2 an Athlon 64.
    DumpText d;
    rig::AppendNorthwood(d);
    d.Cpu().Vendor("AuthenticAMD", 1);
    d.Leaf(1, 0x00000F4A, 0, 0, rig::kTsc | rig::kMsr | rig::kMmx | rig::kSse | rig::kSse2);
    d.Leaf(0x80000000, 0x80000004, 0, 0, 0).Leaf(0x80000001, 0x00000F4A, 0, 0, 0xE1D3FBFF);
    d.Brand("AMD Athlon(tm) 64 Processor 3200+").TscHz(2000e6);
    ProgramFolder folder;
    ProgramFolder::WriteFile(folder.dumpPath(), QByteArray::fromStdString(d.str()));
    struct Case {
        QStringList args;
        bool second;
    };
    const Case cases[] = {
        {{"--report"}, false},        {{"/P2", "--report"}, true},  {{"--report", "-p2"}, true},
        {{"/P3", "--report"}, false}, {{"/P1", "--report"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const RunResult run = folder.Run(c.args);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_EQ(run.out.contains("  Vendor String : AuthenticAMD\n"), c.second);
        EXPECT_EQ(run.out.contains("Intel Pentium 4 HT (Northwood)"), !c.second);
    }
}

// A library that cannot stand in for the window library: one without its entry point.
bool PlaceEngineAsWindowLibrary(const QString& path)
{
    QFile::remove(path);
    return QFile::copy(QStringLiteral(KESTRIX_BIN_DIR "/libCorvane.so"), path) &&
           ::chmod(QFile::encodeName(path).constData(), 0755) == 0;
}

bool CutShort(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.resize(20000);
}

TEST(QtFree, WindowLibraryMissingOrUntrustedIsSaidAndFails)
{
    struct Case {
        const char* name;
        std::function<bool(const QString& library)> spoil;
        const char* told;
    };
    const Case cases[] = {
        {"missing", [](const QString& l) { return QFile::remove(l); },
         "\"libkestrix-window.so\" is missing"},
        {"writable by its group",
         [](const QString& l) { return ::chmod(QFile::encodeName(l).constData(), 0775) == 0; },
         "is writable by its group"},
        {"cut short", CutShort, "not a complete shared library"},
        {"without the entry point", PlaceEngineAsWindowLibrary,
         "has no entry point KestrixWindowMain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        ASSERT_TRUE(c.spoil(folder.windowLibrary()));
        for (const QStringList& args : {QStringList{"/S", "/E"}, QStringList{}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const RunResult run = folder.Run(args);
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, 1) << run.err.constData();
            EXPECT_TRUE(run.err.contains(c.told)) << run.err.constData();
            EXPECT_TRUE(run.err.contains("the window cannot be shown")) << run.err.constData();
            EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
            EXPECT_FALSE(QFile::exists(folder.binDir() + "/temp.txt"));
        }
        // The report needs no window.
        const RunResult report = folder.Run({"--report"});
        EXPECT_EQ(report.exitCode, 0) << report.err.constData();
        EXPECT_TRUE(report.out.contains("Intel Pentium 4 HT (Northwood)"));
        EXPECT_TRUE(report.err.isEmpty()) << report.err.constData();
    }
}

}  // namespace
