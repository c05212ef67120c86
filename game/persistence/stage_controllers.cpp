#include "game/persistence/stage_controllers.h"

#include "engine/loop/world.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/level_manager.h"

void StageCompleteController::OnLevelCompleteNextButtonClicked() {
    if (LevelManager* levels = LevelManager::Instance.Get()) levels->NextLevel();
}

void StageFailController::OnLevelFailRetryButtonClicked() {
    if (LevelManager* levels = LevelManager::Instance.Get()) levels->RetryLevel();
}

void TestLogic::OnUpdate() {
    const engine::Input& input = world().input();
    LevelManager* levels = LevelManager::Instance.Get();
    if (input.GetKeyDown(engine::Key::R) && levels) levels->ResetTheScene();
    if (input.GetKeyDown(engine::Key::N) && levels) levels->NextLevel();
    GameStateManager* states = GameStateManager::Instance.Get();
    if (input.GetKeyDown(engine::Key::F) && states) states->ChangeState(GameStates::LEVEL_FAIL);
    if (input.GetKeyDown(engine::Key::W) && states) states->ChangeState(GameStates::LEVEL_COMPLETE);
}
