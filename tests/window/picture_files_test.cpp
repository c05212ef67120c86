// The picture files both front ends draw: how a picture's file is named
// and the sizes it is rasterised at.
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "app/window/picture_files.h"

namespace {

TEST(PictureFilesTest, NamesFollowTheCodePoints) {
    const std::pair<const char*, const char*> cases[] = {
        {"emoji:🍎", "1f34e.svg"},                        // one code point
        {"emoji:⚙️", "2699.svg"},                    // the presentation selector is left out
        {"emoji:🐻‍❄️", "1f43b-200d-2744.svg"},  // a sequence keeps its joiner
        {"emoji:", ""},                                  // no emoji
        {"cards/apple.png", ""},                         // an image file, no picture
        {"emoji:\xF0\x9F\x8D", ""},                      // cut short
    };
    for (const auto& [texture, file] : cases)
        EXPECT_EQ(app_window::PictureFileName(texture), file) << texture;
}

TEST(PictureFilesTest, PicturesAreRasterisedAtThePowerOfTwoAboveTheirShownSize) {
    const std::pair<float, int> cases[] = {
        {0, 128},
        {-5, 128},
        {1, 128},
        {128, 128},
        {128.5f, 256},
        {750, 1024},
        {1024, 1024},
        {1025, 2048},
        {9000, 2048},
        {std::numeric_limits<float>::quiet_NaN(), 128},
        {std::numeric_limits<float>::infinity(), 2048},
    };
    for (const auto& [shown, side] : cases)
        EXPECT_EQ(app_window::PictureSide(shown), side) << shown;
}

}  // namespace
