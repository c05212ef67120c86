#include "app/window/label_bounds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app_window::BoundedLabelText;
using app_window::kMaxLabelBytes;

TEST(LabelBoundsTest, LongTextIsCutAtACharacterBoundaryAndMarked) {
    EXPECT_EQ(BoundedLabelText("Is it a fruit?"), "Is it a fruit?");
    const std::string exact(kMaxLabelBytes, 'a');
    EXPECT_EQ(BoundedLabelText(exact), exact);

    // A megabyte of two-byte letters: the cut never splits one.
    std::string huge;
    while (huge.size() < 1000000) huge += "\xC3\xA9";  // é
    const std::string cut = BoundedLabelText(huge);
    EXPECT_LE(cut.size(), kMaxLabelBytes);
    ASSERT_TRUE(cut.ends_with("\u2026"));
    const std::string body = cut.substr(0, cut.size() - 3);
    EXPECT_EQ(body.size() % 2, 0u);
    EXPECT_EQ(body.find_first_not_of("\xC3\xA9"), std::string::npos);
}

TEST(LabelBoundsTest, PixelSizeStaysInItsRange) {
    EXPECT_EQ(app_window::BoundedLabelPixelSize(-5), 1);
    EXPECT_EQ(app_window::BoundedLabelPixelSize(48), 48);
    EXPECT_EQ(app_window::BoundedLabelPixelSize(1 << 20), app_window::kMaxLabelPixelSize);
}

}  // namespace
