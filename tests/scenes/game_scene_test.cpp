#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/haptics.h"
#include "game/duel/bet_handler.h"
#include "game/duel/enemy_bar_controller.h"
#include "game/duel/level_end_text_handler.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/data_manager.h"
#include "game/persistence/level_manager.h"
#include "game/persistence/save_load_controller.h"
#include "game/quiz/category_selector.h"
#include "tests/scenes/scene_fixture.h"

namespace scene_test {
namespace {

using Progress = EventManager::ProgressionTypes;
using Record = RecordingProgressionEvents::Record;

std::string Label(const engine::Ref<engine::Text>& text) {
    return text ? text->text : "(none)";
}
std::string ResultLine(const engine::Ref<LevelEndTextHandler>& handler) {
    return handler ? Label(handler->_levelEndText) : "(none)";
}
std::string ExpectedResult(int player, int rival) {
    if (player == rival) return "GAME IS DRAW";
    return player > rival ? "YOU WIN" : "YOU LOSE";
}

std::shared_ptr<GameData> ReadSave() {
    return Dovra::SaveLoadManager::DataManager().LoadData<GameData>(SaveLoadController::kFileName);
}

// Plays the game as a player would: three levels' worth of menus, roulette,
// bet and drags, checking what is on the screen after each step.
TEST_F(GameSceneTest, PlaysLevelsFromTheMainMenuThroughANextLevelAndARetry) {
    Start();
    EXPECT_EQ(trail, std::vector<GameStates>{GameStates::MAIN_MENU});
    EXPECT_EQ(ShownScreen(), "MainMenuCanvas");
    EXPECT_EQ(Money(), 100);
    EXPECT_EQ(Label(game.screens->LevelNumberTextList.front()), "Level 1");

    // --- level 1: three cards, the first play with its tutorial ---------------
    // The main menu's button stands in for the tap anywhere that starts the game.
    Tap(game.playButton);
    EXPECT_EQ(State(), GameStates::CATEGORY);
    EXPECT_EQ(ShownScreen(), "CategoryCanvas");
    EXPECT_TRUE(game.duelBoard->activeSelf());

    // A spin longer than the roulette: the roulette moves on to betting after
    // 2.55 s; the wheel keeps turning, ends in BETTING without changing the
    // state again, and still announces its category.
    Tap(game.spinButton);
    EXPECT_TRUE(game.wheel->IsSpinning());
    w.RunFor(2.5);
    EXPECT_EQ(State(), GameStates::CATEGORY);
    EXPECT_FALSE(game.opponentCard->activeSelf());
    w.RunFor(0.1);
    EXPECT_EQ(State(), GameStates::BETTING);
    EXPECT_EQ(ShownScreen(), "BettingCanvas");
    EXPECT_TRUE(game.opponentCard->activeSelf());
    ASSERT_TRUE(game.deck->SelectedCharacter());
    w.RunFor(5.0);
    EXPECT_FALSE(game.wheel->IsSpinning());
    EXPECT_TRUE(game.spinButton->interactable);
    EXPECT_EQ(game.deck->SelectedQuestionCategory(), game.wheel->SelectedCategory());
    EXPECT_EQ(trail, (std::vector<GameStates>{GameStates::MAIN_MENU, GameStates::CATEGORY,
                                              GameStates::BETTING}));

    // The slider's middle is a bet of 55; the button records it and starts.
    auto* bet = game.betButton->object().parent()->GetComponent<BetHandler>();
    w.Tap(Centre(*game.betSlider));
    EXPECT_EQ(game.betSlider->value(), 55);
    EXPECT_EQ(
        game.betSlider->object().parent()->FindChild("Value")->GetComponent<engine::Text>()->text,
        "55.00");
    Tap(game.betButton);
    EXPECT_EQ(bet->BetValue(), 55);
    EXPECT_EQ(State(), GameStates::PLAYING);
    EXPECT_EQ(ShownScreen(), "GamePlayCanvas");
    EXPECT_FALSE(game.duelBoard->activeSelf());
    EXPECT_EQ(progression.records, (std::vector<Record>{{Progress::START, 1}}));
    ASSERT_EQ(game.deck->SwipeableList().size(), 3u);
    EXPECT_EQ(game.score->CurrentImageCount(), 3);
    EXPECT_EQ(
        game.deck->_questionDescription->FindChild("Question")->GetComponent<engine::Text>()->text,
        "Is it a fruit?");

    // The first play: nothing can be touched until the tutorial hand is done.
    w.RunFor(2.9);
    EXPECT_EQ(TouchableCard(), nullptr);
    EXPECT_FALSE(game.screens->_tutorial->activeSelf());
    w.RunFor(0.2);
    EXPECT_TRUE(game.screens->_tutorial->activeSelf());
    w.RunFor(5.3);
    EXPECT_FALSE(game.screens->_tutorial->activeSelf());
    EXPECT_TRUE(GlobalVariables::GameData->Player.TutorialFinished);
    ASSERT_NE(TouchableCard(), nullptr);
    EXPECT_EQ(TouchableCard(), game.deck->SwipeableList().front().Get());

    // One pixel short of the threshold: the card slides back and can be
    // pressed again once it is home; nothing was answered.
    Swipeable* first = TouchableCard();
    DragTopCard(first->ReleasedThreshold() - 1);
    EXPECT_EQ(TouchableCard(), nullptr);
    w.RunFor(0.55);
    EXPECT_EQ(TouchableCard(), first);
    EXPECT_EQ(CountSwipes(), 0);

    // Three right answers: 20 coins each, gone a second later; 20 money each.
    for (int card = 1; card <= 3; ++card) {
        SCOPED_TRACE("level 1, card " + std::to_string(card));
        Answer(true);
        EXPECT_EQ(Coins(), 20);
        EXPECT_EQ(Money(), 100 + 20 * card);
        EXPECT_EQ(MoneyLabel(), std::to_string(Money()));
        EXPECT_EQ(Label(game.scoreBar->_playerText), std::to_string(card));
        if (card < 3) {
            w.RunFor(1.05);
            EXPECT_EQ(Coins(), 0);
            EXPECT_EQ(State(), GameStates::PLAYING);
        }
    }
    // The level ends one second after the last card.
    w.RunFor(0.95);
    EXPECT_EQ(State(), GameStates::PLAYING);
    const int rival1 = std::stoi(Label(game.scoreBar->_enemyText));
    w.RunFor(0.1);
    EXPECT_EQ(State(), GameStates::LEVEL_COMPLETE);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(ShownScreen(), "StageCompleteCanvas");
    EXPECT_EQ(ResultLine(game.score->_completeTextHandler), ExpectedResult(3, rival1));
    EXPECT_EQ(Label(game.score->_playerScoreTextComplete), "3");
    EXPECT_EQ(Label(game.score->_enemyScoreTextComplete), std::to_string(rival1));
    EXPECT_EQ(game.score->CurrentCorrectAnswer(), 0);
    EXPECT_EQ(w.haptics.patterns().back(), engine::HapticType::Success);
    EXPECT_TRUE(game.deck->SwipeableList().empty());
    w.RunFor(0.25);
    EXPECT_EQ(game.deck->_swipeParent->children().size(), 0u);

    // --- next level: saved, then level 2 with its eight cards -------------------
    Tap(game.nextButton);
    EXPECT_EQ(State(), GameStates::CATEGORY);
    EXPECT_EQ(game.levels->_levelNumber, 2);
    EXPECT_EQ(Label(game.screens->LevelNumberTextList.front()), "Level 2");
    const std::shared_ptr<GameData> saved = ReadSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LevelNumber, 2);
    EXPECT_TRUE(saved->Player.TutorialFinished);
    EXPECT_EQ(saved->Player.Money, 160);
    w.Frame();
    EXPECT_FALSE(game.deck->SelectedCharacter());  // the last rival leaves

