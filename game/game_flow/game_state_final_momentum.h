#pragma once
#include "game/game_flow/game_state.h"

/// The game's own ninth state class. No component of the game enters it; it
/// exists so that every state value has a class.
class GameStateFinalMomentum : public Dovra::GameStatesFactory::GameState {
  public:
    Dovra::GameStatesFactory::GameStates MyState() const override {
        return Dovra::GameStatesFactory::GameStates::FINAL_MOMENTUM;
    }
    void ChangeGameState() override { InvokeOnController(MyState()); }
};
