/*
 * Connects a component's virtual callbacks to the controller's events at start and disconnects
 * them on destruction. One table of member pointers drives both loops, so each id stored while
 * subscribing lines up with the event it is later removed from. The general event stays outside
 * the table because its listener takes the new state as an argument.
 */
#include "game/game_flow/game_state_dependency.h"

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "game/game_flow/game_state_controller.h"

namespace Dovra::GameStatesFactory {
namespace {

using Callback = void (GameStateDependency::*)();

// The per-state events and the callbacks bound to them, in declared order.
struct PerStatePair {
    engine::Event<> GameStateController::*event;
    // A pointer to a virtual member function still dispatches virtually, so a call through it
    // reaches the subclass's override.
    Callback callback;
};
// Slot 0 of _listenerIds belongs to the general event, so entry i here uses slot i + 1: PLAYING,
// entry 1, keeps its id in slot 2, and BETTING, entry 8, fills the last slot, 9. A tenth pair
// would need an eleventh array element.
constexpr PerStatePair kPerStatePairs[] = {
    {&GameStateController::OnGameStateChangeMainMenu,
     &GameStateDependency::OnStateChangeMainMenuCallback},
    {&GameStateController::OnGameStateChangePlaying,
     &GameStateDependency::OnStateChangePlayingCallback},
    {&GameStateController::OnGameStateChangeLevelComplete,
     &GameStateDependency::OnStateChangeLevelCompleteCallback},
    {&GameStateController::OnGameStateChangeLevelFail,
     &GameStateDependency::OnStateChangeLevelFailCallback},
    {&GameStateController::OnGameStateChangeFinalMomentum,
     &GameStateDependency::OnStateChangeFinalMomentumCallback},
    {&GameStateController::OnGameStateChangePause,
     &GameStateDependency::OnStateChangePauseCallback},
    {&GameStateController::OnGameStateChangeSettings,
     &GameStateDependency::OnStateChangeSettingsCallback},
    {&GameStateController::OnGameStateChangeCategory,
     &GameStateDependency::OnStateChangeCategoryCallback},
    {&GameStateController::OnGameStateChangeBetting,
     &GameStateDependency::OnStateChangeBettingCallback},
};

}  // namespace

void GameStateDependency::OnStart() {
    GameStateController* controller = GameStateController::Instance();
    if (!controller) {
        engine::Log::Info("No GameStateController in the scene; '" + object().name() +
                          "' will not hear state changes");
        return;
    }
    // Remembered because Instance() may name a different controller by the time this component is
    // destroyed, and the ids must go back to the events that issued them.
    _subscribedController = controller;
    // Each listener resolves this component through a Ref, so a raise that
    // began before this component went away can never reach freed memory.
    const engine::Ref<GameStateDependency> self(this);
    _listenerIds[0] = controller->OnGameStateChange.Add([self](GameStates state) {
        if (GameStateDependency* d = self.Get()) d->OnStateChangeCallback(state);
    });
    std::size_t slot = 1;
    for (const PerStatePair& pair : kPerStatePairs) {
        _listenerIds[slot++] = (controller->*pair.event).Add([self, callback = pair.callback] {
            if (GameStateDependency* d = self.Get()) (d->*callback)();
        });
    }
}

void GameStateDependency::OnDestroy() {
    GameStateController* controller = _subscribedController.Get();
    // Empty when the component never subscribed or when the controller was destroyed first, taking
    // its events with it; either way there is nothing to remove.
    if (!controller) return;
    controller->OnGameStateChange.Remove(_listenerIds[0]);
    std::size_t slot = 1;
    for (const PerStatePair& pair : kPerStatePairs)
        (controller->*pair.event).Remove(_listenerIds[slot++]);
    _subscribedController = nullptr;
}

}  // namespace Dovra::GameStatesFactory
