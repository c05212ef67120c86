#include "game/settings/toggle_button_base.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void ToggleButtonBase::Toggle() {
    if (isOn)
        Off();
    else
        On();
    isOn = !isOn;
}

void ToggleButtonBase::On() {
    if (image) image->color = OnColor;
    if (_text) _text->text = Upper("on");
    OnOnSelected();
}

void ToggleButtonBase::Off() {
    if (image) image->color = OffColor;
    if (_text) _text->text = Upper("off");
    OnOffSelected();
}
