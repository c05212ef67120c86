#pragma once
#include "game/game_flow/game_state_adapter.h"
#include "game/game_flow/game_state_dependency.h"

// Screen roots: each is visible only in its own state. The general callback
// hides the root on every change and the root's own per-state callback (which
// runs after every general one) shows it again, so after any change exactly
// the root of the new state is active, if that state has one.

class MainMenu : public Dovra::GameStatesFactory::GameStateDependency {
  public:
    void OnStateChangeCallback(GameStates state) override;
    void OnStateChangeMainMenuCallback() override;
};

class Playing : public Dovra::GameStatesFactory::GameStateDependency {
  public:
    void OnStateChangeCallback(GameStates state) override;
    void OnStateChangePlayingCallback() override;
};

class LevelComplete : public Dovra::GameStatesFactory::GameStateDependency {
  public:
    void OnStateChangeCallback(GameStates state) override;
    void OnStateChangeLevelCompleteCallback() override;
};

class LevelFail : public Dovra::GameStatesFactory::GameStateDependency {
  public:
    void OnStateChangeCallback(GameStates state) override;
    void OnStateChangeLevelFailCallback() override;
};
