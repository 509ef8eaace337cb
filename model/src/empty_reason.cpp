/*
 * Turns an empty value's cause into the text shown for it, and works out from the errno of opening
 * a processor's msr device whether register reads need the msr driver or root. RegisterAccessCause
 * probes the device, and RegisterAccessCauseFor maps the error.
 */
#include "model/empty_reason.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

const char* EmptyCauseText(EmptyCause cause)
{
    switch (cause) {
        case EmptyCause::None:
            return "";
        case EmptyCause::NeedsMsrDriver:
            return "needs the msr driver: sudo modprobe msr";
        case EmptyCause::RegistersRootOnly:
            return "registers readable by root only: use Read registers as administrator";
        case EmptyCause::NotReported:
            return "not reported by this processor";
        case EmptyCause::Hypervisor:
            return "hidden by the hypervisor (running in a virtual machine)";
        case EmptyCause::NotInDump:
            return "not recorded in this dump";
        case EmptyCause::ProcessorUnreadable:
            return "this processor cannot be read";
        case EmptyCause::LiveMachineOnly:
            return "known only on the running machine, not in a dump";
        case EmptyCause::NotInTables:
            return "not in this program's tables for this processor";
        case EmptyCause::HiddenByChoice:
            return "hidden by Hide Original Clock & Multiplier";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

EmptyCause RegisterAccessCauseFor(int error)
{
    // Absent device nodes map to loading the driver and permission errors to root; any other
    // error, and 0 for success, give None.
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
            return EmptyCause::NeedsMsrDriver;
        case EACCES:
        case EPERM:
            return EmptyCause::RegistersRootOnly;
        default:
            return EmptyCause::None;
    }
}

EmptyCause RegisterAccessCause(const std::string& deviceFolder, int cpu)
{
    // A folder f and cpu 3 give f/3/msr.
    const std::string path = deviceFolder + "/" + std::to_string(cpu) + "/msr";
    // Opened only as a probe and closed at once; no register is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // errno is taken before close, which could overwrite it.
    const int error = fd < 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
    return RegisterAccessCauseFor(error);
}
