// Why a value is empty: one place for the causes and the words the window's tooltips,
// the details text and the JSON use for them.
#pragma once

enum class EmptyCause {
    None,
    NeedsMsrDriver,       // /dev/cpu/N/msr is missing
    RegistersRootOnly,    // the device exists but this user cannot read it
    NotReported,          // the processor does not report the value
    Hypervisor,           // a virtual machine hides it
    NotInDump,            // the replayed dump does not record it
    ProcessorUnreadable,  // the selected processor could not be read
    LiveMachineOnly,      // only the running machine has it (a dump is replayed)
};

// The user-facing sentence for a cause; empty for None.
const char* EmptyCauseText(EmptyCause cause);
