/*
 * Sends the test jump through the registry and the scene's controller, so the record that changes
 * is the one the controller refers to.
 */
#include "game/game_flow/game_state_data_scriptable.h"

#include "game/game_flow/game_state.h"

namespace Dovra::GameStatesFactory {

void GameStateDataScriptable::TestState() const {
    if (auto state = GameStateFactory::GetGameState(TestGameState)) state->ChangeGameState();
}

}  // namespace Dovra::GameStatesFactory
