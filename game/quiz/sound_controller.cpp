#include "game/quiz/sound_controller.h"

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
    engine::Button::onAnyClick.Add(this, &SoundController::OnAnyButtonClick);
}

void SoundController::OnDisable() {
    SwipeManagerEvents::OnSwipeCard.Remove(this, &SoundController::OnSwipeCardEvent);
    engine::Button::onAnyClick.Remove(this, &SoundController::OnAnyButtonClick);
}

void SoundController::OnUpdate() {
    const bool on = GameSounds::SoundsOn();
    if (_soundsWereOn && !on) GameSounds::StopAll();
    _soundsWereOn = on;
    GameSounds::Update(world().time().time);
}

void SoundController::OnSwipeCardEvent(bool isCorrect) {
    GameSounds::Play(isCorrect ? "right" : "wrong");
}

void SoundController::OnAnyButtonClick() {
    GameSounds::Play("tap");
}
