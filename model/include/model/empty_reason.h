// Why a value is empty: one place for the causes and the words the window's tooltips,
// the details text and the JSON use for them.
#pragma once

#include <string>

enum class EmptyCause {
    None,
    NeedsMsrDriver,       // /dev/cpu/N/msr is missing
    RegistersRootOnly,    // the device exists but this user cannot read it
    NotReported,          // the processor does not report the value
    Hypervisor,           // a virtual machine hides it
    NotInDump,            // the replayed dump does not record it
    ProcessorUnreadable,  // the selected processor could not be read
    LiveMachineOnly,      // only the running machine has it (a dump is replayed)
    NotInTables,          // the processor is not in the naming tables (or they hold no such fact)
    HiddenByChoice,       // the user hid the original clock values
};

// The user-facing sentence for a cause; empty for None.
const char* EmptyCauseText(EmptyCause cause);

// Why the registers of processor `cpu` cannot be reached through `<deviceFolder>/<cpu>/msr`
// (opened for reading, then closed): NeedsMsrDriver when the device is missing,
// RegistersRootOnly when this user may not read it, None when it opens.
EmptyCause RegisterAccessCause(const std::string& deviceFolder = "/dev/cpu", int cpu = 0);
// The same for the error open(2) answered (0: it opened).
EmptyCause RegisterAccessCauseFor(int error);
