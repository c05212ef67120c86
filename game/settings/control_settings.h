#pragma once
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/settings/slider_binder.h"

/// The control panel: one slider for the player speed. The slider's
/// value-changed event is wired by the scene to OnPlayerSpeedChanged.
class ControlSettings : public engine::Component {
  public:
    // Set by the scene assembly.
    engine::Ref<SliderBinder> PlayerSpeedSliderBinder;

    /// Stores the speed in the saved player data (memory only until the next save).
    void OnPlayerSpeedChanged(float value);
    /// Shows the default speed; the slider's wiring then stores it.
    void OnResetButtonClicked();

  protected:
    /// Shows the stored speed.
    void OnEnable() override;

  private:
    float _playerSpeedDefaultValue = 3.5f;
};
