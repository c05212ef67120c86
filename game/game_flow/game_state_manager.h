#pragma once
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/game_flow/execution_order.h"
#include "game/game_flow/game_state_adapter.h"

/// The scene-wide entry point most game code uses to change or read the
/// state: GameStateManager::Instance->ChangeState(...). One per game scene.
/// Its at-start step enters MAIN_MENU; that is how every game begins.
class GameStateManager : public engine::Component {
  public:
    /// Starts after the state listeners have subscribed, so they hear the
    /// first MAIN_MENU.
    static constexpr int kExecutionOrder = kFirstStateExecutionOrder;

    /// The manager created last; reads as none once it has been destroyed.
    static inline engine::Ref<GameStateManager> Instance;

    void ChangeState(GameStates newGameState) { _gameStateAdapter.ChangeGameState(newGameState); }
    bool CheckGameState(GameStates checkedGameState) const {
        return _gameStateAdapter.CheckGameState(checkedGameState);
    }
    GameStates GetCurrentGameState() const { return _gameStateAdapter.GetCurrentGameState(); }

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    GameStateAdapter _gameStateAdapter;
};
