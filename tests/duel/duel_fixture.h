#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/loop/random.h"
#include "engine/render/texture.h"
#include "game/duel/score_manager.h"
#include "game/game_flow/game_state_controller.h"
#include "game/persistence/global_variables.h"
#include "game/quiz/so_question.h"
#include "game/quiz/swipe_manager.h"
#include "tests/support/game_flow_fixture.h"

namespace duel_test {

using Dovra::GameStatesFactory::GameStateController;
using Dovra::GameStatesFactory::GameStateDataScriptable;

/// A game scene cut down to what the duel needs: the shared game flow, a deck
/// manager that only answers GetCurrentQuestion (its state reactions are not
/// wired, so it deals nothing) and a wired score keeper.
class DuelTest : public testing_support::GameFlowTest {
  protected:
    DuelTest() {
        Singleton<ScoreManager>::ResetForTests();
        engine::World::Build build(w.world);
        AddFlowObjects();
        deck = w.world.CreateObject("SwipeManager").AddComponent<SwipeManager>();
        deck->SetEnabled(false);  // hears no swipes, deals nothing
        score = w.world.CreateObject("ScoreManager").AddComponent<ScoreManager>();
        controller->OnGameStateChangePlaying.AddWired(score, &ScoreManager::OnGameplayState);
        controller->OnGameStateChangeLevelComplete.AddWired(score,
                                                            &ScoreManager::OnLevelCompleteState);
        controller->OnGameStateChangeLevelFail.AddWired(score, &ScoreManager::OnLevelFailState);
    }

    /// Gives level index 0 a question with `cards` pictures.
    void SetCards(int cards) {
        auto question = std::make_shared<SO_Question>();
        for (int i = 0; i < cards; ++i)
            question->ImageList.Add(engine::MakeTexture("p" + std::to_string(i), 4, 4), i % 2 == 0);
        deck->_questionList = {question};
        levels->_levelIndex = 0;
    }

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

    SwipeManager* deck = nullptr;
    ScoreManager* score = nullptr;
};

}  // namespace duel_test
