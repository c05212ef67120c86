#include "game/persistence/scene_reset_controller.h"

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "game/persistence/level_manager.h"

void SceneResetController::OnStart() {
    GameStateDependency::OnStart();
    LevelManager* levels = LevelManager::Instance.Get();
    if (!levels) {
        engine::Log::Info("No LevelManager in the scene; '" + object().name() +
                          "' will not hear level resets");
        return;
    }
    _subscribedLevelManager = levels;
    levels->OnResetScene.Add(this, &SceneResetController::OnSceneReset);
}

void SceneResetController::OnDestroy() {
    GameStateDependency::OnDestroy();
    // The manager may already be gone when the whole scene is torn down.
    if (LevelManager* levels = _subscribedLevelManager.Get())
        levels->OnResetScene.Remove(this, &SceneResetController::OnSceneReset);
    _subscribedLevelManager = nullptr;
}
