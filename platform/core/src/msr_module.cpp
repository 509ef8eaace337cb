#include "platform/msr_module.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string_view>

namespace {

constexpr const char* kModprobePaths[] = {"/sbin/modprobe", "/usr/sbin/modprobe"};

// "kernel/arch/x86/kernel/msr.ko", with or without a compression suffix.
bool NamesMsrModule(std::string_view path)
{
    const size_t slash = path.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (const std::string_view name : {"msr.ko", "msr.ko.xz", "msr.ko.zst", "msr.ko.gz"})
        if (file == name) return true;
    return false;
}

// Whether a line of `listFile` names the module; the path ends at the first ':' (modules.dep).
bool ListNamesMsrModule(const std::string& listFile)
{
    std::ifstream list(listFile);
    std::string line;
    while (std::getline(list, line)) {
        const size_t colon = line.find(':');
        if (NamesMsrModule(std::string_view(line).substr(0, colon))) return true;
    }
    return false;
}

}  // namespace

MsrModule FindMsrModule(const std::string& modulesFolder, const std::string& release)
{
    std::string kernel = release;
    if (kernel.empty()) {
        utsname name{};
        if (uname(&name) != 0) return MsrModule::Missing;
        kernel = name.release;
    }
    if (kernel.empty() || kernel.find('/') != std::string::npos || kernel == "..")
        return MsrModule::Missing;
    const std::string folder = modulesFolder + "/" + kernel;
    if (ListNamesMsrModule(folder + "/modules.builtin")) return MsrModule::BuiltIn;
    if (ListNamesMsrModule(folder + "/modules.dep")) return MsrModule::Loadable;
    for (const char* suffix : {"", ".xz", ".zst", ".gz"}) {
        const std::string file = folder + "/kernel/arch/x86/kernel/msr.ko" + suffix;
        if (access(file.c_str(), F_OK) == 0) return MsrModule::Loadable;
    }
    return MsrModule::Missing;
}

bool RunMsrModprobe(bool remove)
{
    const char* program = nullptr;
    for (const char* candidate : kModprobePaths) {
        if (access(candidate, X_OK) == 0) {
            program = candidate;
            break;
        }
    }
    if (!program) return false;

    // Everything the child needs is prepared before fork: it only calls
    // async-signal-safe functions.
    char name[] = "modprobe";
    char removeFlag[] = "-r";
    char module[] = "msr";
    char* loadArgs[] = {name, module, nullptr};
    char* removeArgs[] = {name, removeFlag, module, nullptr};
    char pathVar[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
    char* environment[] = {pathVar, nullptr};

    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execve(program, remove ? removeArgs : loadArgs, environment);
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
