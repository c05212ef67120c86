#include "game/settings/control_settings.h"

#include "game/persistence/global_variables.h"

void ControlSettings::OnEnable() {
    if (PlayerSpeedSliderBinder && GlobalVariables::GameData)
        PlayerSpeedSliderBinder->UpdateGivenValue(GlobalVariables::GameData->Player.PlayerSpeed);
}

void ControlSettings::OnPlayerSpeedChanged(float value) {
    if (GlobalVariables::GameData) GlobalVariables::GameData->Player.PlayerSpeed = value;
}

void ControlSettings::OnResetButtonClicked() {
    if (PlayerSpeedSliderBinder)
        PlayerSpeedSliderBinder->UpdateGivenValue(_playerSpeedDefaultValue);
}
