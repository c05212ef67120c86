#include "game/settings/settings_panel_controller.h"

#include <optional>

#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/level_manager.h"
#include "game/persistence/save_load_controller.h"
#include "game/settings/camera_settings.h"
#include "game/util/object_activation.h"

void SettingsPanelController::OnStart() {
    GameStateAdapter = std::make_unique<::GameStateAdapter>();
}

void SettingsPanelController::DisableAllPanels() {
    SetActiveIfAlive(SettingsPanel, false);
    SetActiveIfAlive(CameraSettingsPanel, false);
    SetActiveIfAlive(ControlSettingsPanel, false);
}

void SettingsPanelController::OnSettingsButtonClicked() {
    DisableAllPanels();
    SetActiveIfAlive(GamePlayCanvas, false);
    SetActiveIfAlive(SettingsPanel, true);
    LevelNumberTypedSinceOpening = false;
    if (GameStateAdapter) GameStateAdapter->ChangeGameState(GameStates::SETTINGS);
}

void SettingsPanelController::OnSettingsButtonClosed() {
    DisableAllPanels();
    SetActiveIfAlive(GamePlayCanvas, true);
    if (!ReloadTheScene) {
        if (GameStateAdapter) GameStateAdapter->ChangeGameState(GameStates::PLAYING);
        return;
    }
    ReloadTheScene = false;
    // Only edits that never gave a number: restart where the player is, so a
    // slip of the finger costs no progress.
    if (!LevelNumberTypedSinceOpening && GlobalVariables::GameData)
        GlobalVariables::StartingLevelFromSettingsPanel = GlobalVariables::GameData->LevelNumber;
    if (LevelManager* levels = LevelManager::Instance.Get())
        levels->LoadLevelManually(-1);
    else
        engine::Log::Error("Settings closed for a restart, but there is no level manager");
}

void SettingsPanelController::OnCameraSettingsButtonClicked() {
    DisableAllPanels();
    SetActiveIfAlive(CameraSettingsPanel, true);
}

void SettingsPanelController::OnCameraSettingsPanelClosed() {
    DisableAllPanels();
    SetActiveIfAlive(SettingsPanel, true);
}

void SettingsPanelController::OnControlSettingsButtonClicked() {
    DisableAllPanels();
    SetActiveIfAlive(ControlSettingsPanel, true);
}

void SettingsPanelController::OnControllSettingsPanelClosed() {
    DisableAllPanels();
    SetActiveIfAlive(SettingsPanel, true);
}

void SettingsPanelController::OnCameraSettingsResetButtonClicked() {
    if (!CameraSettings) return;
    CameraSettings->ResetCameraSettings();
    CameraSettings->SetCameraValues();
}

void SettingsPanelController::OnResetGameButtonClicked() {
    DisableAllPanels();
    // A reset that cannot be saved keeps everything, the camera settings too.
    std::optional<SettingsData> before;
    if (GlobalVariables::GameData) before = GlobalVariables::GameData->Settings;
    if (CameraSettings) CameraSettings->ResetCameraSettings();
    if (SaveLoadController* save = SaveLoadController::Instance.Get()) {
        if (!save->ResetAllProgress() && before && GlobalVariables::GameData)
            GlobalVariables::GameData->Settings = *before;
    } else {
        engine::Log::Error("Reset all progress without a save/load controller; nothing was reset");
    }
    if (CameraSettings) CameraSettings->SetCameraValues();
    world().LoadScene(kGameSceneName);
}
