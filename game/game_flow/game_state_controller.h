#pragma once
#include "engine/events/event.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/game_flow/game_state_data_scriptable.h"
#include "game/game_flow/game_state_factory.h"

namespace Dovra::GameStatesFactory {

/// Records state changes and raises the state events. Exactly one per game
/// scene. A change is fully synchronous: when InvokeOnGameStateChange returns,
/// every listener of both events has run, including any nested change a
/// listener asked for.
class GameStateController : public engine::Component {
  public:
    /// The controller created last, or nullptr once it has been destroyed (a
    /// scene reload must not leave a dangling one behind).
    static GameStateController* Instance() { return _instance.Get(); }

    // Editor-set: the state record (owned by the scene assembly, must
    // outlive this component).
    GameStateDataScriptable* GameStateData = nullptr;

    // Editor-wired events. Each runs its wired listeners first, then those
    // added by code, in the order added.
    /// Every change, with the new state; raised before the per-state event.
    engine::Event<GameStates> OnGameStateChange;
    engine::Event<> OnGameStateChangeMainMenu;
    engine::Event<> OnGameStateChangePlaying;
    engine::Event<> OnGameStateChangeLevelComplete;
    engine::Event<> OnGameStateChangeLevelFail;
    engine::Event<> OnGameStateChangeFinalMomentum;
    engine::Event<> OnGameStateChangePause;
    engine::Event<> OnGameStateChangeSettings;
    engine::Event<> OnGameStateChangeCategory;
    engine::Event<> OnGameStateChangeBetting;

    /// The per-state event raised when `state` is entered; nullptr for a
    /// value outside the nine states.
    engine::Event<>* PerStateEvent(GameStates state);

    /// Called by the state classes only. Records `state` (also when it is
    /// already current), then raises OnGameStateChange and then the state's
    /// own event. There is no queue: a listener that asks for another change
    /// runs that change to the end before the remaining listeners of this one.
    /// Without a state record it writes one log line and changes nothing.
    void InvokeOnGameStateChange(GameStates state);

  protected:
    void OnCreate() override;

  private:
    static inline engine::Ref<GameStateController> _instance;
};

}  // namespace Dovra::GameStatesFactory
