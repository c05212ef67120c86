#pragma once
#include "engine/scene/component.h"

/// The game's sounds that answer events rather than one component's own
/// action: "right" or "wrong" for every swipe, "tap" for every button
/// clicked. It also keeps the `Sounds` setting's promise that off is silent
/// at once: the frame it sees the setting go off, every voice is cut off,
/// whoever changed it. One per game scene.
class SoundController : public engine::Component {
  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    void OnSwipeCardEvent(bool isCorrect);
    void OnAnyButtonClick();

    bool _soundsWereOn = false;
};
