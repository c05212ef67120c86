#pragma once
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"

/// After a wrong answer, shows the card's right answer (its YES or its NO
/// stamp) for the half second before the next card can be touched. A right
/// answer shows nothing. Only what is shown: the game's timing is the deck's.
class RightAnswerReveal : public engine::Component {
  public:
    // Set by the scene assembly.
    /// Shown when the right answer was yes, or no.
    engine::Ref<engine::Object> _yesStamp;
    engine::Ref<engine::Object> _noStamp;

    /// As long as the deck waits before making the next card touchable.
    static constexpr double kShowSeconds = 0.5;

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnSwipe(bool isCorrect);
    void Hide();
};
