#include "game/quiz/level_resume.h"

#include "game/game_flow/game_state_adapter.h"
#include "game/game_flow/game_state_controller.h"

bool IsResumingFromSettings() {
    using Dovra::GameStatesFactory::GameStateController;
    const GameStateController* controller = GameStateController::Instance();
    if (!controller || !controller->GameStateData) return false;
    const auto& record = *controller->GameStateData;
    return record.CurrentGameState == GameStates::PLAYING &&
           record.PrevGameState == GameStates::SETTINGS;
}
