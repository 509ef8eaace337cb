// The kernel's msr module: whether the running kernel has it, and loading or
// unloading it with modprobe. A kernel without the module (many virtual machines and
// container kernels) is not asked to load it: modprobe would only fail, slowly.
#pragma once

#include <string>

inline constexpr char kKernelModulesFolder[] = "/lib/modules";

enum class MsrModule {
    Missing,   // the kernel has no msr driver at all
    BuiltIn,   // compiled into the kernel: nothing to load
    Loadable,  // a module file the kernel can load
};

// Looks in <modulesFolder>/<release>/ (modules.builtin, modules.dep, then the usual
// file kernel/arch/x86/kernel/msr.ko*). `release` empty: the running kernel's (uname -r).
MsrModule FindMsrModule(const std::string& modulesFolder = kKernelModulesFolder,
                        const std::string& release = {});

// Runs "modprobe msr" (or "modprobe -r msr") directly, never through a shell, with a
// fixed environment and its output discarded. True when it exited with status 0.
bool RunMsrModprobe(bool remove);
