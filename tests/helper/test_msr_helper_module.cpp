// Whether the running kernel has the msr module, read from its modules folder, so that
// neither the helper nor the engine runs a modprobe that cannot work.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/msr_module.h"
#include "support/temp_folder.h"

namespace {

struct ModuleCase {
    const char* name;
    const char* file;  // under <modules>/6.1.0-test/; null: none
    const char* text;
    MsrModule expected;
};

// clang-format off
const ModuleCase kModuleCases[] = {
    {"Nothing",         nullptr,                                   "",                                                             MsrModule::Missing },
    {"BuiltIn",         "modules.builtin",                         "kernel/arch/x86/kernel/cpuid.ko\nkernel/arch/x86/kernel/msr.ko\n", MsrModule::BuiltIn },
    {"DepPlain",        "modules.dep",                             "kernel/arch/x86/kernel/msr.ko:\n",                             MsrModule::Loadable},
    {"DepZstd",         "modules.dep",                             "kernel/fs/fat/vfat.ko.zst: kernel/fs/fat/fat.ko.zst\nkernel/arch/x86/kernel/msr.ko.zst:\n", MsrModule::Loadable},
    {"DepLastLine",     "modules.dep",                             "kernel/fs/fat/vfat.ko: kernel/fs/fat/fat.ko\nkernel/arch/x86/kernel/msr.ko:", MsrModule::Loadable},
    {"DepXzUpdates",    "modules.dep",                             "updates/msr.ko.xz:\n",                                        MsrModule::Loadable},
    {"DepOthersOnly",   "modules.dep",                             "kernel/drivers/hwmon/amd_msr.ko:\nkernel/x/msr.ko.bak:\nkernel/x/y.ko: kernel/msr.ko\n", MsrModule::Missing },
    {"FileOnly",        "kernel/arch/x86/kernel/msr.ko.gz",       "",                                                             MsrModule::Loadable},
    {"BuiltInOthers",   "modules.builtin",                         "kernel/arch/x86/kernel/cpuid.ko\n",                            MsrModule::Missing },
};
// clang-format on

class MsrModuleFound : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(MsrModuleFound, FromTheModulesFolder)
{
    TempFolder modules("kestrix-modules");
    ASSERT_TRUE(modules.ok());
    const std::string release = "6.1.0-test";
    // The release folder is made even when the row has no file, so the Nothing row checks an
    // existing but empty folder rather than one that is absent.
    std::filesystem::create_directories(modules.Path(release));
    if (GetParam().file) {
        const std::string file = release + "/" + GetParam().file;
        // Files such as the FileOnly row's sit several folders deep, so their parent folders are
        // made before Write can create the file.
        std::filesystem::create_directories(
            std::filesystem::path(modules.Path(file)).parent_path());
        modules.Write(file, GetParam().text);
    }
    // The folder holds only this release and at most one file, so the result depends on that one
    // file's name and text alone.
    EXPECT_EQ(FindMsrModule(modules.path(), release), GetParam().expected);
    // Another kernel's modules do not count.
    EXPECT_EQ(FindMsrModule(modules.path(), "5.10.0-other"), MsrModule::Missing);
}

// The last argument names each instance after its row, so a failure shows which row failed
// (DepZstd, say) rather than an index.
INSTANTIATE_TEST_SUITE_P(Folders, MsrModuleFound, ::testing::ValuesIn(kModuleCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The modules.dep that lists msr sits at the folder's top. The only way either call could find it
// is if a release of ".." or "../x" were allowed to climb out of the folder it was given.
TEST(MsrModuleRelease, NeverLeavesTheModulesFolder)
{
    TempFolder modules("kestrix-modules");
    ASSERT_TRUE(modules.ok());
    modules.Write("modules.dep", "kernel/arch/x86/kernel/msr.ko:\n");
    // The folder "sub" is never made: sub/.. names the temporary folder itself, whose modules.dep
    // lists msr, so Missing shows the ".." release was not followed.
    EXPECT_EQ(FindMsrModule(modules.Path("sub"), ".."), MsrModule::Missing);
    EXPECT_EQ(FindMsrModule(modules.path(), "../x"), MsrModule::Missing);
}

}  // namespace
