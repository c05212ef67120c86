#include "game/quiz/level_resume.h"

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "game/game_flow/game_state_controller.h"

using Dovra::GameStatesFactory::GameStateController;

void LevelResume::OnCreate() {
    Instance = this;
    GameStateController* controller = GameStateController::Instance();
    if (!controller) {
        engine::Log::Info("No GameStateController for '" + object().name() +
                          "'; every PLAYING starts a level");
        return;
    }
    _controller = controller;
    const engine::Ref<LevelResume> self(this);
    _listenerId = controller->OnGameStateChange.Add([self](GameStates state) {
        if (LevelResume* resume = self.Get()) resume->OnStateChange(state);
    });
}

void LevelResume::OnDestroy() {
    if (GameStateController* controller = _controller.Get())
        controller->OnGameStateChange.Remove(_listenerId);
    _controller = nullptr;
}

void LevelResume::OnStateChange(GameStates state) {
    _resuming = false;
    if (state == GameStates::PLAYING) {
        _resuming = _previous == GameStates::SETTINGS && _levelInProgress;
        _levelInProgress = true;
    } else if (state != GameStates::SETTINGS) {
        _levelInProgress = false;
    }
    _previous = state;
}

bool IsResumingFromSettings() {
    const LevelResume* resume = LevelResume::Instance.Get();
    return resume && resume->IsResuming();
}