    w.RunFor(2.6);
    EXPECT_EQ(State(), GameStates::BETTING);
    Tap(game.betButton);
    EXPECT_EQ(State(), GameStates::PLAYING);
    ASSERT_EQ(game.deck->SwipeableList().size(), 8u);
    w.RunFor(0.15);  // no tutorial now: the top card is touchable at once
    EXPECT_FALSE(game.screens->_tutorial->activeSelf());
    EXPECT_NE(TouchableCard(), nullptr);

    // Eight wrong answers: no coins, the money goes down to 0 and the rival
    // (who is right four times in five on its first draw) wins.
    for (int card = 1; card <= 8; ++card) {
        SCOPED_TRACE("level 2, card " + std::to_string(card));
        Answer(false);
        EXPECT_EQ(Coins(), 0);
        EXPECT_EQ(Money(), 160 - 20 * card);
        w.RunFor(0.55);
    }
    w.RunFor(0.5);
    EXPECT_EQ(State(), GameStates::LEVEL_FAIL);
    EXPECT_EQ(ShownScreen(), "StageFailCanvas");
    EXPECT_EQ(Label(game.score->_playerScoreTextFail), "0");
    const int rival2 = std::stoi(Label(game.score->_enemyScoreTextFail));
    EXPECT_GT(rival2, 0);
    EXPECT_EQ(ResultLine(game.score->_failTextHandler), "YOU LOSE");
    EXPECT_EQ(w.haptics.patterns().back(), engine::HapticType::Failure);

