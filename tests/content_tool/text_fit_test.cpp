#include "app/content_tool/text_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "app/window/window_options.h"
#include "content/content_loader.h"

namespace {

TEST(QuestionTextFit, MeasuresTextsInTheQuestionsPlaceOnAPhone) {
    const content_tool::QuestionTextFit fit(content::DefaultContentFolder(),
                                            app_window::kDefaultFontPath);
    // The question's place as the game lays it out at 390x844: most of the
    // screen's width, in a font a phone reads.
    EXPECT_GT(fit.wrapWidth(), 200);
    EXPECT_LT(fit.wrapWidth(), 390);
    EXPECT_GE(fit.pixelSize(), 12);
    EXPECT_EQ(fit.Lines("Is it a fruit?"), 1);
    EXPECT_TRUE(fit.Fits("Does it usually live in the water, in a river or the sea?"));
    const std::string long_ =
        "Would you usually find this one in a kitchen drawer, on a shelf of the garden "
        "shed or at the back of a cupboard under the stairs?";
    EXPECT_GT(fit.Lines(long_), 2) << long_;
    EXPECT_FALSE(fit.Fits(long_));
}

}  // namespace
