#pragma once
#include "game/game_flow/game_state_facade.h"
#include "game/game_flow/game_state_factory.h"

/// The game's shorthand for the state enumeration. Game code names the state
/// types through this or the full namespace; it does not pull the whole
/// framework namespace in, since that would make IGameStateFacade ambiguous.
using GameStates = Dovra::GameStatesFactory::GameStates;

/// The game's own copy of the state machine's interface, so that game code
/// depends on nothing of the framework but the state values.
class IGameStateFacade {
  public:
    virtual ~IGameStateFacade() = default;
    virtual GameStates GetCurrentGameState() const = 0;
    virtual void ChangeGameState(GameStates newState) = 0;
    virtual bool CheckGameState(GameStates checkedGameState) const = 0;
};

/// Forwards one to one to the framework's facade. Components that change or
/// query states without GameStateManager hold one of their own for their
/// lifetime. Same no-controller behaviour as GameStateFacade.
class GameStateAdapter : public IGameStateFacade {
  public:
    GameStates GetCurrentGameState() const override { return Facade.GetCurrentGameState(); }
    void ChangeGameState(GameStates newState) override { Facade.ChangeGameState(newState); }
    bool CheckGameState(GameStates checkedGameState) const override {
        return Facade.CheckGameState(checkedGameState);
    }

  private:
    Dovra::GameStatesFactory::GameStateFacade Facade;
};
