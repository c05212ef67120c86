/*
 * Drives the state machine from the keyboard by two routes: the letter keys ask the registry for a
 * state object directly, while Space goes through the facade. Both end in the same synchronous
 * change on the scene's controller, so the listeners have run by the time the key handler returns.
 */
#include "game/game_flow/game_logic.h"

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/loop/world.h"
#include "game/game_flow/game_state.h"

namespace {

using Dovra::GameStatesFactory::GameStateFactory;
using Dovra::GameStatesFactory::GameStates;

void EnterThroughFactory(GameStates state) {
    if (auto gameState = GameStateFactory::GetGameState(state)) gameState->ChangeGameState();
}

}  // namespace

void GameLogic::OnStart() {
    EnterThroughFactory(GameStates::MAIN_MENU);
    // OnUpdate uses this pointer without a check, so it has to be set before the first key is
    // handled; the MAIN_MENU request above does not need it.
    GameStateFacade = std::make_unique<Dovra::GameStatesFactory::GameStateFacade>();
}

void GameLogic::OnUpdate() {
    const engine::Input& input = world().input();
    if (input.GetKeyDown(engine::Key::A)) {
        EnterThroughFactory(GameStates::MAIN_MENU);
    } else if (input.GetKeyDown(engine::Key::B)) {
        EnterThroughFactory(GameStates::PLAYING);
    } else if (input.GetKeyDown(engine::Key::C)) {
        EnterThroughFactory(GameStates::LEVEL_COMPLETE);
    } else if (input.GetKeyDown(engine::Key::D)) {
        EnterThroughFactory(GameStates::LEVEL_FAIL);
    } else if (input.GetKeyDown(engine::Key::Space)) {
        // The name is read before the change, so Space pressed in LEVEL_FAIL logs LEVEL_FAIL and
        // then enters PLAYING.
        engine::Log::Info(ToString(GameStateFacade->GetCurrentGameState()));
        GameStateFacade->ChangeGameState(GameStates::PLAYING);
    }
}
