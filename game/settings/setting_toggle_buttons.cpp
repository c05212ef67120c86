#include "game/settings/setting_toggle_buttons.h"

#include "game/persistence/global_variables.h"

namespace {

SettingsData* Settings() {
    return GlobalVariables::GameData ? &GlobalVariables::GameData->Settings : nullptr;
}

}  // namespace

// Starting from the opposite side, one Toggle shows the stored side, writes
// the same value back through the action and leaves isOn equal to it.

void ToggleButtonAudio::OnEnable() {
    if (!Settings()) return;
    isOn = !Settings()->Sounds;
    Toggle();
}

void ToggleButtonAudio::OnOnSelected() {
    if (Settings()) Settings()->Sounds = true;
}

void ToggleButtonAudio::OnOffSelected() {
    if (Settings()) Settings()->Sounds = false;
}

void ToggleButtonVibration::OnEnable() {
    if (!Settings()) return;
    isOn = !Settings()->Vibration;
    Toggle();
}

void ToggleButtonVibration::OnOnSelected() {
    if (Settings()) Settings()->Vibration = true;
}

void ToggleButtonVibration::OnOffSelected() {
    if (Settings()) Settings()->Vibration = false;
}
