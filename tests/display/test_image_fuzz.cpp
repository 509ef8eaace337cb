// The picture-loader fuzz targets' seeds and every input they once failed on, replayed
// through the same entry function, so a fixed fault stays fixed.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <ostream>
#include <string>

#include "../../fuzz/entry_image.h"
#include "../../fuzz/replay_inputs.h"

namespace {

// Pairs a fuzz target's name, which is used to find its seed inputs and to name the test, with the
// loader that FuzzImage should drive.
struct LoaderCase {
    const char* target;
    FuzzImageLoader loader;
};

// Lets gtest print the target's name for a parameter instead of its raw bytes.
void PrintTo(const LoaderCase& c, std::ostream* os)
{
    *os << c.target;
}

class ImageFuzz : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(ImageFuzz, LoaderPassesSeedsAndFormerFindings)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The same input folder feeds each target's seeds and stored findings; an empty list fails the
    // test rather than passing with nothing checked.
    const auto inputs = FuzzReplayInputs(KESTRIX_FIXTURES_DIR, GetParam().target);
    ASSERT_FALSE(inputs.empty()) << "no seeds found for " << GetParam().target;
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.string());
        const auto bytes = FuzzReadInput(input);
        // FuzzImage returns an empty string for an input that raises no problem, so any text it
        // returns names the failure.
        EXPECT_EQ(FuzzImage(GetParam().loader, bytes.data(), bytes.size(), folder.path()), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Loaders, ImageFuzz,
                         ::testing::Values(LoaderCase{"image_png", FuzzImageLoader::Png},
                                           LoaderCase{"image_bmp", FuzzImageLoader::Bmp},
                                           LoaderCase{"image_picture", FuzzImageLoader::Picture}),
                         [](const auto& p) { return std::string(p.param.target); });

}  // namespace
