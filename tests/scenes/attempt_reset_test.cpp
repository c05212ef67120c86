#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/image.h"
#include "game/duel/enemy_bar_controller.h"
#include "tests/scenes/scene_fixture.h"

namespace scene_test {
namespace {

// What one attempt leaves on the screen must not reach the next: coins still
// flying when the level is left, the score bar of a lost level.
TEST_F(GameSceneTest, CoinsOfAnAbandonedAttemptGoWithIt) {
    Start();
    PlayToLevel();
    w.RunFor(8.5);  // the first play's tutorial
    Answer(true);
    ASSERT_EQ(Coins(), 20);
    w.RunFor(0.3);  // the coins are halfway out
    Tap(game.reloadButton);
    EXPECT_EQ(State(), GameStates::CATEGORY);
    w.Frame();
    EXPECT_EQ(Coins(), 0);
    PlayToLevel();
    w.RunFor(2.0);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(GameSceneTest, EveryAttemptStartsWithTheScoreBarInTheMiddle) {
    Start();
    PlayToLevel();
    w.RunFor(8.5);
    const engine::Image& playerPart = *game.scoreBar->_playerImage;
    // Wrong answers: the rival leads and the bar leans its way. Then the
    // attempt ends, lost or left.
    const char* endings[] = {"lost", "left"};
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        const bool lost = std::string(ending) == "lost";
        for (int card = 0; card < (lost ? 3 : 2); ++card) {
            Answer(false);
            w.RunFor(0.55);
        }
        if (lost) {
            w.RunFor(1.0);
            ASSERT_EQ(State(), GameStates::LEVEL_FAIL);
            Tap(game.retryButton);
        } else {
            ASSERT_LT(playerPart.fillAmount, 0.5f);
            Tap(game.reloadButton);
        }
        PlayToLevel();
        ASSERT_EQ(State(), GameStates::PLAYING);
        w.RunFor(0.5);
        EXPECT_FLOAT_EQ(playerPart.fillAmount, 0.5f);
        EXPECT_EQ(game.scoreBar->_playerText->text, "0");
        EXPECT_EQ(game.scoreBar->_enemyText->text, "0");
    }
}

// A touch on the top card while the deck is still moving in must not leave
// that card turned once everything has come to rest.
TEST_F(GameSceneTest, ACardTouchedDuringTheMoveInComesToRestLikeTheOthers) {
    Start();
    GlobalVariables::GameData->Player.TutorialFinished = true;
    PlayToLevel();
    w.RunFor(0.15);  // the top card can be touched; the deck moves in for 1 s
    Swipeable* top = TouchableCard();
    ASSERT_NE(top, nullptr);
    DragTopCard(40);  // a short drag: the card slides back
    w.RunFor(2.0);
    const auto& cards = game.deck->SwipeableList();
    ASSERT_GE(cards.size(), 2u);
    const engine::Quaternion rest = cards[1]->transform().rotation();
    const engine::Quaternion touched = top->transform().rotation();
    const float dot = std::fabs(rest.x * touched.x + rest.y * touched.y + rest.z * touched.z +
                                rest.w * touched.w);
    EXPECT_NEAR(dot, 1.0f, 1e-5f) << "the touched card stayed turned";
}

}  // namespace
}  // namespace scene_test
