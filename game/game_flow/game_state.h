#pragma once
#include "game/game_flow/game_state_factory.h"

namespace Dovra::GameStatesFactory {

/// One kind of game state. Objects are short-lived: the registry creates a
/// fresh one for every request and the caller drops it after
/// ChangeGameState().
class GameState {
  public:
    virtual ~GameState() = default;

    /// The state this class stands for.
    virtual GameStates MyState() const = 0;
    /// Makes the game enter MyState() through the scene's GameStateController.
    virtual void ChangeGameState() = 0;

  protected:
    /// Hands `state` to GameStateController::Instance(). Without a live
    /// controller (a scene that has none) it writes one log line and changes
    /// nothing.
    static void InvokeOnController(GameStates state);
};

class GameStateMainMenu : public GameState {
  public:
    GameStates MyState() const override { return GameStates::MAIN_MENU; }
    void ChangeGameState() override { InvokeOnController(MyState()); }
};

class GameStatePlaying : public GameState {
  public:
    GameStates MyState() const override { return GameStates::PLAYING; }
    void ChangeGameState() override { InvokeOnController(MyState()); }
};

class GameStatePause : public GameState {
  public:
    GameStates MyState() const override { return GameStates::PAUSE; }
    void ChangeGameState() override { InvokeOnController(MyState()); }
};

class GameStateSettings : public GameState {
  public:
    GameStates MyState() const override { return GameStates::SETTINGS; }
    void ChangeGameState() override { InvokeOnController(MyState()); }
};

class GameStateLevelComplete : public GameState {
  public:
    GameStates MyState() const override { return GameStates::LEVEL_COMPLETE; }
    void ChangeGameState() override { InvokeOnController(MyState()); }
};

class GameStateLevelFail : public GameState {
  public:
    GameStates MyState() const override { return GameStates::LEVEL_FAIL; }
    void ChangeGameState() override { InvokeOnController(MyState()); }
};

class GameStateCategory : public GameState {
  public:
    GameStates MyState() const override { return GameStates::CATEGORY; }
    void ChangeGameState() override { InvokeOnController(MyState()); }
};

class GameStateBetting : public GameState {
  public:
    GameStates MyState() const override { return GameStates::BETTING; }
    void ChangeGameState() override { InvokeOnController(MyState()); }
};

}  // namespace Dovra::GameStatesFactory
