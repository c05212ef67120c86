#pragma once
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "game/game_flow/game_state_adapter.h"

class CameraSettings;

/// The settings screen: switches its three panels, hides the game screen
/// while it is open, and enters SETTINGS on opening. Closing always returns
/// to PLAYING, or, when a level number was typed, restarts at that level
/// through the level manager's manual load (which ends in the boot scene).
/// Every On...Clicked / On...Closed is a button handler wired by the scene.
class SettingsPanelController : public engine::Component {
  public:
    static constexpr const char* kGameSceneName = "GameScene";

    // Set by the scene assembly.
    engine::Ref<engine::Object> GamePlayCanvas;
    engine::Ref<engine::Object> SettingsPanel;
    engine::Ref<engine::Object> CameraSettingsPanel;
    engine::Ref<engine::Object> ControlSettingsPanel;
    engine::Ref<::CameraSettings> CameraSettings;

    /// A level number was entered; closing the settings restarts at it.
    bool ReloadTheScene = false;
    /// A valid level number was typed since the settings were opened. When
    /// none was (a stray letter only), the restart on closing keeps the
    /// player at the saved level instead of a number typed long before.
    bool LevelNumberTypedSinceOpening = false;

    void OnSettingsButtonClicked();
    void OnSettingsButtonClosed();
    void OnCameraSettingsButtonClicked();
    void OnCameraSettingsPanelClosed();
    void OnCameraSettingsResetButtonClicked();
    void OnControlSettingsButtonClicked();
    void OnControllSettingsPanelClosed();
    /// Wipes all progress (saved at once), restores the camera defaults and
    /// loads the game scene afresh.
    void OnResetGameButtonClicked();
    void DisableAllPanels();

  protected:
    void OnStart() override;

  private:
    std::unique_ptr<::GameStateAdapter> GameStateAdapter;
};
