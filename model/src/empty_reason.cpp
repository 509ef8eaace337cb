#include "model/empty_reason.h"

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
    }
    return "";
}
