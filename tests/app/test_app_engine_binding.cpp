// Binding the engine library by name at run time.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "model/engine_binding.h"

namespace {

// Every candidate is a full path: a bare name would let the loader's search reach the
// current folder (an empty element of LD_LIBRARY_PATH means ".").
void ExpectFullPathsOnly(const std::vector<std::string>& candidates)
{
    for (const std::string& c : candidates) {
        EXPECT_TRUE(c.starts_with('/')) << c;
        EXPECT_TRUE(c.ends_with("/libCorvane.so")) << c;
    }
}

TEST(EngineBinding, ProgramFolderThenInstalledLibraryFolderThenSystemFolders)
{
    const std::vector<std::string> candidates = EngineLibraryCandidates("/opt/kestrix/bin");
    ASSERT_GE(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], "/opt/kestrix/bin/libCorvane.so");
    EXPECT_EQ(candidates[1], "/opt/kestrix/bin/../" CORVANE_INSTALL_LIBDIR "/libCorvane.so");
    ExpectFullPathsOnly(candidates);
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), "/usr/lib/libCorvane.so"),
              candidates.end());
}

// An installed copy keeps the engine in a private folder of the library folder
// (/usr/lib/<arch>/kestrix), where no other program's loader search finds it.
TEST(EngineBinding, InstalledLayoutKeepsTheEngineInAPrivateFolder)
{
    const std::vector<std::string> candidates = EngineLibraryCandidates("/usr/bin");
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_TRUE(candidates[1].starts_with("/usr/bin/../lib")) << candidates[1];
    EXPECT_TRUE(candidates[1].ends_with("/kestrix/libCorvane.so")) << candidates[1];
}

TEST(EngineBinding, LoadsTheEngineOfAnInstalledLayout)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString bin = prefix.filePath("bin");
    const QString lib = prefix.filePath(CORVANE_INSTALL_LIBDIR);
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(lib));
    ASSERT_TRUE(QFile::copy(KESTRIX_BIN_DIR "/libCorvane.so", lib + "/libCorvane.so"));
    EngineBinding binding;
    ASSERT_TRUE(binding.Load(bin.toStdString()));
    EXPECT_EQ(binding.libraryPath(),
              bin.toStdString() + "/../" CORVANE_INSTALL_LIBDIR "/libCorvane.so");
    EXPECT_TRUE(binding.refusals().empty());
}

TEST(EngineBinding, RelativeOrEmptyFolderIsNeverTried)
{
    for (const std::string& dir : {std::string("bin"), std::string()}) {
        const std::vector<std::string> candidates = EngineLibraryCandidates(dir);
        ExpectFullPathsOnly(candidates);
        EXPECT_EQ(candidates, EngineLibraryCandidates("relative/elsewhere"));
    }
}

TEST(EngineBinding, LoadsTheBuiltLibraryAndUnloadsItOnce)
{
    EngineBinding binding;
    ASSERT_TRUE(binding.Load(KESTRIX_BIN_DIR));
    EXPECT_TRUE(binding.bound());
    EXPECT_EQ(binding.failure(), EngineBinding::Failure::None);
    EXPECT_EQ(binding.libraryPath(), KESTRIX_BIN_DIR "/libCorvane.so");
    ASSERT_NE(binding.engine(), nullptr);
    char buffer[256] = {};
    EXPECT_EQ(binding.engine()->GetString(SI_ENGINE_BUILD, buffer), 0);
    EXPECT_STREQ(buffer, "31");
    int status = -1;
    EXPECT_EQ(binding.engine()->GetInteger(SI_DRIVER_STATUS, &status), 1);
    EXPECT_TRUE(binding.Unload());
    EXPECT_EQ(binding.engine(), nullptr);
    EXPECT_FALSE(binding.Unload());
}

TEST(EngineBinding, FolderWithoutTheLibraryFails)
{
    if (void* system = dlopen("libCorvane.so", RTLD_NOW | RTLD_LOCAL)) {
        dlclose(system);
        GTEST_SKIP() << "libCorvane.so is installed on the search path";
    }
    QTemporaryDir empty;
    EngineBinding binding;
    EXPECT_FALSE(binding.Load(empty.path().toStdString()));
    EXPECT_FALSE(binding.bound());
    EXPECT_EQ(binding.engine(), nullptr);
    EXPECT_EQ(binding.failure(), EngineBinding::Failure::Library);
    EXPECT_FALSE(binding.Unload());
}

TEST(EngineBinding, LibraryWithoutTheEntryPointsFails)
{
    // Any shared library without CreateSysInfo will do; the C library's math part
    // is always there.
    QTemporaryDir dir;
    const QString fake = dir.filePath("libCorvane.so");
    const char* candidates[] = {"/lib/x86_64-linux-gnu/libm.so.6",
                                "/usr/lib/x86_64-linux-gnu/libm.so.6", "/lib64/libm.so.6",
                                "/usr/lib/libm.so.6", "/lib/libm.so.6"};
    bool copied = false;
    for (const char* path : candidates) copied = copied || QFile::copy(path, fake);
    if (!copied) GTEST_SKIP() << "no libm to stand in for the engine";
    EngineBinding binding;
    EXPECT_FALSE(binding.Load(dir.path().toStdString()));
    EXPECT_EQ(binding.failure(), EngineBinding::Failure::EntryPoint);
    EXPECT_FALSE(binding.bound());
}

}  // namespace
