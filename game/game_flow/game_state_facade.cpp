/*
 * Reads the state from the controller's record and sends changes through the registry. Nothing is
 * cached, so a check made inside a listener already sees the newly recorded state.
 */
#include "game/game_flow/game_state_facade.h"

#include "game/game_flow/game_state.h"
#include "game/game_flow/game_state_controller.h"

namespace Dovra::GameStatesFactory {

GameStates GameStateFacade::GetCurrentGameState() const {
    const GameStateController* controller = GameStateController::Instance();
    // A controller without a record also reads as MAIN_MENU, so that answer alone does not prove
    // that the menu was entered.
    if (!controller || !controller->GameStateData) return GameStates::MAIN_MENU;
    return controller->GameStateData->CurrentGameState;
}

void GameStateFacade::ChangeGameState(GameStates newState) {
    if (auto state = GameStateFactory::GetGameState(newState)) state->ChangeGameState();
}

bool GameStateFacade::CheckGameState(GameStates checkedGameState) const {
    return GetCurrentGameState() == checkedGameState;
}

}  // namespace Dovra::GameStatesFactory
