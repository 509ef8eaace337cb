// The settings-file and command-line fuzz targets' seeds and every input they once failed
// on, replayed through the same entry functions, so a fixed fault stays fixed.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "../../fuzz/entry_profile.h"
#include "../../fuzz/entry_switches.h"
#include "../../fuzz/replay_inputs.h"

namespace {

TEST(SettingsFuzz, ProfilePassesSeedsAndFormerFindings)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("Kestrix.ini")).toStdString();
    const auto inputs = FuzzReplayInputs(KESTRIX_FIXTURES_DIR, "profile");
    ASSERT_FALSE(inputs.empty()) << "no seeds found for profile";
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.string());
        const auto bytes = FuzzReadInput(input);
        EXPECT_EQ(FuzzProfile(bytes.data(), bytes.size(), path), "");
    }
}

TEST(SettingsFuzz, SwitchesPassSeedsAndFormerFindings)
{
    const auto inputs = FuzzReplayInputs(KESTRIX_FIXTURES_DIR, "switches");
    ASSERT_FALSE(inputs.empty()) << "no seeds found for switches";
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.string());
        const auto bytes = FuzzReadInput(input);
        EXPECT_EQ(FuzzSwitches(bytes.data(), bytes.size()), "");
    }
}

// The argument splitting the switch target relies on: NUL separates, empty arguments stay.
TEST(SettingsFuzz, SwitchInputSplitsAtNul)
{
    using namespace std::string_view_literals;
    struct Case {
        std::string_view bytes;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {""sv, {""}},
        {"Kestrix"sv, {"Kestrix"}},
        {"Kestrix\0/S\0/E"sv, {"Kestrix", "/S", "/E"}},
        {"K\0\0-p2\0"sv, {"K", "", "-p2", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bytes));
        EXPECT_EQ(FuzzSplitArguments(c.bytes), c.args);
    }
}

}  // namespace
