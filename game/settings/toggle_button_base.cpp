#include "game/settings/toggle_button_base.h"

void ToggleButtonBase::Toggle() {
    if (isOn)
        Off();
    else
        On();
    isOn = !isOn;
}

void ToggleButtonBase::On() {
    if (image) image->color = OnColor;
    if (_text) _text->text = "ON";
    OnOnSelected();
}

void ToggleButtonBase::Off() {
    if (image) image->color = OffColor;
    if (_text) _text->text = "OFF";
    OnOffSelected();
}
