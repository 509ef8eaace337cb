#include "platform/msr_helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/msr_helper_protocol.h"

namespace {

constexpr const char* kPkexecPaths[] = {"/usr/bin/pkexec", "/bin/pkexec"};
// How long a person may take to authenticate before the start is given up.
constexpr int kGreetingWaitMs = 10 * 60 * 1000;
constexpr int kWaitSliceMs = 100;

// pkexec's own exit statuses.
std::string PkexecFailure(int status)
{
    if (WIFEXITED(status)) {
        switch (WEXITSTATUS(status)) {
            case 126:
                return "the administrator's authentication was refused or dismissed";
            case 127:
                return "the helper could not be started (pkexec: not authorized or not found)";
            default:
                return "the helper ended with status " + std::to_string(WEXITSTATUS(status));
        }
    }
    if (WIFSIGNALED(status))
        return "the helper was ended by signal " + std::to_string(WTERMSIG(status));
    return "the helper ended";
}

// Waits for the child to end, asking it to after a second; never without end (a child
// that has become root cannot be signalled). True with its status when it ended.
bool Reap(pid_t child, int* status)
{
    for (int tries = 0; tries < 100; ++tries) {
        const pid_t ended = waitpid(child, status, WNOHANG);
        if (ended == child) return true;
        if (ended < 0 && errno != EINTR) return false;
        if (tries == 50) kill(child, SIGTERM);
        usleep(20000);
    }
    return false;
}

}  // namespace

MsrHelperProcess::~MsrHelperProcess()
{
    Stop();
}

bool MsrHelperProcess::Start(const std::vector<std::string>& command, std::string* failure,
                             const std::function<void()>& whileWaiting)
{
    Stop();
    if (command.empty() || command[0].empty() || command[0][0] != '/') {
        *failure = "no helper command";
        return false;
    }
    if (access(command[0].c_str(), X_OK) != 0) {
        *failure = command[0] + ": " + std::strerror(errno);
        return false;
    }
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        *failure = std::string("socketpair: ") + std::strerror(errno);
        return false;
    }
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    char pathVar[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
    // pkexec's text agent and polkit need the session's display to show the dialog.
    std::vector<std::string> keep;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR",
                             "DBUS_SESSION_BUS_ADDRESS", "LANG"}) {
        if (const char* value = getenv(name)) keep.push_back(std::string(name) + "=" + value);
    }
    std::vector<char*> environment{pathVar};
    for (std::string& entry : keep) environment.push_back(entry.data());
    environment.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) {
        *failure = std::string("fork: ") + std::strerror(errno);
        close(pair[0]);
        close(pair[1]);
        return false;
    }
    if (child == 0) {
        // dup2 clears close-on-exec on the copies.
        dup2(pair[1], STDIN_FILENO);
        dup2(pair[1], STDOUT_FILENO);
        execve(argv[0], argv.data(), environment.data());
        _exit(127);
    }
    close(pair[1]);
    fd_ = pair[0];
    child_ = child;

    // The greeting: the helper is running as the administrator now.
    if (send(fd_, "hello\n", 6, MSG_NOSIGNAL) != 6) {
        *failure = "the helper did not start";
        Stop();
        return false;
    }
    std::string answer;
    bool ended = false;  // the socket's end: the child is ending
    for (int waited = 0; waited < kGreetingWaitMs && !ended; waited += kWaitSliceMs) {
        pollfd wait{fd_, POLLIN, 0};
        const int ready = poll(&wait, 1, kWaitSliceMs);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            char chunk[128];
            const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
            if (got <= 0) {
                ended = true;
                continue;
            }
            answer.append(chunk, static_cast<size_t>(got));
            const size_t newline = answer.find('\n');
            if (newline != std::string::npos) {
                answer.resize(newline);
                if (answer == std::string("ok ") + kMsrHelperGreeting) return true;
                *failure = "\"" + command.back() + "\" is not the register helper";
                Stop();
                return false;
            }
            if (answer.size() > kMsrHelperMaxLine) break;
        }
        if (whileWaiting) whileWaiting();
    }
    // Ended (pkexec refused) or silent: say what pkexec said through its status.
    close(fd_);
    fd_ = -1;
    if (!ended) kill(child_, SIGTERM);
    int status = 0;
    const bool reaped = Reap(child_, &status);
    child_ = -1;
    *failure = ended && reaped ? PkexecFailure(status) : "the helper did not answer";
    return false;
}

void MsrHelperProcess::Stop()
{
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (child_ > 0) {
        // The helper ends at the end of its input, and pkexec with it; one that does not
        // is asked to end, and never waited for without end.
        int status = 0;
        Reap(child_, &status);
        child_ = -1;
    }
}

std::vector<std::string> MsrHelperCommand(const std::string& installedHelper,
                                          const std::string& programDir, std::string* failure)
{
    std::string pkexec;
    for (const char* candidate : kPkexecPaths) {
        if (access(candidate, X_OK) == 0) {
            pkexec = candidate;
            break;
        }
    }
    if (pkexec.empty()) {
        *failure = "pkexec is not installed (package pkexec or policykit-1)";
        return {};
    }
    std::string helper = installedHelper;
    if (helper.empty() || access(helper.c_str(), X_OK) != 0) {
        helper = programDir + "/kestrix-msr-helper";
        if (access(helper.c_str(), X_OK) != 0) {
            *failure = "kestrix-msr-helper is not installed";
            return {};
        }
    }
    return {pkexec, helper};
}
