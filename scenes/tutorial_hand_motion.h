#pragma once
#include "engine/scene/component.h"

namespace scenes {

/// The tutorial hand's swipe, played each time the hand is shown: from the
/// middle it sweeps to the left (the "no" side), holds, sweeps across to the
/// right (the "yes" side), holds and comes back, timed to the deck manager's
/// tutorial (its arrow turns from left to right 1.9 s in and the arrows go
/// 3.7 s in). The deck's top card follows the hand's screen x. Under reduced
/// motion it stands at its end point (the middle) throughout. Moves only the
/// local x of its own object; allocates nothing per frame.
class TutorialHandMotion : public engine::Component {
  public:
    /// How far the hand sweeps to each side, in screen pixels; past a
    /// seventh of the screen width the card shows its label and colour.
    float amplitude = 300;

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

  private:
    void Apply();

    float _restX = 0;
    float _elapsed = 0;
};

}  // namespace scenes
