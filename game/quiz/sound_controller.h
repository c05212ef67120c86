#pragma once
#include "engine/scene/component.h"

/// The game's sounds that answer events rather than one component's own
/// action: "right" or "wrong" for every swipe (the right chime one step
/// higher for every right answer in a row, back to the first after a wrong
/// one or a new deck), "tap" for every button clicked; and the music, which
/// plays while both the `Sounds` setting and the MUSIC switch are on. It
/// keeps the `Sounds` setting's promise that off is silent at once: the
/// frame it sees the setting go off, every voice is cut off and the music
/// fades, whoever changed it. One per game scene; a scene without one is
/// without music.
class SoundController : public engine::Component {
  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    void OnSwipeCardEvent(bool isCorrect);
    void OnCurrentLevelStartEvent();
    void OnAnyButtonClick();
    void FollowTheMusicSwitch();

    bool _soundsWereOn = false;
    bool _musicPlaying = false;
    int _rightInARow = 0;
};
