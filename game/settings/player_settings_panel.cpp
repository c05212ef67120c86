#include "game/settings/player_settings_panel.h"

#include "game/persistence/save_load_controller.h"
#include "game/util/object_activation.h"

void PlayerSettingsPanel::OnOpenButtonClicked() {
    if (_open || _states.CheckGameState(GameStates::SETTINGS)) return;
    _open = true;
    _returnState = _states.GetCurrentGameState();
    SetActiveIfAlive(Panel, true);
    _states.ChangeGameState(GameStates::SETTINGS);
}

void PlayerSettingsPanel::OnCloseButtonClicked() {
    if (!_open) return;
    _open = false;
    SetActiveIfAlive(Panel, false);
    // Something else may have moved the game on meanwhile (a level reset
    // from a debug key): then that state stands.
    if (_states.CheckGameState(GameStates::SETTINGS)) _states.ChangeGameState(_returnState);
}

void PlayerSettingsPanel::OnSettingChanged() {
    if (SaveLoadController* save = SaveLoadController::Instance.Get()) save->SaveGameDataOrLog();
}
