#include "game/duel/enemy_bar_controller.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/duel/duel_fixture.h"

namespace duel_test {
namespace {

TEST(EnemyBarRulesTest, ThresholdByWhoIsAhead) {
    struct Case {
        int enemy, player;
        float threshold;
    };
    const Case cases[] = {
        {0, 0, 8.0f}, {0, 5, 8.0f},  // the first right answer: 80 %, whatever the player did
        {3, 1, 1.5f},                // opponent ahead
        {2, 2, 2.5f},                // tie above 0
        {1, 4, 6.0f},                // player ahead
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnemyBarController::DrawThreshold(c.enemy, c.player), c.threshold)
            << c.enemy << ":" << c.player;
}

TEST(EnemyBarRulesTest, CeilingByLevelIndex) {
    struct Case {
        int levelIndex, enemy;
        bool counts;
    };
    const Case cases[] = {
        {0, 5, true}, {0, 6, false}, {2, 5, true},  {2, 6, false}, {3, 6, true},   {3, 7, false},
        {5, 6, true}, {5, 7, false}, {9, 7, false}, {10, 7, true}, {10, 50, true}, {-1, 6, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnemyBarController::UnderCeiling(c.levelIndex, c.enemy), c.counts)
            << "index " << c.levelIndex << " enemy " << c.enemy;
}

TEST(EnemyBarRulesTest, TunedOddsAndCeilingReplaceTheDefaults) {
    const OpponentTuning tuned{0.5, 0.05, 1, 0, {{0, 2}, {4, 3}}};
    EXPECT_EQ(EnemyBarController::DrawThreshold(0, 3, tuned), 5.0f);
    EXPECT_EQ(EnemyBarController::DrawThreshold(3, 1, tuned), 0.5f);
    EXPECT_EQ(EnemyBarController::DrawThreshold(2, 2, tuned), 10.0f);
    EXPECT_EQ(EnemyBarController::DrawThreshold(1, 4, tuned), 0.0f);
    struct Case {
        int levelIndex, enemy;
        bool counts;
    };
    const Case cases[] = {
        {0, 1, true}, {0, 2, false}, {1, 2, true}, {4, 3, false}, {5, 3, true}, {5, 99, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnemyBarController::UnderCeiling(c.levelIndex, c.enemy, tuned), c.counts)
            << "index " << c.levelIndex << " enemy " << c.enemy;
    // No ceiling at all.
    EXPECT_TRUE(EnemyBarController::UnderCeiling(0, 50, OpponentTuning{0.8, 0.15, 0.25, 0.6, {}}));
}

class EnemyBarTest : public DuelTest {
  protected:
    EnemyBarTest() {
        w.Frame();
        StartLevel();
    }
    void StartLevel() {
        SetCards(100);
        Enter(GameStates::PLAYING);
    }
    /// Creates the bar (enabled now: it listens after the score keeper).
    EnemyBarController* MakeBar() {
        auto& o = w.world.CreateObject("Bar");
        auto* bar = o.AddComponent<EnemyBarController>();
        bar->_playerImage = o.CreateChild("player").AddComponent<engine::Image>();
        bar->_enemyImage = o.CreateChild("enemy").AddComponent<engine::Image>();
        bar->_playerText = o.CreateChild("playerText").AddComponent<engine::Text>();
        bar->_enemyText = o.CreateChild("enemyText").AddComponent<engine::Text>();
        return bar;
    }
    /// One player answer whose opponent draw comes out as `enemyRight`.
    void Answer(bool playerRight, bool enemyRight) {
        NextOpponentDraw(enemyRight);
        Swipe(playerRight);
    }
};

TEST_F(EnemyBarTest, TheCeilingHoldsTheOpponentAtItsLevelsMaximum) {
    struct Case {
        int levelIndex, maximum;
    };
    for (const Case c : {Case{0, 6}, Case{2, 6}, Case{5, 7}, Case{10, 30}}) {
        SCOPED_TRACE(c.levelIndex);
        auto* bar = MakeBar();
        StartLevel();
        levels->_levelIndex = c.levelIndex;
        for (int i = 0; i < 30; ++i) Answer(false, true);
        EXPECT_EQ(score->EnemyCorrectAnswer(), c.maximum);
        EXPECT_EQ(bar->CorrectAnswerCount(), c.maximum);
        EXPECT_TRUE(bar->RandomEnemyAnswer());  // the draw still shows right
        w.world.Destroy(bar->object());
        w.Frame();
    }
}

TEST_F(EnemyBarTest, TheDrawSeesTheCurrentAnswerOnlyIfTheScoreKeeperListenedFirst) {
    // Player 1, opponent 1 before a right answer. Counted first, the player
    // leads 2:1 (threshold 6); not yet counted it is a tie (threshold 2.5).
    // A draw of 4 tells the two apart.
    struct Case {
        const char* name;
        bool scoreKeeperFirst;
        int enemyAfter;
        const char* playerLabel;
    };
    for (const Case c :
         {Case{"score keeper first", true, 2, "2"}, Case{"bar first", false, 1, "1"}}) {
        SCOPED_TRACE(c.name);
        ClearLevelEventsForTests();
        score->SetEnabled(false);
        EnemyBarController* bar = nullptr;
        if (c.scoreKeeperFirst) {
            score->SetEnabled(true);
            bar = MakeBar();
        } else {
            bar = MakeBar();
            score->SetEnabled(true);
        }
        score->SetCurrentCorrectAnswer(1);
        score->SetEnemyCorrectAnswer(1);
        for (std::uint32_t seed = 1;; ++seed) {
            engine::Random::Seed(seed);
            const float r = engine::Random::Range(0.0f, 10.0f);
            if (r > 2.5f && r <= 6.0f) {
                engine::Random::Seed(seed);
                break;
            }
        }
        Swipe(true);
        EXPECT_EQ(score->EnemyCorrectAnswer(), c.enemyAfter);
        EXPECT_EQ(bar->_playerText->text, c.playerLabel);
        w.world.Destroy(bar->object());
        w.Frame();
    }
}

TEST_F(EnemyBarTest, TheBarEasesToTheClampedShareAndEndsOnItExactly) {
    struct Step {
        bool playerRight, enemyRight;
    };
    struct Case {
        const char* name;
        std::vector<Step> answers;
        float target;
    };
    const Case cases[] = {
        {"player 1, opponent 0", {{true, false}}, 0.85f},
        {"player 0, opponent 3", {{false, true}, {false, true}, {false, true}}, 0.15f},
        {"player 2, opponent 2", {{true, true}, {true, true}}, 0.5f},
        {"player 3, opponent 1", {{true, true}, {true, false}, {true, false}}, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* bar = MakeBar();
        StartLevel();
        for (const auto& a : c.answers) {
            Answer(a.playerRight, a.enemyRight);
            w.RunFor(0.4);
        }
        EXPECT_EQ(bar->_playerImage->fillAmount, c.target);
        w.world.Destroy(bar->object());
        w.Frame();
    }
}

TEST_F(EnemyBarTest, EasingStepsAtTheEndOfEachFrameAndOvershootEndsOnTheTarget) {
    auto* bar = MakeBar();
    bar->_playerImage->fillAmount = 0.5f;
    Answer(true, false);  // share 1.0, clamped to 0.85
    EXPECT_EQ(bar->_playerImage->fillAmount, 0.5f);
    // 0.07 s frames: 0.07, 0.14, 0.21, 0.28, then 0.35 overshoots 0.3.
    float expected = 0.5f;
    for (int frame = 1; frame <= 4; ++frame) {
        w.world.Step(0.07f);
        expected = 0.5f + (0.07f * static_cast<float>(frame) / 0.3f) * (0.85f - 0.5f);
        EXPECT_NEAR(bar->_playerImage->fillAmount, expected, 1e-5f) << frame;
    }
    w.world.Step(0.07f);
    EXPECT_EQ(bar->_playerImage->fillAmount, 0.85f);
}

TEST_F(EnemyBarTest, NoRightAnswersSetsTheMiddleAtOnceAndLevelEndResets) {
    auto* bar = MakeBar();
    bar->_playerImage->fillAmount = 0.2f;
    Answer(false, false);
    EXPECT_EQ(bar->_playerImage->fillAmount, 0.5f);  // before any frame: no easing
    EXPECT_EQ(bar->_playerText->text, "0");
    EXPECT_EQ(bar->_enemyText->text, "0");

    Answer(false, true);
    w.RunFor(0.4);
    EXPECT_EQ(bar->_playerImage->fillAmount, 0.15f);
    bar->OnLevelFailState();
    EXPECT_EQ(bar->_playerImage->fillAmount, 0.5f);
    EXPECT_EQ(bar->CorrectAnswerCount(), 0);
    EXPECT_EQ(bar->_enemyText->text, "1");  // labels keep their numbers
    bar->object().SetActive(false);
    bar->object().SetActive(true);
    EXPECT_EQ(bar->_enemyText->text, "0");
}

}  // namespace
}  // namespace duel_test