    // --- retry: the same level again, all of its cards needed -------------------
    Tap(game.retryButton);
    EXPECT_EQ(State(), GameStates::CATEGORY);
    EXPECT_EQ(game.levels->_levelNumber, 2);
    w.RunFor(2.6);
    Tap(game.betButton);
    ASSERT_EQ(game.deck->SwipeableList().size(), 8u);
    w.RunFor(0.15);

    // Money is at 0: a wrong answer leaves it there.
    Answer(false);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(MoneyLabel(), "0");
    for (int card = 2; card <= 8; ++card) {
        SCOPED_TRACE("retry, card " + std::to_string(card));
        w.RunFor(0.55);
        Answer(true);
        EXPECT_EQ(Money(), 20 * (card - 1));
    }
    w.RunFor(0.95);
    EXPECT_EQ(State(), GameStates::PLAYING);
    w.RunFor(0.1);
    // Seven right: above the rival's ceiling of six on the first levels.
    EXPECT_EQ(State(), GameStates::LEVEL_COMPLETE);
    EXPECT_EQ(ResultLine(game.score->_completeTextHandler), "YOU WIN");
    EXPECT_EQ(Label(game.score->_playerScoreTextComplete), "7");

    EXPECT_EQ(trail, (std::vector<GameStates>{
                         GameStates::MAIN_MENU, GameStates::CATEGORY, GameStates::BETTING,
                         GameStates::PLAYING, GameStates::LEVEL_COMPLETE, GameStates::CATEGORY,
                         GameStates::BETTING, GameStates::PLAYING, GameStates::LEVEL_FAIL,
                         GameStates::CATEGORY, GameStates::BETTING, GameStates::PLAYING,
                         GameStates::LEVEL_COMPLETE}));
    EXPECT_EQ(progression.records, (std::vector<Record>{{Progress::START, 1},
                                                        {Progress::COMPLETE, 1},
                                                        {Progress::START, 2},
                                                        {Progress::FAIL, 2},
                                                        {Progress::START, 2},
                                                        {Progress::COMPLETE, 2}}));
}

/// A save as an earlier run left it.
void WriteSave(int levelNumber, bool tutorialFinished, int money) {
    GameData data(0, 0, {}, {}, 0, {}, {}, 0, 0);
    data.LevelNumber = levelNumber;
    data.Player.TutorialFinished = tutorialFinished;
    data.Player.Money = money;
    Dovra::SaveLoadManager::DataManager().SaveData(data, SaveLoadController::kFileName);
}

// The start order the game relies on: the save is loaded before the level
// manager places the saved level, and every screen listener has subscribed
// before the first MAIN_MENU.
TEST_F(GameSceneTest, StartsInTheMainMenuAtTheSavedLevel) {
    WriteSave(2, true, 55);
    Start();
    EXPECT_LT(SaveLoadController::kExecutionOrder, LevelManager::kExecutionOrder);
    EXPECT_LT(LevelManager::kExecutionOrder, game.screens->executionOrder());
    EXPECT_LT(game.screens->executionOrder(), game.states->executionOrder());

    EXPECT_EQ(game.levels->_levelNumber, 2);
    EXPECT_EQ(game.levels->_levelIndex, 1);
    const engine::Object* environment = game.levels->EnvironmentPosition.Get();
    ASSERT_EQ(environment->children().size(), 1u);
    EXPECT_EQ(environment->children().front()->name(), "Level-2");
    EXPECT_EQ(ShownScreen(), "MainMenuCanvas");
    for (const auto& label : game.screens->LevelNumberTextList) EXPECT_EQ(Label(label), "Level 2");
    EXPECT_EQ(Money(), 55);
    EXPECT_EQ(trail, std::vector<GameStates>{GameStates::MAIN_MENU});
}

// Leaving a level before its end (the reload button) starts it over: the
// half-played deck goes, the first play's pending tutorial does not show up
// outside PLAYING, and the new attempt needs every card again.
TEST_F(GameSceneTest, ReloadInTheMiddleOfALevelStartsItOver) {
    Start();
    PlayToLevel();
    ASSERT_EQ(State(), GameStates::PLAYING);
    w.RunFor(1.0);
    Tap(game.reloadButton);  // within the three seconds before the tutorial
    EXPECT_EQ(State(), GameStates::CATEGORY);
    EXPECT_TRUE(game.deck->SwipeableList().empty());
    w.RunFor(2.2);
    EXPECT_FALSE(game.screens->_tutorial->activeSelf());

    // Second attempt: the tutorial runs once, then two of the three cards...
    w.RunFor(0.4);
    Tap(game.betButton);
    ASSERT_EQ(State(), GameStates::PLAYING);
    w.RunFor(8.5);
    EXPECT_TRUE(GlobalVariables::GameData->Player.TutorialFinished);
    for (int card = 0; card < 2; ++card) {
        Answer(true);
        w.RunFor(0.55);
    }
    EXPECT_EQ(CountSwipes(), 2);
    w.Frame();
    const engine::Ref<engine::Object> rival = game.deck->SelectedCharacter();
    ASSERT_TRUE(rival);

    // ...and a reload: a new rival and a new deck of three, all of them needed.
    Tap(game.reloadButton);
    w.RunFor(2.6);
    EXPECT_EQ(State(), GameStates::BETTING);
    EXPECT_FALSE(rival);
    EXPECT_TRUE(game.deck->SelectedCharacter());
    Tap(game.betButton);
    ASSERT_EQ(game.deck->SwipeableList().size(), 3u);
    EXPECT_EQ(CountSwipes(), 0);
    w.RunFor(0.15);
    for (int card = 0; card < 2; ++card) {
        Answer(true);
        w.RunFor(0.55);
    }
    w.RunFor(1.0);
    EXPECT_EQ(State(), GameStates::PLAYING);
    Answer(true);
    w.RunFor(1.05);
    EXPECT_EQ(State(), GameStates::LEVEL_COMPLETE);
    EXPECT_EQ(Label(game.score->_playerScoreTextComplete), "3");
    EXPECT_EQ(progression.Count(Progress::START), 3);
    EXPECT_EQ(progression.Count(Progress::COMPLETE), 1);
}

// The content's tuning is what the duel plays with.
TEST_F(GameSceneTest, TheDuelPlaysTheContentsTuning) {
    content.tuning.fixedAmount = 35;
    content.tuning.opponentAhead = 0.5;
    content.tuning.earlyCeiling = {{4, 3}};
    content.tuning.drawCompletesLevel = false;
    Start();
    EXPECT_EQ(game.score->SwipeScore(), 35);
    EXPECT_FALSE(game.score->_drawCompletesLevel);
    const OpponentTuning& odds = game.scoreBar->Tuning;
    EXPECT_EQ(EnemyBarController::DrawThreshold(0, 0, odds), 8.0f);
    EXPECT_EQ(EnemyBarController::DrawThreshold(2, 1, odds), 5.0f);
    ASSERT_EQ(odds.earlyCeiling.size(), 1u);
    EXPECT_EQ(odds.earlyCeiling[0].lastLevelIndex, 4);
    EXPECT_EQ(odds.earlyCeiling[0].maxScore, 3);
}

}  // namespace
}  // namespace scene_test
