/*
 * Passes a request from a short-lived state object to the scene's controller. The controller is
 * looked up on every request, so no state object holds a pointer that a scene reload could leave
 * dangling.
 */
#include "game/game_flow/game_state.h"

#include "engine/base/log.h"
#include "game/game_flow/game_state_controller.h"

namespace Dovra::GameStatesFactory {

void GameState::InvokeOnController(GameStates state) {
    GameStateController* controller = GameStateController::Instance();
    if (!controller) {
        engine::Log::Info("No GameStateController in the scene; " + ToString(state) +
                          " was not entered");
        return;
    }
    controller->InvokeOnGameStateChange(state);
}

}  // namespace Dovra::GameStatesFactory
