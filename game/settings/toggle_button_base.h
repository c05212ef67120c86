#pragma once
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

/// An on/off button drawn as a rounded image with a label. A click (Toggle,
/// wired to the button by the scene assembly) flips it, recolours the image,
/// writes ON or OFF and runs the subclass's action for the new side.
class ToggleButtonBase : public engine::Component {
  public:
    /// The switch's current side.
    bool isOn = true;

    // Set by the scene assembly.
    engine::Color OnColor;
    engine::Color OffColor;
    /// The button's background, recoloured on every change.
    engine::Ref<engine::Image> image;
    /// Shows ON or OFF.
    engine::Ref<engine::Text> _text;

    /// Moves to the other side: its colour, its label and its action, then
    /// isOn flips.
    void Toggle();

  protected:
    /// What switching on means (called after the look has changed).
    virtual void OnOnSelected() = 0;
    /// What switching off means.
    virtual void OnOffSelected() = 0;

  private:
    void On();
    void Off();
};
