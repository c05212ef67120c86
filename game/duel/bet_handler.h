#pragma once
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "game/settings/slider_binder.h"

/// The betting screen: a labelled slider and a button that records the
/// slider's value (whole part) as the bet and starts the level. The bet is
/// only recorded: what an answer is worth is the score keeper's SwipeScore.
/// The button is listened to only while this component is enabled (the
/// betting screen is up).
class BetHandler : public engine::Component {
  public:
    // Set by the scene assembly.
    /// The last bet recorded; may be given a starting value.
    int32_t _betValue = 0;
    /// The bet slider with its value label.
    engine::Ref<SliderBinder> _betSlider;
    /// Confirms the bet.
    engine::Ref<engine::Button> _betButton;

    int32_t BetValue() const { return _betValue; }
    void SetBetValue(int32_t value) { _betValue = value; }

  protected:
    /// Listens to the button and shows the slider's position on its label.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnBetButtonPressed();
    engine::Slider* BetSlider() const;
};
