#pragma once
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "game/game_flow/game_state_adapter.h"

/// The player's own settings: a small panel over whatever screen the player
/// is on (the main menu or a level), with the sound and vibration switches,
/// the version and CLOSE. Opening it pauses the game as the development
/// settings do (state SETTINGS); closing it returns to the state it was
/// opened from. A switch click is saved at once, so a change survives a
/// game that is closed without a pause.
class PlayerSettingsPanel : public engine::Component {
  public:
    // Set by the scene assembly.
    /// The panel with its veil; hidden until opened.
    engine::Ref<engine::Object> Panel;

    /// The gear's click. Does nothing while the panel is already open or
    /// while the game is in SETTINGS through another way in.
    void OnOpenButtonClicked();
    /// CLOSE: hides the panel and returns to the state it was opened from.
    void OnCloseButtonClicked();
    /// After a switch changed a setting: writes the save file.
    void OnSettingChanged();

    bool IsOpen() const { return _open; }

  private:
    GameStateAdapter _states;
    GameStates _returnState = GameStates::MAIN_MENU;
    bool _open = false;
};
