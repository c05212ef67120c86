/*
 * Checks the picture code on small generated images: PNG encoding and decoding, saving and
 * loading, comparing, formatting a percentage and shrinking. Square draws the inputs, so the
 * expected numbers follow from its sizes and positions. Compare yields both the share of differing
 * pixels and a marked picture to look at.
 */
#include "app/picture/picture.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_folder.h"

namespace {

using picture::Picture;

// A picture of one colour with a square of another at (x, y).
Picture Square(int width, int height, int x, int y, int side, std::uint8_t grey = 40) {
    Picture p{width, height,
              std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const bool in = i >= x && i < x + side && j >= y && j < y + side;
            std::uint8_t* px = p.rgba.data() + (static_cast<std::size_t>(j) * width + i) * 4;
            px[0] = in ? 250 : grey;
            // Green changes by column inside the square and blue by row outside it, so a round
            // trip that mixed up rows, columns or channels would show. The casts let values past
            // 255 wrap.
            px[1] = in ? static_cast<std::uint8_t>(i * 3) : grey;
            px[2] = in ? 20 : static_cast<std::uint8_t>(grey + j);
            px[3] = 255;
        }
    return p;
}

TEST(PictureTest, PngRoundTripsAndBadFilesAreRefusedWithAReason) {
    const Picture p = Square(37, 23, 5, 3, 9);
    std::string error;
    const std::optional<Picture> back = picture::DecodePng(picture::EncodePng(p), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, p);

    const std::string png = picture::EncodePng(p, 1);
    // The first 8 bytes are just the PNG signature: enough to be taken for a PNG, which is then
    // cut short.
    struct Case {
        std::string bytes, reason;
    } cases[] = {
        {"GIF89a", "not a PNG file"},
        {png.substr(0, png.size() / 2), "cut short"},
        {png.substr(0, 8), "cut short"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(picture::DecodePng(c.bytes, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(PictureTest, FilesGoThroughReplaceFileAndAMissingOneIsNoError) {
    testing_support::TempFolder folder;
    const Picture p = Square(16, 16, 2, 2, 4);
    picture::SavePng(p, folder.Path("a.png"));
    std::string error;
    EXPECT_EQ(picture::LoadPng(folder.Path("a.png"), error), p);
    // A missing and a broken file both give no picture; the empty error is what tells the missing
    // one apart.
    EXPECT_FALSE(picture::LoadPng(folder.Path("missing.png"), error));
    EXPECT_TRUE(error.empty());
    folder.Write("bad.png", "not a picture");
    EXPECT_FALSE(picture::LoadPng(folder.Path("bad.png"), error));
    EXPECT_NE(error.find("bad.png"), std::string::npos) << error;
}

// Smoothed edges drawn a little differently are not a difference; a square
// that moved, a colour that changed, a size that differs are.
TEST(PictureTest, CompareCountsWhatMovedNotWhatWasSmoothedDifferently) {
    const Picture expected = Square(100, 100, 10, 10, 20);
    Picture noisy = expected;
    // Changes red alone, in one pixel out of seven, by 40: 250 becomes 210 and 40 becomes 80.
    // Going down from bright values keeps the byte from wrapping.
    for (std::size_t i = 0; i < noisy.rgba.size(); i += 4 * 7)
        noisy.rgba[i] = static_cast<std::uint8_t>(noisy.rgba[i] > 128 ? noisy.rgba[i] - 40
                                                                      : noisy.rgba[i] + 40);
    EXPECT_EQ(picture::Compare(expected, noisy).share, 0);

    // Moved 10 pixels right: 200 pixels left uncovered, 200 newly covered.
    const picture::Difference moved = picture::Compare(expected, Square(100, 100, 20, 10, 20));
    EXPECT_DOUBLE_EQ(moved.share, 400.0 / 10000);
    ASSERT_EQ(moved.marked.width, 100);
    // Pixel (12, 15) lies in the old square, columns 10 to 29, but not in the new one, columns 20
    // to 39.
    const std::uint8_t* uncovered = moved.marked.rgba.data() + (15 * 100 + 12) * 4;
    EXPECT_EQ(uncovered[0], 255);
    EXPECT_EQ(uncovered[1], 0);
    const std::uint8_t* same = moved.marked.rgba.data() + (80 * 100 + 80) * 4;
    EXPECT_EQ(same[0], same[1]);  // faded to grey

    // Another ground: all but the square.
    EXPECT_DOUBLE_EQ(picture::Compare(expected, Square(100, 100, 10, 10, 20, 200)).share, 0.96);
    // Pictures of unequal size count as wholly different, and no marked picture is made.
    EXPECT_EQ(picture::Compare(expected, Square(100, 99, 10, 10, 20)).share, 1);
    EXPECT_TRUE(picture::Compare(expected, Square(100, 99, 10, 10, 20)).marked.empty());
}

TEST(PictureTest, PercentKeepsASmallDifferenceVisible) {
    EXPECT_EQ(picture::Percent(0.032), "3.2");
    EXPECT_EQ(picture::Percent(0), "0.0");
    EXPECT_EQ(picture::Percent(1), "100.0");
    // One decimal would show 0.0 and hide the difference, so more digits are kept.
    EXPECT_EQ(picture::Percent(0.00042), "0.042");
}

TEST(PictureTest, ReducedAveragesWholeBlocksToFit) {
    const Picture p = Square(1000, 2001, 0, 0, 0, 100);
    const Picture r = picture::Reduced(p, 1000);
    // A factor of 2 would leave more than 1000 rows. 1000 / 3 gives 333 whole blocks, and the
    // column left over is dropped.
    EXPECT_EQ(r.width, 333);  // a factor of 3 brings 2001 under 1000
    EXPECT_EQ(r.height, 667);
    EXPECT_EQ(picture::Reduced(r, 1000), r);
}

}  // namespace
