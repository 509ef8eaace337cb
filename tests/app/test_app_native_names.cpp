// File names are bytes: a program folder or a dump file whose name is not UTF-8
// ("caf\xE9", as a Latin-1 system writes it) must work as any other. Kestrix takes its
// own folder from /proc/self/exe and the dump's name from its arguments as bytes, as
// corvane-query does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "model/engine_binding.h"

namespace {

struct RunOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    return text;
}

// Runs `program` with `args` exactly as bytes; stdout and stderr go to files.
RunOutcome Execute(const std::string& program, const std::vector<std::string>& args,
                   const std::string& scratch)
{
    RunOutcome run;
    const std::string outPath = scratch + "/out";
    const std::string errPath = scratch + "/err";
    const pid_t pid = ::fork();
    if (pid < 0) return run;
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("QT_QPA_PLATFORM");
        ::unsetenv("LD_LIBRARY_PATH");
        ::unsetenv("KESTRIX_CPU_DUMP");
        ::setenv("HOME", scratch.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", scratch.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::alarm(60);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const int out = ::open(outPath.c_str(), O_RDONLY);
    const int err = ::open(errPath.c_str(), O_RDONLY);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    ::close(out);
    ::close(err);
    return run;
}

bool Copy(const std::string& from, const std::string& to, mode_t mode)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    out.close();
    return in && out && ::chmod(to.c_str(), mode) == 0;
}

TEST(NativeNames, FolderAndDumpNamesThatAreNotUtf8)
{
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const std::string root = QFile::encodeName(dir.path()).toStdString();
    const std::string folder = root + "/caf\xE9-kestrix";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root + "/scratch").c_str(), 0700), 0);
    for (const char* file : {"Kestrix", "corvane-query", "libkestrix-window.so"})
        ASSERT_TRUE(Copy(std::string(KESTRIX_BIN_DIR "/") + file, folder + "/" + file, 0755));
    ASSERT_TRUE(Copy(KESTRIX_BIN_DIR "/libCorvane.so", folder + "/libCorvane.so", 0755));
    const std::string dump = folder + "/d\xFCmp-\xA9.txt";
    ASSERT_TRUE(Copy(KESTRIX_FIXTURES_DIR "/dumps/golden-pentium4-northwood.txt", dump, 0644));

    // The engine from the folder, as bytes.
    EngineBinding binding;
    EXPECT_TRUE(binding.Load(folder))
        << (binding.refusals().empty() ? std::string() : binding.refusals().front());

    const RunOutcome report =
        Execute(folder + "/Kestrix", {"--cpu-dump", dump, "--report"}, root + "/scratch");
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_NE(report.out.find("Pentium 4"), std::string::npos) << report.err;
    const RunOutcome query =
        Execute(folder + "/corvane-query", {"--cpu-dump", dump}, root + "/scratch");
    EXPECT_EQ(query.status, 0) << query.err;
    EXPECT_NE(query.out.find("Pentium(R) 4"), std::string::npos) << query.err;

    // Settings are not written under a mangled name of the folder: they go to the
    // configuration folder.
    const RunOutcome saved =
        Execute(folder + "/Kestrix", {"--cpu-dump=" + dump, "/S", "/E"}, root + "/scratch");
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.out, root + "/scratch/kestrix/temp.txt\n") << saved.err;
}

}  // namespace
