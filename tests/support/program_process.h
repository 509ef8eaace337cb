// The built Kestrix run as a child process: a fresh folder holding a copy of the program
// (and its engine), the environment of a run in that folder, and waiting for the run.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
#include <string>

#include "corvane/sysinfo.h"
#include "model/program_paths.h"
#include "platform/cpu_dump.h"

struct RunResult {
    bool finished = false;
    int exitCode = -1;  // -1 when it crashed or was killed
    QByteArray out;
    QByteArray err;
};

// Waits for a started process; one still going after `timeoutMs` is killed.
inline RunResult FinishRun(QProcess& process, int timeoutMs)
{
    RunResult result;
    if (!process.waitForStarted(10000)) return result;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Whether the system search path has an engine of its own, which a program without one
// beside it would load.
inline bool EngineOnSearchPath()
{
    if (void* system = dlopen(kCorvaneLibraryName, RTLD_NOW | RTLD_LOCAL)) {
        dlclose(system);
        return true;
    }
    return false;
}

// The program's window library, beside it in the build's layout.
inline constexpr char kWindowLibrary[] = "libkestrix-window.so";

// A fresh folder (mode 0755) with bin/Kestrix and its window library, bin/libCorvane.so
// when `withEngine`,
// home, config and cache folders, a private runtime folder "run", any `extraDirs`, and
// the dump machine.txt holding `dump`.
class ProgramFolderBase {
public:
    ProgramFolderBase(bool withEngine, const std::string& dump,
                      std::initializer_list<const char*> extraDirs = {})
    {
        EXPECT_TRUE(dir_.isValid());
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
        QDir root(dir_.path());
        for (const char* sub : {"bin", "home", "config", "cache"}) root.mkpath(sub);
        for (const char* sub : extraDirs) root.mkpath(sub);
        EXPECT_TRUE(MakePrivateDir(QFile::encodeName(runtimeDir()).toStdString()));
        const QString built = QStringLiteral(KESTRIX_BIN_DIR);
        EXPECT_TRUE(QFile::copy(built + "/Kestrix", program()));
        QFile::setPermissions(program(), QFile::permissions(built + "/Kestrix"));
        // The window library: the runs that show the window or write through it.
        EXPECT_TRUE(QFile::copy(built + "/" + kWindowLibrary, binDir() + "/" + kWindowLibrary));
        if (withEngine) {
            EXPECT_TRUE(QFile::copy(built + "/libCorvane.so", binDir() + "/libCorvane.so"));
        }
        WriteFile(dumpPath(), QByteArray::fromStdString(dump));
    }

    QString root() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString binDir() const { return dir_.filePath("bin"); }
    QString program() const { return binDir() + "/Kestrix"; }
    QString runtimeDir() const { return dir_.filePath("run"); }
    QString dumpPath() const { return dir_.filePath("machine.txt"); }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The environment of a run in this folder: no display, no preloaded libraries, the C
    // locale, the folder's own home, configuration, cache and runtime folders, and
    // KESTRIX_CPU_DUMP naming machine.txt when `withDump`.
    QProcessEnvironment Environment(bool withDump) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM",
              "KESTRIX_BENCH_FIRST_PAINT", "LD_LIBRARY_PATH", "LD_PRELOAD", kCpuDumpEnv}) {
            env.remove(name);
        }
        env.insert("LC_ALL", "C");
        env.insert("HOME", path("home"));
        env.insert("XDG_RUNTIME_DIR", runtimeDir());
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_CACHE_HOME", path("cache"));
        if (withDump) env.insert(kCpuDumpEnv, dumpPath());
        return env;
    }

private:
    QTemporaryDir dir_;
};
