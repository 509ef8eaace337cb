// kestrix-msr-helper: reads the model-specific registers Kestrix's engine uses for a user
// who cannot open /dev/cpu/N/msr, started through pkexec. Requests come on standard input
// (see platform/msr_helper_protocol.h); nothing else is taken from the caller: no
// arguments, no environment, no paths.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "helper/msr_helper_core.h"
#include "platform/msr_module.h"

int main(int argc, char**)
{
    clearenv();
    umask(077);
    std::signal(SIGPIPE, SIG_IGN);
    close_range(3, ~0u, 0);
    if (argc != 1) {
        std::fprintf(stderr,
                     "kestrix-msr-helper takes no arguments; it answers requests on standard "
                     "input.\n");
        return 2;
    }
    const char kDeviceFolder[] = "/dev/cpu";
    const bool loaded = LoadMsrModuleIfMissing(kDeviceFolder);
    PinnedCpuidSource cpuid;
    MsrHelperCore core(kDeviceFolder, cpuid);
    const int status = ServeMsrHelper(core, STDIN_FILENO, STDOUT_FILENO);
    if (loaded) RunMsrModprobe(true);
    return status;
}
