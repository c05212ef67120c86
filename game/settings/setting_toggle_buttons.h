#pragma once
#include "game/settings/toggle_button_base.h"

// Switches bound to one saved setting each (GlobalVariables::GameData's
// Settings). Each time the switch is enabled (the settings panel opens) it
// shows the stored value, so a change made elsewhere meanwhile shows up; its
// actions write the setting in memory only, the next save stores it. Without
// loaded game data they leave everything as it is.

/// The sound switch (`Sounds`).
class ToggleButtonAudio : public ToggleButtonBase {
  protected:
    void OnEnable() override;
    void OnOnSelected() override;
    void OnOffSelected() override;
};

/// The music switch (GameSounds::MusicOn, kept in the preference store, which
/// writes through at once).
class ToggleButtonMusic : public ToggleButtonBase {
  protected:
    void OnEnable() override;
    void OnOnSelected() override;
    void OnOffSelected() override;
};

/// The haptics switch (`Vibration`).
class ToggleButtonVibration : public ToggleButtonBase {
  protected:
    void OnEnable() override;
    void OnOnSelected() override;
    void OnOffSelected() override;
};
