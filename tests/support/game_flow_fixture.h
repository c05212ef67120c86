#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/loop/world.h"
#include "engine/scene/object.h"
#include "game/game_flow/game_state_adapter.h"
#include "game/game_flow/game_state_controller.h"
#include "game/game_flow/game_state_data_scriptable.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/game_data.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/level_manager.h"
#include "game/quiz/level_events.h"
#include "game/quiz/level_resume.h"
#include "game/quiz/swipe_manager.h"
#include "game/services/recording_progression_events.h"
#include "tests/support/fixture_world.h"

namespace testing_support {

/// Every state change, in order (through the general event).
struct StateLog {
    std::vector<GameStates> states;
    int Count(GameStates s) const {
        int n = 0;
        for (GameStates x : states) n += x == s ? 1 : 0;
        return n;
    }
};

/// The part of a game scene that the duel's and the quiz's tests share: the
/// state controller (its changes journalled in stateLog) and manager, a level
/// manager that never starts (so it places no level; tests set its index and
/// number) and fresh save data. Static events and the deck manager's
/// instance are reset around each test. A fixture adds its own objects in
/// the same World::Build as AddFlowObjects.
class GameFlowTest : public ::testing::Test {
  protected:
    GameFlowTest() {
        ClearLevelEventsForTests();
        Singleton<SwipeManager>::ResetForTests();
        GlobalVariables::GameData =
            std::make_shared<GameData>(0.0f, 0.0f, Vector3DataType{}, Vector3DataType{}, 0.0f,
                                       Vector3DataType{}, Vector3DataType{}, 0.0f, 0.0f);
    }
    ~GameFlowTest() override {
        ClearLevelEventsForTests();
        Singleton<SwipeManager>::ResetForTests();
        GlobalVariables::GameData.reset();
    }

    /// Call inside the fixture's World::Build.
    void AddFlowObjects() {
        controller = w.world.CreateObject("GameStateController")
                         .AddComponent<Dovra::GameStatesFactory::GameStateController>();
        controller->GameStateData = &record;
        controller->object().AddComponent<LevelResume>();
        controller->OnGameStateChange.Add([this](GameStates s) { stateLog.states.push_back(s); });
        w.world.CreateObject("GameStateManager").AddComponent<GameStateManager>();
        levels = w.world.CreateObject("LevelManager").AddComponent<LevelManager>();
        levels->SetEnabled(false);  // created (publishes Instance), never started
    }

    void Enter(GameStates state) { GameStateManager::Instance->ChangeState(state); }

    // Journals and the record first, so they outlive the world that refers to them.
    StateLog stateLog;
    RecordingProgressionEvents progression;
    Dovra::GameStatesFactory::GameStateDataScriptable record;
    FixtureWorld w;
    Dovra::GameStatesFactory::GameStateController* controller = nullptr;
    LevelManager* levels = nullptr;
};

}  // namespace testing_support
