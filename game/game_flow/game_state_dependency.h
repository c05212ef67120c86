#pragma once
#include <array>
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/game_flow/game_state_factory.h"

namespace Dovra::GameStatesFactory {

class GameStateController;

/// Base of every component that reacts to game states. At start it connects
/// its ten callbacks to the ten events of GameStateController::Instance(); on
/// destruction it disconnects them. In between the callbacks keep arriving
/// even while the object is inactive or the component disabled (screens that
/// hide themselves rely on being told when to show again); only destruction
/// ends them. A component that never started (inactive since the scene
/// loaded) receives nothing.
///
/// Within one change every listener's OnStateChangeCallback runs before any
/// per-state callback. Callbacks are called only by the controller's events.
class GameStateDependency : public engine::Component {
  public:
    /// Every change, with the new state.
    virtual void OnStateChangeCallback(GameStates /*state*/) {}
    // One per state, called only when that state is entered.
    virtual void OnStateChangeMainMenuCallback() {}
    virtual void OnStateChangePlayingCallback() {}
    virtual void OnStateChangeLevelCompleteCallback() {}
    virtual void OnStateChangeLevelFailCallback() {}
    virtual void OnStateChangeFinalMomentumCallback() {}
    virtual void OnStateChangePauseCallback() {}
    virtual void OnStateChangeSettingsCallback() {}
    virtual void OnStateChangeCategoryCallback() {}
    virtual void OnStateChangeBettingCallback() {}

  protected:
    /// Subscribes. A subclass that extends it calls this first. Needs the
    /// controller to exist already; without one it writes a log line and the
    /// component stays unsubscribed.
    void OnStart() override;
    /// Unsubscribes from the controller it subscribed to (if that still
    /// lives). A subclass that extends it calls this first.
    void OnDestroy() override;

  private:
    engine::Ref<GameStateController> _subscribedController;
    // Listener ids, in subscription order: the general event, then the nine
    // per-state events in their declared order.
    std::array<std::uint64_t, 10> _listenerIds{};
};

}  // namespace Dovra::GameStatesFactory
