/*
 * Turns one state request into an update of the record followed by the general event and the
 * state's own event. Everything runs on the caller's stack, so a listener that requests another
 * state re-enters InvokeOnGameStateChange before the outer call has finished.
 */
#include "game/game_flow/game_state_controller.h"

#include "engine/base/log.h"
#include "engine/scene/object.h"

namespace Dovra::GameStatesFactory {

void GameStateController::OnCreate() {
    _instance = this;
}

engine::Event<>* GameStateController::PerStateEvent(GameStates state) {
    switch (state) {
        case GameStates::MAIN_MENU:
            return &OnGameStateChangeMainMenu;
        case GameStates::PLAYING:
            return &OnGameStateChangePlaying;
        case GameStates::PAUSE:
            return &OnGameStateChangePause;
        case GameStates::SETTINGS:
            return &OnGameStateChangeSettings;
        case GameStates::LEVEL_COMPLETE:
            return &OnGameStateChangeLevelComplete;
        case GameStates::LEVEL_FAIL:
            return &OnGameStateChangeLevelFail;
        case GameStates::FINAL_MOMENTUM:
            return &OnGameStateChangeFinalMomentum;
        case GameStates::CATEGORY:
            return &OnGameStateChangeCategory;
        case GameStates::BETTING:
            return &OnGameStateChangeBetting;
    }
    return nullptr;
}

void GameStateController::InvokeOnGameStateChange(GameStates state) {
    if (!GameStateData) {
        engine::Log::Info("GameStateController on '" + object().name() +
                          "' has no GameStateData; " + ToString(state) + " was not entered");
        return;
    }
    // Recorded before either event, so a listener that reads the state already sees the new one.
    // Entering PLAYING twice in a row leaves both the previous and the current state at PLAYING.
    GameStateData->ChangeState(state);
    OnGameStateChange.Raise(state);
    // Chosen by this call's argument, not by the record: if a general listener of PLAYING requests
    // PAUSE, both PAUSE events run first, and PLAYING's own event still follows while the record
    // reads PAUSE.
    if (engine::Event<>* own = PerStateEvent(state)) own->Raise();
}

}  // namespace Dovra::GameStatesFactory
