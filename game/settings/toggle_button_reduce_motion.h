#pragma once
#include "game/settings/toggle_button_base.h"

/// The REDUCE MOTION switch: the player's own choice of MotionPreference.
/// The save file has no place for it, so it is kept in the preference store
/// under kPreferenceKey (1 reduced, 0 or absent not); like the other
/// switches it shows the stored choice each time the panel opens, and a
/// click takes effect and is stored at once.
class ToggleButtonReduceMotion : public ToggleButtonBase {
  public:
    static constexpr const char* kPreferenceKey = "ReduceMotion";

    /// Sets MotionPreference::playerChoseReduced from the preference store.
    /// Called once when the game scene is assembled, before anything moves.
    static void LoadStoredChoice();

  protected:
    void OnEnable() override;
    void OnOnSelected() override;
    void OnOffSelected() override;
};
