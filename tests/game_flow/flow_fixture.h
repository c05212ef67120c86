#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/loop/world.h"
#include "engine/scene/object.h"
#include "game/game_flow/game_state_adapter.h"
#include "game/game_flow/game_state_controller.h"
#include "game/game_flow/game_state_data_scriptable.h"
#include "game/game_flow/game_state_dependency.h"
#include "tests/support/fixture_world.h"

namespace flow_test {

using Dovra::GameStatesFactory::GameStateController;
using Dovra::GameStatesFactory::GameStateDataScriptable;
using Dovra::GameStatesFactory::GameStateDependency;

/// A state listener that writes every callback it receives into a shared
/// journal as "<name> <what>", e.g. "a general CATEGORY" or "a Category".
class Recorder : public GameStateDependency {
  public:
    std::vector<std::string>* journal = nullptr;
    std::string name;
    /// Runs after the general callback has been noted.
    std::function<void(GameStates)> onGeneral;

    void OnStateChangeCallback(GameStates state) override {
        Note("general " + ToString(state));
        if (onGeneral) onGeneral(state);
    }
    void OnStateChangeMainMenuCallback() override { Note("MainMenu"); }
    void OnStateChangePlayingCallback() override { Note("Playing"); }
    void OnStateChangeLevelCompleteCallback() override { Note("LevelComplete"); }
    void OnStateChangeLevelFailCallback() override { Note("LevelFail"); }
    void OnStateChangeFinalMomentumCallback() override { Note("FinalMomentum"); }
    void OnStateChangePauseCallback() override { Note("Pause"); }
    void OnStateChangeSettingsCallback() override { Note("Settings"); }
    void OnStateChangeCategoryCallback() override { Note("Category"); }
    void OnStateChangeBettingCallback() override { Note("Betting"); }

  private:
    void Note(const std::string& what) { journal->push_back(name + " " + what); }
};

/// A game scene reduced to the state controller and its record; listeners
/// are added per test and subscribe on the next frame.
class FlowTest : public ::testing::Test {
  protected:
    FlowTest() {
        engine::World::Build build(w.world);
        controller =
            w.world.CreateObject("GameStateController").AddComponent<GameStateController>();
        controller->GameStateData = &record;
    }

    Recorder& AddRecorder(const std::string& name) {
        auto* r = w.world.CreateObject("listener " + name).AddComponent<Recorder>();
        r->journal = &journal;
        r->name = name;
        return *r;
    }

    // Declared before the world: listeners and the controller refer to them.
    GameStateDataScriptable record;
    std::vector<std::string> journal;
    testing_support::FixtureWorld w;
    GameStateController* controller = nullptr;
    GameStateAdapter adapter;
};

}  // namespace flow_test
