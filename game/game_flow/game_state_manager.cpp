/*
 * Publishes the manager when it is created and enters the first state when it starts.
 */
#include "game/game_flow/game_state_manager.h"

void GameStateManager::OnCreate() {
    Instance = this;
}

void GameStateManager::OnStart() {
    ChangeState(GameStates::MAIN_MENU);
}
