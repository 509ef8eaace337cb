// Whether the running kernel has a register module modprobe could load: a start as root
// on a kernel without one (a container, a kernel without modules) never runs modprobe.
#include <gtest/gtest.h>

#include <string>

#include "platform/real_port.h"
#include "support/temp_folder.h"

namespace {

struct ModuleCase {
    const char* name;
    bool folder;       // the module folder exists
    const char* list;  // modules.dep; nullptr: no list
    bool listed;
};

// clang-format off
const ModuleCase kModuleCases[] = {
    {"no module folder",         false, nullptr,                                            false},
    {"folder without a list",    true,  nullptr,                                            true },
    {"empty list",               true,  "",                                                 false},
    {"compressed module",        true,  "kernel/arch/x86/kernel/cpuid.ko.zst:\n"
                                        "kernel/arch/x86/kernel/msr.ko.zst:\n",             true },
    {"plain module, last line",  true,  "kernel/fs/fat/vfat.ko: kernel/fs/fat/fat.ko\n"
                                        "kernel/arch/x86/kernel/msr.ko:",                   true },
    {"only a dependency",        true,  "extra/tool.ko: kernel/arch/x86/kernel/msr.ko\n",   false},
    {"longer names",             true,  "kernel/drivers/msr_x.ko:\nkernel/drivers/xmsr.ko:\n", false},
    {"dash for underscore",      true,  "kernel/drivers/my-mod.ko.xz:\n",                   false},
};
// clang-format on

TEST(MsrModule, KernelModuleListedReadsTheKernelsModuleList)
{
    for (const ModuleCase& c : kModuleCases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        ASSERT_TRUE(temp.ok());
        const std::string folder = c.folder ? temp.path() : temp.Path("absent");
        if (c.list) temp.Write("modules.dep", c.list);
        EXPECT_EQ(KernelModuleListed(folder, "msr"), c.listed);
    }
    // modprobe takes "-" and "_" in a name as the same.
    TempFolder temp;
    temp.Write("modules.dep", "kernel/drivers/my-mod.ko.xz:\n");
    EXPECT_TRUE(KernelModuleListed(temp.path(), "my_mod"));
    EXPECT_FALSE(KernelModuleListed(temp.path() + "/modules.dep", "my_mod"));
}

}  // namespace
