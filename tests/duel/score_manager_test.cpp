#include "game/duel/score_manager.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/duel/enemy_bar_controller.h"
#include "game/duel/level_end_text_handler.h"
#include "tests/duel/duel_fixture.h"

namespace duel_test {
namespace {

class ScoreManagerTest : public DuelTest {
  protected:
    ScoreManagerTest() {
        auto& screens = w.world.CreateObject("EndScreens");
        auto handler = [&](const char* name) {
            auto* h = screens.CreateChild(name).AddComponent<LevelEndTextHandler>();
            h->_levelEndText = h->object().AddComponent<engine::Text>();
            return h;
        };
        auto label = [&](const char* name) {
            return screens.CreateChild(name).AddComponent<engine::Text>();
        };
        score->_completeTextHandler = handler("complete");
        score->_failTextHandler = handler("fail");
        score->_playerScoreTextComplete = label("playerComplete");
        score->_enemyScoreTextComplete = label("enemyComplete");
        score->_playerScoreTextFail = label("playerFail");
        score->_enemyScoreTextFail = label("enemyFail");
        w.Frame();  // MAIN_MENU
    }

    /// BETTING -> PLAYING with a question of `cards` cards.
    void StartLevel(int cards) {
        SetCards(cards);
        Enter(GameStates::BETTING);
        Enter(GameStates::PLAYING);
    }
    int Ends() const {
        return stateLog.Count(GameStates::LEVEL_COMPLETE) + stateLog.Count(GameStates::LEVEL_FAIL);
    }
};

TEST_F(ScoreManagerTest, LevelEndsOnceOneSecondAfterTheLastCardWithTheRightResult) {
    struct Case {
        int playerRight, playerWrong, enemyRight;
        GameStates end;
        const char* line;
        bool drawCompletesLevel = true;
    };
    const Case cases[] = {
        {5, 3, 5, GameStates::LEVEL_COMPLETE, "GAME IS DRAW"},
        {4, 4, 5, GameStates::LEVEL_FAIL, "YOU LOSE"},
        {6, 2, 5, GameStates::LEVEL_COMPLETE, "YOU WIN"},
        // Tuned so that a draw fails: only the draw's end changes.
        {5, 3, 5, GameStates::LEVEL_FAIL, "GAME IS DRAW", false},
        {6, 2, 5, GameStates::LEVEL_COMPLETE, "YOU WIN", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.drawCompletesLevel ? "" : ", a draw fails"));
        score->_drawCompletesLevel = c.drawCompletesLevel;
        stateLog.states.clear();
        StartLevel(8);
        ASSERT_EQ(score->CurrentImageCount(), 8);
        for (int i = 0; i < c.playerRight + c.playerWrong; ++i) {
            Swipe(i < c.playerRight);
            if (i == 6) {  // after the 7th card nothing is pending
                w.RunFor(2.0);
                EXPECT_EQ(Ends(), 0);
            }
        }
        score->SetEnemyCorrectAnswer(c.enemyRight);
        w.RunFor(0.95);
        EXPECT_EQ(Current(), GameStates::PLAYING);
        w.RunFor(0.1);
        EXPECT_EQ(Current(), c.end);
        w.RunFor(2.0);
        EXPECT_EQ(Ends(), 1);

        const bool complete = c.end == GameStates::LEVEL_COMPLETE;
        auto* handler = (complete ? score->_completeTextHandler : score->_failTextHandler).Get();
        auto* playerText =
            (complete ? score->_playerScoreTextComplete : score->_playerScoreTextFail).Get();
        auto* enemyText =
            (complete ? score->_enemyScoreTextComplete : score->_enemyScoreTextFail).Get();
        EXPECT_EQ(handler->_levelEndText->text, c.line);
        EXPECT_EQ(playerText->text, std::to_string(c.playerRight));
        EXPECT_EQ(enemyText->text, std::to_string(c.enemyRight));
        // The labels keep the counts; the counters are cleared.
        EXPECT_EQ(score->CurrentCorrectAnswer(), 0);
        EXPECT_EQ(score->CurrentWrongAnswer(), 0);
        EXPECT_EQ(score->CurrentImageCount(), 0);
        EXPECT_EQ(score->EnemyCorrectAnswer(), 0);
    }
}

TEST_F(ScoreManagerTest, EachSwipeRaisesOneEventCarryingSwipeScoreWhateverTheBet) {
    std::vector<std::pair<bool, int>> events;
    ScoreManager::OnCorrectAnswer.Add([&](int amount) { events.push_back({true, amount}); });
    ScoreManager::OnWrongAnswer.Add([&](int amount) { events.push_back({false, amount}); });
    score->_swipeScore = 35;
    StartLevel(3);
    Swipe(true);
    Swipe(false);
    score->_swipeScore = 500;  // outside the allowed 1..100
    Swipe(true);
    const std::vector<std::pair<bool, int>> expected = {{true, 35}, {false, 35}, {true, 100}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(score->CurrentCorrectAnswer(), 2);
    EXPECT_EQ(score->CurrentWrongAnswer(), 1);
}

TEST_F(ScoreManagerTest, AnOpponentAnswerDrawnOnTheLastCardCountsInTheResult) {
    auto* bar = w.world.CreateObject("Bar").AddComponent<EnemyBarController>();
    (void)bar;
    StartLevel(2);
    Swipe(true);
    score->SetEnemyCorrectAnswer(1);  // player 1, opponent 1
    levels->_levelIndex = 0;
    NextOpponentDraw(true);
    Swipe(false);  // the bar's draw makes it 1 : 2
    EXPECT_EQ(score->EnemyCorrectAnswer(), 2);
    w.RunFor(1.1);
    EXPECT_EQ(Current(), GameStates::LEVEL_FAIL);
}

TEST_F(ScoreManagerTest, ARetriedLevelStartsFromZeroAndNeedsAllItsCards) {
    StartLevel(4);
    Swipe(true);
    Swipe(false);
    score->SetEnemyCorrectAnswer(2);
    // Retry from the middle of the level: CATEGORY, then the level reset.
    levels->ResetTheScene();
    EXPECT_EQ(score->CurrentCorrectAnswer(), 0);
    EXPECT_EQ(score->EnemyCorrectAnswer(), 0);
    Enter(GameStates::BETTING);
    Enter(GameStates::PLAYING);
    for (int i = 0; i < 3; ++i) Swipe(true);
    w.RunFor(2.0);
    EXPECT_EQ(Current(), GameStates::PLAYING);
    Swipe(true);
    w.RunFor(1.05);
    EXPECT_EQ(Current(), GameStates::LEVEL_COMPLETE);
}

TEST_F(ScoreManagerTest, ALevelEndStillPendingIsDroppedWhenTheLevelEndsOrRestartsFirst) {
    struct Case {
        const char* name;
        bool retry;  // otherwise the win button's LEVEL_COMPLETE
    };
    for (const Case c : {Case{"retry", true}, Case{"win button", false}}) {
        SCOPED_TRACE(c.name);
        stateLog.states.clear();
        StartLevel(1);
        Swipe(false);
        w.RunFor(0.5);
        if (c.retry)
            levels->ResetTheScene();
        else
            Enter(GameStates::LEVEL_COMPLETE);
        const std::size_t changes = stateLog.states.size();
        w.RunFor(2.0);
        EXPECT_EQ(stateLog.states.size(), changes);  // no late LEVEL_FAIL or second end
    }
}

TEST_F(ScoreManagerTest, ComingBackFromSettingsResumesTheLevel) {
    StartLevel(3);
    Swipe(true);
    Enter(GameStates::SETTINGS);
    Enter(GameStates::PLAYING);
    EXPECT_EQ(score->CurrentImageCount(), 3);
    EXPECT_EQ(score->CurrentCorrectAnswer(), 1);
    Swipe(true);
    Swipe(true);
    w.RunFor(1.05);
    EXPECT_EQ(Current(), GameStates::LEVEL_COMPLETE);
}

TEST_F(ScoreManagerTest, AnEndStateEnteredOtherwiseShowsTheCountsAsTheyAre) {
    StartLevel(5);
    Swipe(true);
    score->SetEnemyCorrectAnswer(3);
    Enter(GameStates::LEVEL_COMPLETE);
    EXPECT_EQ(score->_completeTextHandler->_levelEndText->text, "YOU LOSE");
    EXPECT_EQ(score->_playerScoreTextComplete->text, "1");
    EXPECT_EQ(score->_enemyScoreTextComplete->text, "3");
}

}  // namespace
}  // namespace duel_test
