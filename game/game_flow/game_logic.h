#pragma once
#include <memory>

#include "engine/scene/component.h"
#include "game/game_flow/execution_order.h"
#include "game/game_flow/game_state_facade.h"

/// Debug component for desktop testing: keys that went down this frame
/// change the state, first match only. A: MAIN_MENU, B: PLAYING,
/// C: LEVEL_COMPLETE, D: LEVEL_FAIL, Space: logs the current state's name and
/// enters PLAYING. Its start enters MAIN_MENU, like GameStateManager's.
class GameLogic : public engine::Component {
  public:
    /// Requests the first state, so it starts after the state listeners.
    static constexpr int kExecutionOrder = kFirstStateExecutionOrder;

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    // Created at start; the framework's interface on purpose (no adapter).
    std::unique_ptr<Dovra::GameStatesFactory::IGameStateFacade> GameStateFacade;
};
