#include "game/settings/setting_toggle_buttons.h"

#include "engine/audio/audio.h"
#include "game/persistence/global_variables.h"
#include "game/quiz/game_sounds.h"

namespace {

using Setting = bool SettingsData::*;

SettingsData* Settings() {
    return GlobalVariables::GameData ? &GlobalVariables::GameData->Settings : nullptr;
}

// Starting from the opposite side, one Toggle shows the stored side, writes
// the same value back through the action and leaves isOn equal to it.
void ShowStored(ToggleButtonBase& button, Setting setting) {
    if (!Settings()) return;
    button.isOn = !(Settings()->*setting);
    button.Toggle();
}

void Store(Setting setting, bool value) {
    if (Settings()) Settings()->*setting = value;
}

}  // namespace

void ToggleButtonAudio::OnEnable() {
    ShowStored(*this, &SettingsData::Sounds);
}

void ToggleButtonAudio::OnOnSelected() {
    Store(&SettingsData::Sounds, true);
}

void ToggleButtonAudio::OnOffSelected() {
    Store(&SettingsData::Sounds, false);
    // Off means silent now, voices already sounding included.
    engine::Audio::StopAll();
}

void ToggleButtonMusic::OnEnable() {
    isOn = !GameSounds::MusicOn();
    Toggle();
}

void ToggleButtonMusic::OnOnSelected() {
    GameSounds::SetMusicOn(true);
}

void ToggleButtonMusic::OnOffSelected() {
    GameSounds::SetMusicOn(false);
}

void ToggleButtonVibration::OnEnable() {
    ShowStored(*this, &SettingsData::Vibration);
}

void ToggleButtonVibration::OnOnSelected() {
    Store(&SettingsData::Vibration, true);
}

void ToggleButtonVibration::OnOffSelected() {
    Store(&SettingsData::Vibration, false);
}
