#include "game/quiz/sound_controller.h"

#include <algorithm>

#include "engine/loop/world.h"
#include "engine/ui/button.h"
#include "game/quiz/game_sounds.h"
#include "game/quiz/level_events.h"

void SoundController::OnCreate() {
    // A front end that plays sound has filled the bank already.
    GameSounds::InstallNames();
    _soundsWereOn = GameSounds::SoundsOn();
}

void SoundController::OnEnable() {
    SwipeManagerEvents::OnSwipeCard.Add(this, &SoundController::OnSwipeCardEvent);
    SwipeManagerEvents::OnCurrentLevelStart.Add(this, &SoundController::OnCurrentLevelStartEvent);
    engine::Button::onAnyClick.Add(this, &SoundController::OnAnyButtonClick);
    FollowTheMusicSwitch();
}

void SoundController::OnDisable() {
    SwipeManagerEvents::OnSwipeCard.Remove(this, &SoundController::OnSwipeCardEvent);
    SwipeManagerEvents::OnCurrentLevelStart.Remove(this,
                                                   &SoundController::OnCurrentLevelStartEvent);
    engine::Button::onAnyClick.Remove(this, &SoundController::OnAnyButtonClick);
    if (_musicPlaying) GameSounds::SetMusicPlaying(false);
    _musicPlaying = false;
}

void SoundController::OnUpdate() {
    const bool on = GameSounds::SoundsOn();
    if (_soundsWereOn && !on) GameSounds::StopAll();
    _soundsWereOn = on;
    FollowTheMusicSwitch();
    GameSounds::Update(world().time().time);
}

void SoundController::FollowTheMusicSwitch() {
    const bool wanted = GameSounds::SoundsOn() && GameSounds::MusicOn();
    if (wanted == _musicPlaying) return;
    _musicPlaying = wanted;
    GameSounds::SetMusicPlaying(wanted);
}

void SoundController::OnSwipeCardEvent(bool isCorrect) {
    if (!isCorrect) {
        _rightInARow = 0;
        GameSounds::Play("wrong");
        return;
    }
    const int step = std::min(_rightInARow, GameSounds::RightVariants() - 1);
    ++_rightInARow;
    GameSounds::Play("right", step);
}

void SoundController::OnCurrentLevelStartEvent() {
    _rightInARow = 0;
}

void SoundController::OnAnyButtonClick() {
    GameSounds::Play("tap");
}
