// A running kestrix-msr-helper: started through pkexec (or, in tests, a stand-in) with
// its standard input and output on one end of a socket pair; the program keeps the
// other end. Ending the object closes the socket, which ends the helper.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

class MsrHelperProcess {
public:
    MsrHelperProcess() = default;
    ~MsrHelperProcess();
    MsrHelperProcess(const MsrHelperProcess&) = delete;
    MsrHelperProcess& operator=(const MsrHelperProcess&) = delete;

    // Starts `command` (the program's full path first, never through a shell) and waits
    // for the helper's greeting, calling `whileWaiting` every tenth of a second meanwhile
    // (the authentication dialog is up). False with `failure` saying why: the program is
    // missing, the authentication was refused or dismissed, or it is not the helper.
    bool Start(const std::vector<std::string>& command, std::string* failure,
               const std::function<void()>& whileWaiting = {});
    // The program's end of the socket; -1 when not running.
    int fd() const { return fd_; }
    // Closes the socket and waits for the helper to end.
    void Stop();

private:
    int fd_ = -1;
    pid_t child_ = -1;
};

// The command that starts the installed helper through pkexec: {pkexec, helper}. The
// helper is `installedHelper` when it exists, else the one in `programDir` (a build
// tree). Empty when pkexec or the helper is missing, with `failure` saying which.
std::vector<std::string> MsrHelperCommand(const std::string& installedHelper,
                                          const std::string& programDir, std::string* failure);
