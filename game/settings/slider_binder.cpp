#include "game/settings/slider_binder.h"

#include <utility>

#include "engine/scene/object.h"
#include "game/settings/value_text.h"

engine::Slider* SliderBinder::FindSlider() {
    // Inactive children count: while an ancestor is being switched on, its
    // components' enable steps run before the children read as active, and
    // the bet screen looks for its slider right then.
    if (!slider) slider = object().GetComponentInChildren<engine::Slider>(true);
    return slider.Get();
}

void SliderBinder::Init(const std::string& name, float initValue, engine::Vector2 range,
                        std::function<void(float)> changeValue_) {
    slider = nullptr;
    FindSlider();
    changeValue = std::move(changeValue_);
    if (nameText) nameText->text = name;
    if (valueText) valueText->text = FormatOneDecimal(initValue);
    if (engine::Slider* s = slider.Get()) {
        s->SetMinValue(range.x);
        s->SetMaxValue(range.y);
        s->SetValue(initValue);
    }
}

void SliderBinder::ValueChange(float value) {
    if (valueText) valueText->text = FormatTwoByTwo(value);
    if (changeValue) changeValue(value);
}

void SliderBinder::UpdateGivenValue(float value) {
    if (engine::Slider* s = FindSlider()) s->SetValue(value);
    ValueChange(value);
}
