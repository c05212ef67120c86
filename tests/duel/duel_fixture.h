#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/loop/random.h"
#include "engine/loop/world.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "game/duel/score_manager.h"
#include "game/game_flow/game_state_adapter.h"
#include "game/game_flow/game_state_controller.h"
#include "game/game_flow/game_state_data_scriptable.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/game_data.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/level_manager.h"
#include "game/quiz/level_events.h"
#include "game/quiz/level_resume.h"
#include "game/quiz/so_question.h"
#include "game/quiz/swipe_manager.h"
#include "game/services/recording_progression_events.h"
#include "tests/support/fixture_world.h"

namespace duel_test {

using Dovra::GameStatesFactory::GameStateController;
using Dovra::GameStatesFactory::GameStateDataScriptable;

/// Every state change, in order (through the general event).
struct StateLog {
    std::vector<GameStates> states;
    int Count(GameStates s) const {
        int n = 0;
        for (GameStates x : states) n += x == s ? 1 : 0;
        return n;
    }
};

/// A game scene cut down to what the duel needs: the state controller and
/// manager, a level manager that never starts (tests set its index and
/// number), a deck manager that only answers GetCurrentQuestion (its state
/// reactions are not wired, so it deals nothing), a wired score keeper and
/// fresh save data. Static events and instances are reset around each test.
class DuelTest : public ::testing::Test {
  protected:
    DuelTest() {
        ClearLevelEventsForTests();
        Singleton<SwipeManager>::ResetForTests();
        Singleton<ScoreManager>::ResetForTests();
        GlobalVariables::GameData =
            std::make_shared<GameData>(0.0f, 0.0f, Vector3DataType{}, Vector3DataType{}, 0.0f,
                                       Vector3DataType{}, Vector3DataType{}, 0.0f, 0.0f);
        engine::World::Build build(w.world);
        controller =
            w.world.CreateObject("GameStateController").AddComponent<GameStateController>();
        controller->GameStateData = &record;
        controller->object().AddComponent<LevelResume>();
        controller->OnGameStateChange.Add([this](GameStates s) { stateLog.states.push_back(s); });
        w.world.CreateObject("GameStateManager").AddComponent<GameStateManager>();
        levels = w.world.CreateObject("LevelManager").AddComponent<LevelManager>();
        levels->SetEnabled(false);  // created (publishes Instance), never started
        deck = w.world.CreateObject("SwipeManager").AddComponent<SwipeManager>();
        deck->SetEnabled(false);  // hears no swipes, deals nothing
        score = w.world.CreateObject("ScoreManager").AddComponent<ScoreManager>();
        controller->OnGameStateChangePlaying.AddWired(score, &ScoreManager::OnGameplayState);
        controller->OnGameStateChangeLevelComplete.AddWired(score,
                                                            &ScoreManager::OnLevelCompleteState);
        controller->OnGameStateChangeLevelFail.AddWired(score, &ScoreManager::OnLevelFailState);
    }
    ~DuelTest() override {
        ClearLevelEventsForTests();
        GlobalVariables::GameData.reset();
    }

    /// Gives level index 0 a question with `cards` pictures.
    void SetCards(int cards) {
        auto question = std::make_shared<SO_Question>();
        for (int i = 0; i < cards; ++i)
            question->ImageList.Add(engine::MakeTexture("p" + std::to_string(i), 4, 4), i % 2 == 0);
        deck->_questionList = {question};
        levels->_levelIndex = 0;
    }

    void Enter(GameStates state) { GameStateManager::Instance->ChangeState(state); }
    GameStates Current() const { return record.CurrentGameState; }
    /// One swipe as a card reports it.
    static void Swipe(bool isCorrect) { SwipeManager::OnSwipeCard.Raise(isCorrect); }
    PlayerData& player() { return GlobalVariables::GameData->Player; }
    SettingsData& settings() { return GlobalVariables::GameData->Settings; }

    /// Seeds the global generator so that the next Random::Range(0, 10) is
    /// at most 1.5 (`right`: a right answer under every threshold) or above
    /// 8 (a wrong answer under every threshold).
    static void NextOpponentDraw(bool right) {
        for (std::uint32_t seed = 1;; ++seed) {
            engine::Random::Seed(seed);
            const float r = engine::Random::Range(0.0f, 10.0f);
            if (right ? r <= 1.5f : r > 8.0f) {
                engine::Random::Seed(seed);
                return;
            }
        }
    }

    // Journals first, so they outlive the world.
    StateLog stateLog;
    RecordingProgressionEvents progression;
    GameStateDataScriptable record;
    testing_support::FixtureWorld w;
    GameStateController* controller = nullptr;
    LevelManager* levels = nullptr;
    SwipeManager* deck = nullptr;
    ScoreManager* score = nullptr;
};

}  // namespace duel_test
