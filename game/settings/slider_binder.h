#pragma once
#include <functional>
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

/// A slider with a name label and a value label. The scene assembly wires the
/// slider's onValueChanged to ValueChange (and, where a setting hangs on it,
/// to that setting's handler), so every real change of the value rewrites
/// the value label in the "00.00" form.
class SliderBinder : public engine::Component {
  public:
    // Set by the scene assembly.
    /// Shows the setting's name.
    engine::Ref<engine::Text> nameText;
    /// Shows the current value.
    engine::Ref<engine::Text> valueText;

    /// Binds the widget: range.x is the minimum, range.y the maximum, and
    /// `changeValue` receives every later value. The value label first shows
    /// `initValue` in the one-decimal form; setting the slider then replaces
    /// that with the "00.00" form through the wiring, but only when the
    /// slider's value really changes.
    void Init(const std::string& name, float initValue, engine::Vector2 range,
              std::function<void(float)> changeValue);
    /// The slider's value-changed listener: rewrites the value label and
    /// passes the value on to the callback given to Init, if any.
    void ValueChange(float value);
    /// Sets the slider from code, then the label and the callback as
    /// ValueChange does (the wiring may run them once more).
    void UpdateGivenValue(float value);

    /// The slider this widget drives: the first one on its object or below
    /// (inactive ones included), looked up once when first needed (Init looks
    /// again). None when there is none.
    engine::Slider* FindSlider();

  private:
    engine::Ref<engine::Slider> slider;
    std::function<void(float)> changeValue;
};
