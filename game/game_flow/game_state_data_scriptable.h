#pragma once
#include "game/game_flow/game_state_factory.h"

namespace Dovra::GameStatesFactory {

/// The state record: the one place the whole game reads the current state
/// from. A plain data record owned by the scene assembly (it plays the part of
/// an asset), which the GameStateController refers to; it must outlive the
/// controller. Not saved: every launch starts from the values the scene
/// assembly gives it.
struct GameStateDataScriptable {
    // Editor-set initial values.
    GameStates PrevGameState = GameStates::MAIN_MENU;
    GameStates CurrentGameState = GameStates::MAIN_MENU;
    /// The state TestState() jumps to.
    GameStates TestGameState = GameStates::MAIN_MENU;

    /// Records `state` as current and the old current as previous. Raises
    /// nothing: the controller does that.
    void ChangeState(GameStates state) {
        PrevGameState = CurrentGameState;
        CurrentGameState = state;
    }

    /// Testing aid: enters TestGameState with the full change (record and both
    /// events), exactly as a caller of the facade would.
    void TestState() const;
};

}  // namespace Dovra::GameStatesFactory
