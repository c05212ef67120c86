#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"

/// The card counter of a level ("3/7"): the card now in play and the deck's
/// size. It reads "1/N" once the deck is dealt and moves on with every
/// accepted swipe, stopping at "N/N" after the last card. Only what is shown:
/// it changes nothing in the game. Put it on an object that is active from
/// the start (the deck deals before the game screen shows).
class CardCounterText : public engine::Component {
  public:
    // Set by the scene assembly.
    engine::Ref<engine::Text> _counterText;

    /// The counter's text for card `current` of `total`.
    static std::string Format(int current, int total);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnLevelStart();
    void OnSwipe(bool isCorrect);
    void Show();

    int _current = 0;
    int _total = 0;
};
