#include <gtest/gtest.h>

#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class TutorialTest : public GameSceneTest {
  protected:
    /// The first play up to the tutorial hand's start.
    void PlayToTheTutorial() {
        Start();
        ASSERT_FALSE(GlobalVariables::GameData->Player.TutorialFinished);
        PlayToLevel();
        for (int i = 0; i < 600 && !game.screens->Tutorial()->activeSelf(); ++i) w.Frame();
        ASSERT_TRUE(game.screens->Tutorial()->activeSelf());
    }
    engine::Object& Caption() const { return *game.screens->Tutorial()->FindChild("Caption"); }
};

// The caption lies on the screen and clear of every button of the game
// screen (the gears, the haptics switch, the level restart).
TEST_F(TutorialTest, TheCaptionIsOnTheScreenAndClearOfTheButtons) {
    PlayToTheTutorial();
    const engine::Rect caption = Caption().GetComponent<engine::RectTransform>()->screenRect();
    const engine::Screen& screen = w.world.screen();
    EXPECT_GE(caption.x, 0);
    EXPECT_LE(caption.x + caption.width, static_cast<float>(screen.width));
    EXPECT_GE(caption.y, 0);
    std::vector<engine::Button*> buttons;
    game.screens->GamePlayCanvas->GetComponentsInChildren(buttons, false);
    ASSERT_FALSE(buttons.empty());
    for (const engine::Button* button : buttons) {
        SCOPED_TRACE(button->object().name());
        EXPECT_FALSE(
            Overlap(caption, button->object().GetComponent<engine::RectTransform>()->screenRect()));
    }
}

// The hand's demonstration drags the first card about; once it is over the
// card waits undecided: no answer label, the bar and the frame at rest.
TEST_F(TutorialTest, AfterTheHandTheFirstCardShowsNoAnswerBeforeItIsMoved) {
    PlayToTheTutorial();
    for (int i = 0; i < 900 && !TouchableCard(); ++i) w.Frame();
    Swipeable* card = TouchableCard();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(game.deck->YesText()->activeSelf());
    EXPECT_FALSE(game.deck->NoText()->activeSelf());
    const engine::Color bar = card->_fillerRenderer->material().color;
    const engine::Color barAtRest =
        game.deck->SwipeableList().back()->_fillerRenderer->material().color;
    EXPECT_EQ(bar, barAtRest);
    EXPECT_EQ(card->_renderer->material(0).color, engine::Color::Black());
    EXPECT_FLOAT_EQ(card->ReleasePoint(), 0);
}

}  // namespace
}  // namespace scene_test
