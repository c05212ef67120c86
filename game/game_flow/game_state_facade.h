#pragma once
#include "game/game_flow/game_state_factory.h"

namespace Dovra::GameStatesFactory {

/// The framework's narrow view of the state machine.
class IGameStateFacade {
  public:
    virtual ~IGameStateFacade() = default;
    virtual GameStates GetCurrentGameState() const = 0;
    virtual void ChangeGameState(GameStates newState) = 0;
    virtual bool CheckGameState(GameStates checkedGameState) const = 0;
};

/// Reaches the scene's GameStateController and the registry. Stateless;
/// callable any time on the main thread. Without a live controller (a scene
/// that has none) changes do nothing but write a log line, and the current
/// state reads as MAIN_MENU (silently: it is polled every frame).
class GameStateFacade : public IGameStateFacade {
  public:
    GameStates GetCurrentGameState() const override;
    /// Enters `newState` through a fresh state object; a value no state
    /// class stands for changes nothing and raises nothing.
    void ChangeGameState(GameStates newState) override;
    /// True exactly while `checkedGameState` is the current state.
    bool CheckGameState(GameStates checkedGameState) const override;
};

}  // namespace Dovra::GameStatesFactory
